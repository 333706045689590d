#pragma once
// setup-card's command line and configuration file, read into a request: plain C++, so that the
// readers can be tested and fuzzed alone. Nothing here touches the card.

#include "Jumpers.h"
#include "PortResources.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace CardCli {

// Exit status: printed or written; a check refused the choices; bad input; the card was not
// written (declined, no terminal to ask on, no port access, authorization refused, helper failed).
inline constexpr int kExitDone = 0;
inline constexpr int kExitRefused = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitNotWritten = 3;

enum class Format { Text, Json };

// setup-card jumpers: the window's choices.
struct JumpersRequest {
    std::string baseText = "300"; // as typed, for the "Actual:" feedback
    Card::Choices choices;
    Format format = Format::Text;
};

// setup-card write: what the second stage of "Port Resources" holds.
struct WriteRequest {
    std::string baseText;
    bool clockX8 = false; // the clock jumper, for the Linux driver's baud base
    std::uint32_t base = 0;
    bool baseGiven = false;
    std::array<std::optional<int>, Card::kPortCount> ports{}; // each port's address
    std::optional<std::string> irq;                           // the IRQ list's item ("5", "A", ...)
    std::array<bool, Card::kPortCount> rs422{};               // the "Ports using RS-422" boxes
    bool yes = false;
};

// setup-card linux-config: the same choices, the baud clock, and what to do with them.
struct LinuxRequest {
    WriteRequest ports;
    enum class Action { Show, Apply, Remove } action = Action::Show;
};

struct Command {
    enum class Kind { Help, Version, Jumpers, Write, LinuxConfig };
    Kind kind = Kind::Help;
    JumpersRequest jumpers;
    WriteRequest write;
    LinuxRequest linuxConfig;
};

// The first check of "Use These Resources" that the ports and IRQ fail, in the window's order.
// An address the window's up-downs cannot hold (100 to 3F8) fails as the port's own check.
std::optional<Card::ResourceProblem> firstProblem(const WriteRequest& request);

// Bad input: what was wrong, naming the option (or file and line) and what was expected.
struct UsageError {
    std::string message;
};

// Reads a file for --config: its text, or nothing with `error` saying why.
using FileReader = std::optional<std::string> (*)(const std::string& path, std::string& error);

// args: the arguments after the program's name.
std::variant<Command, UsageError> parseCommandLine(const std::vector<std::string>& args, FileReader readFile);

// Applies a configuration file's lines ("key=value"; blank lines and lines starting with '#' are
// skipped) to `request`. `name` names the file in messages.
std::optional<UsageError> applyConfig(std::string_view text, std::string_view name, WriteRequest& request);


} // namespace CardCli
