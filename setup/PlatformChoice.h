#pragma once
// Which Qt platform plugin the program asks for, decided before the application object exists.

#include <QByteArray>

struct PlatformEnvironment {
    QByteArray qpaPlatform;        // QT_QPA_PLATFORM
    QByteArray sessionType;        // XDG_SESSION_TYPE
    QByteArray waylandDisplay;     // WAYLAND_DISPLAY
    bool platformArgument = false; // -platform on the command line
};

// The value for QT_QPA_PLATFORM, or empty to leave Qt's own choice. Popups and the help window
// are placed at exact screen positions, which Wayland does not give to clients: in a Wayland
// session the program runs on X11 (XWayland) unless the user asked for a platform.
QByteArray choosePlatform(const PlatformEnvironment& environment);

// The environment and command line of this process.
PlatformEnvironment currentPlatformEnvironment(int argc, char* argv[]);
