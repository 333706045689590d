// setup-portio: the only part of the project that holds port privilege. It asks the kernel for
// the card's two ports, drops root and every capability, then performs only the writes that
// HelperProtocol allows, one request per line. See HelperProtocol.h for the language.

#include "HelperProtocol.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <grp.h>
#include <linux/capability.h>
#include <pwd.h>
#include <sys/io.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using namespace PortioHelper;

constexpr uid_t kNobody = 65534;
// Exit status when an answer cannot be written: the caller is gone or cannot hear it.
constexpr int kAnswerLost = 4;

// One answer line, flushed at once. SIGPIPE may be inherited as ignored, so a closed pipe is
// noticed here (EPIPE) rather than trusted to kill the helper.
bool answer(const std::string& line)
{
    const bool written = std::printf("%s\n", line.c_str()) >= 0;
    return std::fflush(stdout) == 0 && written && !std::ferror(stdout);
}

[[noreturn]] void refuseAndExit(const std::string& why, int status)
{
    answer("refused: " + why);
    std::exit(status);
}

// PKEXEC_UID names the user who asked; root or an unknown uid falls back to nobody.
uid_t targetUser()
{
    const char* text = std::getenv("PKEXEC_UID");
    if (text == nullptr || *text == '\0')
        return kNobody;
    char* end = nullptr;
    errno = 0;
    const unsigned long uid = std::strtoul(text, &end, 10);
    if (errno != 0 || *end != '\0' || text[0] < '0' || text[0] > '9' || uid == 0 || uid > 0xFFFFFFFEul)
        return kNobody;
    if (getpwuid(static_cast<uid_t>(uid)) == nullptr)
        return kNobody;
    return static_cast<uid_t>(uid);
}

bool capabilitiesEmpty(bool clearFirst)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    // Lowering to nothing is always permitted; it also covers file capabilities without root.
    if (clearFirst && syscall(SYS_capset, &header, data) != 0)
        return false;
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    for (const auto& d : data)
        if (d.effective != 0 || d.permitted != 0 || d.inheritable != 0)
            return false;
    return true;
}

// Empties the bounding set, so that nothing run later (even as root) can hold a capability.
// Needs CAP_SETPCAP, so only while still root.
std::string emptyBoundingSet()
{
    // Up to the last capability this kernel knows: it answers EINVAL past it.
    int known = 0;
    for (;; ++known) {
        if (prctl(PR_CAPBSET_DROP, known, 0, 0, 0) == 0)
            continue;
        if (errno == EINVAL && known > 0)
            break;
        return "bounding set, capability " + std::to_string(known) + ": " + std::strerror(errno);
    }
    for (int cap = 0; cap < known; ++cap)
        if (prctl(PR_CAPBSET_READ, cap, 0, 0, 0) != 0)
            return "bounding set still holds capability " + std::to_string(cap);
    return {};
}

// Returns an empty string on success, else why privilege could not be dropped.
std::string dropPrivilege()
{
    uid_t ruid, euid, suid;
    if (getresuid(&ruid, &euid, &suid) != 0)
        return std::string("getresuid: ") + std::strerror(errno);
    // Without root the bounding set cannot be changed; no_new_privs below already keeps an
    // unprivileged helper from gaining anything.
    if (ruid == 0 || euid == 0 || suid == 0) {
        if (const std::string why = emptyBoundingSet(); !why.empty())
            return why;
        const uid_t uid = targetUser();
        const passwd* pw = getpwuid(uid);
        const gid_t gid = pw != nullptr ? pw->pw_gid : kNobody;
        if (setgroups(0, nullptr) != 0)
            return std::string("setgroups: ") + std::strerror(errno);
        if (setresgid(gid, gid, gid) != 0)
            return std::string("setresgid: ") + std::strerror(errno);
        if (setresuid(uid, uid, uid) != 0)
            return std::string("setresuid: ") + std::strerror(errno);
        if (setuid(0) == 0)
            return "root could be regained";
        if (getresuid(&ruid, &euid, &suid) != 0 || ruid == 0 || euid == 0 || suid == 0)
            return "still root";
    }
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return std::string("no_new_privs: ") + std::strerror(errno);
    // Not open to the user's debugger either, whatever the system allows for former set-uid work.
    if (prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0)
        return std::string("dumpable: ") + std::strerror(errno);
    if (!capabilitiesEmpty(true))
        return "capabilities remain";
    return {};
}

enum class Read {
    Line,     // a whole request, its newline arrived
    Overlong, // past the length limit: refused without waiting for the rest
    Cut,      // end of input in the middle of a line
    End,      // end of input between lines
};

// Reads one line without its newline. A line is acted on only once its newline has arrived:
// a request cut short by the caller could otherwise name another value ("0x7e" read as "0x7").
Read readLine(std::string& line)
{
    line.clear();
    int c;
    while ((c = std::getchar()) != EOF) {
        if (c == '\n')
            return Read::Line;
        line.push_back(static_cast<char>(c));
        // Stops early so that a flood is refused without being buffered.
        if (line.size() > kMaxLineLength)
            return Read::Overlong;
    }
    return line.empty() ? Read::End : Read::Cut;
}

} // namespace

int main(int argc, char** argv)
{
    const CommandLine command = parseCommandLine(argc, argv);
    if (!command.ok)
        refuseAndExit(command.why, 2);
    const std::uint16_t indexPort = static_cast<std::uint16_t>(command.base + 1);
    const std::uint16_t dataPort = static_cast<std::uint16_t>(command.base + 2);

    if (!command.simulate && ioperm(indexPort, 2, 1) != 0) {
        // "ioperm: errno N" is what the calling program reads to explain the failure.
        const int error = errno;
        refuseAndExit("no access to ports " + portText(indexPort) + "-" + portText(dataPort) +
                          " (ioperm: errno " + std::to_string(error) + ", " + std::strerror(error) + ")",
                      3);
    }
    if (const std::string why = dropPrivilege(); !why.empty())
        refuseAndExit("cannot drop privilege: " + why, 3);

    if (!answer("ready"))
        return kAnswerLost;

    std::string line;
    for (;;) {
        const Read read = readLine(line);
        if (read == Read::End)
            return 0;
        if (read == Read::Cut)
            refuseAndExit("request cut off before its newline at end of input", 1);
        const Verdict verdict = parseRequest(line, command.base);
        if (!verdict.ok)
            refuseAndExit(verdict.why, 1);
        // Checked again right at the write, whatever the validator says.
        if (verdict.port != indexPort && verdict.port != dataPort)
            std::abort();
        if (command.simulate) {
            // Stands for the write itself, so reported before the answer; best effort only.
            std::fprintf(stderr, "wrote %s %s\n", portText(verdict.port).c_str(),
                         byteText(verdict.value).c_str());
            std::fflush(stderr);
        } else {
            outb(verdict.value, verdict.port);
        }
        // Nobody hears the answers any more: stop before anything else is written.
        if (!answer("ok"))
            return kAnswerLost;
    }
}
