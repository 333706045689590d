#pragma once
// Writes or removes the card's block in /etc/serial.conf. As root the process does it itself (on
// SETUP_SERIAL_ROOT's tree instead of / when that is set);
// otherwise the helper setup-serialconf does, started through pkexec at its installed place
// (polkit asks for the administrator's password through the session's agent). With
// SETUP_SERIALCONF=helper-simulate the helper of this build (or SETUP_SERIALCONF_HELPER) runs
// directly on the tree SETUP_SERIAL_ROOT, without privilege: the tests' way.

#include "LinuxSerial.h"

#include <QObject>
#include <QString>

class QProcess;

class SerialConfWriter : public QObject {
    Q_OBJECT

public:
    explicit SerialConfWriter(QObject* parent = nullptr);
    ~SerialConfWriter() override;

    // Either done() or failed() follows, never from inside the call.
    void apply(const Card::SerialPlan& plan);
    void remove();
    bool busy() const { return m_process != nullptr || m_pending; }

    static QString installedHelperPath();
    // Whether the next write needs a password (through pkexec).
    static bool asksForAuthentication();

signals:
    void done();
    // A phrase that completes "/etc/serial.conf was not changed: ...".
    void failed(const QString& why);

private:
    void run(const QByteArray& request, const Card::SerialPlan* plan);
    void report(const QString& why);

    QProcess* m_process = nullptr;
    bool m_pending = false;
};
