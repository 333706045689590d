#pragma once
// Hexadecimal texts as the user types them, and the control base address drawn as jumpers:
// plain functions, so that every front end reads and shows an address the same way.

#include "ControlBase.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Card {

// The value of one hexadecimal digit of either case, or -1.
int hexDigitValue(char c);

// One or more hex digits of either case and nothing else; any number of leading zeros, then at
// most eight significant digits. The unsigned 32-bit value, or nothing when the text is invalid.
std::optional<std::uint32_t> readHex(std::string_view text);

// Upper-case digits without leading zeros; "0" for zero.
std::string writeHex(std::uint32_t x);

// The text without its leading '0' characters; "0" when nothing is left.
std::string StripLeadingZeros(std::string_view text);

inline constexpr int kFirstAddressBit = 4;
inline constexpr int kLastAddressBit = 9;

// A fitted jumper stands for a 0 bit.
constexpr bool closed(std::uint32_t s, int bit)
{
    return ((s >> bit) & 1u) == 0;
}

// closedA4toA9[k] is the state of jumper A(4 + k).
std::uint32_t address(const std::array<bool, 6>& closedA4toA9);

// Empty when the typed text already names the settable address, else "Actual: " + hex(s).
std::string feedback(std::string_view text, std::uint32_t s);

} // namespace Card
