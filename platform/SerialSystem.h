#pragma once
// What the Linux 8250 driver reports of its ttyS devices, and the setserial configuration file
// that it is told at every boot. `root` is "/" on a real system; the tests give a tree of their own.

#include "LinuxSerial.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace SerialSystem {

// /sys/class/tty/ttyS*/port and irq, by device number.
std::vector<Card::TtyDevice> readDevices(const std::string& root);
// /sys/module/8250/parameters/nr_uarts; 0 when the driver does not say.
int readDeviceCount(const std::string& root);
// The plan for the ports on this system, as its driver reports it.
Card::SerialPlan plan(const std::string& root, const std::array<int, Card::kPortCount>& portBases,
                      std::string_view irqItem, bool clockX8);
// Whether Debian's setserial, which applies /etc/serial.conf at every start, is installed.
bool setserialInstalled();

inline constexpr const char* kSerialConf = "/etc/serial.conf";

// Puts the block into <root>/etc/serial.conf (made with mode 0644 when missing), in place of an
// earlier one; the file keeps its mode and owner and every line that is not ours. Empty on
// success, else why not.
std::string writeBlock(const std::string& root, const std::string& block);
// Takes the block out again; a file left empty that only held the block goes too.
std::string removeBlock(const std::string& root);

} // namespace SerialSystem
