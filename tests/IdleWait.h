#pragma once
// Waiting in tests for what only happens at idle moments: QTest::qWait and the QTRY macros never
// let the event loop drain, so the idle hook would not run under them.

#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <functional>

// Runs the event loop (idle moments included) until `done` holds or five seconds pass.
inline bool runLoopUntil(const std::function<bool()>& done)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(5);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(5000);
    if (!done())
        loop.exec();
    return done();
}
