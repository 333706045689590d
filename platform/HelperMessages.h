#pragma once
// What the user is told when the port helper cannot be started or refuses: pkexec's last line and
// the helper's refusal turned into a phrase that says what happened and what to do. Each phrase
// completes "The port resources were not written to the card: ..." and ends without a full stop.

#include <QString>
#include <QStringList>

namespace HelperMessages {

// pkexec is not where it is started from.
QString pkexecMissing(const QString& pkexecPath);
// The helper or its polkit policy is not installed.
QString helperMissing(const QString& helperPath);
QString policyMissing();

// pkexec (or the helper it started) ended before the helper was ready. pkexecLines are the last
// non-empty lines pkexec wrote on its error output; refusal is the helper's "refused: ..." text
// without that prefix, if it gave one. programPid is this program's process id, which a text
// authentication agent must be told.
QString helperEnded(int exitCode, const QStringList& pkexecLines, const QString& refusal, qint64 programPid);

// The helper could not get the card's ports from the kernel: errno of ioperm.
QString portAccessRefused(int error, const QString& ports);

} // namespace HelperMessages
