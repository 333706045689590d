/*
 * Reads and writes hexadecimal text and maps jumper states to addresses; feedback combines
 * writeHex and StripLeadingZeros to compare what was typed with what the jumpers give.
 */
#include "HexText.h"

#include <cctype>

namespace Card {

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::optional<std::uint32_t> readHex(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::uint32_t result = 0;
    int significant = 0;
    for (const char c : text) {
        const int digit = hexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        // Leading zeros are skipped before counting, so "0" and "0000" both read as 0, and a ninth
        // significant digit, which would overflow 32 bits, is refused.
        if (significant == 0 && digit == 0)
            continue;
        if (++significant > 8)
            return std::nullopt;
        result = (result << 4) | static_cast<std::uint32_t>(digit);
    }
    return result;
}

std::string writeHex(std::uint32_t x)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    do {
        text.insert(text.begin(), kDigits[x & 0xF]);
        x >>= 4;
    } while (x != 0);
    return text;
}

std::string StripLeadingZeros(std::string_view text)
{
    const std::size_t first = text.find_first_not_of('0');
    return first == std::string_view::npos ? std::string("0") : std::string(text.substr(first));
}

std::uint32_t address(const std::array<bool, 6>& closedA4toA9)
{
    std::uint32_t a = 0;
    for (int k = kFirstAddressBit; k <= kLastAddressBit; ++k)
        if (!closedA4toA9[static_cast<std::size_t>(k - kFirstAddressBit)])
            a |= 1u << k;
    return a;
}

std::string feedback(std::string_view text, std::uint32_t s)
{
    const std::string hex = writeHex(s);
    std::string typed = StripLeadingZeros(text);
    for (char& c : typed)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Typed "0305" against s = 0x300 compares "305" with "300" and yields "Actual: 300"; typed
    // "0300" or "300" yields empty.
    if (typed == hex)
        return {};
    return "Actual: " + hex;
}

} // namespace Card
