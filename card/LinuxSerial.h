#pragma once
// The Linux half of the port resources: which ttyS device each of the card's eight ports becomes,
// with its address, IRQ, UART and baud base, for the 8250 driver; the kernel parameter when the
// driver has too few devices; and the block of /etc/serial.conf (read at every boot by Debian's
// setserial) that tells the driver so. Plain functions of what the card was given and what the
// driver reports; reading /sys and writing the file are the callers'.

#include "PortResources.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Card {

// One ttyS device as /sys/class/tty/ttyS<index>/ reports it: `port` 0 when it has no I/O port.
struct TtyDevice {
    int index = 0;
    std::uint32_t port = 0;
    int irq = 0;
};

inline constexpr std::string_view kUart = "16550A";
inline constexpr int kBaudBaseX1 = 115200;
inline constexpr int kBaudBaseX8 = 921600;

struct SerialPort {
    char letter; // 'A' .. 'H'
    int tty;     // ttyS<tty>
    std::uint32_t address;
    int irq; // as Linux numbers it: the IRQ list's 2 is the PC's cascade, 9
    int baudBase;
    bool reused; // the driver already had a device at this address: that one is kept
};

struct SerialPlan {
    std::array<SerialPort, kPortCount> ports{};
    int devicesNeeded = 0; // ttyS0 .. ttyS<devicesNeeded - 1>
    int devicesNow = 0;    // the driver's nr_uarts
    // "8250.nr_uarts=12" when the driver has too few devices; empty otherwise.
    std::string kernelParameter;
};

// The IRQ as Linux numbers it, for an item of the IRQ list ("2" .. "F"); nothing for another text.
std::optional<int> linuxIrq(std::string_view irqItem);

// Each port keeps the device the driver already has at its address; the others take the lowest
// devices that have no port, then new ones after the last.
SerialPlan serialPlan(const std::array<int, kPortCount>& portBases, std::string_view irqItem, bool clockX8,
                      const std::vector<TtyDevice>& devices, int nrUarts);

// The plan's eight lines of /etc/serial.conf, each with its newline.
std::string serialConfLines(const SerialPlan& plan);
// Those lines between the block's marks.
std::string serialConfBlock(const SerialPlan& plan);
// The file's text with the block in: in place of an earlier block of ours, else at the end.
std::string withSerialConfBlock(std::string_view file, std::string_view block);
// The file's text without a block of ours; the text itself when it has none.
std::string withoutSerialConfBlock(std::string_view file);
// Whether the text has a block of ours.
bool hasSerialConfBlock(std::string_view file);

inline constexpr std::string_view kBlockBegin =
    "# BEGIN TRELLIS card ports (written by setup; replaced by its next run)";
inline constexpr std::string_view kBlockEnd = "# END TRELLIS card ports";

// The setserial commands that apply the plan now, one per port.
std::vector<std::string> setserialCommands(const SerialPlan& plan);

} // namespace Card
