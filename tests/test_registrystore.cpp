/*
 * Tests the registry stores the application reads its card parameters through: an in-memory store
 * whose values are set directly, and a sysfs store that answers one key by scanning PCI device
 * config files under a root directory. Each test opens a key with openLocalMachine and reads it
 * through Registry::readDWord or Registry::readBinary, so the same typed-read rules apply to both
 * stores: type and size checks, the size limit and the error message. The sysfs tests build a
 * device tree in a QTemporaryDir with addDevice before they construct or re-root the store.
 */
#include "Application.h"
#include "RegistryStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

// The only key the sysfs store answers, matched without regard to case; the in-memory tests store
// their values under it too.
const QString kKey = QStringLiteral("Software\\VORNIX\\TALMOR\\Parameters");

// A 64-byte header with the vendor and device IDs and a marker byte.
QByteArray header(quint16 vendor, quint16 device, char marker)
{
    // The whole header is filled with the marker so that two headers differ beyond their IDs,
    // which shows in a concatenation which device came first; the IDs then overwrite bytes 0 to 3.
    QByteArray h(64, marker);
    // Little-endian, so vendor 0x8086 becomes bytes 0x86 0x80 at offsets 0 and 1, and the device
    // ID takes offsets 2 and 3.
    qToLittleEndian(vendor, h.data());
    qToLittleEndian(device, h.data() + 2);
    return h;
}

// Writes <root>/bus/pci/devices/<name>/config with `contents`.
void addDevice(const QString& root, const QString& name, const QByteArray& contents)
{
    const QString dir = root + QStringLiteral("/bus/pci/devices/") + name;
    // mkpath creates every missing parent, so the first device also builds bus/pci/devices under
    // the temporary root.
    QVERIFY(QDir().mkpath(dir));
    QFile f(dir + QStringLiteral("/config"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The QFile flushes and closes when it leaves scope, before any store reads the tree.
    f.write(contents);
}

} // namespace

class TestRegistryStore : public QObject {
    Q_OBJECT

private slots:
    void dwordReads_data();
    void dwordReads();
    void binaryReads_data();
    void binaryReads();
    void inMemoryKeysIgnoreCaseAndAreCreatedOnOpen();
    void sysfsListsDevicesSortedByName();
    void sysfsSkipsShortHeaders();
    void sysfsWithoutDevicesAnswersZero();
    void sysfsAnswersOnlyItsKey();
};

// A row gives a stored type and payload and says whether readDWord must produce a value. Only a
// DWord of exactly four bytes counts, and it is read little-endian and signed, so four 0xff bytes
// give -1 rather than 4294967295.
void TestRegistryStore::dwordReads_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("present");
    QTest::addColumn<int>("expected");

    QByteArray five(4, '\0');
    // Byte 0 is 5 and the rest are zero, which reads as 5 little-endian; stored as Binary, the
    // same four bytes must give no value.
    five[0] = 5;
    QTest::newRow("dword") << int(RegType::DWord) << five << true << 5;
    QTest::newRow("negative dword") << int(RegType::DWord) << QByteArray(4, '\xff') << true << -1;
    QTest::newRow("binary of four bytes is not a dword") << int(RegType::Binary) << five << false << 0;
    QTest::newRow("string is not a dword") << int(RegType::Sz) << QByteArray("5") << false << 0;
    // Two bytes stored under the DWord type are refused, so the size is checked apart from the
    // type.
    QTest::newRow("dword of wrong size") << int(RegType::DWord) << QByteArray(2, '\1') << false << 0;
}

void TestRegistryStore::dwordReads()
{
    QFETCH(int, type);
    QFETCH(QByteArray, data);
    QFETCH(bool, present);
    QFETCH(int, expected);

    InMemoryRegistryStore store;
    store.setValue(kKey, QStringLiteral("NumDevices"), {RegType(type), data});
    const auto key = store.openLocalMachine(kKey);
    QVERIFY(key);
    const auto value = Registry::readDWord(*key, QStringLiteral("NumDevices"));
    QCOMPARE(value.has_value(), present);
    if (present)
        QCOMPARE(*value, expected);
    // A missing name gives an empty optional rather than an error, in every row.
    QVERIFY(!Registry::readDWord(*key, QStringLiteral("Missing")).has_value());
}

// readBinary returns Binary and Other payloads of up to maxSize bytes and throws AppError for
// strings, DWords and anything longer. For example, 128 bytes pass a limit of 128 and 129 bytes
// throw.
void TestRegistryStore::binaryReads_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<qint64>("maxSize");
    QTest::addColumn<bool>("throws");

    QTest::newRow("binary within limit")
        << int(RegType::Binary) << QByteArray(128, 'x') << qint64(128) << false;
    QTest::newRow("binary shorter than limit")
        << int(RegType::Binary) << QByteArray(10, 'x') << qint64(128) << false;
    QTest::newRow("other type read as binary")
        << int(RegType::Other) << QByteArray(3, 'x') << qint64(64) << false;
    QTest::newRow("binary over limit") << int(RegType::Binary) << QByteArray(129, 'x') << qint64(128) << true;
    QTest::newRow("string") << int(RegType::Sz) << QByteArray("abc") << qint64(64) << true;
    QTest::newRow("expandable string") << int(RegType::ExpandSz) << QByteArray("abc") << qint64(64) << true;
    QTest::newRow("dword") << int(RegType::DWord) << QByteArray(4, '\0') << qint64(64) << true;
}

void TestRegistryStore::binaryReads()
{
    QFETCH(int, type);
    QFETCH(QByteArray, data);
    QFETCH(qint64, maxSize);
    QFETCH(bool, throws);

    InMemoryRegistryStore store;
    store.setValue(kKey, QStringLiteral("PCICommonConfig"), {RegType(type), data});
    const auto key = store.openLocalMachine(kKey);
    try {
        const QByteArray read = Registry::readBinary(*key, QStringLiteral("PCICommonConfig"), maxSize);
        // Reaching this line in a row that should have thrown fails the row.
        QVERIFY(!throws);
        QCOMPARE(read, data);
    } catch (const AppError& e) {
        QVERIFY(throws);
        // A wrong type and an oversized payload give the same message, which names the value.
        QCOMPARE(e.message(), QStringLiteral("Invalid data type for 'PCICommonConfig'"));
    }
    // A missing value returns an empty array without throwing, even in rows where the stored value
    // throws.
    QVERIFY(Registry::readBinary(*key, QStringLiteral("Missing"), maxSize).isEmpty());
}

void TestRegistryStore::inMemoryKeysIgnoreCaseAndAreCreatedOnOpen()
{
    InMemoryRegistryStore store;
    store.setDWord(kKey, QStringLiteral("NumDevices"), 7);
    // Both the key path and, below, the value name are spelled in a different case from the one
    // setDWord used, and they still find the value.
    const auto key = store.openLocalMachine(QStringLiteral("software\\vornix\\talmor\\PARAMETERS"));
    QCOMPARE(Registry::readDWord(*key, QStringLiteral("numdevices")).value_or(-1), 7);

    QVERIFY(!store.hasKey(QStringLiteral("Software\\Other")));
    // Opening an absent key creates it instead of returning null, and the new key holds no values.
    const auto created = store.openLocalMachine(QStringLiteral("Software\\Other"));
    QVERIFY(created);
    QVERIFY(store.hasKey(QStringLiteral("Software\\Other")));
    QVERIFY(!created->value(QStringLiteral("NumDevices")));
    // Both opens are counted, including the one that created the key.
    QCOMPARE(store.openCount(), 2);
}

void TestRegistryStore::sysfsListsDevicesSortedByName()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QByteArray b = header(0x8086, 0x1234, 'b');
    // Device a sorts first by name (00:02.0 before 00:1f.0) although it is written second, so the
    // expected a + b checks the sorting and not the directory order.
    const QByteArray a = header(0x1A5C, 0x0008, 'a');
    // Full 256-byte config spaces: only the first 64 bytes count.
    addDevice(root.path(), QStringLiteral("0000:00:1f.0"), b + QByteArray(192, 'z'));
    addDevice(root.path(), QStringLiteral("0000:00:02.0"), a + QByteArray(192, 'y'));

    SysfsRegistryStore store(root.path());
    const auto key = store.openLocalMachine(kKey);
    QVERIFY(key);
    // NumDevices counts the devices with a full header, and PCICommonConfig holds their first 64
    // bytes each, in name order: 2 devices give 128 bytes.
    QCOMPARE(Registry::readDWord(*key, QStringLiteral("NumDevices")).value_or(-1), 2);
    QCOMPARE(Registry::readBinary(*key, QStringLiteral("PCICommonConfig"), 128), a + b);
}

void TestRegistryStore::sysfsSkipsShortHeaders()
{
    QTemporaryDir root;
    // Twenty bytes fall short of the 64-byte header, so this device counts neither in NumDevices
    // nor in the data; the directory with no config file below is left out too.
    addDevice(root.path(), QStringLiteral("0000:00:01.0"), QByteArray(20, 's'));
    addDevice(root.path(), QStringLiteral("0000:00:03.0"), header(0x10EC, 1, 'c'));
    QVERIFY(QDir().mkpath(root.path() + QStringLiteral("/bus/pci/devices/0000:00:04.0"))); // no config

    SysfsRegistryStore store;
    // The default root is /sys, and setRoot moves the store to the temporary tree before the first
    // open.
    QCOMPARE(store.root(), QStringLiteral("/sys"));
    store.setRoot(root.path());
    const auto key = store.openLocalMachine(kKey);
    QCOMPARE(Registry::readDWord(*key, QStringLiteral("NumDevices")).value_or(-1), 1);
    QCOMPARE(Registry::readBinary(*key, QStringLiteral("PCICommonConfig"), 64), header(0x10EC, 1, 'c'));
}

void TestRegistryStore::sysfsWithoutDevicesAnswersZero()
{
    QTemporaryDir root;
    SysfsRegistryStore store(root.path());
    const auto key = store.openLocalMachine(kKey);
    QVERIFY(key);
    QCOMPARE(Registry::readDWord(*key, QStringLiteral("NumDevices")).value_or(-1), 0);
    // With no devices the binary value is empty, so even a limit of 0 is not exceeded.
    QVERIFY(Registry::readBinary(*key, QStringLiteral("PCICommonConfig"), 0).isEmpty());
}

void TestRegistryStore::sysfsAnswersOnlyItsKey()
{
    QTemporaryDir root;
    addDevice(root.path(), QStringLiteral("0000:00:03.0"), header(0x10EC, 1, 'c'));
    SysfsRegistryStore store(root.path());
    // A parent of kKey and a sibling path both give null, while the exact key opens in any case.
    QVERIFY(!store.openLocalMachine(QStringLiteral("Software\\VORNIX\\TALMOR")));
    QVERIFY(!store.openLocalMachine(QStringLiteral("Software\\Other\\Parameters")));
    QVERIFY(store.openLocalMachine(QStringLiteral("SOFTWARE\\vornix\\talmor\\parameters")));
}

QTEST_MAIN(TestRegistryStore)
#include "test_registrystore.moc"
