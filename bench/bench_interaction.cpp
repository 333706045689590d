// Interaction benchmarks on the real main form, offscreen against the simulated card:
//   - hover to popup, first build: the mouse enters the "Protocol/Mode" circle of a freshly
//     started form until the group's popup, built on that first use, has been painted;
//   - hover to popup, shown again: the same with the popup already built (closed by leaving);
//   - a full repaint of the shown, maximised main window;
//   - a repaint of one jumper glyph, counting reallocations of its picture (should be none);
//   - the card write: "Use These Resources" confirmed, until the closing box, on the simulated
//     card, with the longest delay of a zero-time timer posted every few ms meanwhile.
// Times are wall-clock per iteration; the hover cases time themselves (manual time) so that
// building and starting the form, or moving the mouse away, is not counted.

#include "PortIO.h"
#include "ScriptedMessageService.h"
#include "StartupState.h"
#include "TBoardHighlight.h"
#include "THelpForm.h"
#include "TMainForm.h"
#include "TPopupForm.h"
#include "TSetupSupporter.h"
#include "TTwoJumper.h"
#include "TUpDown.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double maxOf(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

SimulatedCard& card()
{
    static SimulatedCard simulated;
    return simulated;
}

// A benchmark whose set-up fails is reported as failed instead of ending the run.
template <class Fn> void reportingFailures(benchmark::State& state, Fn body)
{
    try {
        body();
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

// Remembers whether a popup window has been painted since the last reset.
class PopupPaintWatch : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && qobject_cast<TPopupForm*>(watched))
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

// A started main form as the user meets it: shown maximised, first idle moment passed, the help
// window shown by the supporter's timer and closed again, the mouse parked away from everything.
struct StartedForm {
    std::unique_ptr<TMainForm> form;

    StartedForm()
    {
        park(); // not over a circle of the new form
        form = TMainForm::create();
        form->showMaximized();
        if (!bench::waitForStartup(*form))
            throw std::runtime_error("the main form did not start up");
        waitUntil([this] { return !form->SetSup->helpPending(); });
        form->SetSup->HelpForm->hide();
        park();
    }

    TBoardHighlight* circle(const char* name) const
    {
        auto* found = form->findChild<TBoardHighlight*>(QString::fromLatin1(name));
        if (!found)
            throw std::runtime_error(std::string("no circle ") + name);
        return found;
    }

    QPoint centreOf(const QWidget* widget) const { return widget->mapToGlobal(widget->rect().center()); }

    // The bottom left corner of the screen: on the maximised form, away from every circle and popup.
    static void park()
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        QCursor::setPos(screen->geometry().bottomLeft() + QPoint(5, -5));
        QCoreApplication::processEvents();
    }

    template <class Pred> static void waitUntil(Pred done, int limitMs = 10000)
    {
        const auto end = Clock::now() + std::chrono::milliseconds(limitMs);
        while (!done()) {
            if (Clock::now() > end)
                throw std::runtime_error("timed out waiting");
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }
};

// Moves the mouse onto the circle and serves events until a popup has been painted.
double hoverSeconds(StartedForm& started, TBoardHighlight* circle, PopupPaintWatch& watch)
{
    watch.painted = false;
    const QPoint target = started.centreOf(circle);
    const auto begin = Clock::now();
    QCursor::setPos(target);
    StartedForm::waitUntil([&] { return watch.painted && circle->popup() && circle->popup()->isVisible(); });
    return std::chrono::duration<double>(Clock::now() - begin).count();
}

void hoverToPopupFirstBuild(benchmark::State& state)
{
    PopupPaintWatch watch;
    qApp->installEventFilter(&watch);
    reportingFailures(state, [&] {
        for (auto _ : state) {
            StartedForm started;
            state.SetIterationTime(hoverSeconds(started, started.circle("ModeHighlight2"), watch));
        }
    });
    qApp->removeEventFilter(&watch);
}
// One hover per repetition, so that the median is that of single first builds.
BENCHMARK(hoverToPopupFirstBuild)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15)
    ->ComputeStatistics("max", maxOf);

void hoverToPopupShowAgain(benchmark::State& state)
{
    PopupPaintWatch watch;
    qApp->installEventFilter(&watch);
    reportingFailures(state, [&] {
        StartedForm started;
        TBoardHighlight* circle = started.circle("ModeHighlight2");
        hoverSeconds(started, circle, watch); // builds it
        for (auto _ : state) {
            started.park();
            StartedForm::waitUntil([&] { return !circle->popup()->isVisible() && !circle->lit(); });
            state.SetIterationTime(hoverSeconds(started, circle, watch));
        }
    });
    qApp->removeEventFilter(&watch);
}
BENCHMARK(hoverToPopupShowAgain)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15)
    ->ComputeStatistics("max", maxOf);

// Counts the paint events that widgets of one window receive.
class PaintCount : public QObject {
public:
    explicit PaintCount(const QWidget* window) : m_window(window) {}
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == m_window)
            ++count;
        return QObject::eventFilter(watched, event);
    }

private:
    const QWidget* m_window;
};

// Qt's repaint() paints the widget asked for and whatever shows through it; opaque children keep
// their backing-store content. So the window and each of its opaque widgets are marked, and one
// repaint() then paints every widget of the window once.
QList<QWidget*> opaqueWidgetsOf(QWidget* window)
{
    QList<QWidget*> opaque;
    const auto widgets = window->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        if (widget->window() == window && widget->isVisible() &&
            (widget->testAttribute(Qt::WA_OpaquePaintEvent) || widget->autoFillBackground()))
            opaque.append(widget);
    }
    return opaque;
}

void repaintWhole(QWidget* window, const QList<QWidget*>& opaque)
{
    for (QWidget* widget : opaque)
        widget->update();
    window->repaint();
}

int visibleWidgetsOf(QWidget* window)
{
    int visible = 1;
    const auto widgets = window->findChildren<QWidget*>();
    for (const QWidget* widget : widgets)
        visible += widget->window() == window && widget->isVisible() ? 1 : 0;
    return visible;
}

void mainWindowRepaint(benchmark::State& state)
{
    reportingFailures(state, [&] {
        StartedForm started;
        QWidget* window = started.form.get();
        const QList<QWidget*> opaque = opaqueWidgetsOf(window);
        PaintCount painted(window);
        qApp->installEventFilter(&painted);
        repaintWhole(window, opaque);
        qApp->removeEventFilter(&painted);
        if (painted.count != visibleWidgetsOf(window))
            throw std::runtime_error("a repaint did not paint every widget of the window once");
        for (auto _ : state)
            repaintWhole(window, opaque);
        state.counters["widgets"] = benchmark::Counter(double(painted.count));
    });
}
BENCHMARK(mainWindowRepaint)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.2)
    ->Repetitions(15)
    ->ComputeStatistics("max", maxOf);

void glyphRepaint(benchmark::State& state)
{
    PopupPaintWatch watch;
    qApp->installEventFilter(&watch);
    reportingFailures(state, [&] {
        StartedForm started;
        hoverSeconds(started, started.circle("ModeHighlight2"), watch); // shows the glyph in the popup
        qApp->removeEventFilter(&watch);
        auto* glyph = started.form->findChild<TTwoJumper*>(QStringLiteral("RS232JumperA"));
        if (!glyph || !glyph->isVisible())
            throw std::runtime_error("RS232JumperA is not shown");
        glyph->repaint();
        const uchar* surface = glyph->outImage().constBits();
        std::int64_t reallocations = 0;
        for (auto _ : state) {
            glyph->repaint();
            const uchar* now = glyph->outImage().constBits();
            if (now != surface) {
                ++reallocations;
                surface = now;
            }
        }
        state.counters["reallocations"] = benchmark::Counter(double(reallocations));
    });
    qApp->removeEventFilter(&watch);
}
BENCHMARK(glyphRepaint)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.1)
    ->Repetitions(15)
    ->ComputeStatistics("max", maxOf);

// Posts a zero-time timer to the GUI thread every few ms from a thread of its own, so that a
// blocked event loop cannot hold the posting back, and keeps the longest wait until one ran.
class QueuedDelayProbe {
public:
    explicit QueuedDelayProbe(QObject* receiver) : m_receiver(receiver)
    {
        m_thread = std::thread([this] {
            while (!m_stop) {
                const auto posted = Clock::now();
                QTimer::singleShot(0, m_receiver, [this, posted] {
                    const double ms =
                        std::chrono::duration<double, std::milli>(Clock::now() - posted).count();
                    m_longestMs = std::max(m_longestMs, ms);
                });
                std::this_thread::sleep_for(std::chrono::milliseconds(kPeriodMs));
            }
        });
    }
    ~QueuedDelayProbe() { stop(); }
    QueuedDelayProbe(const QueuedDelayProbe&) = delete;
    QueuedDelayProbe& operator=(const QueuedDelayProbe&) = delete;

    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    // Read on the GUI thread, where the timers run.
    double longestMs() const { return m_longestMs; }

    static constexpr int kPeriodMs = 3;

private:
    QObject* m_receiver;
    std::atomic<bool> m_stop{false};
    double m_longestMs = 0.0;
    std::thread m_thread;
};

// Port resources chosen as a user would: the second stage, eight addresses and an IRQ.
void configurePorts(TMainForm& form)
{
    constexpr int kAddresses[] = {0x100, 0x2F8, 0x3F8, 0x200, 0x208, 0x300, 0x3E8, 0x110};
    TUpDown* const upDowns[] = {form.BaseUDA, form.BaseUDB, form.BaseUDC, form.BaseUDD,
                                form.BaseUDE, form.BaseUDF, form.BaseUDG, form.BaseUDH};
    form.ConfigButton->click();
    for (int i = 0; i < 8; ++i) {
        TUpDown* upDown = upDowns[i];
        // Come from below, so that an up-down already there still takes the address.
        if (upDown->position() == kAddresses[i])
            upDown->setPosition(kAddresses[i] - 8);
        upDown->setPosition(kAddresses[i]);
    }
    form.IRQCombo->setCurrentIndex(3);
}

void cardWrite(benchmark::State& state)
{
    reportingFailures(state, [&] {
        StartedForm started;
        TMainForm& form = *started.form;
        ScriptedMessageService messages;
        bool closingBox = false;
        // The first box asks for confirmation (answered Ok, its first button); the closing box
        // tells the card has been written.
        messages.responder = [&](const MessageRequest& request) {
            if (request.icon == MsgIcon::Information)
                closingBox = true;
            return MsgButton::Ok;
        };
        double longest = 0.0;
        for (auto _ : state) {
            configurePorts(form);
            closingBox = false;
            messages.shown.clear();
            QObject receiver;
            QueuedDelayProbe probe(&receiver);
            const auto begin = Clock::now();
            form.UseButton->click();
            StartedForm::waitUntil([&] { return closingBox; });
            const auto end = Clock::now();
            probe.stop();
            QCoreApplication::processEvents(); // timers posted before the stop
            state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
            longest = std::max(longest, probe.longestMs());
            if (messages.shown.size() != 2 ||
                messages.shown.first().caption != QStringLiteral("Confirmation") ||
                messages.shown.last().caption != QStringLiteral("Confirmation"))
                throw std::runtime_error("the write did not go from the confirmation to the closing box");
        }
        state.counters["longest_queued_delay_ms"] = benchmark::Counter(longest);
    });
}
// One write per repetition: the median is that of single writes.
BENCHMARK(cardWrite)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15)
    ->ComputeStatistics("max", maxOf);

} // namespace

int main(int argc, char* argv[])
{
    // Headless on the test screen (1280 x 1024) unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" SETUP_SCREENS_JSON);
    PortIO::setBackend(&card());

    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PortIO::setBackend(nullptr);
    return 0;
}
