#pragma once
// Real I/O ports on Linux: one byte at a time through /dev/port, or else through ioperm()
// granted port by port at first use. Both need root or CAP_SYS_RAWIO; without either the
// driver counts as absent (reads answer kDriverAbsent, writes are dropped and say so).

#include "PortIO.h"

#include <cstdint>
#include <functional>
#include <vector>

class RealPorts : public PortBackend {
public:
    // How access is obtained; replaceable so that the decision can be checked without ports.
    // Caution: a grantPort that answers true makes in()/out() execute the port instructions.
    struct Probes {
        std::function<int()> openDevPort;                  // a read-write descriptor, or -1
        std::function<bool(std::uint16_t port)> grantPort; // permission for this one port
    };
    static Probes systemProbes();

    explicit RealPorts(Probes probes = systemProbes());
    ~RealPorts() override;
    RealPorts(const RealPorts&) = delete;
    RealPorts& operator=(const RealPorts&) = delete;

    std::uint16_t in(std::uint16_t port) override;
    void out(std::uint16_t port, std::uint8_t value) override;
    void open(std::uint16_t controlBase, std::function<void(const QString& error)> done) override;
    QString writeError() const override { return m_writeError; }

    bool usesDevPort() const { return m_fd >= 0; }
    // Whether this process may use ports at all (asks for port 0x61, the driver probe's port).
    bool hasAccess() { return usesDevPort() || granted(0x61); }

private:
    bool granted(std::uint16_t port);

    Probes m_probes;
    int m_fd = -1;
    std::vector<std::int8_t> m_grants; // per port: 0 not asked yet, 1 granted, -1 refused
    QString m_writeError;
};
