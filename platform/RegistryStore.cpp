/*
 * Implements the registry stores. Both stores answer with a MapKey, a hash of values whose names
 * are stored in lower case, so lookups ignore case. Every path goes through normalKey() before it
 * is compared or stored. The in-memory store keeps whatever tests put in it. The sysfs store
 * builds its single key fresh at each open from the PCI configuration headers. Registry::readDWord
 * and readBinary check the type and size of a returned value before handing it to the caller.
 */
#include "RegistryStore.h"

#include "Application.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QtEndian>

namespace {

constexpr int kHeaderSize = 64;

class MapKey : public RegistryKey {
public:
    explicit MapKey(QHash<QString, RegValue> values) : m_values(std::move(values)) {}
    std::optional<RegValue> value(const QString& name) const override
    {
        // The name is lowered to match the lower-case keys stored in m_values.
        const auto it = m_values.constFind(name.toLower());
        if (it == m_values.constEnd())
            return std::nullopt;
        return *it;
    }

private:
    QHash<QString, RegValue> m_values; // names in lower case
};

QString normalKey(const QString& path)
{
    // "/Software/X/" becomes "software\x". Case, the kind of slash, and leading or trailing
    // separators all stop mattering.
    QString p = path.toLower();
    p.replace(u'/', u'\\');
    while (p.startsWith(u'\\'))
        p.remove(0, 1);
    while (p.endsWith(u'\\'))
        p.chop(1);
    return p;
}

} // namespace

RegistryStore& RegistryStore::defaultStore()
{
    static SysfsRegistryStore store;
    return store;
}

namespace Registry {

std::optional<std::int32_t> readDWord(const RegistryKey& key, const QString& name)
{
    const std::optional<RegValue> v = key.value(name);
    if (!v || v->type != RegType::DWord || v->data.size() != 4)
        return std::nullopt;
    // The four bytes are read as little-endian, the same order setDWord writes.
    return qFromLittleEndian<std::int32_t>(v->data.constData());
}

QByteArray readBinary(const RegistryKey& key, const QString& name, qint64 maxSize)
{
    const std::optional<RegValue> v = key.value(name);
    if (!v)
        return {};
    const bool textOrNumber =
        v->type == RegType::Sz || v->type == RegType::ExpandSz || v->type == RegType::DWord;
    // Binary and Other values pass the type check. With maxSize 64, a 65-byte value throws, while
    // a 64-byte value is returned.
    if (textOrNumber || v->data.size() > maxSize)
        throw AppError(QStringLiteral("Invalid data type for '%1'").arg(name));
    return v->data;
}

} // namespace Registry

std::unique_ptr<RegistryKey> InMemoryRegistryStore::openLocalMachine(const QString& path)
{
    ++m_openCount;
    // operator[] creates a missing key as empty, so this open never fails and hasKey() is true
    // afterwards. The MapKey holds its own copy of the values, so later setValue calls do not show
    // in keys that are already open.
    return std::make_unique<MapKey>(m_keys[normalKey(path)]);
}

void InMemoryRegistryStore::setValue(const QString& path, const QString& name, RegValue value)
{
    m_keys[normalKey(path)].insert(name.toLower(), std::move(value));
}

void InMemoryRegistryStore::setDWord(const QString& path, const QString& name, std::int32_t value)
{
    QByteArray data(4, '\0');
    qToLittleEndian(value, data.data());
    setValue(path, name, {RegType::DWord, data});
}

void InMemoryRegistryStore::setBinary(const QString& path, const QString& name, const QByteArray& data)
{
    setValue(path, name, {RegType::Binary, data});
}

bool InMemoryRegistryStore::hasKey(const QString& path) const
{
    return m_keys.contains(normalKey(path));
}

std::unique_ptr<RegistryKey> SysfsRegistryStore::openLocalMachine(const QString& path)
{
    // The comparison uses normalised forms, so differences in case or slash direction still match.
    if (normalKey(path) != normalKey(QString::fromLatin1(kParametersKey)))
        return nullptr;

    const QDir devices(m_root + QStringLiteral("/bus/pci/devices"));
    QStringList names = devices.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    // Sorting by name keeps the order of the headers, and therefore of PCICommonConfig, stable.
    names.sort();
    QByteArray headers;
    std::int32_t count = 0;
    for (const QString& name : names) {
        QFile config(devices.filePath(name) + QStringLiteral("/config"));
        if (!config.open(QIODevice::ReadOnly))
            continue;
        const QByteArray header = config.read(kHeaderSize);
        // A config file shorter than 64 bytes is skipped, which keeps every header exactly
        // kHeaderSize bytes long.
        if (header.size() != kHeaderSize)
            continue; // a device whose header cannot be read is not counted
        headers += header;
        ++count;
    }

    // With two readable devices, NumDevices is 2 and PCICommonConfig holds 128 bytes.
    QByteArray countData(4, '\0');
    qToLittleEndian(count, countData.data());
    QHash<QString, RegValue> values;
    values.insert(QStringLiteral("numdevices"), {RegType::DWord, countData});
    values.insert(QStringLiteral("pcicommonconfig"), {RegType::Binary, headers});
    return std::make_unique<MapKey>(std::move(values));
}
