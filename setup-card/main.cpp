// setup-card: the card's jumpers and port resources from a terminal, for stacks without a screen.

#include "CardCommand.h"
#include "JumperReport.h"
#include "LinuxConfig.h"
#include "TtyAgent.h"
#include "WriteCommand.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The exit status numbers listed at the end are kExitDone, kExitRefused, kExitUsage and
// kExitNotWritten.
const char* const kHelp =
    R"(Usage: setup-card jumpers [OPTION]...
       setup-card write (--config FILE | --base HEX --port L=HEX... --irq IRQ [--rs422 L,...]) [--yes]
       setup-card linux-config (--config FILE | --port L=HEX... --irq IRQ [--clock x1|x8]) [--apply]
       setup-card linux-config --remove
Show how to jumper the TRELLIS-A / TRELLIS-B serial card, or write its port resources,
with the rules and words of the setup window.

jumpers: prints every jumper as it must be set for the choices.
  --base HEX          control base address (default 300)
  --mode MODE         rs232, rs485 or rs422 (default rs485)
  --auto-rts          RS-485 with Auto RTS (the default in RS-485)
  --no-auto-rts       RS-485 without Auto RTS
  --load LOAD         termination: none, tx, rx or both (default none); RS-485 has none and tx,
                      RS-232 none only
  --clock CLOCK       baud clock x1 or x8 (default x1)
  --ports STATE       enabled or disabled (the DF jumper; default enabled)
  --format FORMAT     text or json (default text)

write: writes each port's I/O address and the shared IRQ into the card's control registers
(with the card's DF jumper fitted). The card is never read.
  --base HEX          control base address, as the card's jumpers set it
  --port L=HEX        port L (A to H) at address HEX (100 to 3F8, a multiple of 8); every port
  --irq IRQ           the IRQ all ports share: 2, 3, 4, 5, 6, 7, A, B, C or F
  --rs422 L,...       the ports that use RS-422 (their RTS is locked)
  --clock CLOCK       the baud clock jumper, x1 or x8 (default x1), for the Linux driver
  --config FILE       the same choices from a file of KEY=VALUE lines: base=HEX, port=L=HEX
                      (one line per port), irq=IRQ, rs422=L,..., clock=x1|x8; '#' starts a
                      comment line
  -y, --yes           write without asking first
As root the card's ports are written directly; otherwise through the setup-portio helper,
after polkit asks for the password on this terminal. After the write it shows what the Linux
serial driver must be told (see linux-config).

linux-config: shows, for the same choices as write, which ttyS device each port becomes (address,
IRQ, UART, baud base by the clock), any kernel parameter still needed, and the block of
/etc/serial.conf that Debian's setserial applies at every boot.
  --apply             write that block into /etc/serial.conf, replacing an earlier one (as root
                      directly, otherwise through the setup-serialconf helper after polkit asks)
  --remove            take the block out of /etc/serial.conf again

  -h, --help          show this help and exit
      --version       show the version and exit

Exit status: 0 printed or written, 1 a check refused the choices, 2 bad input,
3 the card (or /etc/serial.conf) was not written.
)";

class ProcessTerminal : public CardCli::Terminal {
public:
    // Flushing after each write makes prompts and "\r" progress appear before input is read.
    void out(std::string_view text) override
    {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    }
    void err(std::string_view text) override
    {
        // Every error is prefixed with the program's name, and the text brings its own newline.
        std::fputs("setup-card: ", stderr);
        std::fwrite(text.data(), 1, text.size(), stderr);
    }
    // Input and output must both be terminals, so piped input or redirected output counts as
    // non-interactive.
    bool interactive() const override { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }
    bool confirm(std::string_view question) override
    {
        out(question);
        std::string answer;
        // End of input or a read error counts as a no.
        if (!std::getline(std::cin, answer))
            return false;
        // Lower-casing lets "Y" and "YES" agree. Spaces are not trimmed, so " y" declines.
        for (char& c : answer)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return answer == "y" || answer == "yes";
    }
};

// The system's root; the tests point it at a tree of their own.
std::string systemRoot()
{
    const char* root = std::getenv("SETUP_SERIAL_ROOT");
    // An unset or empty variable gives "", which means the running system itself.
    return root && *root ? root : "";
}

std::optional<std::string> readFile(const std::string& path, std::string& error)
{
    // Binary mode reads the file byte for byte, without newline translation.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "no such file, or not readable";
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    // Only badbit counts as a failure. Reaching the end of the file is the normal end of reading.
    if (file.bad()) {
        error = "reading failed";
        return std::nullopt;
    }
    return text.str();
}

} // namespace

int main(int argc, char* argv[])
{
    // argv[0] is left out, as parseCommandLine expects only the arguments.
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = CardCli::parseCommandLine(args, readFile);
    // A usage error exits with 2 before any Qt object is created.
    if (const auto* error = std::get_if<CardCli::UsageError>(&parsed)) {
        std::fprintf(stderr, "setup-card: %s\nTry 'setup-card --help' for more information.\n",
                     error->message.c_str());
        return CardCli::kExitUsage;
    }
    const CardCli::Command& command = std::get<CardCli::Command>(parsed);
    switch (command.kind) {
    case CardCli::Command::Kind::Help:
        std::fputs(kHelp, stdout);
        return CardCli::kExitDone;
    case CardCli::Command::Kind::Version:
        std::printf("setup-card %s\n", SETUP_VERSION);
        return CardCli::kExitDone;
    case CardCli::Command::Kind::Jumpers: {
        // The jumpers command only formats text, so it needs no QCoreApplication.
        const std::string text = command.jumpers.format == CardCli::Format::Json
                                     ? CardCli::jumperJson(command.jumpers)
                                     : CardCli::jumperText(command.jumpers);
        std::fputs(text.c_str(), stdout);
        return CardCli::kExitDone;
    }
    case CardCli::Command::Kind::LinuxConfig: {
        // The application object exists only for the commands whose runners use a QEventLoop, and
        // it lives until the runner returns.
        QCoreApplication app(argc, argv);
        ProcessTerminal terminal;
        return CardCli::runLinuxConfig(command.linuxConfig, terminal, systemRoot(), CardCli::TtyAgent::start);
    }
    // Write leaves the switch so that the path below runs it.
    case CardCli::Command::Kind::Write:
        break;
    }
    QCoreApplication app(argc, argv);
    ProcessTerminal terminal;
    // The Linux report below reuses command.write, so it describes exactly the ports just written.
    const int status = CardCli::runWrite(command.write, terminal, CardCli::TtyAgent::start);
    // What the Linux driver must be told of the ports just written.
    if (status == CardCli::kExitDone)
        terminal.out("\n" + CardCli::linuxReport(CardCli::linuxPlan(command.write, systemRoot())) +
                     "Write it with: sudo setup-card linux-config (the same choices) --apply\n");
    return status;
}
