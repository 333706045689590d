#include "FuzzEntries.h"

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace {

bool beVerbose = false;

void dropMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        std::abort();
    }
}

} // namespace

namespace FuzzEntries {

void initialize(bool quiet)
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Never the real card, never a real display.
    qputenv("SETUP_PORTIO", "simulate");
    if (!qgetenv("QT_QPA_PLATFORM").startsWith("offscreen"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    beVerbose = !quiet;
    if (quiet)
        qInstallMessageHandler(dropMessage);
    // Kept for the whole process (reachable, so no leak report); argc/argv must outlive it.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr)
        new QApplication(argc, argv);
}

bool verbose()
{
    return beVerbose;
}

void shutdown()
{
    delete QCoreApplication::instance();
}

void fail(const char* what)
{
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    std::abort();
}

} // namespace FuzzEntries
