/*
 * Turns the card tool's argument list into a Command for one of three commands: jumpers, write or
 * linux-config. parseCommandLine first looks for help or version anywhere in the list, then sends
 * the rest to parseJumpers or parseWrite. Both walk the same Arguments cursor, which accepts
 * "--name=value" as well as "--name value". Write settings given as options and those read from a
 * --config file both pass through applyWriteSetting, so the same checks and duplicate rules hold
 * for each. Every failure comes back as a UsageError whose message starts with the option, key or
 * file line it concerns.
 */
#include "CardCommand.h"

#include "HexText.h"
#include "Texts.h"

#include <algorithm>
#include <cctype>

namespace CardCli {

namespace {

std::string quoted(std::string_view text)
{
    return '"' + std::string(text) + '"';
}

std::string_view trimmed(std::string_view text)
{
    // The cast to unsigned char keeps std::isspace defined for bytes above 0x7F; carriage returns
    // are trimmed as well, so CRLF config lines read like LF ones.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

std::string lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// One of the words of `choices`; the error names the option and lists them.
template <std::size_t N>
std::variant<std::size_t, UsageError> oneOf(std::string_view option, std::string_view value,
                                            const std::array<std::string_view, N>& choices)
{
    // Matching ignores the value's case only; the choices themselves must be written in lower case
    // or they can never match.
    const std::string word = lower(value);
    for (std::size_t i = 0; i < N; ++i)
        if (word == choices[i])
            return i;
    std::string expected;
    for (std::size_t i = 0; i < N; ++i)
        expected += (i == 0 ? "" : (i + 1 == N ? " or " : ", ")) + std::string(choices[i]);
    return UsageError{std::string(option) + ": " + quoted(value) + " is not one of " + expected};
}

std::optional<UsageError> readBase(std::string_view option, std::string_view value, std::string& text,
                                   std::uint32_t& base)
{
    // On failure neither `text` nor `base` is touched. On success `text` keeps the value exactly
    // as the user spelled it, next to the parsed number.
    const std::optional<std::uint32_t> parsed = Card::readHex(value);
    if (!parsed)
        return UsageError{std::string(option) + ": \"" + std::string(value) +
                          std::string(Card::kNotHexSuffix)};
    text = std::string(value);
    base = *parsed;
    return std::nullopt;
}

// "A=3F8": the port's letter and its address.
std::optional<UsageError> readPort(std::string_view option, std::string_view value, WriteRequest& request)
{
    // Only the first '=' splits the value, so "A=3=F" hands "3=F" to readHex as the address.
    const std::size_t equals = value.find('=');
    if (equals == std::string_view::npos)
        return UsageError{std::string(option) + ": " + quoted(value) +
                          " is not a port and its address (expected LETTER=HEX, such as A=3F8)"};
    const std::string_view letter = trimmed(value.substr(0, equals));
    const std::string_view address = trimmed(value.substr(equals + 1));
    // The letter is case-insensitive: "c=2E8" names port C like "C=2E8".
    if (letter.size() != 1 || std::toupper(static_cast<unsigned char>(letter.front())) < 'A' ||
        std::toupper(static_cast<unsigned char>(letter.front())) > 'H')
        return UsageError{std::string(option) + ": " + quoted(letter) + " is not a port (expected A to H)"};
    // Port index from 0 to 7; for example 'C' - 'A' gives index 2.
    const int port = std::toupper(static_cast<unsigned char>(letter.front())) - 'A';
    const std::optional<std::uint32_t> parsed = Card::readHex(address);
    if (!parsed)
        return UsageError{std::string(option) + ": port " + Card::portLetter(port) + ": \"" +
                          std::string(address) + std::string(Card::kNotHexSuffix)};
    // Each letter may be given once, whether as an option, in the file, or in both places.
    if (request.ports[static_cast<std::size_t>(port)])
        return UsageError{std::string(option) + ": port " + Card::portLetter(port) + " is given twice"};
    // Beyond any port address: kept as such, so that the port's check refuses it.
    request.ports[static_cast<std::size_t>(port)] =
        static_cast<int>(std::min<std::uint32_t>(*parsed, 0xFFFF));
    return std::nullopt;
}

std::optional<UsageError> readIrq(std::string_view option, std::string_view value, WriteRequest& request)
{
    // Upper-cased before parsing, and a valid number is rewritten with writeHex, so that several
    // spellings of one digit compare equal against kIrqItems.
    std::string item(trimmed(value));
    for (char& c : item)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The list's items are single hex digits: 0A and a are the same item as A.
    const std::optional<std::uint32_t> number = Card::readHex(item);
    if (number)
        item = Card::writeHex(*number);
    if (!number || std::find(Card::kIrqItems.begin(), Card::kIrqItems.end(), item) == Card::kIrqItems.end())
        return UsageError{std::string(option) + ": " + quoted(value) +
                          " is not in the IRQ list (expected 2, 3, 4, 5, 6, 7, A, B, C or F)"};
    request.irq = item;
    return std::nullopt;
}

// "A,C,D": the ports whose RTS is locked.
std::optional<UsageError> readRs422(std::string_view option, std::string_view value, WriteRequest& request)
{
    // Starts empty on each call and replaces request.rs422 only after every item has passed. A
    // second rs422 setting therefore replaces the first instead of being refused.
    std::array<bool, Card::kPortCount> seen{};
    std::string_view rest = value;
    while (true) {
        const std::size_t comma = rest.find(',');
        // Empty items are skipped, so "A,,C", a trailing comma or an empty value are all accepted.
        // An empty value leaves no port locked.
        const std::string_view letter = trimmed(rest.substr(0, comma));
        if (!letter.empty()) {
            const int port = std::toupper(static_cast<unsigned char>(letter.front())) - 'A';
            // The size check comes first in the condition, so a longer word such as "AB" is
            // refused even though its first letter would be a valid port.
            if (letter.size() != 1 || port < 0 || port >= Card::kPortCount)
                return UsageError{std::string(option) + ": " + quoted(letter) +
                                  " is not a port (expected A to H)"};
            if (seen[static_cast<std::size_t>(port)])
                return UsageError{std::string(option) + ": port " + Card::portLetter(port) +
                                  " is given twice"};
            seen[static_cast<std::size_t>(port)] = true;
        }
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    request.rs422 = seen;
    return std::nullopt;
}

// The termination choices of `--load` against the mode's list: none, tx, rx, both are the
// list's indexes 0 to 3, as far as the mode's list goes.
std::optional<UsageError> readLoad(std::string_view value, Card::Choices& choices)
{
    static constexpr std::array<std::string_view, 4> kLoads = {"none", "tx", "rx", "both"};
    const auto index = oneOf("--load", value, kLoads);
    if (const auto* error = std::get_if<UsageError>(&index))
        return *error;
    // Only the index is stored here; checkLoad judges it against the mode once all options have
    // been read.
    choices.load = static_cast<int>(std::get<std::size_t>(index));
    return std::nullopt;
}

std::optional<UsageError> checkLoad(const Card::Choices& choices, bool loadGiven)
{
    const Card::ModeRow& row = Card::modeRow(int(choices.mode));
    // A mode whose row does not show termination allows only index 0 (none). Otherwise every entry
    // of the row's list is allowed.
    const std::size_t count = row.loadShown ? row.loads.size() : 1;
    if (static_cast<std::size_t>(choices.load) < count)
        return std::nullopt;
    // An out-of-range load that the user did not give, such as a default left from the choices, is
    // let through unchanged.
    if (!loadGiven)
        return std::nullopt;
    const std::string mode(Card::kModeItems[static_cast<std::size_t>(choices.mode)]);
    if (!row.loadShown)
        return UsageError{"--load: " + mode + " has no termination (expected none)"};
    return UsageError{"--load: " + mode + " terminates the transmit lines only (expected none or tx)"};
}

// An option's value: "--base=300" or "--base 300".
struct Arguments {
    // Holds a reference, so the argument vector must outlive this cursor; parseCommandLine starts
    // `next` at 1 to skip the command word.
    const std::vector<std::string>& args;
    std::size_t next = 0;

    // The next option's name, and its value when given as "--name=value".
    std::optional<std::string> option(std::string& name)
    {
        // Always consumes one argument. "--base=300" yields name "--base" and value "300"; "-y" or
        // "--yes" yields no value and keeps the whole word as the name.
        name = args[next++];
        const std::size_t equals = name.find('=');
        if (name.rfind("--", 0) != 0 || equals == std::string::npos)
            return std::nullopt;
        std::string value = name.substr(equals + 1);
        name.resize(equals);
        return value;
    }

    std::variant<std::string, UsageError> value(const std::string& option,
                                                const std::optional<std::string>& inline_)
    {
        if (inline_)
            return *inline_;
        // Without an inline value the next argument is taken whatever it is, so in "--base --mode"
        // the text "--mode" becomes the base.
        if (next >= args.size())
            return UsageError{option + ": a value is missing"};
        return args[next++];
    }
};

std::optional<UsageError> parseJumpers(Arguments& in, JumpersRequest& request)
{
    bool loadGiven = false;
    // Left unset unless --auto-rts or --no-auto-rts is given, so the default can follow the mode.
    // The last of those flags wins.
    std::optional<bool> autoRts;
    while (in.next < in.args.size()) {
        std::string option;
        const std::optional<std::string> inline_ = in.option(option);
        if (option == "--auto-rts" || option == "--no-auto-rts") {
            if (inline_)
                return UsageError{option + ": takes no value"};
            autoRts = option == "--auto-rts";
            continue;
        }
        static const std::array<std::string, 6> kWithValue = {"--base",  "--mode",  "--load",
                                                              "--clock", "--ports", "--format"};
        if (std::find(kWithValue.begin(), kWithValue.end(), option) == kWithValue.end())
            return UsageError{"unknown option " + quoted(option) + " for jumpers"};
        auto got = in.value(option, inline_);
        if (auto* error = std::get_if<UsageError>(&got))
            return *error;
        const std::string& value = std::get<std::string>(got);
        // Placeholder only; each branch below overwrites it before it is read.
        std::variant<std::size_t, UsageError> picked = std::size_t{0};
        if (option == "--base") {
            if (auto error = readBase(option, value, request.baseText, request.choices.base))
                return error;
            continue;
        }
        if (option == "--load") {
            if (auto error = readLoad(value, request.choices))
                return error;
            loadGiven = true;
            continue;
        }
        if (option == "--mode") {
            // The mode list's order: RS-232, RS-485, RS-422.
            picked = oneOf(option, value, std::array<std::string_view, 3>{"rs232", "rs485", "rs422"});
            if (const auto* i = std::get_if<std::size_t>(&picked))
                request.choices.mode = static_cast<Card::Mode>(*i);
        } else if (option == "--clock") {
            picked = oneOf(option, value, std::array<std::string_view, 2>{"x1", "x8"});
            if (const auto* i = std::get_if<std::size_t>(&picked))
                request.choices.clockX8 = *i == 1;
        } else if (option == "--ports") {
            picked = oneOf(option, value, std::array<std::string_view, 2>{"enabled", "disabled"});
            if (const auto* i = std::get_if<std::size_t>(&picked))
                request.choices.portsDisabled = *i == 1;
        } else {
            // Only --format reaches this branch, because names outside kWithValue were refused
            // above.
            picked = oneOf(option, value, std::array<std::string_view, 2>{"text", "json"});
            if (const auto* i = std::get_if<std::size_t>(&picked))
                request.format = *i == 1 ? Format::Json : Format::Text;
        }
        if (auto* error = std::get_if<UsageError>(&picked))
            return *error;
    }
    // Checked after the loop so that option order does not matter: "--auto-rts --mode rs485" is
    // accepted. --no-auto-rts with another mode is accepted and leaves Auto RTS off.
    const bool rs485 = request.choices.mode == Card::Mode::RS485;
    if (autoRts == true && !rs485)
        return UsageError{"--auto-rts: only RS-485 has Auto RTS"};
    // As the window: the box is ticked whenever RS-485 is chosen.
    request.choices.autoRts = rs485 && autoRts.value_or(true);
    // The load is checked last, against the final mode, for the same reason.
    return checkLoad(request.choices, loadGiven);
}

std::optional<UsageError> applyWriteSetting(const std::string& key, const std::string& value,
                                            WriteRequest& request)
{
    // base and irq refuse a second value, and port refuses a second value per letter inside
    // readPort. clock and rs422 simply take the last value given.
    if (key == "base") {
        if (request.baseGiven)
            return UsageError{key + ": given twice"};
        request.baseGiven = true;
        return readBase(key, value, request.baseText, request.base);
    }
    if (key == "port")
        return readPort(key, value, request);
    if (key == "clock") {
        const auto picked = oneOf(key, value, std::array<std::string_view, 2>{"x1", "x8"});
        if (const auto* error = std::get_if<UsageError>(&picked))
            return *error;
        request.clockX8 = std::get<std::size_t>(picked) == 1;
        return std::nullopt;
    }
    if (key == "irq") {
        if (request.irq)
            return UsageError{key + ": given twice"};
        return readIrq(key, value, request);
    }
    // Callers pass only known keys, so every remaining key here is rs422.
    return readRs422(key, value, request);
}

// write, or linux-config when `linuxConfig` is given: its clock and action options too, and no base
// needed.
std::optional<UsageError> parseWrite(Arguments& in, WriteRequest& request, FileReader readFile,
                                     LinuxRequest* linuxConfig = nullptr)
{
    std::optional<std::string> config;
    bool choicesGiven = false;
    const std::string command = linuxConfig ? "linux-config" : "write";
    while (in.next < in.args.size()) {
        std::string option;
        const std::optional<std::string> inline_ = in.option(option);
        if (option == "--yes" || option == "-y") {
            if (inline_)
                return UsageError{option + ": takes no value"};
            request.yes = true;
            continue;
        }
        if (linuxConfig && (option == "--apply" || option == "--remove")) {
            if (inline_)
                return UsageError{option + ": takes no value"};
            const auto action =
                option == "--apply" ? LinuxRequest::Action::Apply : LinuxRequest::Action::Remove;
            // Show is the action until one is chosen; repeating the same flag is allowed, the
            // opposite one is refused.
            if (linuxConfig->action != LinuxRequest::Action::Show && linuxConfig->action != action)
                return UsageError{option + ": --apply and --remove exclude each other"};
            linuxConfig->action = action;
            continue;
        }
        static const std::array<std::string, 6> kWithValue = {"--base",  "--port",   "--irq",
                                                              "--rs422", "--config", "--clock"};
        if (std::find(kWithValue.begin(), kWithValue.end(), option) == kWithValue.end())
            return UsageError{"unknown option " + quoted(option) + " for " + command};
        auto got = in.value(option, inline_);
        if (auto* error = std::get_if<UsageError>(&got))
            return *error;
        const std::string& value = std::get<std::string>(got);
        if (option == "--config") {
            if (config)
                return UsageError{"--config: given twice"};
            config = value;
            continue;
        }

        // Every value option except --config counts as a choice, --clock included, so a later
        // --config is refused.
        choicesGiven = true;
        if (auto error = applyWriteSetting(option.substr(2), value, request)) {
            // Errors from applyWriteSetting begin with the bare key ("base: ..."), so "--" is
            // added to show the option as typed. Messages that do not start that way are left
            // unchanged.
            if (error->message.rfind(option.substr(2) + ":", 0) == 0)
                error->message = "--" + error->message; // the option as the user typed it
            return error;
        }
    }
    // The file is handled after the loop, so an option given anywhere on the line conflicts with
    // --config. The text comes through readFile, so this parser never opens a file itself.
    if (config) {
        if (choicesGiven)
            return UsageError{"--config: give the choices either in the file or as options, not both"};
        std::string why;
        const std::optional<std::string> text = readFile(*config, why);
        if (!text)
            return UsageError{"--config: cannot read " + quoted(*config) + ": " + why};
        if (auto error = applyConfig(*text, *config, request))
            return error;
    }
    // Only the removal of the Linux configuration needs no choices; the Linux driver needs no base.
    if (!request.baseGiven && !linuxConfig)
        return UsageError{"write: the control base address is missing (--base HEX)"};
    return std::nullopt;
}

} // namespace

std::optional<Card::ResourceProblem> firstProblem(const WriteRequest& request)
{
    std::array<std::string, Card::kPortCount> texts;
    for (std::size_t port = 0; port < texts.size(); ++port) {
        const std::optional<int>& address = request.ports[port];
        // Missing or out-of-range addresses, including the 0xFFFF that readPort clamps to, are
        // passed on as "***" rather than as a number.
        texts[port] = address && *address >= Card::kLowestPortBase && *address <= Card::kHighestPortBase
                          ? Card::writeHex(static_cast<std::uint32_t>(*address))
                          : "***";
    }
    return Card::firstProblem(texts, request.irq.has_value());
}

std::optional<UsageError> applyConfig(std::string_view text, std::string_view name, WriteRequest& request)
{
    int lineNumber = 0;
    while (!text.empty()) {
        // Counts every line, blank and comment lines included, from 1, so messages point at the
        // file's own line. A final newline adds no extra line because the loop stops once the text
        // is empty.
        ++lineNumber;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        line = trimmed(line);
        if (line.empty() || line.front() == '#')
            continue;
        const std::string where = std::string(name) + ":" + std::to_string(lineNumber) + ": ";
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            return UsageError{where + quoted(line) + " is not a setting (expected KEY=VALUE)"};
        // Only the key is lower-cased; values keep their case for the readers, which fold case as
        // they need.
        const std::string key = lower(trimmed(line.substr(0, equals)));
        const std::string value(trimmed(line.substr(equals + 1)));
        // Unknown keys are refused here, before applyWriteSetting, whose last branch would
        // otherwise read them as rs422.
        if (key != "base" && key != "port" && key != "irq" && key != "rs422" && key != "clock")
            return UsageError{where + "unknown key " + quoted(key) +
                              " (expected base, port, irq, rs422 or clock)"};
        // Prefixes "name:line: " to the setting's own message.
        if (auto error = applyWriteSetting(key, value, request))
            return UsageError{where + error->message};
    }
    return std::nullopt;
}

std::variant<Command, UsageError> parseCommandLine(const std::vector<std::string>& args, FileReader readFile)
{
    Command command;
    // Help and version win wherever they appear, before the command or any option is checked; the
    // earliest one found decides.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            command.kind = Command::Kind::Help;
            return command;
        }
        if (arg == "--version") {
            command.kind = Command::Kind::Version;
            return command;
        }
    }
    if (args.empty())
        return UsageError{"a command is missing (jumpers, write or linux-config)"};
    Arguments in{args, 1};
    if (args.front() == "jumpers") {
        command.kind = Command::Kind::Jumpers;
        if (auto error = parseJumpers(in, command.jumpers))
            return *error;
        return command;
    }
    if (args.front() == "write") {
        command.kind = Command::Kind::Write;
        if (auto error = parseWrite(in, command.write, readFile))
            return *error;
        return command;
    }
    if (args.front() == "linux-config") {
        command.kind = Command::Kind::LinuxConfig;
        // Ports and settings go into linuxConfig.ports, and --apply or --remove set linuxConfig's
        // action.
        if (auto error = parseWrite(in, command.linuxConfig.ports, readFile, &command.linuxConfig))
            return *error;
        return command;
    }
    return UsageError{"unknown command " + quoted(args.front()) +
                      " (expected jumpers, write or linux-config)"};
}

} // namespace CardCli
