#pragma once
// The port helper's whole input language, kept free of I/O and privilege so that it can be tested
// as a table and fuzzed. main.cpp only acts on a Verdict whose ok is true.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace PortioHelper {

// Longest request line accepted, without its newline.
inline constexpr std::size_t kMaxLineLength = 64;
// Register indexes the card has.
inline constexpr std::uint8_t kFirstIndex = 1;
inline constexpr std::uint8_t kLastIndex = 10;

struct Verdict {
    bool ok = false;
    std::uint16_t port = 0;
    std::uint8_t value = 0;
    std::string why; // set when !ok
};

struct CommandLine {
    bool ok = false;
    bool simulate = false;
    std::uint16_t base = 0;
    std::string why; // set when !ok
};

// Hex number with an optional 0x/0X prefix, either case; nullopt when malformed or above 0xFFFFFF.
std::optional<std::uint32_t> parseHex(std::string_view text);

// One request line without its newline: "out PORT VALUE", single spaces, nothing else.
// Allowed only: PORT == base + 1 with VALUE 1..10, PORT == base + 2 with VALUE 0..0xFF.
Verdict parseRequest(std::string_view line, std::uint16_t base);

// setup-portio [--simulate] BASE, BASE a control base the card can have (Card::isControlBase):
// a multiple of 0x10 from 0x100 to 0x3F0.
CommandLine parseCommandLine(int argc, const char* const* argv);

// "0x301", "0x01": the spelling used in answers and in the simulated write log.
std::string portText(std::uint16_t port);
std::string byteText(std::uint8_t value);

} // namespace PortioHelper
