#pragma once
// setup-card write: the checks of "Use These Resources" in their order and words, the window's
// two questions on the terminal, then the ten registers through the port-I/O library's backend,
// with the card writer's plan and waits. The card is never read.

#include "CardCommand.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace CardCli {

// Where the write command talks; the program's is the process's terminal, the tests script one.
class Terminal {
public:
    virtual ~Terminal() = default;
    virtual void out(std::string_view text) = 0;
    virtual void err(std::string_view text) = 0;
    // Whether the answers come from a person at a terminal (standard input and output are one).
    virtual bool interactive() const = 0;
    // Prints the question and reads a line: true for y or yes, false for anything else or the end.
    virtual bool confirm(std::string_view question) = 0;
};

// Stands for an authentication agent running for this process; it ends with the object.
class Agent {
public:
    virtual ~Agent() = default;
};
// Starts the agent; nullptr with `why` set when it cannot.
using AgentStarter = std::function<std::unique_ptr<Agent>(std::string& why)>;

// Runs the write; a QCoreApplication must exist. Returns the exit status.
int runWrite(const WriteRequest& request, Terminal& terminal, const AgentStarter& startAgent);

} // namespace CardCli
