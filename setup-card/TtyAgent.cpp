/*
 * Starts pkttyagent as a child process registered for this process, and stops it when the TtyAgent
 * is destroyed. start spawns the agent with the write end of a pipe placed on descriptor 3, which
 * is passed as --notify-fd. It then blocks on the read end until that end reaches end of file. If
 * the child has already exited by then, registration counts as failed. The destructor sends
 * SIGTERM and reaps the child.
 */
#include "TtyAgent.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace CardCli {

std::unique_ptr<Agent> TtyAgent::start(std::string& why)
{
    if (access(kPath, X_OK) != 0) {
        why = std::string(kPath) + " is missing (Debian package polkitd)";
        return nullptr;
    }
    // The agent closes its end of this pipe once it is registered (--notify-fd).
    int ready[2];
    // O_CLOEXEC keeps both original ends out of the child. Only the dup2 copy on descriptor 3
    // survives the exec.
    if (pipe2(ready, O_CLOEXEC) != 0) {
        why = std::string("no pipe for the authentication agent: ") + std::strerror(errno);
        return nullptr;
    }
    constexpr int kNotifyFd = 3;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ready[1], kNotifyFd);
    const std::string process = std::to_string(getpid());
    const std::string notify = std::to_string(kNotifyFd);
    const char* argv[] = {kPath, "--process", process.c_str(), "--notify-fd", notify.c_str(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, kPath, &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end is closed here. Otherwise the read below would never see end of file.
    close(ready[1]);
    if (spawned != 0) {
        close(ready[0]);
        why = std::string("the authentication agent could not be started: ") + std::strerror(spawned);
        return nullptr;
    }
    char byte = 0;
    ssize_t got = 0;
    do
        got = read(ready[0], &byte, 1);
    while (got < 0 && errno == EINTR);
    close(ready[0]);
    // Registered: the pipe was closed while the agent goes on running.
    int status = 0;
    // A non-zero result means the child has already ended, or waitpid failed, so the agent is not
    // left running.
    if (waitpid(pid, &status, WNOHANG) != 0) {
        why = "the authentication agent could not register (is polkitd running?)";
        return nullptr;
    }
    return std::unique_ptr<Agent>(new TtyAgent(pid));
}

TtyAgent::~TtyAgent()
{
    kill(m_pid, SIGTERM);
    int status = 0;
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace CardCli
