// Reading and writing hexadecimal text and the control base address mapping, without a window.

#include "HexText.h"

#include <QStringList>
#include <QTest>

using namespace Card;

// Each data slot feeds its rows to the test slot of the same name, and QtTest runs that slot once
// per row.
class TestHexText : public QObject {
    Q_OBJECT

private slots:
    void readHex_data();
    void readHex();
    void writeHex_data();
    void writeHex();
    void stripLeadingZeros_data();
    void stripLeadingZeros();
    void addressExamples_data();
    void addressExamples();
    void addressFromGlyphs_data();
    void addressFromGlyphs();
    void invalidTextLeavesValueUntouched();
};

// Per these rows, readHex accepts only bare hex digits in either case, with any number of leading
// zeros and at most eight significant digits; blanks, prefixes, signs, other letters and empty
// text give no value.
void TestHexText::readHex_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<quint32>("value");

    QTest::newRow("three digits") << "300" << true << 0x300u;
    QTest::newRow("lower case") << "2e8" << true << 0x2E8u;
    QTest::newRow("mixed case") << "aBcD" << true << 0xABCDu;
    QTest::newRow("zero") << "0" << true << 0u;
    QTest::newRow("all zeros") << "000" << true << 0u;
    QTest::newRow("leading zero") << "0300" << true << 0x300u;
    // Eight significant digits are the most a 32-bit value can hold, so 0xFFFFFFFF is the top of
    // the accepted range.
    QTest::newRow("eight significant digits") << "FFFFFFFF" << true << 0xFFFFFFFFu;
    // Leading zeros do not count toward the limit: this text is 22 characters long, but its eight
    // significant digits still fit.
    QTest::newRow("many leading zeros before eight digits")
        << "0000000000000012345678" << true << 0x12345678u;
    // Nine significant digits exceed 32 bits, so the read fails instead of wrapping or truncating
    // to 0x00000000.
    QTest::newRow("nine significant digits") << "100000000" << false << 0u;
    QTest::newRow("nine digits after zeros") << "00123456789" << false << 0u;
    QTest::newRow("empty") << "" << false << 0u;
    QTest::newRow("leading blank") << " 300" << false << 0u;
    QTest::newRow("trailing blank") << "300 " << false << 0u;
    QTest::newRow("dollar prefix") << "$300" << false << 0u;
    QTest::newRow("0x prefix") << "0x300" << false << 0u;
    QTest::newRow("plus sign") << "+300" << false << 0u;
    QTest::newRow("minus sign") << "-300" << false << 0u;
    QTest::newRow("letter after F") << "3G0" << false << 0u;
    QTest::newRow("lower letter after f") << "g" << false << 0u;
    // A digit outside ASCII must be rejected even if Unicode treats it as a digit.
    QTest::newRow("full-width digit") << QString::fromUtf8("\xEF\xBC\x93") << false << 0u;
}

void TestHexText::readHex()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(quint32, value);
    // toStdString yields UTF-8, so non-ASCII text reaches readHex as several bytes, none of them a
    // hex digit.
    const std::optional<std::uint32_t> read = Card::readHex(text.toStdString());
    QCOMPARE(read.has_value(), valid);
    // The value column is checked only on valid rows; the 0 written in invalid rows is never
    // compared.
    if (valid)
        QCOMPARE(*read, value);
}

// A bad character after valid digits fails the whole read rather than returning the valid prefix
// 0x12.
void TestHexText::invalidTextLeavesValueUntouched()
{
    QVERIFY(!Card::readHex("12Z").has_value());
}

// Per these rows, writeHex uses upper-case letters with no prefix and no leading zeros; zero gives
// "0", not an empty string.
void TestHexText::writeHex_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0u << "0";
    QTest::newRow("small") << 0x30u << "30";
    QTest::newRow("letters upper case") << 0x2E0u << "2E0";
    QTest::newRow("largest") << 0xFFFFFFFFu << "FFFFFFFF";
}

void TestHexText::writeHex()
{
    QFETCH(quint32, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(Card::writeHex(value)), text);
}

// StripLeadingZeros does no hex check; it never returns empty, since both "" and "000" give "0".
void TestHexText::stripLeadingZeros_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stripped");
    QTest::newRow("none") << "300"
                          << "300";
    QTest::newRow("one") << "0300"
                         << "300";
    QTest::newRow("only zeros") << "000"
                                << "0";
    QTest::newRow("empty") << ""
                           << "0";
    QTest::newRow("inner zeros kept") << "00102"
                                      << "102";
    QTest::newRow("not hex, still stripped") << "00x1"
                                             << "x1";
}

void TestHexText::stripLeadingZeros()
{
    QFETCH(QString, text);
    QFETCH(QString, stripped);
    QCOMPARE(QString::fromStdString(Card::StripLeadingZeros(text.toStdString())), stripped);
}

// Text typed -> settable address, feedback, and which of A4..A9 are fitted.
void TestHexText::addressExamples_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("settableAddress");
    QTest::addColumn<QString>("feedbackText");
    QTest::addColumn<QString>("fitted");

    // Per these rows, settable keeps only bits 4 to 9 (e.g. 0x2E8 gives 0x2E0, 0x1300 gives
    // 0x300). Feedback is empty when the typed text already names that address, and otherwise
    // reads "Actual: " plus the settable value. Ak is fitted when bit k is clear, so 0x300, with
    // bits 8 and 9 set, leaves A4 to A7 fitted.
    QTest::newRow("300") << "300" << 0x300u << ""
                         << "A4 A5 A6 A7";
    QTest::newRow("0300") << "0300" << 0x300u << ""
                          << "A4 A5 A6 A7";
    QTest::newRow("2e0") << "2e0" << 0x2E0u << ""
                         << "A4 A8";
    QTest::newRow("2E8") << "2E8" << 0x2E0u << "Actual: 2E0"
                         << "A4 A8";
    QTest::newRow("1300") << "1300" << 0x300u << "Actual: 300"
                          << "A4 A5 A6 A7";
    QTest::newRow("0") << "0" << 0u << ""
                       << "A4 A5 A6 A7 A8 A9";
    QTest::newRow("000") << "000" << 0u << ""
                         << "A4 A5 A6 A7 A8 A9";
    QTest::newRow("FFFFFFFF") << "FFFFFFFF" << 0x3F0u << "Actual: 3F0"
                              << "";
    // 0x3 has no bit from 4 to 9, so it settles on 0 and all six are fitted.
    QTest::newRow("3") << "3" << 0u << "Actual: 0"
                       << "A4 A5 A6 A7 A8 A9";
    QTest::newRow("30") << "30" << 0x30u << ""
                        << "A6 A7 A8 A9";
}

void TestHexText::addressExamples()
{
    QFETCH(QString, text);
    QFETCH(quint32, settableAddress);
    QFETCH(QString, feedbackText);
    QFETCH(QString, fitted);

    // Every row must parse; this test is about the mapping, not about rejecting text.
    const std::optional<std::uint32_t> v = Card::readHex(text.toStdString());
    QVERIFY(v);
    const std::uint32_t s = settable(*v);
    QCOMPARE(s, settableAddress);
    QCOMPARE(QString::fromStdString(feedback(text.toStdString(), s)), feedbackText);
    QStringList closedNames;
    // states[k-4] records whether Ak is fitted, and address must rebuild s from it, so closed and
    // address have to be inverses over bits 4 to 9.
    std::array<bool, 6> states{};
    for (int k = 4; k <= 9; ++k) {
        states[static_cast<std::size_t>(k - 4)] = closed(s, k);
        if (closed(s, k))
            closedNames << QStringLiteral("A%1").arg(k);
    }
    QCOMPARE(closedNames.join(QLatin1Char(' ')), fitted);
    QCOMPARE(address(states), s);
}

void TestHexText::addressFromGlyphs_data()
{
    QTest::addColumn<int>("openMask"); // bit k-4 set: Ak open
    QTest::addColumn<quint32>("expected");
    QTest::newRow("all fitted") << 0 << 0u;
    QTest::newRow("only A4 open") << 0x01 << 0x010u;
    QTest::newRow("A8 and A9 open") << 0x30 << 0x300u;
    QTest::newRow("all open") << 0x3F << 0x3F0u;
}

// Bit i of openMask marks A(i+4) open, stored as false. For 0x30, bits 4 and 5 mean A8 and A9 are
// open, giving 0x100 + 0x200 = 0x300.
void TestHexText::addressFromGlyphs()
{
    QFETCH(int, openMask);
    QFETCH(quint32, expected);
    std::array<bool, 6> states{};
    for (int i = 0; i < 6; ++i)
        states[static_cast<std::size_t>(i)] = ((openMask >> i) & 1) == 0;
    QCOMPARE(address(states), expected);
}

QTEST_MAIN(TestHexText)
#include "test_hextext.moc"
