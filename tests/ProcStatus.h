#pragma once
// One field of a process's /proc status ("Uid", "CapEff", ...), for the privileged helpers' tests.

#include <QByteArray>
#include <QFile>
#include <QString>

inline QByteArray statusField(qint64 pid, const QByteArray& field)
{
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed();
    return {};
}
