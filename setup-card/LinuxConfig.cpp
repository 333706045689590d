/*
 * Builds the Linux serial plan for the card's port choices, prints it, and applies or removes its
 * block in the setserial configuration file. runLinuxConfig first checks the request with
 * firstProblem. It then turns the request into a Card::SerialPlan through linuxPlan, which reads
 * the system under `root` through SerialSystem::plan, and prints linuxReport. For Apply or Remove
 * it hands over to change. change starts an authentication agent only when SerialConfWriter asks
 * for authentication. It then runs a local QEventLoop until the writer signals done or failed.
 */
#include "LinuxConfig.h"

#include "HexText.h"
#include "SerialConfWriter.h"
#include "SerialSystem.h"

#include <QEventLoop>

#include <algorithm>
#include <memory>

namespace CardCli {

namespace {

// Only pads, never cuts: padded("5", 5) gives "5    ", while text wider than the width is kept
// whole and pushes the later columns right.
std::string padded(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

} // namespace

Card::SerialPlan linuxPlan(const WriteRequest& request, const std::string& root)
{
    std::array<int, Card::kPortCount> bases{};
    // A port with no address becomes 0 and a missing IRQ becomes "". In runLinuxConfig,
    // firstProblem has already passed by this point.
    for (std::size_t port = 0; port < bases.size(); ++port)
        bases[port] = request.ports[port].value_or(0);
    return SerialSystem::plan(root, bases, request.irq.value_or(""), request.clockX8);
}

std::string linuxReport(const Card::SerialPlan& plan)
{
    std::string out = "Linux serial ports (8250 driver):\n";
    out += "  port  device       address  IRQ  UART    baud base\n";
    // The widths 6, 13, 9, 5 and 8 match the header's "port  ", "device       ", "address  ", "IRQ
    // " and "UART    ".
    for (const Card::SerialPort& port : plan.ports)
        out += "  " + padded(std::string(1, port.letter), 6) +
               padded("/dev/ttyS" + std::to_string(port.tty), 13) + padded(Card::writeHex(port.address), 9) +
               padded(std::to_string(port.irq), 5) + padded(std::string(Card::kUart), 8) +
               std::to_string(port.baudBase) + (port.reused ? "  *" : "") + '\n';
    // The footnote explaining "*" is added only when at least one row is marked as reused.
    if (std::any_of(plan.ports.begin(), plan.ports.end(), [](const Card::SerialPort& p) { return p.reused; }))
        out +=
            "  * the device the driver already has at this address; if another serial port of this machine "
            "answers there, the two conflict.\n";
    // A non-empty kernel parameter means the driver has fewer serial devices (devicesNow) than
    // these ports need (devicesNeeded).
    if (!plan.kernelParameter.empty())
        out += "\nThe 8250 driver has " + std::to_string(plan.devicesNow) +
               " serial devices; these ports need " + std::to_string(plan.devicesNeeded) + ". Add " +
               plan.kernelParameter +
               " to the GRUB_CMDLINE_LINUX line of /etc/default/grub, run update-grub and restart.\n";
    out += "\nAt every boot Debian's setserial (package setserial) applies " +
           std::string(SerialSystem::kSerialConf) + "; this block goes there, in place of an earlier one:\n" +
           Card::serialConfBlock(plan);
    return out;
}

namespace {

// Applies or removes the block through the writer, which asks for a password through pkexec
// unless this is root: then on this terminal, by an agent of our own.
int change(const Card::SerialPlan* plan, Terminal& terminal, const AgentStarter& startAgent)
{
    const std::string file(SerialSystem::kSerialConf);
    std::unique_ptr<Agent> agent;
    // An agent is started only when the writer needs a password. It sits in `agent` until change
    // returns, so it outlives loop.exec.
    if (SerialConfWriter::asksForAuthentication()) {
        if (!terminal.interactive()) {
            terminal.err(file +
                         " was not changed: without root the password must be asked on a terminal, and "
                         "there is none; run it as root (sudo setup-card linux-config ...)\n");
            return kExitNotWritten;
        }
        std::string why;
        agent = startAgent(why);
        if (!agent) {
            terminal.err(file + " was not changed: " + why + '\n');
            return kExitNotWritten;
        }
    }
    SerialConfWriter writer;
    QEventLoop loop;
    std::string failure;
    QObject::connect(&writer, &SerialConfWriter::done, &loop, &QEventLoop::quit);
    // On failure the reason is kept before the loop quits. On done, failure stays empty, and that
    // is what the check after the loop treats as success.
    QObject::connect(&writer, &SerialConfWriter::failed, &loop, [&](const QString& why) {
        failure = why.toStdString();
        loop.quit();
    });
    // A null plan means remove the block. A plan means write it.
    if (plan)
        writer.apply(*plan);
    else
        writer.remove();
    loop.exec();
    if (!failure.empty()) {
        terminal.err(file + " was not changed: " + failure + '\n');
        return kExitNotWritten;
    }
    return kExitDone;
}

} // namespace

int runLinuxConfig(const LinuxRequest& request, Terminal& terminal, const std::string& root,
                   const AgentStarter& startAgent)
{
    // Remove skips the checks and the report: it only takes the block out.
    if (request.action == LinuxRequest::Action::Remove) {
        const int status = change(nullptr, terminal, startAgent);
        if (status == kExitDone)
            terminal.out("The card's block is out of " + std::string(SerialSystem::kSerialConf) + ".\n");
        return status;
    }

    // The same checks as before a write: every port's address, then the IRQ.
    if (const auto problem = firstProblem(request.ports)) {
        terminal.err(Card::invalidSettingText(problem->description) + '\n');
        return kExitRefused;
    }
    const Card::SerialPlan plan = linuxPlan(request.ports, root);
    terminal.out(linuxReport(plan));
    // Show returns after printing, so it never starts an agent or touches the file.
    if (request.action == LinuxRequest::Action::Show)
        return kExitDone;
    const int status = change(&plan, terminal, startAgent);
    if (status != kExitDone)
        return status;
    terminal.out("\nWritten to " + std::string(SerialSystem::kSerialConf) + ".");
    // The install hint goes on the same line as "Written to ...", and the newline below ends both.
    if (!SerialSystem::setserialInstalled())
        terminal.out(" Install setserial (apt-get install setserial), which applies it at every boot.");
    terminal.out("\n");
    return kExitDone;
}

} // namespace CardCli
