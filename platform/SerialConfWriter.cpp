/*
 * Carries out a write or removal of the card's serial.conf block in one of three ways, chosen on
 * each call from the environment and the effective user: in this process when root, through pkexec
 * running the installed helper, or by starting a helper directly when simulating. A helper gets
 * the request on its standard input. Its standard output must read "done" or start with "refused:
 * " or "failed: "; otherwise the last lines of its standard error explain the failure. m_process
 * and m_pending together make busy(), so a call made while one is outstanding is ignored.
 */
#include "SerialConfWriter.h"

#include "SerialConfProtocol.h"
#include "SerialSystem.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <unistd.h>

namespace {

constexpr const char* kPkexec = "/usr/bin/pkexec";

enum class Launch { Itself, Pkexec, Simulate };

// Simulation is checked first, so with SETUP_SERIALCONF=helper-simulate even a root process runs
// the helper instead of writing the file itself.
Launch launch()
{
    if (qEnvironmentVariable("SETUP_SERIALCONF") == QLatin1String("helper-simulate"))
        return Launch::Simulate;
    return geteuid() == 0 ? Launch::Itself : Launch::Pkexec;
}

// SETUP_SERIALCONF_HELPER wins; otherwise this build's helper is used if it is executable, else
// the installed one.
QString simulatedHelperPath()
{
    const QString fromEnvironment = qEnvironmentVariable("SETUP_SERIALCONF_HELPER");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QString built = QStringLiteral(SETUP_SERIALCONF_BUILD_HELPER);
    return QFileInfo(built).isExecutable() ? built : SerialConfWriter::installedHelperPath();
}

// pkexec's reason, in the words the user needs: what happened and what to do.
QString pkexecEnded(int exitCode, const QStringList& lines)
{
    // True when any kept stderr line contains the phrase; the checks below run from most to least
    // specific, so an agent message wins over a bare exit status.
    const auto says = [&lines](const char* what) {
        return std::any_of(lines.cbegin(), lines.cend(),
                           [what](const QString& line) { return line.contains(QLatin1String(what)); });
    };
    if (says("No authentication agent found"))
        return QStringLiteral(
                   "no authentication agent is running to ask for the administrator's password; in a "
                   "second terminal run: pkttyagent --process %1, then try again")
            .arg(QCoreApplication::applicationPid());
    if (says("Request dismissed"))
        return QStringLiteral("the authentication was cancelled");
    if (says("Not authorized"))
        return QStringLiteral(
            "the authorization was refused (the administrator's password was not accepted, or "
            "this session may not ask for it)");
    // Status 127 with nothing on stderr is taken to mean pkexec itself is absent; with stderr text
    // the general message below is used instead.
    if (exitCode == 127 && lines.isEmpty())
        return QStringLiteral("pkexec is not installed (apt install pkexec)");
    return QStringLiteral("the helper ended with status %1%2")
        .arg(exitCode)
        .arg(lines.isEmpty() ? QString() : QStringLiteral(": ") + lines.last());
}

QStringList lastLines(const QByteArray& text)
{
    QStringList lines;
    for (const QByteArray& line : text.split('\n'))
        if (!line.trimmed().isEmpty())
            lines << QString::fromUtf8(line.trimmed());
    return lines.mid(std::max<qsizetype>(0, lines.size() - 4));
}

} // namespace

SerialConfWriter::SerialConfWriter(QObject* parent) : QObject(parent)
{
}

SerialConfWriter::~SerialConfWriter()
{
    // Disconnecting first keeps the finished and error handlers from running for this object while
    // the child is killed; the wait is bounded at two seconds.
    if (m_process) {
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(2000);
    }
}

QString SerialConfWriter::installedHelperPath()
{
    return QStringLiteral(SETUP_SERIALCONF_INSTALLED_HELPER);
}

bool SerialConfWriter::asksForAuthentication()
{
    return launch() == Launch::Pkexec;
}

void SerialConfWriter::apply(const Card::SerialPlan& plan)
{
    run(QByteArray::fromStdString(SerialConfHelper::applyRequest(plan)), &plan);
}

void SerialConfWriter::remove()
{
    run(QByteArray(SerialConfHelper::kRemoveRequest.data(),
                   qsizetype(SerialConfHelper::kRemoveRequest.size())),
        nullptr);
}

void SerialConfWriter::report(const QString& why)
{
    // Set before the zero-delay timer so that busy() stays true until the signal is emitted, which
    // keeps the in-process path as asynchronous as the helper paths; an empty why means success.
    m_pending = true;
    QTimer::singleShot(0, this, [this, why] {
        m_pending = false;
        if (why.isEmpty())
            emit done();
        else
            emit failed(why);
    });
}

void SerialConfWriter::run(const QByteArray& request, const Card::SerialPlan* plan)
{
    if (busy())
        return;
    const Launch how = launch();
    if (how == Launch::Itself) {
        const std::string root = qEnvironmentVariable("SETUP_SERIAL_ROOT").toStdString();
        // A plan means apply and none means remove; both return an empty string on success.
        const std::string why = plan ? SerialSystem::writeBlock(root, Card::serialConfBlock(*plan))
                                     : SerialSystem::removeBlock(root);
        report(QString::fromStdString(why));
        return;
    }
    auto* process = new QProcess(this);
    m_process = process;
    QString program;
    QStringList args;
    if (how == Launch::Simulate) {
        program = simulatedHelperPath();
        args = {QStringLiteral("--root"), qEnvironmentVariable("SETUP_SERIAL_ROOT")};
    } else {
        // Checked before pkexec starts, so a missing helper gets a message of its own instead of a
        // bare exit status.
        if (!QFileInfo(installedHelperPath()).isExecutable()) {
            m_process = nullptr;
            process->deleteLater();
            report(QStringLiteral("the helper %1 is not installed; install setup with its helpers and polkit "
                                  "policies as the README describes, or run this as root")
                       .arg(installedHelperPath()));
            return;
        }
        program = QString::fromLatin1(kPkexec);
        args = {QStringLiteral("--disable-internal-agent"), installedHelperPath()};
        // No controlling terminal: a password is asked by the session's agent only.
        process->setChildProcessModifier([] { ::setsid(); });
    }
    connect(process, &QProcess::finished, this, [this, process](int exitCode, QProcess::ExitStatus status) {
        const QString answer = QString::fromUtf8(process->readAllStandardOutput()).trimmed();
        const QStringList errors = lastLines(process->readAllStandardError());
        m_process = nullptr;
        process->deleteLater();
        // Success needs all three: a normal exit, status 0 and the exact answer "done".
        if (status == QProcess::NormalExit && exitCode == 0 && answer == QLatin1String("done")) {
            emit done();
            return;
        }
        // The helper's own refusal or failure text is passed on, e.g. "failed: x" becomes "the
        // helper failed: x".
        if (answer.startsWith(QLatin1String("refused: ")) || answer.startsWith(QLatin1String("failed: "))) {
            emit failed(QStringLiteral("the helper ") + answer);
            return;
        }
        emit failed(pkexecEnded(exitCode, errors));
    });
    connect(process, &QProcess::errorOccurred, this, [this, process, program](QProcess::ProcessError error) {
        // Only a failed start is handled here; other errors are left to the finished handler.
        if (error != QProcess::FailedToStart)
            return;
        m_process = nullptr;
        process->deleteLater();
        emit failed(QStringLiteral("%1 could not be started").arg(program));
    });
    process->start(program, args);
    // Closing the write channel right after the request lets the helper see the end of its input
    // once it has read the request.
    process->write(request);
    process->closeWriteChannel();
}
