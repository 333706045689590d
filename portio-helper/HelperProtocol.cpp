/*
 * Parses the port helper's command line and request lines into plain result structs, with no I/O.
 * Each refusal carries a one-line reason built from fixed text and hex-formatted numbers, never
 * the caller's own words. parseRequest narrows a request step by step: length, word shape, hex
 * numbers, then the two card ports derived from the base and their value ranges.
 */
#include "HelperProtocol.h"

#include "ControlBase.h"
#include "HexText.h"

#include <cstdio>
#include <vector>

namespace PortioHelper {

namespace {

std::string withHex(const char* format, unsigned value)
{
    // snprintf cuts output beyond 15 characters and always terminates the buffer.
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

Verdict refuse(std::string why)
{
    Verdict v;
    v.why = std::move(why);
    return v;
}

CommandLine refuseCommandLine(std::string why)
{
    CommandLine c;
    c.why = std::move(why);
    return c;
}

// Splits on single spaces; an empty word (leading, trailing or double space) stays visible.
std::vector<std::string_view> words(std::string_view line)
{
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        // Every space ends a word, so out, two spaces, 0x301, a space and 1 gives four words, one
        // of them empty, and fails the count.
        const std::size_t space = line.find(' ', start);
        out.push_back(
            line.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start));
        if (space == std::string_view::npos)
            return out;
        start = space + 1;
    }
}

constexpr const char* kUsage = "expected \"out PORT VALUE\" in hex";

} // namespace

std::optional<std::uint32_t> parseHex(std::string_view text)
{
    // The prefix is removed before the empty check, so a bare 0x is malformed.
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    if (text.empty())
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text) {
        const int digit = Card::hexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        // For 1FF the value goes 1, 31, 511; a seventh significant digit pushes past 0xFFFFFF and
        // is refused.
        value = value * 16 + static_cast<std::uint32_t>(digit);
        // Bounded so that leading zeros are fine but no sum can overflow.
        if (value > 0xFFFFFF)
            return std::nullopt;
    }
    return value;
}

std::string portText(std::uint16_t port)
{
    return withHex("0x%03x", port);
}

std::string byteText(std::uint8_t value)
{
    return withHex("0x%02x", value);
}

Verdict parseRequest(std::string_view line, std::uint16_t base)
{
    // Never echo the line itself: it may hold anything, the answer stays one clean line.
    if (line.size() > kMaxLineLength)
        return refuse("request longer than " + std::to_string(kMaxLineLength) + " characters");
    // Exactly three words are required, so extra spaces or trailing text fail here before any
    // number is read.
    const std::vector<std::string_view> w = words(line);
    if (w.size() != 3 || w[0] != "out")
        return refuse(std::string("malformed request, ") + kUsage);
    const std::optional<std::uint32_t> port = parseHex(w[1]);
    const std::optional<std::uint32_t> value = parseHex(w[2]);
    if (!port || !value)
        return refuse(std::string("malformed number, ") + kUsage);
    // With base 0x300 the only ports are 0x301, which takes a register index, and 0x302, which
    // takes any byte.
    const std::uint32_t indexPort = std::uint32_t(base) + 1;
    const std::uint32_t dataPort = std::uint32_t(base) + 2;
    const std::string allowed = " (only " + portText(static_cast<std::uint16_t>(indexPort)) + " and " +
                                portText(static_cast<std::uint16_t>(dataPort)) + ")";
    if (*port != indexPort && *port != dataPort) {
        // A port above 0xffff is reported without its number, since portText would print it cut to
        // 16 bits.
        if (*port > 0xFFFF)
            return refuse("port beyond 0xffff" + allowed);
        return refuse("port " + portText(static_cast<std::uint16_t>(*port)) + " is not the card's" + allowed);
    }
    if (*value > 0xFF)
        return refuse("value " + withHex("0x%x", *value) + " is more than a byte");
    // The index range applies only to the index port; the data port accepts any byte.
    if (*port == indexPort && (*value < kFirstIndex || *value > kLastIndex))
        return refuse("register index " + byteText(static_cast<std::uint8_t>(*value)) +
                      " is outside 1 to 10");
    Verdict v;
    v.ok = true;
    v.port = static_cast<std::uint16_t>(*port);
    v.value = static_cast<std::uint8_t>(*value);
    return v;
}

CommandLine parseCommandLine(int argc, const char* const* argv)
{
    constexpr const char* usage = ", usage: setup-portio [--simulate] BASE";
    bool simulate = false;
    std::optional<std::string_view> baseText;
    for (int i = 1; i < argc; ++i) {
        // A null argument counts as an empty word, which then fails as a base address.
        const std::string_view arg = argv[i] ? argv[i] : "";
        // A second --simulate fails this test and is refused by the option branch as repeated.
        if (arg == "--simulate" && !simulate) {
            simulate = true;
        } else if (arg.starts_with("-") && !arg.empty()) {
            return refuseCommandLine("unknown or repeated option" + std::string(usage));
        } else if (!baseText) {
            baseText = arg;
        } else {
            return refuseCommandLine("more than one base address" + std::string(usage));
        }
    }
    if (!baseText)
        return refuseCommandLine("no base address" + std::string(usage));
    // Options and the base may come in either order; the base is parsed only after all arguments
    // have been seen.
    const std::optional<std::uint32_t> base = parseHex(*baseText);
    if (!base)
        return refuseCommandLine("the base address is not a hex number" + std::string(usage));
    // Only where the card can be jumpered: anything else would open ports of some other device.
    if (!Card::isControlBase(*base))
        return refuseCommandLine("the base address " + withHex("0x%x", *base) + " is not the card's: " +
                                 "it must be a multiple of 0x10 from " +
                                 withHex("0x%x", Card::kLowestControlBase) + " to " +
                                 withHex("0x%x", Card::kSettableMask));
    CommandLine c;
    c.ok = true;
    c.simulate = simulate;
    c.base = static_cast<std::uint16_t>(*base);
    return c;
}

} // namespace PortioHelper
