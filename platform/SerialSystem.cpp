/*
 * Reads the ttyS devices and the UART count that the 8250 driver publishes under a root tree, and
 * edits the serial.conf file under the same tree. Reading is lenient: a missing directory or file
 * yields an empty list, 0 or an empty text. Writing goes through replaceFile, which writes a
 * sibling temp file, syncs it and renames it over the target, so readers see either the old file
 * or the new one. Errors come back as a "path: reason" string, and the string is empty on success.
 */
#include "SerialSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace SerialSystem {

namespace {

// A missing or unreadable file gives an empty line, which the callers' atoi and strtoul turn into
// 0.
std::string firstLine(const std::string& path)
{
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

// A missing file counts as an empty one, so the first write creates it; any other open error sets
// why and returns nullopt.
std::optional<std::string> readAll(const std::string& path, std::string& why)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (errno == ENOENT)
            return std::string();
        why = path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Writes next to the file and renames it over, with the old file's mode and owner.
std::string replaceFile(const std::string& path, const std::string& text)
{
    struct stat old {};
    const bool existed = ::stat(path.c_str(), &old) == 0;
    // O_NOFOLLOW refuses a symbolic link at the temp name, and O_TRUNC clears a temp file left
    // over from an earlier run.
    const std::string temp = path + ".setup-new";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return temp + ": " + std::strerror(errno);
    const auto fail = [&](const std::string& what) {
        const std::string why = what + ": " + std::strerror(errno);
        ::close(fd);
        ::unlink(temp.c_str());
        return why;
    };
    std::size_t done = 0;
    // write may take fewer bytes than asked, so the loop resumes at done and retries after a
    // signal interruption.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(temp);
        done += static_cast<std::size_t>(n);
    }
    // The mask 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type
    // bits of st_mode.
    if (::fchmod(fd, existed ? (old.st_mode & 07777) : 0644) != 0)
        return fail(temp);
    // A new file is root's, as the rest of /etc; without the right to give it away (a test's own
    // tree) the file stays its maker's.
    if (::fchown(fd, existed ? old.st_uid : 0, existed ? old.st_gid : 0) != 0 && errno != EPERM)
        return fail(temp);
    // The data is synced before the rename so the final name never points at a file whose contents
    // are not yet on disk.
    if (::fsync(fd) != 0)
        return fail(temp);
    ::close(fd);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const std::string why = path + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return why;
    }
    return {};
}

} // namespace

std::vector<Card::TtyDevice> readDevices(const std::string& root)
{
    std::vector<Card::TtyDevice> devices;
    const std::string dir = root + "/sys/class/tty";
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return devices;
    while (const dirent* entry = ::readdir(d)) {
        const std::string name = entry->d_name;
        // Only names made of ttyS and one to four digits pass, e.g. ttyS12 but not ttyS, ttySx or
        // ttyS12345; the length cap keeps stoi in range.
        if (name.rfind("ttyS", 0) != 0 || name.size() == 4 ||
            !std::all_of(name.begin() + 4, name.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            name.size() > 8)
            continue;
        Card::TtyDevice device;
        device.index = std::stoi(name.substr(4));
        const std::string port = firstLine(dir + "/" + name + "/port");
        // Base 0 lets strtoul read a 0x-prefixed hexadecimal port; a missing file gives 0.
        device.port = static_cast<std::uint32_t>(std::strtoul(port.c_str(), nullptr, 0));
        device.irq = std::atoi(firstLine(dir + "/" + name + "/irq").c_str());
        devices.push_back(device);
    }
    ::closedir(d);
    // readdir returns entries in no set order, so devices are sorted by number, e.g. ttyS2 before
    // ttyS10.
    std::sort(devices.begin(), devices.end(),
              [](const Card::TtyDevice& a, const Card::TtyDevice& b) { return a.index < b.index; });
    return devices;
}

int readDeviceCount(const std::string& root)
{
    return std::atoi(firstLine(root + "/sys/module/8250/parameters/nr_uarts").c_str());
}

Card::SerialPlan plan(const std::string& root, const std::array<int, Card::kPortCount>& portBases,
                      std::string_view irqItem, bool clockX8)
{
    return Card::serialPlan(portBases, irqItem, clockX8, readDevices(root), readDeviceCount(root));
}

bool setserialInstalled()
{
    return ::access("/bin/setserial", X_OK) == 0 || ::access("/sbin/setserial", X_OK) == 0;
}

std::string writeBlock(const std::string& root, const std::string& block)
{
    const std::string path = root + kSerialConf;
    std::string why;
    const std::optional<std::string> text = readAll(path, why);
    if (!text)
        return why;
    return replaceFile(path, Card::withSerialConfBlock(*text, block));
}

std::string removeBlock(const std::string& root)
{
    const std::string path = root + kSerialConf;
    std::string why;
    const std::optional<std::string> text = readAll(path, why);
    if (!text)
        return why;
    // A file without the block is left untouched and counts as success, so removing twice does no
    // harm.
    if (!Card::hasSerialConfBlock(*text))
        return {};
    const std::string rest = Card::withoutSerialConfBlock(*text);
    // An empty /etc/serial.conf would still take the ports' configuration away from setserial's own.
    if (rest.find_first_not_of(" \t\n") == std::string::npos) {
        if (::unlink(path.c_str()) != 0)
            return path + ": " + std::strerror(errno);
        return {};
    }
    return replaceFile(path, rest);
}

} // namespace SerialSystem
