// readHex against a plain restatement of its rule, plus round trips through writeHex.

#include "FuzzEntries.h"

#include "HexText.h"

#include <QByteArray>
#include <QString>

namespace {

bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

bool expectedValid(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (!isHexDigit(c))
            return false;
    return HexText::StripLeadingZeros(text).size() <= 8;
}

void check(const QString& text)
{
    constexpr std::uint32_t untouched = 0xDEADBEEF;
    std::uint32_t value = untouched;
    const bool valid = HexText::readHex(text, &value);
    if (valid != HexText::readHex(text, nullptr))
        FuzzEntries::fail("readHex answers differently without a value pointer");
    if (valid != expectedValid(text))
        FuzzEntries::fail("readHex disagrees with the rule for valid hex text");
    if (!valid) {
        if (value != untouched)
            FuzzEntries::fail("readHex stored a value for invalid text");
        return;
    }
    const QString written = HexText::writeHex(value);
    if (written != HexText::StripLeadingZeros(text).toUpper())
        FuzzEntries::fail("writeHex(readHex(text)) is not the text's digits");
    std::uint32_t again = 0;
    if (!HexText::readHex(written, &again) || again != value)
        FuzzEntries::fail("readHex(writeHex(x)) is not x");
    if (!HexText::feedback(text, value).isEmpty())
        FuzzEntries::fail("feedback objects to the text's own value");
    const std::uint32_t s = HexText::settable(value);
    if (HexText::feedback(text, s).isEmpty() != (s == value))
        FuzzEntries::fail("feedback disagrees with the settable address");
}

} // namespace

namespace FuzzEntries {

int hex(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    check(QString::fromUtf8(bytes));
    check(QString::fromLatin1(bytes));
    return 0;
}

} // namespace FuzzEntries
