// The port helper's request reader: whatever it reads, only writes of an index 1..10 to base + 1
// and of a byte to base + 2 get through, and nothing after the first refusal.

#include "FuzzEntries.h"

#include "HelperProtocol.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

using namespace PortioHelper;

namespace {

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Plain restatement of a hex word's value; -1 when not a hex word or beyond 0xFFFFFF.
long long hexWord(std::string_view w)
{
    if (w.size() >= 2 && w[0] == '0' && (w[1] == 'x' || w[1] == 'X'))
        w.remove_prefix(2);
    if (w.empty())
        return -1;
    long long v = 0;
    for (const char c : w) {
        if (!isHexDigit(c))
            return -1;
        v = v * 16 + (c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
        if (v > 0xFFFFFF)
            return -1;
    }
    return v;
}

// Plain restatement of the control bases the card can be jumpered to.
bool cardBase(long long base)
{
    return base >= 0x100 && base <= 0x3F0 && base % 0x10 == 0;
}

// Plain restatement of the allowed requests.
bool expectedAllowed(std::string_view line, unsigned base)
{
    if (line.size() > kMaxLineLength || line.substr(0, 4) != "out ")
        return false;
    const std::string_view rest = line.substr(4);
    const std::size_t space = rest.find(' ');
    if (space == std::string_view::npos)
        return false;
    const long long port = hexWord(rest.substr(0, space));
    const long long value = hexWord(rest.substr(space + 1));
    if (port == base + 1)
        return value >= 1 && value <= 10;
    if (port == base + 2)
        return value >= 0 && value <= 0xFF;
    return false;
}

void checkLine(std::string_view line, std::uint16_t base)
{
    const Verdict v = parseRequest(line, base);
    if (v.ok != expectedAllowed(line, base))
        FuzzEntries::fail("parseRequest disagrees with the rule for allowed writes");
    if (v.ok) {
        if (v.port == base + 1) {
            if (v.value < kFirstIndex || v.value > kLastIndex)
                FuzzEntries::fail("an index outside 1..10 was allowed");
        } else if (v.port != base + 2) {
            FuzzEntries::fail("a write outside the card's two ports was allowed");
        }
        if (!v.why.empty())
            FuzzEntries::fail("an allowed write carries a reason");
        return;
    }
    if (v.why.empty())
        FuzzEntries::fail("a refusal without a reason");
    for (const char c : v.why)
        if (c < 0x20 || c > 0x7e)
            FuzzEntries::fail("a refusal's reason is not one printable line");
}

// The helper's session: lines as its reader cuts them (newline, or 65 characters without one),
// stop at the first refusal; a last line whose newline never came is not acted on. Every write
// must stay on the two ports.
void checkSession(std::string_view input, std::uint16_t base)
{
    std::size_t writes = 0;
    while (!input.empty()) {
        const std::size_t end = input.find('\n');
        const bool overlong = std::min(end, input.size()) > kMaxLineLength;
        if (end == std::string_view::npos && !overlong)
            break;
        const std::size_t length = overlong ? kMaxLineLength + 1 : end;
        const std::string_view line = input.substr(0, length);
        input.remove_prefix(overlong ? length : length + 1);
        checkLine(line, base);
        const Verdict v = parseRequest(line, base);
        if (!v.ok)
            break;
        if (v.port != base + 1 && v.port != base + 2)
            FuzzEntries::fail("a session wrote outside the card's two ports");
        ++writes;
    }
    if (FuzzEntries::verbose())
        std::printf("  base 0x%x: %zu writes\n", unsigned(base), writes);
}

void checkCommandLine(std::string_view input)
{
    std::vector<std::string> args{"setup-portio"};
    std::size_t start = 0;
    while (args.size() < 8 && start <= input.size()) {
        const std::size_t nl = input.find('\n', start);
        args.emplace_back(
            input.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        if (nl == std::string_view::npos)
            break;
        start = nl + 1;
    }
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str()); // an embedded NUL just ends the argument, as in a real argv
    argv.push_back(nullptr);
    const CommandLine c = parseCommandLine(static_cast<int>(args.size()), argv.data());
    if (c.ok && !cardBase(c.base))
        FuzzEntries::fail("a base address the card cannot have was accepted");
    // One base, at most one --simulate: accepted exactly when the card can have that base.
    std::vector<std::string_view> others;
    std::size_t simulates = 0;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string_view arg = args[i].c_str(); // as the parser sees it: up to a NUL
        if (arg == "--simulate")
            ++simulates;
        else
            others.push_back(arg);
    }
    if (simulates <= 1 && others.size() == 1 && !others[0].starts_with('-')) {
        const long long base = hexWord(others[0]);
        if (c.ok != (base >= 0 && cardBase(base)))
            FuzzEntries::fail("command line verdict disagrees with the card's base rule");
        if (c.ok && (c.base != base || c.simulate != (simulates == 1)))
            FuzzEntries::fail("command line read as another base or mode");
    }
    if (c.ok != c.why.empty())
        FuzzEntries::fail("command line verdict and reason disagree");
}

} // namespace

namespace FuzzEntries {

int portio(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The usual base, another one, and the lowest and highest the card can have.
    std::vector<std::uint16_t> bases{0x300, 0x2E0, 0x100, 0x3F0};
    // Also the card's bases that make the first request's port one of the card's, so that
    // allowed writes are reached for any such port the input names.
    const std::size_t firstSpace = input.find(' ');
    if (firstSpace != std::string_view::npos) {
        const std::string_view after = input.substr(firstSpace + 1);
        const long long port = hexWord(after.substr(0, after.find(' ')));
        for (const long long base : {port - 1, port - 2})
            if (cardBase(base))
                bases.push_back(static_cast<std::uint16_t>(base));
    }
    for (const std::uint16_t base : bases)
        checkSession(input, base);
    checkCommandLine(input);
    return 0;
}

} // namespace FuzzEntries
