#pragma once
// The port-option choices as data: which jumpers each choice fits, and which choice a click on a
// jumper selects. A front end reads these tables and shows the jumpers; nothing here knows a
// widget.

#include <string>
#include <string_view>
#include <vector>

namespace Card {

// ModeCombo's items.
enum class Mode : int { RS232 = 0, RS485 = 1, RS422 = 2 };

// The jumper column of one mode. `autoRts`: the Auto RTS box is shown and checked, both R8
// glyphs fitted and the R8 glyph enabled; otherwise hidden, unchecked, open and disabled.
// `loads`: the termination choices LoadCombo gets (first one selected) when it is shown.
struct ModeRow {
    bool jumper32;
    bool jumper4x;
    bool jumper85;
    bool jumper42;
    bool autoRts;
    bool loadShown;
    std::vector<std::string> loads;
};

// The row of a ModeCombo index; RS-232 for every index other than RS-485 and RS-422, an empty
// selection included.
const ModeRow& modeRow(int mode);

// The four enabled mode glyphs.
enum class ModeJumper { Jumper32, Jumper4x, Jumper85, Jumper42 };

// The mode a click on a mode glyph selects, by the glyph's state after the click.
int modeAfterClick(ModeJumper jumper, bool nowFitted);

// LoadCombo's index: bit 0 fits TL (transmit lines), bit 1 fits RL (receive lines).
struct LoadRow {
    bool tl;
    bool rl;
};
LoadRow loadRow(int index);

// The LoadCombo index after a click on TL or RL, from the glyphs' states after the click.
int loadAfterTLClick(int index, bool tlFitted);
// In RS-485 there is no receive termination: a click on RL toggles the one termination (TL).
int loadAfterRLClick(int index, int mode, bool tlFitted, bool rlFitted);

// Clock and port disable: item 0 leaves the jumper open, any other item fits it, and a click on
// the jumper selects item 1 when it is now fitted, else item 0.
inline bool twoWayJumperFitted(int index)
{
    return index != 0;
}
inline int twoWayChoice(bool nowFitted)
{
    return nowFitted ? 1 : 0;
}

} // namespace Card
