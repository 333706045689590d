#include "HelperPorts.h"

#include "HelperMessages.h"
#include "HelperProtocol.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>

#include <unistd.h>

namespace {

const char* const kPolicyName = "org.trellis.setup.portio.policy";
// polkitd reads its actions from here only, whatever the install prefix.
const char* const kSystemActions = "/usr/share/polkit-1/actions/";

bool isExecutableFile(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.isFile() && info.isExecutable();
}

} // namespace

HelperPorts::HelperPorts(QString helperPath, Launch launch, QString reportLog, QStringList policyPaths,
                         QString pkexecPath)
    : m_helperPath(std::move(helperPath)), m_launch(launch), m_reportLog(std::move(reportLog)),
      m_pkexecPath(pkexecPath.isEmpty() ? QString::fromLatin1(kPkexec) : std::move(pkexecPath))
{
    if (policyPaths.isEmpty())
        policyPaths = {QLatin1String(kSystemActions) + QLatin1String(kPolicyName),
                       QStringLiteral(SETUP_PORTIO_INSTALLED_POLICY)};
    const bool policyFound =
        std::any_of(policyPaths.cbegin(), policyPaths.cend(), [](const QString& path) { return QFileInfo::exists(path); });
    m_available = isExecutableFile(m_helperPath) && (launch == Launch::Simulate || policyFound);
    // The process must not outlive the event loop it belongs to.
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &HelperPorts::stop);
}

HelperPorts::~HelperPorts()
{
    stop();
}

QString HelperPorts::installedHelperPath()
{
    return QStringLiteral(SETUP_PORTIO_INSTALLED_HELPER);
}

QString HelperPorts::simulatedHelperPath()
{
    const QString fromEnvironment = qEnvironmentVariable("SETUP_PORTIO_HELPER");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QString built = QStringLiteral(SETUP_PORTIO_BUILD_HELPER);
    return isExecutableFile(built) ? built : installedHelperPath();
}

std::uint16_t HelperPorts::in(std::uint16_t port)
{
    // The helper never reads a port; the driver probe learns only that the helper is there.
    if (!m_available)
        return kDriverAbsent;
    return port == 0x61 ? 0x20 : 0xFF;
}

qint64 HelperPorts::processId() const
{
    return m_process && m_process->state() != QProcess::NotRunning ? m_process->processId() : 0;
}

void HelperPorts::open(std::uint16_t controlBase, std::function<void(const QString&)> done)
{
    m_writeError.clear();
    if (!m_available) {
        if (!isExecutableFile(m_helperPath))
            done(m_launch == Launch::Pkexec ? HelperMessages::helperMissing(m_helperPath)
                                            : QStringLiteral("the port helper %1 cannot be started").arg(m_helperPath));
        else // an executable helper is unavailable only for want of its policy
            done(HelperMessages::policyMissing());
        return;
    }
    if (m_launch == Launch::Pkexec && !isExecutableFile(m_pkexecPath)) {
        done(HelperMessages::pkexecMissing(m_pkexecPath));
        return;
    }
    if (m_pendingOpen) {
        // An earlier request is still waiting for the helper; it is superseded.
        auto earlier = std::move(m_pendingOpen);
        m_pendingOpen = nullptr;
        earlier(QStringLiteral("the request was superseded"));
    }
    if (m_process && m_ready && m_base == controlBase && m_process->state() == QProcess::Running) {
        done(QString());
        return;
    }
    // Another card (or a helper that has gone): a new helper for this base address.
    stop();
    m_pendingOpen = std::move(done);
    startHelper(controlBase);
}

void HelperPorts::startHelper(std::uint16_t controlBase)
{
    m_base = controlBase;
    m_ready = false;
    m_refusal.clear();
    m_errorLines.clear();
    m_lost.clear();
    m_process = new QProcess(this);
    QProcess* process = m_process;
    connect(process, &QProcess::readyReadStandardOutput, this, [this, process] {
        if (process == m_process)
            readAnswersWhileOpening();
    });
    connect(process, &QProcess::readyReadStandardError, this, [this, process] {
        if (process == m_process)
            readReports();
    });
    connect(process, &QProcess::finished, this, [this, process](int exitCode) {
        if (process == m_process)
            helperEnded(exitCode);
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (process == m_process && error == QProcess::FailedToStart)
            finishOpen(QStringLiteral("the port helper could not be started: %1").arg(process->errorString()));
    });

    const QString base = QString::fromStdString(PortioHelper::portText(controlBase));
    if (m_launch == Launch::Pkexec) {
        // A session of its own has no controlling terminal, so no prompt can reach one; and
        // without its internal agent pkexec asks only the desktop's (or a pkttyagent's).
        process->setChildProcessModifier([] { ::setsid(); });
        process->start(m_pkexecPath, {QStringLiteral("--disable-internal-agent"), m_helperPath, base});
    } else {
        process->start(m_helperPath, {QStringLiteral("--simulate"), base});
    }
}

void HelperPorts::readAnswersWhileOpening()
{
    // Once ready, answers are read by out() itself.
    while (m_pendingOpen && !m_ready && m_process->canReadLine()) {
        const QString line = QString::fromUtf8(m_process->readLine()).trimmed();
        if (line == QLatin1String("ready")) {
            m_ready = true;
            finishOpen(QString());
        } else if (line.startsWith(QLatin1String("refused:"))) {
            m_refusal = line.mid(8).trimmed();
        }
    }
}

void HelperPorts::helperEnded(int exitCode)
{
    readReports();
    if (!m_pendingOpen) {
        if (m_ready)
            m_lost = QStringLiteral("the port helper ended unexpectedly");
        return;
    }
    finishOpen(HelperMessages::helperEnded(exitCode, m_errorLines, m_refusal,
                                           QCoreApplication::applicationPid()));
}

void HelperPorts::finishOpen(const QString& error)
{
    if (!m_pendingOpen)
        return;
    auto done = std::move(m_pendingOpen);
    m_pendingOpen = nullptr;
    done(error);
}

void HelperPorts::readReports()
{
    if (m_process)
        keepReports(m_process->readAllStandardError());
}

void HelperPorts::keepReports(const QByteArray& text)
{
    if (text.isEmpty())
        return;
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // pkexec says there why it did not run the helper (a real helper says nothing there); its last
    // few lines are enough, as "This incident has been reported." may follow the reason.
    if (m_launch == Launch::Pkexec) {
        for (const QString& line : lines) {
            if (!line.trimmed().isEmpty())
                m_errorLines.append(line.trimmed());
        }
        if (m_errorLines.size() > kErrorLinesKept)
            m_errorLines.remove(0, m_errorLines.size() - kErrorLinesKept);
        return;
    }
    m_reports += lines;
    if (m_reportLog.isEmpty())
        return;
    QFile log(m_reportLog);
    if (log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        log.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

void HelperPorts::out(std::uint16_t port, std::uint8_t value)
{
    if (!m_process || !m_ready || m_process->state() != QProcess::Running) {
        // Nothing is sent once the helper has refused, died or was never started.
        if (m_writeError.isEmpty())
            m_writeError = m_lost.isEmpty() ? QStringLiteral("the port helper is not running") : m_lost;
        return;
    }
    m_writeError.clear();
    // Spelt by the helper's own protocol code.
    m_process->write(
        ("out " + PortioHelper::portText(port) + ' ' + PortioHelper::byteText(value) + '\n').c_str());

    // A short blocking wait: the helper answers at once, and the card wants the byte before the
    // writer's next wait starts.
    const QDeadlineTimer deadline(kAnswerTimeoutMs);
    while (!m_process->canReadLine()) {
        if (m_process->state() != QProcess::Running) {
            fail(QStringLiteral("the port helper ended unexpectedly"));
            return;
        }
        if (deadline.hasExpired()) {
            fail(QStringLiteral("the port helper did not answer"));
            return;
        }
        m_process->waitForReadyRead(int(deadline.remainingTime()));
    }
    const QString answer = QString::fromUtf8(m_process->readLine()).trimmed();
    readReports();
    if (answer == QLatin1String("ok"))
        return;
    if (answer.startsWith(QLatin1String("refused:")))
        fail(QStringLiteral("the port helper refused a request: %1").arg(answer.mid(8).trimmed()));
    else
        fail(QStringLiteral("the port helper gave an unexpected answer"));
}

void HelperPorts::fail(const QString& why)
{
    m_writeError = why; // for whatever stopping calls back
    // A helper that refused has ended by itself; one that is silent is ended here.
    stop();
    m_writeError = why; // and whatever those callbacks did
}

void HelperPorts::stop()
{
    if (!m_process)
        return;
    QProcess* process = m_process;
    m_process = nullptr;
    m_ready = false;
    process->disconnect(this);
    if (process->state() != QProcess::NotRunning) {
        // End of input ends the helper; pkexec still asking cannot be signalled by the user.
        process->closeWriteChannel();
        if (!process->waitForFinished(1000)) {
            process->kill();
            process->waitForFinished(1000);
        }
    }
    keepReports(process->readAllStandardError());
    process->deleteLater();
    if (m_pendingOpen)
        finishOpen(QStringLiteral("the port helper was stopped"));
}
