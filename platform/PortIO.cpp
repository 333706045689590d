/*
 * Implements the port-I/O library: InPortB and OutPortB forward to PortIO::backend(), which
 * returns the backend set through setBackend, or else one chosen from SETUP_PORTIO at the first
 * call without an override and kept for the rest of the process. The environment is therefore read
 * only once. SimulatedCard records each access with a tick count and keeps a 256-byte register
 * file, written by selecting an index at controlBase + 1 and then writing data at controlBase + 2.
 * LoggedCard rewrites its whole dump to a file after each access. AbsentPorts, and a SimulatedCard
 * without its driver, read as kDriverAbsent and report noPortAccessReason().
 */
#include "PortIO.h"

#include "HelperPorts.h"
#include "RealPorts.h"
#include "TickCounter.h"

#include <QFile>
#include <QtGlobal>

#include <memory>

namespace {

// No driver: nothing can be read and writes go nowhere.
class AbsentPorts : public PortBackend {
public:
    std::uint16_t in(std::uint16_t) override { return kDriverAbsent; }
    void out(std::uint16_t, std::uint8_t) override {}
    // Failure is reported synchronously, inside the open() call itself.
    void open(std::uint16_t, std::function<void(const QString&)> done) override { done(noPortAccessReason()); }
    QString writeError() const override { return noPortAccessReason(); }
};

// The simulated card of a whole process run; keeps its dump in a file for outside checks.
class LoggedCard : public SimulatedCard {
public:
    LoggedCard(std::uint16_t controlBase, QString logPath)
        : SimulatedCard(controlBase), m_logPath(std::move(logPath))
    {
    }

    std::uint16_t in(std::uint16_t port) override
    {
        // The access is recorded first, so the dump written next already contains it.
        const std::uint16_t value = SimulatedCard::in(port);
        writeLog();
        return value;
    }

    void out(std::uint16_t port, std::uint8_t value) override
    {
        SimulatedCard::out(port, value);
        writeLog();
    }

private:
    void writeLog() const
    {
        // An unset SETUP_PORTIO_LOG leaves the path empty, and then no file is written.
        if (m_logPath.isEmpty())
            return;
        QFile file(m_logPath);
        // Truncate makes the file hold exactly the current dump. A file that cannot be opened is
        // ignored without any report.
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            file.write(dump().toUtf8());
    }

    QString m_logPath;
};

std::unique_ptr<PortBackend> chooseBackend()
{
    const QString mode = qEnvironmentVariable("SETUP_PORTIO");
    if (mode == QLatin1String("simulate")) {
        bool ok = false;
        // The base is read as hexadecimal: "2A0" gives 0x2A0. A value that is not hex, or an unset
        // variable, sets ok to false. "10000" is larger than 0xFFFF. Each of these falls back to
        // 0x300.
        const uint base = qEnvironmentVariable("SETUP_PORTIO_CARDBASE").toUInt(&ok, 16);
        return std::make_unique<LoggedCard>(ok && base <= 0xFFFF ? static_cast<std::uint16_t>(base) : 0x300,
                                            qEnvironmentVariable("SETUP_PORTIO_LOG"));
    }
    if (mode == QLatin1String("absent"))
        return std::make_unique<AbsentPorts>();
    // With privilege only the installed helper runs, wherever the environment points.
    if (mode == QLatin1String("helper"))
        return std::make_unique<HelperPorts>(HelperPorts::installedHelperPath(), HelperPorts::Launch::Pkexec);
    if (mode == QLatin1String("helper-simulate"))
        return std::make_unique<HelperPorts>(HelperPorts::simulatedHelperPath(), HelperPorts::Launch::Simulate,
                                             qEnvironmentVariable("SETUP_PORTIO_LOG"));
    // An unset or unrecognised SETUP_PORTIO value reaches the automatic choice.
    auto real = std::make_unique<RealPorts>();
    // The window's own process holds no port privilege unless it was started with it.
    if (real->hasAccess())
        return real;
    auto helper = std::make_unique<HelperPorts>(HelperPorts::installedHelperPath(), HelperPorts::Launch::Pkexec);
    // With no helper, the RealPorts without access is kept, so reads answer kDriverAbsent and
    // writes report noPortAccessReason().
    if (!helper->available())
        return real;
    return helper;
}

// Not owned; the caller keeps it alive while it is set.
PortBackend* g_override = nullptr;

QString hex(unsigned value, int digits)
{
    // hex(0x3F, 4) gives "003F". rightJustified does not truncate here, so a value wider than
    // `digits` keeps all of its digits.
    return QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

} // namespace

QString noPortAccessReason()
{
    return QStringLiteral("this machine gives no access to I/O ports");
}

void PortBackend::open(std::uint16_t, std::function<void(const QString&)> done)
{
    // Success is reported synchronously, with an empty error.
    done(QString());
}

std::uint16_t InPortB(std::uint16_t port)
{
    return PortIO::backend().in(port);
}

void OutPortB(std::uint16_t port, std::uint8_t value)
{
    PortIO::backend().out(port, value);
}

namespace PortIO {

void setBackend(PortBackend* backend)
{
    g_override = backend;
}

PortBackend& backend()
{
    if (g_override)
        return *g_override;
    // Built once, at the first call made without an override. setBackend(nullptr) later returns to
    // this same object.
    static const std::unique_ptr<PortBackend> automatic = chooseBackend();
    return *automatic;
}

} // namespace PortIO

SimulatedCard::SimulatedCard(std::uint16_t controlBase) : m_controlBase(controlBase)
{
}

std::uint16_t SimulatedCard::in(std::uint16_t port)
{
    std::uint16_t value = kDriverAbsent;
    // With the driver loaded, port 0x61 answers 0x20 and every other port answers 0xFF. The
    // register file is never read back through in().
    if (m_driverLoaded)
        value = port == 0x61 ? 0x20 : 0xFF;
    // A read without a driver is logged with the low byte of its answer.
    m_accesses.append({false, port, static_cast<std::uint8_t>(value & 0xFF), TickCounter::now()});
    return value;
}

void SimulatedCard::out(std::uint16_t port, std::uint8_t value)
{
    // The write is recorded before the driver check, so dropped writes still appear in the log.
    m_accesses.append({true, port, value, TickCounter::now()});
    // Without a driver the library is still called, but nothing reaches the card.
    m_lastDropped = !m_driverLoaded;
    if (!m_driverLoaded)
        return;
    // With base 0x300, out(0x301, 5) followed by out(0x302, 0x7F) sets reg(5) to 0x7F. Since
    // m_index is 8-bit, it always addresses one of the 256 registers. Writes to any other port are
    // only logged.
    if (port == static_cast<std::uint16_t>(m_controlBase + 1))
        m_index = value;
    else if (port == static_cast<std::uint16_t>(m_controlBase + 2))
        m_registers[m_index] = value;
}

void SimulatedCard::open(std::uint16_t, std::function<void(const QString&)> done)
{
    // The controlBase argument is ignored; the result depends only on m_driverLoaded.
    done(m_driverLoaded ? QString() : noPortAccessReason());
}

QString SimulatedCard::writeError() const
{
    // This describes only the most recent out().
    return m_lastDropped ? noPortAccessReason() : QString();
}

QString SimulatedCard::dump() const
{
    QString text;
    for (const Access& access : m_accesses) {
        // Each access becomes one line, for example "W 0301 05 t=1234".
        text += QStringLiteral("%1 %2 %3 t=%4\n")
                    .arg(access.write ? QLatin1Char('W') : QLatin1Char('R'))
                    .arg(hex(access.port, 4), hex(access.value, 2))
                    .arg(access.tick);
    }
    // Only registers 1 to 10 are dumped.
    for (int index = 1; index <= 10; ++index)
        text += QStringLiteral("REG %1=%2\n").arg(hex(static_cast<unsigned>(index), 2), hex(reg(index), 2));
    return text;
}
