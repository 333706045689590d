#pragma once
// The control base address: where the card's two registers sit (index at base + 1, data at
// base + 2). Six jumpers set address bits 4 to 9; nothing else of the address can be set, and
// below 0x100 the PC's own devices (interrupt controller, timer, keyboard, clock) answer, so no
// write may go there whatever was typed. Plain C++: the privileged helper uses the same rule.

#include <cstdint>
#include <string>

namespace Card {

// Only address bits 4 to 9 can be jumpered on the card.
inline constexpr std::uint32_t kSettableMask = 0x3F0;
// Lowest control base the program writes to; the ISA addresses below belong to the PC itself.
inline constexpr std::uint32_t kLowestControlBase = 0x100;

// The address the jumpers give for a typed value ("Actual:").
constexpr std::uint32_t settable(std::uint32_t value)
{
    return value & kSettableMask;
}

enum class BaseProblem {
    None,        // the card can be jumpered to it
    NotSettable, // bits outside A4..A9: the jumpers give settable(value) instead
    PcDevices,   // settable, but below 0x100 where the PC's own devices are
};

constexpr BaseProblem controlBaseProblem(std::uint32_t value)
{
    if (settable(value) != value)
        return BaseProblem::NotSettable;
    if (value < kLowestControlBase)
        return BaseProblem::PcDevices;
    return BaseProblem::None;
}

// Whether writes may go to value + 1 and value + 2.
constexpr bool isControlBase(std::uint32_t value)
{
    return controlBaseProblem(value) == BaseProblem::None;
}

// Why the card cannot be written at this control base, as sentences for the user; empty when it
// can. Names the address the jumpers give when the value has bits they cannot set.
std::string controlBaseRefusal(std::uint32_t value);

} // namespace Card
