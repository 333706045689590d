// The platform plugin asked for at start: X11 in a Wayland session unless the user chose one.

#include "PlatformChoice.h"

#include <QTest>

class TestPlatformChoice : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the QT_QPA_PLATFORM value, the session type, the Wayland display name and
    // whether a platform argument was given. The last column is what choosePlatform should return,
    // and an empty value means it asks for nothing.
    void choice_data()
    {
        QTest::addColumn<QByteArray>("qpaPlatform");
        QTest::addColumn<QByteArray>("sessionType");
        QTest::addColumn<QByteArray>("waylandDisplay");
        QTest::addColumn<bool>("platformArgument");
        QTest::addColumn<QByteArray>("chosen");
        QTest::newRow("X11 session: Qt's own choice")
            << QByteArray() << QByteArray("x11") << QByteArray() << false << QByteArray();
        QTest::newRow("no session announced: Qt's own choice")
            << QByteArray() << QByteArray() << QByteArray() << false << QByteArray();
        // In a Wayland session the request is a semicolon list that names xcb before wayland.
        QTest::newRow("Wayland session: X11 first")
            << QByteArray() << QByteArray("wayland") << QByteArray("wayland-0") << false
            << QByteArray("xcb;wayland");
        // The session type here is "tty", so a Wayland display name is enough on its own to pick
        // the xcb-first list.
        QTest::newRow("Wayland display without a session type: X11 first")
            << QByteArray() << QByteArray("tty") << QByteArray("wayland-1") << false
            << QByteArray("xcb;wayland");
        QTest::newRow("Wayland session type alone: X11 first")
            << QByteArray() << QByteArray("wayland") << QByteArray() << false << QByteArray("xcb;wayland");
        // A platform the user already named, whether in the environment or on the command line,
        // wins even inside a Wayland session.
        QTest::newRow("platform named in the environment is kept")
            << QByteArray("wayland") << QByteArray("wayland") << QByteArray("wayland-0") << false
            << QByteArray();
        QTest::newRow("platform given on the command line is kept")
            << QByteArray() << QByteArray("wayland") << QByteArray("wayland-0") << true << QByteArray();
    }

    void choice()
    {
        QFETCH(QByteArray, qpaPlatform);
        QFETCH(QByteArray, sessionType);
        QFETCH(QByteArray, waylandDisplay);
        QFETCH(bool, platformArgument);
        QFETCH(QByteArray, chosen);
        // The braces fill the input struct by position, so this order must match its field order:
        // environment platform, session type, display, argument flag.
        QCOMPARE(choosePlatform({qpaPlatform, sessionType, waylandDisplay, platformArgument}), chosen);
    }

    void commandLineArgumentIsSeen_data()
    {
        QTest::addColumn<QByteArrayList>("arguments");
        QTest::addColumn<bool>("seen");
        QTest::newRow("no arguments") << QByteArrayList{} << false;
        // Both the single-dash and double-dash spellings of the option count.
        QTest::newRow("-platform wayland") << QByteArrayList{"-platform", "wayland"} << true;
        QTest::newRow("--platform xcb") << QByteArrayList{"--platform", "xcb"} << true;
        QTest::newRow("another option") << QByteArrayList{"-style", "fusion"} << false;
    }

    void commandLineArgumentIsSeen()
    {
        QFETCH(QByteArrayList, arguments);
        QFETCH(bool, seen);
        // "setup" sits at index 0 as the program name, so the arguments under test begin at index
        // 1, as in a real argv.
        QByteArrayList storage{"setup"};
        storage += arguments;
        // argv holds pointers into storage's own buffers, so storage must stay alive until after
        // the call below.
        QList<char*> argv;
        for (QByteArray& argument : storage)
            argv.append(argument.data());
        // Only the argument flag is checked, because the other fields come from the real process
        // environment.
        QCOMPARE(currentPlatformEnvironment(int(argv.size()), argv.data()).platformArgument, seen);
    }
};

QTEST_MAIN(TestPlatformChoice)
#include "test_platformchoice.moc"
