#pragma once
// The port resources written into the card's control registers: each port's I/O base address
// (registers 1 to 8, the address divided by 8), the IRQ shared by all ports (register 9) and the
// lock-RTS mask of the ports that use RS-422 (register 10); the checks a choice must pass first,
// in the order they are made; and the plan of byte writes that puts them on the card.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Card {

inline constexpr int kPortCount = 8;
// A port's base address: a multiple of 8 from 0x100 to 0x3F8.
inline constexpr int kLowestPortBase = 0x100;
inline constexpr int kHighestPortBase = 0x3F8;
inline constexpr std::uint32_t kPortBaseMask = 0x3F8;

// 'A' for port 0 up to 'H' for port 7.
constexpr char portLetter(int port)
{
    return static_cast<char>('A' + port);
}

// A port's address as its edit shows it: clamped to the port range, upper-case hex, at least
// three digits ("3F8").
std::string portBaseText(int position);

// How far a key in a port's edit moves its address.
enum class PortKey { PageUp, PageDown, Up, Down, Other };
int portBaseStep(PortKey key);

// Whether a port edit's text names an address: hex with no bit outside 0x3F8 ("***" does not).
bool isPortSetting(std::string_view text);

// What a check names when it fails: "base address for port A" ... "IRQ for all ports".
std::string portDescription(int port);
inline constexpr std::string_view kIrqDescription = "IRQ for all ports";
// The IRQ list's items, in the list's order.
inline constexpr std::array<std::string_view, 10> kIrqItems = {"2", "3", "4", "5", "6",
                                                               "7", "A", "B", "C", "F"};
// The text of the report: "Error: <description> is invalid."
std::string invalidSettingText(std::string_view description);

// The first check that fails, in the order they are made: ports A to H, then the IRQ.
struct ResourceProblem {
    int port; // 0..7, or -1 for the IRQ
    std::string description;
};
std::optional<ResourceProblem> firstProblem(const std::array<std::string, kPortCount>& portTexts,
                                            bool irqChosen);

struct Register {
    std::uint8_t index;
    std::uint8_t value;

    friend bool operator==(const Register&, const Register&) = default;
};
inline constexpr std::uint8_t kIrqRegister = 9;
inline constexpr std::uint8_t kLockRtsRegister = 10;

// Bit i set for port i that is locked to RS-422.
std::uint8_t lockRtsMask(const std::array<bool, kPortCount>& rs422);

// The ten registers in the order they are written. portBases are the ports' addresses (the
// up-downs' positions), irqItem the text of the chosen IRQ item.
std::array<Register, 10> registerValues(const std::array<int, kPortCount>& portBases,
                                        std::string_view irqItem, const std::array<bool, kPortCount>& rs422);

// One byte for the card: a register index to control base + 1, or its data to control base + 2.
struct PortWrite {
    std::uint16_t port;
    std::uint8_t value;

    friend bool operator==(const PortWrite&, const PortWrite&) = default;
};
// The card needs more than this many milliseconds after every byte.
inline constexpr std::uint32_t kWaitAfterByteMs = 10;

// Each register as its index byte then its data byte, in the registers' order.
std::vector<PortWrite> writePlan(std::uint16_t controlBase, const std::vector<Register>& registers);

} // namespace Card
