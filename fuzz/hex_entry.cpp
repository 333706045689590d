// readHex against a plain restatement of its rule, plus round trips through writeHex.

#include "FuzzEntries.h"

#include "HexText.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace {

// ASCII hex digits in either case.
bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The rule readHex is held to: non-empty, hex digits only, and at most eight digits left after
// StripLeadingZeros, so leading zeros never make a text too long.
bool expectedValid(std::string_view text)
{
    if (text.empty() || !std::all_of(text.begin(), text.end(), isHexDigit))
        return false;
    return Card::StripLeadingZeros(text).size() <= 8;
}

// For valid text, writeHex must give back the text's digits upper-cased and without leading zeros,
// and reading those digits again must give the same value. feedback must accept the value as
// typed, and must object to settable's address exactly when it differs from the value.
void check(std::string_view text)
{
    const std::optional<std::uint32_t> value = Card::readHex(text);
    if (value.has_value() != expectedValid(text))
        FuzzEntries::fail("readHex disagrees with the rule for valid hex text");
    if (!value)
        return;
    std::string digits = Card::StripLeadingZeros(text);
    for (char& c : digits)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string written = Card::writeHex(*value);
    if (written != digits)
        FuzzEntries::fail("writeHex(readHex(text)) is not the text's digits");
    if (Card::readHex(written) != value)
        FuzzEntries::fail("readHex(writeHex(x)) is not x");
    if (!Card::feedback(text, *value).empty())
        FuzzEntries::fail("feedback objects to the text's own value");
    const std::uint32_t s = Card::settable(*value);
    if (Card::feedback(text, s).empty() != (s == *value))
        FuzzEntries::fail("feedback disagrees with the settable address");
}

} // namespace

namespace FuzzEntries {

int hex(const std::uint8_t* data, std::size_t size)
{
    // The bytes are taken as text as they are, NULs included.
    check(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}

} // namespace FuzzEntries
