/*
 * Parses the serial configuration helper's input: either the fixed remove text or an apply block
 * with one line per card port between apply and end. Each port line is split into nine words and
 * checked against the card's addresses, IRQs, UART and baud bases; the ports must share one IRQ
 * and baud base without repeating a tty. The plan is then written back with applyRequest and must
 * match the request byte for byte.
 */
#include "SerialConfProtocol.h"

#include <algorithm>
#include <array>
#include <vector>

namespace SerialConfHelper {

namespace {

Request refuse(std::string why)
{
    Request r;
    r.why = std::move(why);
    return r;
}

std::vector<std::string_view> lines(std::string_view text)
{
    std::vector<std::string_view> out;
    while (!text.empty()) {
        // A final newline adds no empty line, while two newlines in a row leave an empty line
        // between them.
        const std::size_t eol = text.find('\n');
        out.push_back(text.substr(0, eol));
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    }
    return out;
}

// A decimal number of at most `digits` digits, no sign or leading zero.
std::optional<int> decimal(std::string_view text, std::size_t digits)
{
    // The digit bound keeps the result far from int overflow; a lone 0 passes but 05 is refused.
    if (text.empty() || text.size() > digits || (text.size() > 1 && text[0] == '0'))
        return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// "/dev/ttyS4 port 0x300 irq 5 uart 16550A baud_base 115200" for port `index`.
std::optional<Card::SerialPort> portLine(std::string_view line, int index, std::string& why)
{
    std::array<std::string_view, 9> word{};
    std::size_t n = 0;
    std::string_view rest = line;
    // At most nine words are taken; text left after the ninth, or fewer than nine words, fails the
    // shape test below.
    while (n < word.size()) {
        const std::size_t space = rest.find(' ');
        word[n++] = rest.substr(0, space);
        if (space == std::string_view::npos) {
            rest = {};
            break;
        }
        rest.remove_prefix(space + 1);
    }
    // substr(0, 9) compares the nine-character device prefix; the number after it is checked
    // separately.
    if (n != word.size() || !rest.empty() || word[0].substr(0, 9) != "/dev/ttyS" || word[1] != "port" ||
        word[3] != "irq" || word[5] != "uart" || word[7] != "baud_base") {
        why = "port line " + std::to_string(index + 1) +
              ": expected \"/dev/ttySN port 0xHEX irq N uart 16550A baud_base N\"";
        return std::nullopt;
    }
    Card::SerialPort port{};
    port.letter = Card::portLetter(index);
    const auto tty = decimal(word[0].substr(9), 2);
    if (!tty || *tty > kLastTty) {
        why = "port line " + std::to_string(index + 1) + ": not a device ttyS0 to ttyS63";
        return std::nullopt;
    }
    port.tty = *tty;
    const std::string_view address = word[2];
    std::uint32_t value = 0;
    // Only a lowercase 0x followed by one to three uppercase hex digits is accepted: 0x3F8 is
    // 1016, while 0x3f8 fails.
    bool hex = address.size() > 2 && address.size() <= 5 && address.substr(0, 2) == "0x";
    for (std::size_t i = 2; hex && i < address.size(); ++i) {
        const char c = address[i];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        hex = digit >= 0;
        value = value * 16 + static_cast<std::uint32_t>(std::max(digit, 0));
    }
    // For example 0x2F8 passes as 760, a multiple of 8, while 0x2F9 fails.
    if (!hex || value < Card::kLowestPortBase || value > Card::kHighestPortBase || value % 8 != 0) {
        why = "port line " + std::to_string(index + 1) +
              ": not an address of the card's ports (0x100 to 0x3F8 by 8)";
        return std::nullopt;
    }
    port.address = value;
    static constexpr std::array<int, 10> kIrqs = {3, 4, 5, 6, 7, 9, 10, 11, 12, 15};
    const auto irq = decimal(word[4], 2);
    if (!irq || std::find(kIrqs.begin(), kIrqs.end(), *irq) == kIrqs.end()) {
        why = "port line " + std::to_string(index + 1) + ": not an IRQ of the card's list";
        return std::nullopt;
    }
    port.irq = *irq;
    if (word[6] != Card::kUart) {
        why = "port line " + std::to_string(index + 1) + ": not the card's UART 16550A";
        return std::nullopt;
    }
    // Six digits are enough for 921600, the larger of the two accepted values.
    const auto baud = decimal(word[8], 6);
    if (!baud || (*baud != Card::kBaudBaseX1 && *baud != Card::kBaudBaseX8)) {
        why = "port line " + std::to_string(index + 1) + ": baud_base must be 115200 or 921600";
        return std::nullopt;
    }
    port.baudBase = *baud;
    return port;
}

} // namespace

std::string applyRequest(const Card::SerialPlan& plan)
{
    return "apply\n" + Card::serialConfLines(plan) + "end\n";
}

Request parseRequest(std::string_view text)
{
    if (text.size() > kMaxRequest)
        return refuse("request longer than " + std::to_string(kMaxRequest) + " bytes");
    // Checking the final newline first means lines never sees a cut-off last line.
    if (text.empty() || text.back() != '\n')
        return refuse("request cut off before its last newline");
    const std::vector<std::string_view> l = lines(text);
    // The remove request is matched as whole text, before the apply block's line count is checked.
    if (text == kRemoveRequest) {
        Request r;
        r.ok = true;
        r.remove = true;
        return r;
    }
    if (l.size() != Card::kPortCount + 2 || l.front() != "apply" || l.back() != "end")
        return refuse("expected \"apply\", eight port lines and \"end\", or \"remove\" and \"end\"");
    Request r;
    for (int i = 0; i < Card::kPortCount; ++i) {
        std::string why;
        const auto port = portLine(l[static_cast<std::size_t>(i) + 1], i, why);
        if (!port)
            return refuse(why);
        r.plan.ports[static_cast<std::size_t>(i)] = *port;
    }
    const auto& ports = r.plan.ports;
    for (std::size_t i = 0; i < ports.size(); ++i) {
        // Each tty is compared with every earlier one, so a repeat is reported at its second use.
        for (std::size_t j = 0; j < i; ++j)
            if (ports[i].tty == ports[j].tty)
                return refuse("ttyS" + std::to_string(ports[i].tty) + " is given twice");
        // Comparing each port with the first is enough to make all IRQs and all baud bases equal.
        if (ports[i].irq != ports[0].irq || ports[i].baudBase != ports[0].baudBase)
            return refuse("the ports share one IRQ and one baud base");
    }
    // Exactly as the block writes them, so that nothing but the block's own spelling passes.
    if (applyRequest(r.plan) != text)
        return refuse("a port line is not written as the block writes it");
    r.ok = true;
    return r;
}

CommandLine parseCommandLine(int argc, const char* const* argv, bool startedByPkexec)
{
    CommandLine c;
    if (argc == 1) {
        c.ok = true;
        return c;
    }
    // The root must be an absolute path; an empty argument fails because its first character is
    // the terminator.
    if (argc == 3 && std::string_view(argv[1]) == "--root" && argv[2][0] == '/') {
        if (startedByPkexec) {
            c.why = "--root is for tests, never under pkexec";
            return c;
        }
        c.ok = true;
        c.root = argv[2];
        return c;
    }
    c.why = "usage: setup-serialconf [--root DIR]";
    return c;
}

} // namespace SerialConfHelper
