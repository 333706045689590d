#pragma once
// setup-card linux-config: the Linux 8250 driver's side of the port resources, shown, written into
// /etc/serial.conf (read by Debian's setserial at every boot) or taken out again.

#include "CardCommand.h"
#include "LinuxSerial.h"
#include "WriteCommand.h"

#include <string>

namespace CardCli {

// The plan for the choices on this system (its /sys under `root`).
Card::SerialPlan linuxPlan(const WriteRequest& request, const std::string& root);

// The eight rows, any kernel parameter still needed, and the block for /etc/serial.conf.
std::string linuxReport(const Card::SerialPlan& plan);

// `root`: "" for the system itself (tests give a tree of their own) where /sys is read; the file
// is written by SerialConfWriter. A QCoreApplication must exist. Returns the exit status.
int runLinuxConfig(const LinuxRequest& request, Terminal& terminal, const std::string& root,
                   const AgentStarter& startAgent);

} // namespace CardCli
