/*
 * Converts between hexadecimal text and unsigned 32-bit values, and maps the six address jumpers
 * A4 to A9 to a control base address in which an open jumper is a 1 bit.
 */
#include "HexText.h"

namespace HexText {

namespace {

int digitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

bool readHex(const QString& text, std::uint32_t* value)
{
    if (text.isEmpty())
        return false;
    std::uint32_t result = 0;
    int significant = 0;
    for (const QChar c : text) {
        const int digit = digitValue(c);
        if (digit < 0)
            return false;
        // Leading zeros are skipped before counting, so "000ABC" reads as 0xABC with three
        // significant digits.
        if (significant == 0 && digit == 0)
            continue;
        // A ninth significant digit would shift bits out of the 32-bit result, so it is refused.
        if (++significant > 8)
            return false;
        result = (result << 4) | static_cast<std::uint32_t>(digit);
    }
    if (value)
        *value = result;
    return true;
}

QString writeHex(std::uint32_t x)
{
    return QString::number(x, 16).toUpper();
}

QString StripLeadingZeros(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char('0'))
        ++i;
    return i == text.size() ? QStringLiteral("0") : text.mid(i);
}

std::uint32_t address(const std::array<bool, 6>& closedA4toA9)
{
    std::uint32_t a = 0;
    // All six open give 0x3F0; with only A4 closed the result is 0x3E0.
    for (int k = kFirstAddressBit; k <= kLastAddressBit; ++k)
        if (!closedA4toA9[static_cast<std::size_t>(k - kFirstAddressBit)])
            a |= 1u << k;
    return a;
}

QString feedback(const QString& text, std::uint32_t s)
{
    const QString hex = writeHex(s);
    // Stripping and upper-casing first means "0300" or "3f0" match their values and give no
    // feedback.
    if (StripLeadingZeros(text).toUpper() == hex)
        return {};
    return QStringLiteral("Actual: ") + hex;
}

} // namespace HexText
