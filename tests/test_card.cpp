// The card's rules without any window: which control base the card can have, the port resources'
// checks in their order, the ten register values, the plan of byte writes, every jumper for a
// set of choices, and what the Linux serial driver is told of the ports.

#include "ControlBase.h"
#include "Jumpers.h"
#include "LinuxSerial.h"
#include "PortResources.h"

#include <QStringList>
#include <QTest>

#include "HexText.h"

using namespace Card;

Q_DECLARE_METATYPE(Card::BaseProblem)
Q_DECLARE_METATYPE(Card::PortKey)
Q_DECLARE_METATYPE(std::vector<Card::TtyDevice>)

namespace {

// Gives one text per port, in port order. Any entry past the end of the list becomes "***", the
// text the resource checks treat as no address chosen, so an empty list gives "***" for every
// port.
std::array<std::string, kPortCount> texts(const QStringList& list)
{
    std::array<std::string, kPortCount> result;
    for (int i = 0; i < kPortCount; ++i)
        result[static_cast<std::size_t>(i)] = list.value(i, QStringLiteral("***")).toStdString();
    return result;
}

} // namespace

class TestCard : public QObject {
    Q_OBJECT

private slots:
    // The rows follow the card keeping only address bits 4 to 9. For example, 0x308 keeps 0x300,
    // 0xCF7 & 0x3F0 gives 0xF0, 0x12345 gives 0x340 and 0x400 gives 0. Each refusal quotes that
    // result. A base that survives the mask but lies below 0x100 is refused as one of the PC's
    // devices instead.
    void controlBase_data()
    {
        QTest::addColumn<uint>("value");
        QTest::addColumn<Card::BaseProblem>("problem");
        QTest::addColumn<QString>("says"); // a phrase of the refusal
        QTest::newRow("300") << 0x300u << BaseProblem::None << QString();
        QTest::newRow("2E0") << 0x2E0u << BaseProblem::None << QString();
        QTest::newRow("lowest, 100") << 0x100u << BaseProblem::None << QString();
        QTest::newRow("highest, 3F0") << 0x3F0u << BaseProblem::None << QString();
        QTest::newRow("308: bit 3 cannot be jumpered")
            << 0x308u << BaseProblem::NotSettable << "cannot be set to 308: its address jumpers give 300";
        // Here both faults hold. The result is 0xF0, which is also below 0x100, yet the expected
        // problem is NotSettable, so the jumper check is reported before the PC-devices check.
        QTest::newRow("CF7: the jumpers give F0, itself too low")
            << 0xCF7u << BaseProblem::NotSettable << "jumpers give F0 (shown as \"Actual: F0\"";
        QTest::newRow("12345: beyond A9") << 0x12345u << BaseProblem::NotSettable << "jumpers give 340";
        QTest::newRow("400: A10 does not exist") << 0x400u << BaseProblem::NotSettable << "jumpers give 0";
        // 0x60 uses only bits 5 and 6, which the jumpers can set, so only its range refuses it.
        QTest::newRow("60: the keyboard controller") << 0x60u << BaseProblem::PcDevices << "below 100";
        QTest::newRow("F0: settable bits, still the PC's") << 0xF0u << BaseProblem::PcDevices << "PC's own devices";
        // Zero has no bit outside the mask, so it reaches the range check and is named a PC
        // device.
        QTest::newRow("0") << 0x0u << BaseProblem::PcDevices << "below 100";
    }

    // The three entry points must agree with each other. The problem, the bool and the emptiness
    // of the refusal all turn on BaseProblem::None, and every refusal also repeats the allowed
    // range.
    void controlBase()
    {
        QFETCH(uint, value);
        QFETCH(Card::BaseProblem, problem);
        QFETCH(QString, says);
        QCOMPARE(controlBaseProblem(value), problem);
        QCOMPARE(isControlBase(value), problem == BaseProblem::None);
        const QString refusal = QString::fromStdString(controlBaseRefusal(value));
        QCOMPARE(refusal.isEmpty(), problem == BaseProblem::None);
        if (problem == BaseProblem::None)
            return;
        QVERIFY2(refusal.contains(says), qPrintable(refusal));
        QVERIFY2(refusal.contains(QLatin1String("100 to 3F0 in steps of 10")), qPrintable(refusal));
    }

    // Positions are clamped to 0x100..0x3F8 and shown as upper-case hex without a prefix. The row
    // 2040 is 0x7F8, so it clamps to 3F8, and -8 clamps to 100.
    void portBaseText_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("text");
        QTest::newRow("highest") << 0x3F8 << "3F8";
        QTest::newRow("lowest") << 0x100 << "100";
        QTest::newRow("2040 from ReadPortBase is clamped") << 2040 << "3F8";
        QTest::newRow("below the range is clamped") << 0xF8 << "100";
        QTest::newRow("negative is clamped") << -8 << "100";
        QTest::newRow("upper case") << 0x2E8 << "2E8";
    }

    void portBaseText()
    {
        QFETCH(int, position);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(Card::portBaseText(position)), text);
    }

    // Up and Down move one port base, 8 addresses. Page keys move eight bases, 64. Any other key
    // gives 0, leaving the base unchanged.
    void keySteps_data()
    {
        QTest::addColumn<Card::PortKey>("key");
        QTest::addColumn<int>("step");
        QTest::newRow("Page Up") << PortKey::PageUp << 64;
        QTest::newRow("Page Down") << PortKey::PageDown << -64;
        QTest::newRow("Up") << PortKey::Up << 8;
        QTest::newRow("Down") << PortKey::Down << -8;
        QTest::newRow("any other key") << PortKey::Other << 0;
    }

    void keySteps()
    {
        QFETCH(Card::PortKey, key);
        QFETCH(int, step);
        QCOMPARE(portBaseStep(key), step);
    }

    // The checks of "Use These Resources" in their order: ports A to H, then the IRQ.
    void firstProblem_data()
    {
        QTest::addColumn<QStringList>("ports"); // A, B, ...; missing ones are "***"
        QTest::addColumn<bool>("irqChosen");
        QTest::addColumn<int>("port");          // -1 the IRQ, -2 none
        QTest::addColumn<QString>("text");
        // Every address here is a multiple of 8 within 0x100..0x3F8, so each is valid. The rows
        // use mid to leave the later ports unchosen.
        const QStringList all = {"100", "2F8", "3F8", "200", "208", "300", "3E8", "110"};
        // With no list at all every port is "***", so port A fails first even though the IRQ is
        // chosen.
        QTest::newRow("nothing chosen names port A")
            << QStringList{} << true << 0 << "Error: base address for port A is invalid.";
        QTest::newRow("only A chosen names port B")
            << QStringList{"3F8"} << true << 1 << "Error: base address for port B is invalid.";
        QTest::newRow("seven chosen names port H")
            << all.mid(0, 7) << true << 7 << "Error: base address for port H is invalid.";
        // Port D is missing and so is the IRQ. The port is named because ports A to H are checked
        // before the IRQ.
        QTest::newRow("a port before the IRQ") << all.mid(0, 3) << false << 3
                                               << "Error: base address for port D is invalid.";
        QTest::newRow("all ports, no IRQ") << all << false << -1 << "Error: IRQ for all ports is invalid.";
        QTest::newRow("everything chosen") << all << true << -2 << QString();
        // 0x3F9 lies in range but is not a multiple of 8, so port E (index 4) fails even though it
        // has text.
        QStringList offStep = all;
        offStep[4] = QStringLiteral("3F9");
        QTest::newRow("an address off the step of 8")
            << offStep << true << 4 << "Error: base address for port E is invalid.";
    }

    void firstProblem()
    {
        QFETCH(QStringList, ports);
        QFETCH(bool, irqChosen);
        QFETCH(int, port);
        QFETCH(QString, text);
        // An empty optional means every port and the IRQ passed.
        const std::optional<ResourceProblem> problem = Card::firstProblem(texts(ports), irqChosen);
        QCOMPARE(problem.has_value(), port != -2);
        if (!problem)
            return;
        QCOMPARE(problem->port, port);
        // invalidSettingText wraps the problem's description into the full "Error: ... is
        // invalid." sentence compared below.
        QCOMPARE(QString::fromStdString(invalidSettingText(problem->description)), text);
    }

    void registers_data()
    {
        QTest::addColumn<QList<int>>("bases");
        QTest::addColumn<QString>("irq");
        QTest::addColumn<int>("rs422"); // bit i: port i locked
        QTest::addColumn<QList<int>>("values"); // registers 1 to 10
        const QList<int> bases = {0x100, 0x2F8, 0x3F8, 0x200, 0x208, 0x300, 0x3E8, 0x110};
        // Registers 1 to 8 are the port bases divided by 8. For example, 0x100 / 8 = 0x20, 0x3F8 /
        // 8 = 0x7F and 0x110 / 8 = 0x22.
        const QList<int> divided = {0x20, 0x5F, 0x7F, 0x40, 0x41, 0x60, 0x7D, 0x22};
        // Register 9 is the IRQ item read as one hex digit (A is 10, C is 12, F is 15). Register
        // 10 is the RS-422 lock mask unchanged.
        QTest::newRow("IRQ 5, no RS-422") << bases << "5" << 0x00 << divided + QList<int>{5, 0x00};
        QTest::newRow("IRQ item A is 10") << bases << "A" << 0x00 << divided + QList<int>{10, 0x00};
        QTest::newRow("IRQ item F is 15") << bases << "F" << 0x00 << divided + QList<int>{15, 0x00};
        QTest::newRow("every port RS-422") << bases << "2" << 0xFF << divided + QList<int>{2, 0xFF};
        QTest::newRow("ports A and H RS-422") << bases << "C" << 0x81 << divided + QList<int>{12, 0x81};
    }

    void registers()
    {
        QFETCH(QList<int>, bases);
        QFETCH(QString, irq);
        QFETCH(int, rs422);
        QFETCH(QList<int>, values);
        std::array<int, kPortCount> portBases{};
        std::array<bool, kPortCount> locked{};
        for (int i = 0; i < kPortCount; ++i) {
            portBases[static_cast<std::size_t>(i)] = bases.at(i);
            // Bit i of rs422 locks port i, so 0x81 locks only ports A and H.
            locked[static_cast<std::size_t>(i)] = (rs422 >> i) & 1;
        }
        const auto registers = registerValues(portBases, irq.toStdString(), locked);
        for (int i = 0; i < 10; ++i) {
            // The index field must run from 1 to 10 in array order, not just hold the right values
            // somewhere.
            QCOMPARE(int(registers[static_cast<std::size_t>(i)].index), i + 1);
            QCOMPARE(int(registers[static_cast<std::size_t>(i)].value), values.at(i));
        }
    }

    // Index to control base + 1, data to + 2, register after register.
    void writePlan_data()
    {
        QTest::addColumn<int>("base");
        QTest::newRow("at 300") << 0x300;
        QTest::newRow("at 2E0") << 0x2E0;
    }

    void writePlan()
    {
        QFETCH(int, base);
        // Three registers give six writes, each index byte followed by its value, in the
        // registers' order.
        const std::vector<Register> registers = {{1, 0x20}, {9, 5}, {10, 0x81}};
        const std::vector<PortWrite> expected = {
            {std::uint16_t(base + 1), 1}, {std::uint16_t(base + 2), 0x20}, {std::uint16_t(base + 1), 9},
            {std::uint16_t(base + 2), 5}, {std::uint16_t(base + 1), 10},   {std::uint16_t(base + 2), 0x81}};
        QVERIFY(Card::writePlan(static_cast<std::uint16_t>(base), registers) == expected);
    }


    // Devices as "ttyS<n>" rows: what the driver has, and what each port becomes.
    void serialPlan_data()
    {
        QTest::addColumn<QList<int>>("bases");
        QTest::addColumn<QString>("irq");
        QTest::addColumn<bool>("clockX8");
        QTest::addColumn<std::vector<TtyDevice>>("devices");
        QTest::addColumn<int>("nrUarts");
        QTest::addColumn<QString>("rows"); // "ttyS4 300 5 115200" per port, '|' between
        QTest::addColumn<QString>("parameter");

        // Eight addresses 8 apart from 0x300, none of them a legacy serial port.
        const QList<int> high = {0x300, 0x308, 0x310, 0x318, 0x320, 0x328, 0x330, 0x338};
        // Four driver devices already holding the usual legacy addresses and IRQs.
        const std::vector<TtyDevice> legacy = {{0, 0x3F8, 4}, {1, 0x2F8, 3}, {2, 0x3E8, 4}, {3, 0x2E8, 3}};
        // The X1 clock gives a baud base of 115200. The new ports need ttyS4 to ttyS11, twelve
        // devices, while the driver has 4, so the plan asks for nr_uarts=12.
        QTest::newRow("legacy ports kept, X1, too few devices")
            << high << "5" << false << legacy << 4
            << "ttyS4 300 5 115200|ttyS5 308 5 115200|ttyS6 310 5 115200|ttyS7 318 5 115200|"
               "ttyS8 320 5 115200|ttyS9 328 5 115200|ttyS10 330 5 115200|ttyS11 338 5 115200"
            << "8250.nr_uarts=12";
        // The X8 clock multiplies the baud base by 8, giving 921600. IRQ item A becomes 10. With
        // 12 devices the driver already reaches ttyS11, so no parameter is needed.
        QTest::newRow("X8 clock, enough devices, IRQ A")
            << high << "A" << true << legacy << 12
            << "ttyS4 300 10 921600|ttyS5 308 10 921600|ttyS6 310 10 921600|ttyS7 318 10 921600|"
               "ttyS8 320 10 921600|ttyS9 328 10 921600|ttyS10 330 10 921600|ttyS11 338 10 921600"
            << "";
        // 0x3F8 and 0x2F8 equal the addresses of ttyS0 and ttyS1, so those devices are reused. The
        // other six ports take ttyS4 to ttyS9, and index 9 needs ten devices, giving nr_uarts=10.
        QTest::newRow("IRQ 2 is Linux's 9; ports at the ends of the range reuse the driver's devices")
            << QList<int>{0x100, 0x3F8, 0x2F8, 0x108, 0x110, 0x118, 0x120, 0x128} << "2" << false << legacy << 4
            << "ttyS4 100 9 115200|ttyS0 3F8 9 115200|ttyS1 2F8 9 115200|ttyS5 108 9 115200|"
               "ttyS6 110 9 115200|ttyS7 118 9 115200|ttyS8 120 9 115200|ttyS9 128 9 115200"
            << "8250.nr_uarts=10";
        // ttyS1 and ttyS2 have address 0 and are filled first. ttyS3 keeps its port and is
        // skipped, and the rest continue from ttyS4. Thirty-two devices suffice, so the parameter
        // is empty.
        QTest::newRow("devices without a port are taken first")
            << high << "F" << false << std::vector<TtyDevice>{{0, 0x3F8, 4}, {1, 0, 0}, {2, 0, 0}, {3, 0x2E8, 3}} << 32
            << "ttyS1 300 15 115200|ttyS2 308 15 115200|ttyS4 310 15 115200|ttyS5 318 15 115200|"
               "ttyS6 320 15 115200|ttyS7 328 15 115200|ttyS8 330 15 115200|ttyS9 338 15 115200"
            << "";
        // With no devices and nrUarts 0, numbering starts at ttyS0 and eight devices are asked
        // for.
        QTest::newRow("no driver devices at all")
            << high << "3" << false << std::vector<TtyDevice>{} << 0
            << "ttyS0 300 3 115200|ttyS1 308 3 115200|ttyS2 310 3 115200|ttyS3 318 3 115200|"
               "ttyS4 320 3 115200|ttyS5 328 3 115200|ttyS6 330 3 115200|ttyS7 338 3 115200"
            << "8250.nr_uarts=8";
    }
    void serialPlan()
    {
        QFETCH(QList<int>, bases);
        QFETCH(QString, irq);
        QFETCH(bool, clockX8);
        QFETCH(std::vector<TtyDevice>, devices);
        QFETCH(int, nrUarts);
        QFETCH(QString, rows);
        QFETCH(QString, parameter);
        std::array<int, kPortCount> portBases{};
        std::copy(bases.begin(), bases.end(), portBases.begin());
        const SerialPlan plan = Card::serialPlan(portBases, irq.toStdString(), clockX8, devices, nrUarts);
        QStringList got;
        // writeHex gives upper-case hex without a prefix, as the rows expect, so each port
        // compares as one line of text.
        for (const SerialPort& port : plan.ports)
            got << QStringLiteral("ttyS%1 %2 %3 %4")
                       .arg(port.tty)
                       .arg(QString::fromStdString(writeHex(port.address)))
                       .arg(port.irq)
                       .arg(port.baudBase);
        QCOMPARE(got.join(QLatin1Char('|')), rows);
        QCOMPARE(QString::fromStdString(plan.kernelParameter), parameter);
    }

    // Only single upper-case hex digits offered as IRQ items are accepted. Item "2" becomes Linux
    // IRQ 9, and the others keep their number.
    void linuxIrqs()
    {
        const QList<std::pair<const char*, int>> items = {{"2", 9},  {"3", 3},  {"4", 4},  {"5", 5},  {"6", 6},
                                                          {"7", 7},  {"A", 10}, {"B", 11}, {"C", 12}, {"F", 15}};
        for (const auto& [item, irq] : items)
            QCOMPARE(linuxIrq(item).value_or(-1), irq);
        // Lower-case "a", the two-digit "10", the empty string and digits not in the list all give
        // no IRQ.
        for (const char* other : {"", "1", "8", "9", "D", "a", "10"})
            QVERIFY2(!linuxIrq(other), other);
    }

    void serialConfBlock()
    {
        std::array<int, kPortCount> bases{0x300, 0x308, 0x310, 0x318, 0x320, 0x328, 0x330, 0x338};
        const SerialPlan plan = Card::serialPlan(bases, "5", true, {}, 12);
        const std::string block = Card::serialConfBlock(plan);
        // rfind starting at position 0 can only match at the start, so this checks that the block
        // opens with the begin mark and the ttyS0 line.
        QVERIFY(block.rfind(std::string(kBlockBegin) + "\n/dev/ttyS0 port 0x300 irq 5 uart 16550A baud_base 921600\n", 0) == 0);
        // The size check keeps the subtraction from wrapping. The ending must be the end mark
        // followed by a newline.
        QVERIFY(block.size() > kBlockEnd.size() && block.substr(block.size() - kBlockEnd.size() - 1) == std::string(kBlockEnd) + "\n");

        // Lines outside the marks stand for the administrator's own settings, which must survive
        // every change.
        const std::string admin = "# the administrator's\n/dev/ttyS0 uart 16550A port 0x3f8 irq 4\n";
        const std::string with = withSerialConfBlock(admin, block);
        // The first insertion leaves the existing text as it is and appends the block.
        QCOMPARE(QString::fromStdString(with), QString::fromStdString(admin + block));
        QVERIFY(hasSerialConfBlock(with));
        // A second run replaces the block where it stands, lines after it stay after it.
        const std::string later = with + "/dev/ttyS1 port 0x2f8 irq 3\n";
        // A different plan (IRQ 3, X1 clock) makes the replacement visible in the result.
        const std::string other = Card::serialConfBlock(Card::serialPlan(bases, "3", false, {}, 12));
        QCOMPARE(QString::fromStdString(withSerialConfBlock(later, other)),
                 QString::fromStdString(admin + other + "/dev/ttyS1 port 0x2f8 irq 3\n"));
        // Removal gives the file back as it was.
        QCOMPARE(QString::fromStdString(withoutSerialConfBlock(later)),
                 QString::fromStdString(admin + "/dev/ttyS1 port 0x2f8 irq 3\n"));
        // Text without a block comes back unchanged.
        QCOMPARE(QString::fromStdString(withoutSerialConfBlock(admin)), QString::fromStdString(admin));
        // A begin mark without its end is not ours to take out.
        const std::string broken = admin + std::string(kBlockBegin) + "\n/dev/ttyS4 port 0x300\n";
        // Without an end mark there is no block, so nothing after the begin mark may be removed.
        QVERIFY(!hasSerialConfBlock(broken));
        QCOMPARE(QString::fromStdString(withoutSerialConfBlock(broken)), QString::fromStdString(broken));
        // Appended to a last line without its newline.
        QCOMPARE(QString::fromStdString(withSerialConfBlock("# x", block)), QString::fromStdString("# x\n" + block));
        // Each command carries the same fields as the block's device line, prefixed by setserial.
        QCOMPARE(setserialCommands(plan).front(), std::string("setserial /dev/ttyS0 port 0x300 irq 5 uart 16550A baud_base 921600"));
    }

    // Fitted jumpers as a string of the blocks' names, in the popups' order: "A4 A5 ..".
    void jumpers_data()
    {
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("autoRts");
        QTest::addColumn<int>("load");
        QTest::addColumn<bool>("clockX8");
        QTest::addColumn<bool>("portsDisabled");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("column");
        // 0x300 has bits 4 to 7 clear, so A4 to A7 are fitted. Mode 1 fits 85, Auto RTS fits R8,
        // and 4x is fitted too.
        QTest::newRow("as the window starts") << 0x300 << 1 << true << 0 << false << false << "A4 A5 A6 A7"
                                              << "85 R8 4x";
        // 0x2E0 clears only bits 4 and 8, so only A4 and A8 are fitted.
        QTest::newRow("an address fits the jumpers of its 0 bits")
            << 0x2E0 << 1 << true << 0 << false << false << "A4 A8" << "85 R8 4x";
        // The mask gives 0x340, which clears bits 4, 5 and 7.
        QTest::newRow("bits the jumpers cannot set are left out")
            << 0x12345 << 1 << true << 0 << false << false << "A4 A5 A7" << "85 R8 4x";
        // 0x3F0 sets every address bit, so no address jumper is fitted. R8 stays open without Auto
        // RTS, and load 1 fits TL alone.
        QTest::newRow("RS-485 without Auto RTS, terminated") << 0x3F0 << 1 << false << 1 << false << false << ""
                                                             << "85 4x TL";
        // 0x100 clears bits 4 to 7 and 9. Mode 2 fits 4x and 42, and load 3 fits both RL and TL.
        // X8 and DF follow the clock and the disabled ports.
        QTest::newRow("RS-422 both terminated, X8, ports off")
            << 0x100 << 2 << false << 3 << true << true << "A4 A5 A6 A7 A9 DF X8" << "4x 42 RL TL";
        // Mode 0 fits only 32, and R8 stays open even though Auto RTS is asked for.
        QTest::newRow("Auto RTS asked for in RS-232 stays open") << 0x300 << 0 << true << 0 << false << false
                                                                  << "A4 A5 A6 A7" << "32";
    }
    void jumpers()
    {
        QFETCH(int, base);
        QFETCH(int, mode);
        QFETCH(bool, autoRts);
        QFETCH(int, load);
        QFETCH(bool, clockX8);
        QFETCH(bool, portsDisabled);
        QFETCH(QString, header);
        QFETCH(QString, column);
        // The ints 0, 1 and 2 are cast straight to Mode, so the rows depend on its enumerator
        // values.
        const Choices choices{static_cast<std::uint32_t>(base), Mode(mode), autoRts, load, clockX8, portsDisabled};
        // Joins only the fitted jumpers' names with spaces, keeping the order the functions
        // return. Each name is copied by pointer and length.
        const auto fitted = [](const auto& jumpers) {
            QStringList names;
            for (const Jumper& j : jumpers)
                if (j.fitted)
                    names << QString::fromLatin1(j.name.data(), qsizetype(j.name.size()));
            return names.join(QLatin1Char(' '));
        };
        QCOMPARE(fitted(headerJumpers(choices)), header);
        QCOMPARE(fitted(columnJumpers(choices)), column);
    }
};

// No application object is created, so everything here runs without an event loop or a window.
QTEST_APPLESS_MAIN(TestCard)
#include "test_card.moc"
