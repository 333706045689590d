/*
 * Plans which /dev/ttyS device each of the card's ports takes, and renders that plan as setserial
 * commands or as lines between the kBlockBegin and kBlockEnd markers. findBlock locates that block
 * so it can be inserted, replaced or removed in a file's text. serialPlan comes first; the other
 * public functions, apart from linuxIrq and the text-only block helpers, work from its result.
 */
#include "LinuxSerial.h"

#include "HexText.h"

#include <algorithm>

namespace Card {

namespace {

std::string line(const SerialPort& port)
{
    return "/dev/ttyS" + std::to_string(port.tty) + " port 0x" + writeHex(port.address) + " irq " +
           std::to_string(port.irq) + " uart " + std::string(kUart) + " baud_base " +
           std::to_string(port.baudBase);
}

// Where the block of ours starts and ends (the end's line included), if the file has one.
std::optional<std::pair<std::size_t, std::size_t>> findBlock(std::string_view file)
{
    std::size_t at = 0;
    std::optional<std::size_t> begin;
    while (at < file.size()) {
        const std::size_t eol = file.find('\n', at);
        const std::size_t next = eol == std::string_view::npos ? file.size() : eol + 1;
        const std::string_view text =
            file.substr(at, (eol == std::string_view::npos ? file.size() : eol) - at);
        // Only the first begin marker counts; an end marker before it is ignored, and a begin with
        // no end after it means no block.
        if (!begin && text == kBlockBegin)
            begin = at;
        else if (begin && text == kBlockEnd)
            return std::make_pair(*begin, next);
        at = next;
    }
    return std::nullopt;
}

} // namespace

std::optional<int> linuxIrq(std::string_view irqItem)
{
    if (std::find(kIrqItems.begin(), kIrqItems.end(), irqItem) == kIrqItems.end())
        return std::nullopt;
    const int irq = hexDigitValue(irqItem.front());
    // The IRQ is the hex value of the item's first character, except that 2 is reported as 9.
    return irq == 2 ? 9 : irq;
}

SerialPlan serialPlan(const std::array<int, kPortCount>& portBases, std::string_view irqItem, bool clockX8,
                      const std::vector<TtyDevice>& devices, int nrUarts)
{
    SerialPlan plan;
    plan.devicesNow = nrUarts;
    // An unknown IRQ item leaves every port at irq 0.
    const int irq = linuxIrq(irqItem).value_or(0);
    std::vector<int> taken;
    int next = 0;
    for (const TtyDevice& device : devices)
        next = std::max(next, device.index + 1);
    for (int i = 0; i < kPortCount; ++i) {
        SerialPort& port = plan.ports[static_cast<std::size_t>(i)];
        port.letter = portLetter(i);
        port.address = static_cast<std::uint32_t>(portBases[static_cast<std::size_t>(i)]);
        port.irq = irq;
        port.baudBase = clockX8 ? kBaudBaseX8 : kBaudBaseX1;
        const auto free = [&taken](int index) {
            return std::find(taken.begin(), taken.end(), index) == taken.end();
        };
        // A device already at this port's address is reused first, then the lowest-indexed free
        // device with no address, then a new index; taken keeps two ports from sharing one device.
        const auto same = std::find_if(devices.begin(), devices.end(), [&](const TtyDevice& d) {
            return d.port == port.address && free(d.index);
        });
        if (same != devices.end()) {
            port.tty = same->index;
            port.reused = true;
        } else {
            std::optional<int> lowest;
            for (const TtyDevice& d : devices)
                if (d.port == 0 && free(d.index) && (!lowest || d.index < *lowest))
                    lowest = d.index;
            port.tty = lowest ? *lowest : next++;
        }
        taken.push_back(port.tty);
    }
    // For eight ports, with ttyS0 at 0x3F8, ttyS1 at 0x2F8 and ttyS2 and ttyS3 at no address,
    // ports at 0x100, 0x2F8, 0x3F8 and five others take 2, 1, 0, 3 and then 4 to 7, so eight
    // devices are needed and, with nr_uarts 4, the parameter reads 8250.nr_uarts=8.
    plan.devicesNeeded = *std::max_element(taken.begin(), taken.end()) + 1;
    if (plan.devicesNeeded > nrUarts)
        plan.kernelParameter = "8250.nr_uarts=" + std::to_string(plan.devicesNeeded);
    return plan;
}

std::string serialConfLines(const SerialPlan& plan)
{
    std::string lines;
    for (const SerialPort& port : plan.ports)
        lines += line(port) + '\n';
    return lines;
}

std::string serialConfBlock(const SerialPlan& plan)
{
    return std::string(kBlockBegin) + '\n' + serialConfLines(plan) + std::string(kBlockEnd) + '\n';
}

std::string withSerialConfBlock(std::string_view file, std::string_view block)
{
    if (const auto found = findBlock(file))
        return std::string(file.substr(0, found->first)) + std::string(block) +
               std::string(file.substr(found->second));
    std::string text(file);
    // An empty file gets the block alone; a file whose last line has no newline gets one, so the
    // begin marker starts its own line.
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    return text + std::string(block);
}

std::string withoutSerialConfBlock(std::string_view file)
{
    const auto found = findBlock(file);
    if (!found)
        return std::string(file);
    // The end line's newline is removed along with the block.
    return std::string(file.substr(0, found->first)) + std::string(file.substr(found->second));
}

bool hasSerialConfBlock(std::string_view file)
{
    return findBlock(file).has_value();
}

std::vector<std::string> setserialCommands(const SerialPlan& plan)
{
    std::vector<std::string> commands;
    for (const SerialPort& port : plan.ports)
        commands.push_back("setserial " + line(port));
    return commands;
}

} // namespace Card
