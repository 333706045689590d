/*
 * Backs PortBackend with the machine's real ports. The constructor tries once to open /dev/port.
 * When that succeeds, every access uses pread or pwrite at the port number as the file offset.
 * Otherwise each port is granted separately through the grantPort probe, the answer is cached in
 * m_grants, and only then are inb and outb executed.
 */
#include "RealPorts.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#if (defined(__x86_64__) || defined(__i386__)) && __has_include(<sys/io.h>)
#include <sys/io.h>
// Port instructions exist only on x86 with <sys/io.h>. Elsewhere grantPort always refuses, so only
// /dev/port can give access.
#define SETUP_HAS_IOPERM 1
#else
#define SETUP_HAS_IOPERM 0
#endif

RealPorts::Probes RealPorts::systemProbes()
{
    Probes probes;
    probes.openDevPort = [] { return ::open("/dev/port", O_RDWR | O_CLOEXEC); };
    probes.grantPort = [](std::uint16_t port) {
#if SETUP_HAS_IOPERM
        return ::ioperm(port, 1, 1) == 0;
#else
        (void)port;
        return false;
#endif
    };
    return probes;
}

// 0x10000 entries let every 16-bit port number index m_grants directly.
RealPorts::RealPorts(Probes probes) : m_probes(std::move(probes)), m_grants(0x10000, 0)
{
    if (m_probes.openDevPort)
        m_fd = m_probes.openDevPort();
}

RealPorts::~RealPorts()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool RealPorts::granted(std::uint16_t port)
{
    std::int8_t& state = m_grants[port];
    // Each port is asked about at most once. A refusal is cached as -1 and never retried. A
    // missing grantPort counts as a refusal.
    if (state == 0)
        state = m_probes.grantPort && m_probes.grantPort(port) ? 1 : -1;
    return state > 0;
}

std::uint16_t RealPorts::in(std::uint16_t port)
{
    if (m_fd >= 0) {
        std::uint8_t byte = 0;
        // A short or failed read is reported as kDriverAbsent, the same as having no access.
        return ::pread(m_fd, &byte, 1, port) == 1 ? byte : kDriverAbsent;
    }
    // Without the permission the instruction would kill the process.
    if (!granted(port))
        return kDriverAbsent;
#if SETUP_HAS_IOPERM
    return ::inb(port);
#else
    return kDriverAbsent;
#endif
}

void RealPorts::open(std::uint16_t controlBase, std::function<void(const QString&)> done)
{
    const auto index = static_cast<std::uint16_t>(controlBase + 1);
    const auto data = static_cast<std::uint16_t>(controlBase + 2);
    // Both the index port and the data port must be granted, unless /dev/port is open.
    done(m_fd >= 0 || (granted(index) && granted(data)) ? QString() : noPortAccessReason());
}

void RealPorts::out(std::uint16_t port, std::uint8_t value)
{
    // Cleared on every call, so writeError() describes only this write.
    m_writeError.clear();
    if (m_fd >= 0) {
        if (::pwrite(m_fd, &value, 1, port) != 1)
            m_writeError = QStringLiteral("the write to port 0x%1 failed: %2")
                               .arg(QString::number(port, 16).toUpper(), QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    if (!granted(port)) {
        m_writeError = noPortAccessReason();
        return;
    }
#if SETUP_HAS_IOPERM
    ::outb(value, port);
#else
    m_writeError = noPortAccessReason();
#endif
}
