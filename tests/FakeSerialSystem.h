#pragma once
// A system root of a test's own for the Linux serial configuration: the 8250 driver's devices
// (number, port, IRQ) under sys/, its device count, and an etc/serial.conf with the
// administrator's lines.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <tuple>

struct FakeSystem {
    QTemporaryDir dir;
    explicit FakeSystem(const QList<std::tuple<int, int, int>>& devices, int nrUarts)
    {
        for (const auto& [index, port, irq] : devices) {
            const QString tty = dir.filePath(QStringLiteral("sys/class/tty/ttyS%1").arg(index));
            QDir().mkpath(tty);
            put(tty + QStringLiteral("/port"), "0x" + QByteArray::number(port, 16).toUpper() + "\n");
            put(tty + QStringLiteral("/irq"), QByteArray::number(irq) + "\n");
        }
        QDir().mkpath(dir.filePath(QStringLiteral("sys/module/8250/parameters")));
        put(dir.filePath(QStringLiteral("sys/module/8250/parameters/nr_uarts")), QByteArray::number(nrUarts) + "\n");
        QDir().mkpath(dir.filePath(QStringLiteral("etc")));
        put(conf(), kAdmin);
    }
    static void put(const QString& path, const QByteArray& text)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(text);
    }
    QString conf() const { return dir.filePath(QStringLiteral("etc/serial.conf")); }
    QByteArray confText() const
    {
        QFile file(conf());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
    // For a child's environment.
    QString root() const { return QStringLiteral("SETUP_SERIAL_ROOT=") + dir.path(); }
    static constexpr const char* kAdmin = "# kept by the administrator\n/dev/ttyS0 uart 16550A port 0x3f8 irq 4\n";
};

// The driver's four legacy devices at the PC's COM addresses.
inline const QList<std::tuple<int, int, int>> kLegacyDevices = {
    {0, 0x3F8, 4}, {1, 0x2F8, 3}, {2, 0x3E8, 4}, {3, 0x2E8, 3}};
