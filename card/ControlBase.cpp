/*
 * Words the verdict of controlBaseProblem for the user, quoting both ends of the jumperable range
 * in writeHex's form, so 0x100 reads "100" and 0x3F0 reads "3F0".
 */
#include "ControlBase.h"

#include "HexText.h"

namespace Card {

std::string controlBaseRefusal(std::uint32_t value)
{
    const std::string range = "The card can be jumpered to " + writeHex(kLowestControlBase) + " to " +
                              writeHex(kSettableMask) +
                              " in steps of 10: set the control base address to the one its jumpers give.";
    switch (controlBaseProblem(value)) {
    case BaseProblem::None:
        return {};
    case BaseProblem::NotSettable:
        // For 0x305, settable gives 0x300, so the text says the card cannot be set to 305 and that
        // its jumpers give 300.
        return "The card cannot be set to " + writeHex(value) + ": its address jumpers give " +
               writeHex(settable(value)) + " (shown as \"Actual: " + writeHex(settable(value)) +
               "\" under Settings | Base Address). " + range;
    case BaseProblem::PcDevices:
        return "Addresses below " + writeHex(kLowestControlBase) +
               " belong to the PC's own devices, such as its interrupt controller and clock, and writing "
               "there could stop the machine. " +
               range;
    }
    return {};
}

} // namespace Card
