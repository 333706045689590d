/*
 * Turns the outcome of running the port helper through pkexec into one sentence for the user.
 * helperEnded first looks for known pkexec phrases in the output lines, in a fixed order. Next it
 * looks at the helper's own refusal text, and last at the exit status. portAccessRefused maps an
 * ioperm errno to advice. Messages after which a retry may succeed end with a shared suffix.
 */
#include "HelperMessages.h"

#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace HelperMessages {

namespace {

// It is joined without a space, since it begins with a comma.
const QString kTryAgain = QStringLiteral(", then click \"Use These Resources\" again");

// pkexec's own messages (polkit 122), such as "Error executing command as another user: ...".
bool says(const QStringList& lines, const char* what)
{
    // The text may appear anywhere in any line, and the match is case-sensitive.
    return std::any_of(lines.cbegin(), lines.cend(),
                       [what](const QString& line) { return line.contains(QLatin1String(what)); });
}

// The line that gives pkexec's reason: its "Error ..." or "Cannot ..." line, else its last.
QString reasonLine(const QStringList& lines)
{
    // The search runs from the end, so the latest matching line wins; an empty list gives an empty
    // string.
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        if (line->startsWith(QLatin1String("Error")) || line->startsWith(QLatin1String("Cannot")))
            return *line;
    }
    return lines.isEmpty() ? QString() : lines.last();
}

} // namespace

QString pkexecMissing(const QString& pkexecPath)
{
    return QStringLiteral("%1 is not installed, and it is what asks for the administrator's password. "
                          "Install the package pkexec (as root: apt install pkexec)")
               .arg(pkexecPath) +
           kTryAgain;
}

QString helperMissing(const QString& helperPath)
{
    return QStringLiteral("the port helper %1 is not installed. Install setup with its helper and polkit "
                          "policy as the README describes, or start the program as root")
        .arg(helperPath);
}

QString policyMissing()
{
    return QStringLiteral("the polkit policy of the port helper is not installed in "
                          "/usr/share/polkit-1/actions. Install setup with its helper and polkit policy as "
                          "the README describes, or start the program as root");
}

QString helperEnded(int exitCode, const QStringList& pkexecLines, const QString& refusal, qint64 programPid)
{
    // The first phrase found decides, so output that matches several phrases gets the earliest
    // message in this order.
    if (says(pkexecLines, "No authentication agent found")) {
        return QStringLiteral("no authentication agent is running to ask for the administrator's password. "
                              "In a second terminal, run: pkttyagent --process %1 (it asks for the password "
                              "there; leave it running)")
                   .arg(programPid) +
               kTryAgain;
    }
    if (says(pkexecLines, "Request dismissed"))
        return QStringLiteral("the authentication was cancelled. To write the card, click \"Use These "
                              "Resources\" again and give the administrator's password");
    if (says(pkexecLines, "Not authorized")) {
        return QStringLiteral("the authorization was refused. Either the administrator's password was not "
                              "accepted, or this login session may not ask for it: only the active session "
                              "at the machine's own screen may, not a remote, SSH or switched-away one. Try "
                              "again from the machine's screen, or start the program as root");
    }
    if (says(pkexecLines, "must be setuid root"))
        return QStringLiteral("pkexec is not set up correctly (it must be set-uid root). Reinstall the "
                              "package pkexec (as root: apt install --reinstall pkexec)") +
               kTryAgain;
    if (says(pkexecLines, "Error getting authority") || says(pkexecLines, "Error checking for authorization"))
        return QStringLiteral("the polkit service that checks the administrator's password could not be "
                              "reached. Install the package polkitd (as root: apt install polkitd) and make "
                              "sure the system bus runs, or start the program as root");
    // The text after the phrase is quoted. For example, "Cannot run program /x: No such file"
    // gives "/x: No such file".
    if (says(pkexecLines, "Cannot run program"))
        return QStringLiteral("pkexec could not run the port helper (%1). Install setup with its helper as "
                              "the README describes, or start the program as root")
            .arg(reasonLine(pkexecLines).section(QLatin1String("Cannot run program"), 1).trimmed());

    if (!refusal.isEmpty()) {
        // A refusal that starts with the ports and the ioperm errno is turned into advice. For
        // example, "no access to ports 0x2f0-0x2f3 (ioperm: errno 5" gives error 5 and ports
        // "0x2f0-0x2f3". Any other refusal is quoted as it stands.
        static const QRegularExpression ioperm(
            QStringLiteral("^no access to ports (\\S+) \\(ioperm: errno (\\d+)"));
        if (const QRegularExpressionMatch match = ioperm.match(refusal); match.hasMatch())
            return portAccessRefused(match.captured(2).toInt(), match.captured(1));
        return QStringLiteral("the port helper refused: %1").arg(refusal);
    }
    // With no known phrase and no refusal, statuses 126 and 127 are read as a refused or cancelled
    // authorization. The message quotes pkexec's reason line when pkexec wrote any.
    if (exitCode == 126 || exitCode == 127)
        return pkexecLines.isEmpty() ? QStringLiteral("the authorization was refused or cancelled")
                                     : QStringLiteral("the authorization was refused or cancelled (pkexec: %1)")
                                           .arg(reasonLine(pkexecLines));
    // Any other status is reported by its number.
    return QStringLiteral("the port helper ended before it was ready (status %1)").arg(exitCode);
}

QString portAccessRefused(int error, const QString& ports)
{
    // Only ENOSYS and EPERM get specific advice; any other errno falls through to the generic
    // message below.
    switch (error) {
    case ENOSYS:
        return QStringLiteral("this kernel gives no access to I/O ports, as is the case inside a virtual "
                              "machine or a container. Run the program on the machine the card is "
                              "installed in");
    case EPERM:
        return QStringLiteral("the kernel refuses access to I/O ports, as it does when it is locked down "
                              "with Secure Boot. Switch Secure Boot off in the firmware setup (or start the "
                              "kernel without lockdown)") +
               kTryAgain;
    default:
        break;
    }
    // The strerror text is decoded from the locale's encoding and shown next to the port range.
    return QStringLiteral("the kernel refused access to the card's ports %1 (%2)")
        .arg(ports, QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace HelperMessages
