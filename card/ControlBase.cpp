#include "ControlBase.h"

namespace Card {

std::string hexText(std::uint32_t value)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    do {
        text.insert(text.begin(), kDigits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    return text;
}

std::string controlBaseRefusal(std::uint32_t value)
{
    const std::string range = "The card can be jumpered to " + hexText(kLowestControlBase) + " to " +
                              hexText(kSettableMask) +
                              " in steps of 10: set the control base address to the one its jumpers give.";
    switch (controlBaseProblem(value)) {
    case BaseProblem::None:
        return {};
    case BaseProblem::NotSettable:
        return "The card cannot be set to " + hexText(value) + ": its address jumpers give " +
               hexText(settable(value)) + " (shown as \"Actual: " + hexText(settable(value)) +
               "\" under Settings | Base Address). " + range;
    case BaseProblem::PcDevices:
        return "Addresses below " + hexText(kLowestControlBase) +
               " belong to the PC's own devices, such as its interrupt controller and clock, and writing "
               "there could stop the machine. " +
               range;
    }
    return {};
}

} // namespace Card
