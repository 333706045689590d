/*
 * Derives each jumper's fitted state from the window's choices, in the fixed order the popups
 * draw; the address jumpers come from settable, so bits the card cannot jumper never show.
 */
#include "Jumpers.h"

#include "ControlBase.h"
#include "HexText.h"

namespace Card {

std::array<Jumper, 8> headerJumpers(const Choices& choices)
{
    const std::uint32_t s = settable(choices.base);
    return {{
        {"A4", closed(s, 4)},
        {"A5", closed(s, 5)},
        {"A6", closed(s, 6)},
        {"A7", closed(s, 7)},
        {"A8", closed(s, 8)},
        {"A9", closed(s, 9)},
        {"DF", twoWayJumperFitted(choices.portsDisabled ? 1 : 0)},
        {"X8", twoWayJumperFitted(choices.clockX8 ? 1 : 0)},
    }};
}

std::array<Jumper, 7> columnJumpers(const Choices& choices)
{
    const ModeRow& row = modeRow(int(choices.mode));
    const LoadRow load = loadRow(choices.load);
    // R8 is fitted only when the mode's row allows Auto RTS and the box asks for it.
    return {{
        {"32", row.jumper32},
        {"85", row.jumper85},
        {"R8", row.autoRts && choices.autoRts},
        {"4x", row.jumper4x},
        {"42", row.jumper42},
        {"RL", load.rl},
        {"TL", load.tl},
    }};
}

} // namespace Card
