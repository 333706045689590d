#pragma once
// The card's registers through the privileged helper `setup-portio`, so that the window's own
// process never holds port privilege. The helper is started at open() (through pkexec, which
// shows the desktop's authentication prompt) and stays until the program ends; requests and
// answers are lines on its standard input and output. The driver probe's read of port 0x61
// answers from the helper's presence alone, so that no prompt comes at start-up.
// pkexec runs by its absolute path, with its own text agent disabled and in a session of its own
// with no controlling terminal: a password prompt can never land in a terminal (and from there in
// a shell's history), and a pkexec earlier in PATH is never run.

#include "PortIO.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QProcess;

class HelperPorts : public QObject, public PortBackend {
public:
    enum class Launch {
        Pkexec,   // pkexec <helper> BASE: real ports, after authentication
        Simulate, // <helper> --simulate BASE: the helper's simulated card, no privilege at all
    };

    // reportLog: in Simulate mode, a file that receives the helper's reports of what it wrote.
    // policyPaths: where the polkit policy may be (pkexec only); empty: the installed places.
    // pkexecPath: empty for the system's kPkexec (tests name a stand-in).
    HelperPorts(QString helperPath, Launch launch, QString reportLog = QString(), QStringList policyPaths = {},
                QString pkexecPath = QString());
    ~HelperPorts() override;
    HelperPorts(const HelperPorts&) = delete;
    HelperPorts& operator=(const HelperPorts&) = delete;

    std::uint16_t in(std::uint16_t port) override;
    void out(std::uint16_t port, std::uint8_t value) override;
    void open(std::uint16_t controlBase, std::function<void(const QString& error)> done) override;
    QString writeError() const override { return m_writeError; }
    bool asksForAuthentication() const override { return m_launch == Launch::Pkexec; }

    // Whether the helper can be started at all (executable; with pkexec also its policy installed).
    bool available() const { return m_available; }
    // The running helper's process id (of pkexec, which becomes the helper), 0 when none runs.
    qint64 processId() const;
    // In Simulate mode: the helper's reports ("wrote 0x301 0x01"), in order.
    const QStringList& reports() const { return m_reports; }
    // Ends the helper now (it would otherwise stay until the program ends).
    void stop();

    // Where the helper is installed (available() tells whether it and its policy are there); the
    // only helper ever started through pkexec.
    static QString installedHelperPath();
    // For Simulate only: SETUP_PORTIO_HELPER, else the helper of this build when there is one,
    // else the installed one.
    static QString simulatedHelperPath();

    static constexpr const char* kPkexec = "/usr/bin/pkexec";

    // Timeout for one request's answer.
    static constexpr int kAnswerTimeoutMs = 2000;

private:
    void startHelper(std::uint16_t controlBase);
    void readAnswersWhileOpening();
    void helperEnded(int exitCode);
    void readReports();
    void keepReports(const QByteArray& text);
    void finishOpen(const QString& error);
    void fail(const QString& why);

    QString m_helperPath;
    Launch m_launch;
    QString m_reportLog;
    QString m_pkexecPath;
    bool m_available = false;

    QProcess* m_process = nullptr;
    std::uint16_t m_base = 0;
    bool m_ready = false;
    QString m_refusal; // the helper's last "refused: ..." while starting
    QStringList m_errorLines; // pkexec's last lines on its error output
    static constexpr qsizetype kErrorLinesKept = 4;
    QString m_lost;    // why a helper that was ready has gone
    std::function<void(const QString&)> m_pendingOpen;
    QString m_writeError;
    QStringList m_reports;
};
