/*
 * Tests the RTF reader through loadRtf, which fills a QTextDocument. Table-driven rows compare the
 * plain text, the character format of one fragment, and the text recovered from malformed or
 * oversized input, and a last test checks that rtfToHtml keeps both text and font names. plain()
 * loads each input into a new document, so rows cannot affect one another. Format rows find the
 * fragment with formatOf and compare point size, weight, foreground and font families.
 */
#include "RichTextProbe.h"
#include "RtfReader.h"

#include <QColor>
#include <QFont>
#include <QTest>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>
#include <optional>

namespace {

// Font 0 is Verdana and font 1 Courier New; colour 0 is white, 1 is (255,255,64) and 2 is
// (64,64,255). The body starts in f0 at fs24, which is 12 points because fs counts half-points,
// with cf0.
const QByteArray kHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Verdana;}"
    "{\\f1 Courier New;}}{\\colortbl\\red255\\green255\\blue255;\\red255\\green255\\blue64;"
    "\\red64\\green64\\blue255;}\\viewkind4\\uc1\\pard\\f0\\fs24\\cf0 ";

QString plain(const QByteArray& rtf)
{
    QTextDocument doc;
    loadRtf(doc, rtf);
    return doc.toPlainText();
}

} // namespace

class TestRtfReader : public QObject {
    Q_OBJECT

private slots:
    void text_data();
    void text();
    void format_data();
    void format();
    void malformed_data();
    void malformed();
    void htmlCarriesText();
};

void TestRtfReader::text_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain words") << QByteArray("{\\rtf1 Hello world}") << "Hello world";
    // The single space after \b0 ends the control word and is dropped; the second space is text,
    // which leaves one space between bold and x.
    QTest::newRow("space after control word is eaten") << QByteArray("{\\rtf1\\b bold\\b0  x}") << "bold x";
    QTest::newRow("par makes paragraphs")
        << QByteArray("{\\rtf1 one\\par two\\par\\par three}") << "one\ntwo\n\nthree";
    // Raw CR and LF bytes in RTF are not text; only \par gives a line break.
    QTest::newRow("raw line breaks ignored") << QByteArray("{\\rtf1 a\r\nb\nc}") << "abc";
    QTest::newRow("escaped symbols") << QByteArray("{\\rtf1 \\\\ \\{ \\}}") << "\\ { }";
    // \'XX escapes are bytes in code page 1252, so \'93 and \'94 become curly quotes rather than
    // control codes.
    QTest::newRow("hex escape cp1252")
        << QByteArray("{\\rtf1 caf\\'e9 \\'93q\\'94}") << QString::fromUtf8("café “q”");
    // The first space after \emdash ends the control word; the second one stays as text.
    QTest::newRow("emdash then two spaces keeps one")
        << QByteArray("{\\rtf1 a \\emdash  b}") << QString::fromUtf8("a — b");
    QTest::newRow("font and colour tables give no text") << kHeader + "body}"
                                                         << "body";
    // \* marks a destination that the reader skips with its whole group when it does not know it.
    QTest::newRow("ignorable destination skipped") << QByteArray("{\\rtf1{\\*\\generator Foo 1.0;}x}") << "x";
    QTest::newRow("known destination skipped") << QByteArray("{\\rtf1{\\info{\\title T}}x}") << "x";
    QTest::newRow("unknown words ignored") << QByteArray("{\\rtf1\\viewkind4\\uc1\\pard\\zzz12 x}") << "x";
    QTest::newRow("unicode with fallback")
        << QByteArray("{\\rtf1\\uc1 a\\u8364?b}") << QString::fromUtf8("a€b");
    // Code points above 32767 are written as negative numbers: -3913 + 65536 = 61623, which is
    // 0xF0B7.
    QTest::newRow("negative unicode") << QByteArray("{\\rtf1\\uc1\\u-3913?}") << QString(QChar(0xF0B7));
    QTest::newRow("text after groups restores") << QByteArray("{\\rtf1{\\b x}y}") << "xy";
}

void TestRtfReader::text()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QCOMPARE(plain(rtf), expected);
}

void TestRtfReader::format_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("fragment");
    QTest::addColumn<double>("pointSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QColor>("colour"); // invalid: no colour set
    QTest::addColumn<QString>("family");

    QTest::newRow("body text") << kHeader + "body}"
                               << "body" << 12.0 << false << QColor(255, 255, 255) << "Verdana";
    // fs32 is 16 points; the bold and the colour apply only inside the group.
    QTest::newRow("group heading") << kHeader + "{\\cf1\\fs32\\b Yellow} after}"
                                   << "Yellow" << 16.0 << true << QColor(255, 255, 64) << "Verdana";
    // Same input as the row above, checked on the text after the group: size, weight and colour
    // return to the outer values.
    QTest::newRow("group ends restore format")
        << kHeader + "{\\cf1\\fs32\\b Yellow} after}"
        << "after" << 12.0 << false << QColor(255, 255, 255) << "Verdana";
    QTest::newRow("b0 switches bold off") << kHeader + "\\b on\\b0 off}"
                                          << "off" << 12.0 << false << QColor(255, 255, 255) << "Verdana";
    QTest::newRow("second font and colour")
        << kHeader + "\\f1\\cf2 mono}"
        << "mono" << 12.0 << false << QColor(64, 64, 255) << "Courier New";
    // \plain resets to 12 points and not bold, and it sets no foreground at all rather than colour
    // 0, while the family stays Verdana.
    QTest::newRow("plain resets") << kHeader + "\\b\\fs40\\cf1 x\\plain y}"
                                  << "y" << 12.0 << false << QColor() << "Verdana";
    // An index past the three-entry table sets no colour; it is not clamped to the last entry.
    QTest::newRow("colour index past table") << kHeader + "\\cf9 far}"
                                             << "far" << 12.0 << false << QColor() << "Verdana";
    // A table that opens with ; has an empty entry 0, so \cf1 is the first real colour; with no
    // font table the family list is empty.
    QTest::newRow("empty first colour entry is automatic")
        << QByteArray("{\\rtf1{\\colortbl;\\red1\\green2\\blue3;}\\cf0 a\\cf1 b}") << "b" << 12.0 << false
        << QColor(1, 2, 3) << "";
}

void TestRtfReader::format()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, fragment);
    QFETCH(double, pointSize);
    QFETCH(bool, bold);
    QFETCH(QColor, colour);
    QFETCH(QString, family);

    QTextDocument doc;
    loadRtf(doc, rtf);
    const std::optional<QTextCharFormat> f = formatOf(doc, fragment);
    QVERIFY(f.has_value());
    // Compared exactly, so fs24 must give 12.0 and not a rounded value.
    QCOMPARE(f->fontPointSize(), pointSize);
    QCOMPARE(f->fontWeight() == QFont::Bold, bold);
    if (colour.isValid())
        QCOMPARE(f->foreground().color(), colour);
    else
        QVERIFY(!f->hasProperty(QTextFormat::ForegroundBrush));
    if (family.isEmpty())
        QVERIFY(f->fontFamilies().toStringList().isEmpty());
    else
        QCOMPARE(f->fontFamilies().toStringList(), QStringList{family});
}

void TestRtfReader::malformed_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");

    // Text read before the input ends inside open groups is kept, including the space after the
    // braces.
    QTest::newRow("unclosed groups") << QByteArray("{\\rtf1 {{{ abc") << " abc";
    // Stray closing braces neither end the document nor drop the text around them.
    QTest::newRow("stray closing braces") << QByteArray("}}} abc }{ d") << " abc  d";
    QTest::newRow("backslash at end") << QByteArray("{\\rtf1 x\\") << "x";
    // An escape cut short or with non-hex digits falls back to literal text, so 4 and zz come out
    // as typed.
    QTest::newRow("hex escape cut short") << QByteArray("{\\rtf1 x\\'4") << "x4";
    QTest::newRow("hex escape not hex") << QByteArray("{\\rtf1 x\\'zz}") << "xzz";
    // Parameters far past the int range must not stop the parse, and the text after them still
    // comes out.
    QTest::newRow("huge font size") << QByteArray("{\\rtf1\\fs999999999999999999999 big}") << "big";
    QTest::newRow("huge colour index") << QByteArray("{\\rtf1\\cf999999999999999 c}") << "c";
    QTest::newRow("huge negative number") << QByteArray("{\\rtf1\\f-99999999999999 c}") << "c";
    QTest::newRow("huge unicode skip") << QByteArray("{\\rtf1\\uc999999999 a\\u65 bc}") << "aA";
    // \bin with a length past the end takes the rest of the input as binary data, so only a is
    // text.
    QTest::newRow("bin past end") << QByteArray("{\\rtf1 a\\bin999999999 xyz}") << "a";
    // A control word of 100000 letters is read as one unknown word and ignored.
    QTest::newRow("very long control word") << QByteArray("{\\rtf1\\") + QByteArray(100000, 'q') + " x}"
                                            << "x";
    QTest::newRow("colour table without semicolons") << QByteArray("{\\rtf1{\\colortbl\\red5 x}y}") << "y";
    // Without its closing brace the font table takes in everything after it, so no text comes out.
    QTest::newRow("font table unterminated") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial}\\f0 y") << "";
    // The explicit length 11 keeps the NUL byte in the input, and it must come out as a character.
    QTest::newRow("binary bytes") << QByteArray("{\\rtf1 a\0b}", 11) << QString::fromLatin1("a\0b", 3);
    // 100000 nested groups, whether balanced, left open or wrapped around a destination, must
    // still give the text, and the group state must restore so that y follows x.
    QTest::newRow("deep nesting balanced")
        << QByteArray(100000, '{') + "\\b x" + QByteArray(100000, '}') + "y"
        << "xy";
    QTest::newRow("deep nesting never closed") << QByteArray(100000, '{') + "z"
                                               << "z";
    QTest::newRow("deep nesting then destination")
        << QByteArray(100000, '{') + "{\\*\\foo hidden}shown" + QByteArray(100000, '}') << "shown";
}

void TestRtfReader::malformed()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QCOMPARE(plain(rtf), expected);
}

void TestRtfReader::htmlCarriesText()
{
    const QString html = rtfToHtml(kHeader + "{\\b Tips:} text}");
    // Only containment is checked: the bold text and the font name from the header must reach the
    // HTML.
    QVERIFY(html.contains(QStringLiteral("Tips:")));
    QVERIFY(html.contains(QStringLiteral("Verdana")));
}

QTEST_MAIN(TestRtfReader)
#include "test_rtfreader.moc"
