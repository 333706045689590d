#pragma once
// The serial configuration helper's whole input language, free of I/O and privilege so that it
// can be tested as a table and fuzzed. The request is read whole before anything is done:
//
//   apply                                   remove
//   /dev/ttyS4 port 0x300 irq 5 uart 16550A baud_base 115200   (eight lines, ports A to H)
//   end                                     end
//
// Only the card's ports are accepted: ttyS0 to ttyS63, each device once, addresses from 0x100 to
// 0x3F8 in steps of 8, one IRQ of the card's list as Linux numbers it, the 16550A UART and one
// baud base of the clock jumper's two. Each port line must be exactly as the block would write
// it; the helper writes the block it builds from the values, never the caller's text.

#include "LinuxSerial.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace SerialConfHelper {

inline constexpr std::size_t kMaxRequest = 1024;
inline constexpr int kLastTty = 63;

struct Request {
    bool ok = false;
    bool remove = false;
    Card::SerialPlan plan; // for apply
    std::string why;       // set when !ok
};

Request parseRequest(std::string_view text);
// The request that applies the plan.
std::string applyRequest(const Card::SerialPlan& plan);
inline constexpr std::string_view kRemoveRequest = "remove\nend\n";

struct CommandLine {
    bool ok = false;
    std::string root; // "" for the system itself
    std::string why;  // set when !ok
};

// setup-serialconf [--root DIR]: DIR stands for / (the tests' trees). Never under pkexec: there
// the file is the system's /etc/serial.conf and nothing else.
CommandLine parseCommandLine(int argc, const char* const* argv, bool startedByPkexec);

} // namespace SerialConfHelper
