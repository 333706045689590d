#pragma once
// Port-I/O library. The backend is chosen at the first call, from the library's own variable
// SETUP_PORTIO: "simulate" gives the simulated card, "helper" the privileged helper started
// through pkexec (always the installed one), "helper-simulate" a helper run directly on its
// simulated card (path from SETUP_PORTIO_HELPER, else the one of this build). Unset: real ports
// through /dev/port or ioperm() when this process may use them, else the helper when it and its
// polkit policy are installed; else the driver is absent.

#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

// Reads one byte; 0xAA55 (which no byte can give) means no port access is available.
std::uint16_t InPortB(std::uint16_t port);
// Writes one byte.
void OutPortB(std::uint16_t port, std::uint8_t value);

inline constexpr std::uint16_t kDriverAbsent = 0xAA55;

// Why writes cannot reach the card when the process has neither port access nor the helper.
QString noPortAccessReason();

class PortBackend {
public:
    virtual ~PortBackend() = default;
    virtual std::uint16_t in(std::uint16_t port) = 0;
    virtual void out(std::uint16_t port, std::uint8_t value) = 0;
    // Makes the card's two registers (controlBase + 1, + 2) writable. Calls done("") when they
    // are, done(why) when not; may call back later (an authentication prompt) but never blocks
    // the event loop. The default is ready at once.
    virtual void open(std::uint16_t controlBase, std::function<void(const QString& error)> done);
    // Why the last out() did not reach its port; empty when it did.
    virtual QString writeError() const { return {}; }
    // Whether open() may ask for a password: the helper started through pkexec. A program
    // without a desktop must then provide an authentication agent of its own.
    virtual bool asksForAuthentication() const { return false; }
};

namespace PortIO {
// Replaces the backend (tests); nullptr returns to the automatic choice. Not owned.
void setBackend(PortBackend* backend);
PortBackend& backend();
} // namespace PortIO

// A card in software: records every access in order and keeps the register file written through
// the index/data pair at controlBase + 1 / + 2.
class SimulatedCard : public PortBackend {
public:
    struct Access {
        bool write;
        std::uint16_t port;
        std::uint8_t value;
        std::uint32_t tick;
    };

    explicit SimulatedCard(std::uint16_t controlBase = 0x300);

    std::uint16_t in(std::uint16_t port) override;
    void out(std::uint16_t port, std::uint8_t value) override;
    void open(std::uint16_t controlBase, std::function<void(const QString& error)> done) override;
    QString writeError() const override;

    // When false the library answers as if the driver were not loaded.
    void setDriverLoaded(bool loaded) { m_driverLoaded = loaded; }
    void setControlBase(std::uint16_t base) { m_controlBase = base; }

    const QList<Access>& accesses() const { return m_accesses; }
    void clear() { m_accesses.clear(); }
    // Register 0..255 as last written through the index/data pair.
    std::uint8_t reg(int index) const { return m_registers.at(static_cast<std::size_t>(index) & 0xFF); }
    // Writes the log and register file as text (used by the end-to-end tests via SETUP_PORTIO_LOG).
    QString dump() const;

private:
    std::uint16_t m_controlBase;
    bool m_driverLoaded = true;
    bool m_lastDropped = false;
    std::uint8_t m_index = 0;
    std::array<std::uint8_t, 256> m_registers{};
    QList<Access> m_accesses;
};
