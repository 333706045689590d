#pragma once
// Every jumper of the card as it must be set for a set of choices, by the same tables the
// window's glyphs follow: the eight-position header (control base address, port disable, baud
// clock) and the jumper column that each serial port has (mode, Auto RTS, termination).

#include "PortOptions.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace Card {

// The window's choices: BaseEdit's value and the items of ModeCombo, LoadCombo, ClockCombo and
// DFCombo, and the Auto RTS box.
struct Choices {
    std::uint32_t base = 0x300;
    Mode mode = Mode::RS485;
    bool autoRts = true; // only RS-485 has Auto RTS; elsewhere R8 stays open whatever this says
    int load = 0;        // LoadCombo's index in the mode's list (bit 0 TL, bit 1 RL)
    bool clockX8 = false;
    bool portsDisabled = false;
};

struct Jumper {
    std::string_view name;
    bool fitted;
};

// A4 A5 A6 A7 A8 A9 DF X8, left to right as the popups draw the header.
std::array<Jumper, 8> headerJumpers(const Choices& choices);
// 32 85 R8 4x 42 RL TL, top to bottom as the popups draw a port's column.
std::array<Jumper, 7> columnJumpers(const Choices& choices);

// The combo boxes' items, in their order.
inline constexpr std::array<std::string_view, 3> kModeItems = {"RS-232", "RS-485", "RS-422"};
inline constexpr std::array<std::string_view, 2> kClockItems = {"X1 (up to 115,200 baud)",
                                                                "X8 (up to 921,600 baud)"};
inline constexpr std::array<std::string_view, 2> kPortsItems = {"Enable Ports", "Disable Ports"};

} // namespace Card
