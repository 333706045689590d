/*
 * Reads the process's platform-related environment and arguments, then derives a QT_QPA_PLATFORM
 * value: empty when the user already picked a platform or no sign of Wayland exists, otherwise xcb
 * ahead of wayland.
 */
#include "PlatformChoice.h"

#include <QtGlobal>

#include <cstring>

QByteArray choosePlatform(const PlatformEnvironment& environment)
{
    if (!environment.qpaPlatform.isEmpty() || environment.platformArgument)
        return {};
    const bool wayland = environment.sessionType == "wayland" || !environment.waylandDisplay.isEmpty();
    // Wayland stays the fallback where no X server answers, rather than no window at all.
    return wayland ? QByteArrayLiteral("xcb;wayland") : QByteArray();
}

PlatformEnvironment currentPlatformEnvironment(int argc, char* argv[])
{
    PlatformEnvironment environment;
    environment.qpaPlatform = qgetenv("QT_QPA_PLATFORM");
    environment.sessionType = qgetenv("XDG_SESSION_TYPE");
    environment.waylandDisplay = qgetenv("WAYLAND_DISPLAY");
    // Index 0 is the program name; only an argument exactly equal to either spelling counts.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            environment.platformArgument = true;
    }
    return environment;
}
