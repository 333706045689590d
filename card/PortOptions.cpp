/*
 * The tables behind the port-option choices. modeRow maps a mode index to its jumper column and
 * termination list. modeAfterClick turns a click on a mode glyph into a mode by looking it up in a
 * four-row table. The load functions treat the LoadCombo index as two bits, bit 0 for TL and bit 1
 * for RL, and set or clear one bit per click. No state is kept between calls except function-local
 * static tables built on first use.
 */
#include "PortOptions.h"

#include <array>

namespace Card {

namespace {

// With RL's bit, the index names the rs422Loads item: 0 none, 1 transmit, 2 receive, 3 both.
constexpr int kTransmitBit = 0x1; // TL
constexpr int kReceiveBit = 0x2;  // RL

// One mode glyph's effect: the mode selected when the click leaves it fitted, and the mode
// selected when it leaves it open.
struct ModeClickRow {
    ModeJumper jumper;
    Mode whenFitted;
    Mode whenOpen;
};

constexpr std::array<ModeClickRow, 4> kModeClicks = {{
    {ModeJumper::Jumper32, Mode::RS232, Mode::RS485},
    {ModeJumper::Jumper4x, Mode::RS485, Mode::RS232},
    {ModeJumper::Jumper85, Mode::RS485, Mode::RS422},
    {ModeJumper::Jumper42, Mode::RS422, Mode::RS485},
}};

// Changes only the given bit: index 3 with bit 0x1 cleared gives 2, and index 0 with bit 0x2 set
// gives 2.
int withBit(int index, int bit, bool set)
{
    return set ? (index | bit) : (index & ~bit);
}

} // namespace

// Any index other than 1 or 2, negative ones included, falls to row 0, so the array is never read
// out of range; the returned reference points into a static table and stays valid.
const ModeRow& modeRow(int mode)
{
    static const std::vector<std::string> rs485Loads = {"No Termination", "Termination"};
    static const std::vector<std::string> rs422Loads = {"No Termination", "Terminate Transmit",
                                                        "Terminate Receive", "Terminate Both"};
    // clang-format off
    static const std::array<ModeRow, 3> rows = {{
        //  32     4x     85     42     Auto RTS  termination
        {true,  false, false, false, false,    false, {}},         // RS-232: list left as it is
        {false, true,  true,  false, true,     true,  rs485Loads}, // RS-485
        {false, true,  false, true,  false,    true,  rs422Loads}, // RS-422
    }};
    // clang-format on
    return rows[static_cast<std::size_t>(
        mode == int(Mode::RS485) || mode == int(Mode::RS422) ? mode : int(Mode::RS232))];
}

int modeAfterClick(ModeJumper jumper, bool nowFitted)
{
    for (const ModeClickRow& row : kModeClicks)
        if (row.jumper == jumper)
            return int(nowFitted ? row.whenFitted : row.whenOpen);
    // Reached only for a jumper the table lacks.
    return int(Mode::RS232);
}

LoadRow loadRow(int index)
{
    return {(index & kTransmitBit) != 0, (index & kReceiveBit) != 0};
}

int loadAfterTLClick(int index, bool tlFitted)
{
    return withBit(index, kTransmitBit, tlFitted);
}

// In RS-485 the TL bit is set to the opposite of TL's current state: index 0 with TL open gives 1,
// and index 1 with TL fitted gives 0.
int loadAfterRLClick(int index, int mode, bool tlFitted, bool rlFitted)
{
    if (mode == int(Mode::RS485))
        return withBit(index, kTransmitBit, !tlFitted);
    return withBit(index, kReceiveBit, rlFitted);
}

} // namespace Card
