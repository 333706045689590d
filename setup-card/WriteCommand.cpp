/*
 * Runs the write command. It checks the request, asks the user twice unless --yes is given, and
 * starts an authentication agent when the port-I/O backend needs one. It then drives CardWriter
 * through a local QEventLoop. The checks follow the window's order: the control base, then
 * firstProblem for the ports and IRQ, stopping at the first refusal. A step that cannot go on
 * prints a notWritten message and returns kExitNotWritten. The agent is released right after the
 * loop, before the outcome is reported.
 */
#include "WriteCommand.h"

#include "CardWriter.h"
#include "ControlBase.h"
#include "HexText.h"
#include "PortIO.h"
#include "Texts.h"

#include <QEventLoop>
#include <QList>

#include <unistd.h>

namespace CardCli {

namespace {

// The message is Card::kNotWrittenLead, then the reason, then ".\n".
std::string notWritten(const std::string& why)
{
    return std::string(Card::kNotWrittenLead) + why + ".\n";
}

} // namespace

int runWrite(const WriteRequest& request, Terminal& terminal, const AgentStarter& startAgent)
{
    // The checks first, as the window makes them: the control base, ports A to H, the IRQ.
    if (const std::string refusal = Card::controlBaseRefusal(request.base); !refusal.empty()) {
        terminal.err("Error: control base address " + request.baseText + " is invalid. " + refusal + '\n');
        return kExitRefused;
    }
    if (const auto problem = firstProblem(request)) {
        terminal.err(Card::invalidSettingText(problem->description) + '\n');
        return kExitRefused;
    }

    // Without --yes and without a terminal, nothing is written rather than writing unasked.
    if (!request.yes) {
        if (!terminal.interactive()) {
            terminal.err(
                notWritten("there is no terminal to ask on; give --yes to write without being asked"));
            return kExitNotWritten;
        }
        const auto ask = [&terminal](std::string_view caption, std::string_view text,
                                     std::string_view question) {
            terminal.out(std::string(caption) + "\n" + std::string(text) + "\n");
            return terminal.confirm(question);
        };
        // The || stops at the first refusal, so the second question is asked only after a yes to
        // the first.
        if (!ask(Card::kAccessWarningCaption, Card::kAccessWarningText, "Continue? [y/N] ") ||
            !ask(Card::kConfirmationCaption, Card::kConfirmationText, "Write the port resources? [y/N] ")) {
            terminal.err(notWritten("the user declined"));
            return kExitNotWritten;
        }
    }

    // Through the helper the password is asked for: on this terminal, by an agent of our own.
    std::unique_ptr<Agent> agent;
    if (PortIO::backend().asksForAuthentication()) {
        if (!terminal.interactive()) {
            terminal.err(
                notWritten("without root's port access the password must be asked on a terminal, and "
                           "there is none; run it as root (sudo setup-card ...)"));
            return kExitNotWritten;
        }
        std::string why;
        agent = startAgent(why);
        if (!agent) {
            terminal.err(notWritten(why));
            return kExitNotWritten;
        }
    }

    // Every port and the IRQ are read with *. This point is reached only after firstProblem has
    // returned nothing.
    std::array<int, Card::kPortCount> bases{};
    for (std::size_t port = 0; port < bases.size(); ++port)
        bases[port] = *request.ports[port];
    const auto values = Card::registerValues(bases, *request.irq, request.rs422);

    CardWriter writer;
    QEventLoop loop;
    int status = kExitDone;
    std::string failure;
    // Progress uses "\r" to overwrite one line, so it is shown only on an interactive terminal.
    const bool progress = terminal.interactive();
    // CardWriter sends an index byte and then a data byte for each register, so `written` counts
    // bytes. With ten registers, total is 20, written 6 shows "register 3 of 10", and written 20
    // adds the newline.
    QObject::connect(&writer, &CardWriter::progress, &loop, [&](int written, int total) {
        // A register is whole once its data byte is out.
        if (progress && written % 2 == 0)
            terminal.out("\rWriting register " + std::to_string(written / 2) + " of " +
                         std::to_string(total / 2) + (written == total ? "\n" : ""));
    });
    QObject::connect(&writer, &CardWriter::finished, &loop, [&] { loop.quit(); });
    QObject::connect(&writer, &CardWriter::failed, &loop, [&](const QString& why) {
        failure = why.toStdString();
        status = kExitNotWritten;
        loop.quit();
    });
    writer.start(static_cast<std::uint16_t>(request.base),
                 QList<Card::Register>(values.cbegin(), values.cend()));
    loop.exec();
    // The agent is stopped once the card needs no more port access, before any message is printed.
    agent.reset();

    if (status != kExitDone) {
        // Ends the unfinished "\r" progress line before the error.
        if (progress)
            terminal.out("\n");
        // An ordinary user without the helper: the machine may well give root its ports.
        if (failure == noPortAccessReason().toStdString() && geteuid() != 0 &&
            !PortIO::backend().asksForAuthentication())
            failure +=
                ", not to this user; run it as root (sudo setup-card ...), or install setup-portio, the "
                "helper through which an ordinary user writes the card";
        terminal.err(notWritten(failure));
        return status;
    }
    terminal.out(std::string(Card::kWrittenText) + '\n');
    return kExitDone;
}

} // namespace CardCli
