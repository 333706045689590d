// setup-serialconf: the only part of the project that may change /etc/serial.conf. Started
// through pkexec, it keeps of root only the rights to write that one file (owner, mode and the
// directory's permission), becomes nobody, reads one whole request, and writes or removes the
// card's block in the file. See SerialConfProtocol.h for the language.

#include "SerialConfProtocol.h"
#include "SerialSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <grp.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;
// Changing the owner back, writing into /etc, and setting the mode of the new file.
constexpr unsigned kKept = (1u << CAP_CHOWN) | (1u << CAP_DAC_OVERRIDE) | (1u << CAP_FOWNER);

[[noreturn]] void finish(const std::string& answer, int status)
{
    std::printf("%s\n", answer.c_str());
    std::fflush(stdout);
    std::exit(status);
}

std::string keepOnlyWhatTheFileNeeds()
{
    if (geteuid() != 0) {
        // Without root (a test's own tree) there is nothing to drop but the chance to gain.
        if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
            return std::string("no_new_privs: ") + std::strerror(errno);
        return {};
    }
    for (int cap = 0;; ++cap) {
        if (cap < 32 && (kKept & (1u << cap)))
            continue;
        if (prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) == 0)
            continue;
        if (errno == EINVAL && cap > 0)
            break;
        return "bounding set, capability " + std::to_string(cap) + ": " + std::strerror(errno);
    }
    if (prctl(PR_SET_KEEPCAPS, 1, 0, 0, 0) != 0)
        return std::string("keepcaps: ") + std::strerror(errno);
    if (setgroups(0, nullptr) != 0 || setresgid(kNogroup, kNogroup, kNogroup) != 0 ||
        setresuid(kNobody, kNobody, kNobody) != 0)
        return std::string("becoming nobody: ") + std::strerror(errno);
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    data[0].effective = kKept;
    data[0].permitted = kKept;
    if (syscall(SYS_capset, &header, data) != 0)
        return std::string("capset: ") + std::strerror(errno);
    if (prctl(PR_SET_KEEPCAPS, 0, 0, 0, 0) != 0 || prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0)
        return std::string("prctl: ") + std::strerror(errno);
    if (setuid(0) == 0)
        return "root could be regained";
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    const char* pkexecUid = std::getenv("PKEXEC_UID");
    const SerialConfHelper::CommandLine command =
        SerialConfHelper::parseCommandLine(argc, argv, pkexecUid != nullptr && *pkexecUid != '\0');
    if (!command.ok)
        finish("refused: " + command.why, 2);
    if (const std::string why = keepOnlyWhatTheFileNeeds(); !why.empty())
        finish("refused: cannot drop privilege: " + why, 3);

    // The whole request first: nothing is changed on a request cut short.
    std::string text;
    int c;
    while ((c = std::getchar()) != EOF) {
        text.push_back(static_cast<char>(c));
        if (text.size() > SerialConfHelper::kMaxRequest)
            break;
    }
    const SerialConfHelper::Request request = SerialConfHelper::parseRequest(text);
    if (!request.ok)
        finish("refused: " + request.why, 1);
    const std::string why = request.remove
                                ? SerialSystem::removeBlock(command.root)
                                : SerialSystem::writeBlock(command.root, Card::serialConfBlock(request.plan));
    if (!why.empty())
        finish("failed: " + why, 3);
    finish("done", 0);
}
