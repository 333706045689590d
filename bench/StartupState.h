#pragma once
// When the setup guide counts as started: its main window has been painted with every highlight
// circle prepared and the setup supporter has built its windows, which it does at the first idle
// moment. Shared by the start-up probe and the interaction benchmarks.

#include "TBoardHighlight.h"
#include "THelpForm.h"
#include "TMainForm.h"
#include "TSetupSupporter.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QList>
#include <QObject>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace bench {

inline constexpr int kCircles = 22;

// Ends a start-up measurement at once: the interval measured ends here, and tearing the windows
// down afterwards is no part of it (for either program compared).
[[noreturn]] inline void endProcessNow()
{
    std::fflush(nullptr);
    std::_Exit(0);
}

inline bool startedUp(const TMainForm& form)
{
    if (!form.SetSup || !form.SetSup->HelpForm)
        return false;
    const auto circles = form.findChildren<TBoardHighlight*>();
    if (circles.size() != kCircles)
        return false;
    for (const TBoardHighlight* circle : circles) {
        if (!circle->prepared())
            return false;
    }
    return true;
}

// Calls `onStarted` at the first wait of the event loop at which `form` has started up. Must be
// called after the form was created: the form's idle hook then runs first at each wait.
template <class Fn>
QMetaObject::Connection whenStartedUp(const TMainForm& form, QObject* context, Fn onStarted)
{
    return QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                            context, [&form, onStarted] {
                                if (startedUp(form))
                                    onStarted();
                            });
}

// Runs the event loop until `form` has started up; false if that takes longer than `limitMs`.
inline bool waitForStartup(const TMainForm& form, int limitMs = 30000)
{
    QEventLoop loop;
    bool started = false;
    whenStartedUp(form, &loop, [&] {
        started = true;
        loop.quit();
    });
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    loop.exec();
    return started;
}

} // namespace bench
