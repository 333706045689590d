#pragma once
// polkit's text agent (pkttyagent) registered for this process alone, so that the helper's pkexec
// asks for the password on this terminal. pkexec's own agent is never used: on Debian 12 it fails.

#include "WriteCommand.h"

#include <memory>
#include <string>
#include <sys/types.h>

namespace CardCli {

class TtyAgent : public Agent {
public:
    // Starts the agent and waits until it is registered; nullptr with `why` when it cannot be.
    static std::unique_ptr<Agent> start(std::string& why);
    ~TtyAgent() override;
    TtyAgent(const TtyAgent&) = delete;
    TtyAgent& operator=(const TtyAgent&) = delete;

    static constexpr const char* kPath = "/usr/bin/pkttyagent";

private:
    explicit TtyAgent(pid_t pid) : m_pid(pid) {}
    pid_t m_pid;
};

} // namespace CardCli
