#pragma once
// A read-only stand-in for the local machine's registry: keys holding typed values.
// RegistryStore opens keys; RegistryKey answers a value's type and size first, then its bytes.
// Two stores: an in-memory one (tests) and one that answers the PCI driver's key from Linux sysfs.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

enum class RegType { Sz, ExpandSz, Binary, DWord, Other };

struct RegValue {
    RegType type = RegType::Binary;
    QByteArray data;
};

class RegistryKey {
public:
    virtual ~RegistryKey() = default; // closes the key
    virtual std::optional<RegValue> value(const QString& name) const = 0;
};

class RegistryStore {
public:
    virtual ~RegistryStore() = default;
    // Opens `path` under HKEY_LOCAL_MACHINE for querying values; null when it cannot be opened.
    virtual std::unique_ptr<RegistryKey> openLocalMachine(const QString& path) = 0;

    // The store used when none is given: the sysfs store rooted at /sys.
    static RegistryStore& defaultStore();
};

namespace Registry {
// A REG_DWORD of exactly four bytes; nothing otherwise.
std::optional<std::int32_t> readDWord(const RegistryKey& key, const QString& name);
// A value read as binary data of at most `maxSize` bytes: nothing when it is absent; throws AppError
// "Invalid data type for '<name>'" when it is a string or DWORD or larger than maxSize.
QByteArray readBinary(const RegistryKey& key, const QString& name, qint64 maxSize);
} // namespace Registry

// Keys created on demand (as an open with the right to create does) and filled by tests.
class InMemoryRegistryStore : public RegistryStore {
public:
    std::unique_ptr<RegistryKey> openLocalMachine(const QString& path) override;

    void setValue(const QString& path, const QString& name, RegValue value);
    void setDWord(const QString& path, const QString& name, std::int32_t value);
    void setBinary(const QString& path, const QString& name, const QByteArray& data);

    bool hasKey(const QString& path) const;
    int openCount() const { return m_openCount; }

private:
    // Keys compare without regard to case, as the registry does.
    QHash<QString, QHash<QString, RegValue>> m_keys;
    int m_openCount = 0;
};

// Answers the key Software\VORNIX\TALMOR\Parameters from the PCI devices the kernel lists:
// NumDevices = devices with a readable 64-byte header under <root>/bus/pci/devices/*/config,
// PCICommonConfig = those headers back to back, devices sorted by name. Other keys are absent.
class SysfsRegistryStore : public RegistryStore {
public:
    explicit SysfsRegistryStore(const QString& root = QStringLiteral("/sys")) : m_root(root) {}
    void setRoot(const QString& root) { m_root = root; }
    QString root() const { return m_root; }

    std::unique_ptr<RegistryKey> openLocalMachine(const QString& path) override;

    static constexpr auto kParametersKey = "Software\\VORNIX\\TALMOR\\Parameters";

private:
    QString m_root;
};
