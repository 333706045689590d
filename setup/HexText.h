#pragma once
// Hexadecimal texts and the control base address mapping, free of any widget.

#include "ControlBase.h"

#include <QString>
#include <array>
#include <cstdint>

namespace HexText {

// One or more hex digits of either case and nothing else; any number of leading zeros, then at
// most eight significant digits. Stores the unsigned 32-bit value and answers true when valid.
bool readHex(const QString& text, std::uint32_t* value);

// Upper-case digits without leading zeros; "0" for zero.
QString writeHex(std::uint32_t x);

// The text without its leading '0' characters; "0" when nothing is left.
QString StripLeadingZeros(const QString& text);

inline constexpr int kFirstAddressBit = 4;
inline constexpr int kLastAddressBit = 9;

using Card::settable;

// A fitted jumper stands for a 0 bit.
inline constexpr bool closed(std::uint32_t s, int bit)
{
    return ((s >> bit) & 1u) == 0;
}

// closedA4toA9[k] is the state of jumper A(4 + k).
std::uint32_t address(const std::array<bool, 6>& closedA4toA9);

// Empty when the typed text already names the settable address, else "Actual: " + hex(s).
QString feedback(const QString& text, std::uint32_t s);

} // namespace HexText
