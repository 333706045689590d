/*
 * Renders a jumpers request as the report setup-card prints, as text or as JSON. Both forms take
 * the header block and the per-port column from Card::headerJumpers and Card::columnJumpers. The
 * shown control base is Card::settable applied to the chosen base, and Card::feedback compares it
 * with the base as typed. The text form gives each block a fitted/open line and a drawing. The
 * JSON form lists the same jumpers as name/fitted objects. The helpers in the anonymous namespace
 * keep no state between calls.
 */
#include "JumperReport.h"

#include "ControlBase.h"
#include "HexText.h"

namespace CardCli {

namespace {

// "A4 fitted  A5 open ..."
template <std::size_t N> std::string stateLine(const std::array<Card::Jumper, N>& jumpers)
{
    // Each jumper adds two spaces, its name and its state, so the line starts with two spaces and
    // ends with a newline.
    std::string line;
    for (const Card::Jumper& j : jumpers)
        line += "  " + std::string(j.name) + (j.fitted ? " fitted" : " open");
    return line + '\n';
}

// The header stands its jumpers upright, pins above each other, left to right; a fitted jumper
// is drawn as a cap [ ] over both pins.
std::string headerDrawing(const std::array<Card::Jumper, 8>& jumpers)
{
    // Both rows start with one space and grow four characters for each two-character name such as
    // A4. This keeps each " [o]" or "  o " pin marker under its name.
    std::string names = " ";
    std::string pins = " ";
    for (const Card::Jumper& j : jumpers) {
        names += "  " + std::string(j.name);
        pins += j.fitted ? " [o]" : "  o ";
    }
    // Trims the padding after an open last jumper. Every segment holds an "o", so the loop stops
    // before the string empties.
    while (pins.back() == ' ')
        pins.pop_back();
    // The pins row is printed twice because an upright jumper has one pin above the other, and a
    // cap covers both.
    return "  " + names + "\n  " + pins + "\n  " + pins + '\n';
}

// A port's column lays its jumpers down, pins side by side, top to bottom.
std::string columnDrawing(const std::array<Card::Jumper, 7>& jumpers)
{
    std::string out;
    for (const Card::Jumper& j : jumpers)
        out += "    " + std::string(j.name) + (j.fitted ? " [o o]\n" : "  o o\n");
    return out;
}

std::string modeWords(const Card::Choices& c)
{
    std::string words(Card::kModeItems[static_cast<std::size_t>(c.mode)]);
    // Only RS-485 names its Auto RTS state. The other modes show just the mode item.
    if (c.mode == Card::Mode::RS485)
        words += c.autoRts ? ", Auto RTS" : ", no Auto RTS";
    const Card::ModeRow& row = Card::modeRow(int(c.mode));
    // The load word appears only where the mode's row shows loads. at() throws std::out_of_range
    // if the load is past that row's list.
    if (row.loadShown)
        words += ", " + row.loads.at(static_cast<std::size_t>(c.load));
    return words;
}

std::string jsonString(std::string_view text)
{
    // Puts a backslash before each quote and backslash, so a"b becomes "a\"b".
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

template <std::size_t N> std::string jsonJumpers(const std::array<Card::Jumper, N>& jumpers)
{
    std::string out = "[";
    // A comma goes before every element except the first.
    for (std::size_t i = 0; i < N; ++i)
        out += std::string(i ? ", " : "") + "{\"name\": " + jsonString(jumpers[i].name) +
               ", \"fitted\": " + (jumpers[i].fitted ? "true" : "false") + "}";
    return out + "]";
}

} // namespace

std::string jumperText(const JumpersRequest& request)
{
    const Card::Choices& c = request.choices;
    const std::uint32_t s = Card::settable(c.base);
    const auto header = Card::headerJumpers(c);
    const auto column = Card::columnJumpers(c);
    std::string out = "Header A4 to X8 (control base address " + Card::writeHex(s) + "; " +
                      std::string(Card::kPortsItems[c.portsDisabled ? 1 : 0]) + "; baud clock " +
                      std::string(Card::kClockItems[c.clockX8 ? 1 : 0]) + ")\n";
    // An empty feedback means the typed base can be set as it is. Otherwise an extra line names
    // the typed text and what the card will really hold.
    if (const std::string actual = Card::feedback(request.baseText, s); !actual.empty())
        out += "  " + request.baseText + " cannot be set on the card. " + actual + '\n';
    out += stateLine(header) + '\n' + headerDrawing(header) + '\n';
    out += "Each port's jumper column (" + modeWords(c) + ")\n";
    out += stateLine(column) + '\n' + columnDrawing(column);
    return out;
}

std::string jumperJson(const JumpersRequest& request)
{
    const Card::Choices& c = request.choices;
    const std::uint32_t s = Card::settable(c.base);
    const Card::ModeRow& row = Card::modeRow(int(c.mode));
    std::string out = "{\n";
    out += "  \"base\": " + jsonString(request.baseText) + ",\n";
    out += "  \"actual\": " + jsonString(Card::writeHex(s)) + ",\n";
    // The same empty-feedback test as in the text report decides "settable".
    out += "  \"settable\": " + std::string(Card::feedback(request.baseText, s).empty() ? "true" : "false") +
           ",\n";
    out += "  \"mode\": " + jsonString(Card::kModeItems[static_cast<std::size_t>(c.mode)]) + ",\n";
    out += "  \"autoRts\": " + std::string(c.autoRts ? "true" : "false") + ",\n";
    out +=
        "  \"load\": " +
        (row.loadShown ? jsonString(row.loads.at(static_cast<std::size_t>(c.load))) : std::string("null")) +
        ",\n";
    out += "  \"clock\": " + jsonString(Card::kClockItems[c.clockX8 ? 1 : 0]) + ",\n";
    out += "  \"ports\": " + jsonString(Card::kPortsItems[c.portsDisabled ? 1 : 0]) + ",\n";
    out += "  \"header\": " + jsonJumpers(Card::headerJumpers(c)) + ",\n";
    out += "  \"column\": " + jsonJumpers(Card::columnJumpers(c)) + "\n";
    return out + "}\n";
}

} // namespace CardCli
