#pragma once
// Port-I/O library. The backend is chosen at the first call: the simulated card when the
// library's own variable KELDO_PORTIO=simulate is set, otherwise real ports through
// /dev/port or ioperm(); when neither is allowed the driver counts as absent.

#include <QList>
#include <QString>
#include <array>
#include <cstdint>

// Reads one byte; 0xAA55 (which no byte can give) means no port access is available.
std::uint16_t InPortB(std::uint16_t port);
// Writes one byte.
void OutPortB(std::uint16_t port, std::uint8_t value);

inline constexpr std::uint16_t kDriverAbsent = 0xAA55;

class PortBackend {
public:
    virtual ~PortBackend() = default;
    virtual std::uint16_t in(std::uint16_t port) = 0;
    virtual void out(std::uint16_t port, std::uint8_t value) = 0;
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

    // When false the library answers as if the driver were not loaded.
    void setDriverLoaded(bool loaded) { m_driverLoaded = loaded; }
    void setControlBase(std::uint16_t base) { m_controlBase = base; }

    const QList<Access>& accesses() const { return m_accesses; }
    void clear() { m_accesses.clear(); }
    // Register 0..255 as last written through the index/data pair.
    std::uint8_t reg(int index) const { return m_registers.at(static_cast<std::size_t>(index) & 0xFF); }
    // Writes the log and register file as text (used by the end-to-end tests via KELDO_PORTIO_LOG).
    QString dump() const;

private:
    std::uint16_t m_controlBase;
    bool m_driverLoaded = true;
    std::uint8_t m_index = 0;
    std::array<std::uint8_t, 256> m_registers{};
    QList<Access> m_accesses;
};
