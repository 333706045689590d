// Application services of the platform layer: title, idle hook, error report, message boxes,
// colours.

#include "Application.h"
#include "MessageService.h"
#include "ScriptedMessageService.h"
#include "Types.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <stdexcept>

// Registers the message enum and flag types so they can be QTest data columns and QFETCH targets.
Q_DECLARE_METATYPE(MsgButton)
Q_DECLARE_METATYPE(MsgButtons)
Q_DECLARE_METATYPE(MsgIcon)

namespace {

// Runs the loop until it is quit; false when a generous guard had to end it.
bool runLoop(QEventLoop& loop)
{
    // The 5 s single-shot guard quits the loop if nothing else does. After exec, isActive is true
    // only when something else quit the loop before the guard fired.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(5000);
    loop.exec();
    return guard.isActive();
}

// Runs a loop through `ticks` periods of waiting for a timer, each an idle moment.
bool runIdlePeriods(int ticks)
{
    // A 1 ms repeating timer. Between its ticks the loop has nothing to do, and each such gap
    // counts as an idle moment. With ticks = 3 the loop quits on the third timeout; false only
    // when runLoop's guard ended it.
    QEventLoop loop;
    QTimer timer;
    int seen = 0;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        if (++seen >= ticks)
            loop.quit();
    });
    timer.start(1);
    return runLoop(loop);
}

// A queued invocation puts fn in the event queue of context's thread, so it runs on a later pass
// of the loop, never inside post.
void post(QObject* context, std::function<void()> fn)
{
    QMetaObject::invokeMethod(context, std::move(fn), Qt::QueuedConnection);
}

// Acts on the next modal message box as soon as its loop runs.
void onNextBox(std::function<void(QMessageBox*)> action)
{
    // The zero timer fires once the modal box's loop is running. When no message box is active
    // yet, the lambda arms itself again for the next pass, so the action runs on the first box it
    // finds.
    QTimer::singleShot(0, qApp, [action = std::move(action)] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            action(box);
        else
            onNextBox(action);
    });
}

} // namespace

// cleanup runs after every test function, so an idle hook left set by one test never reaches the
// next.
class TestPlatformServices : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { Application::clearOnIdle(); }

    // The rows show the rule. Take the last path part, with / or a backslash as separator, and
    // drop only its last extension. An all-lower-case name stays as it is; any other is
    // lower-cased with a capital first letter. So C:\Tools\SETUP.EXE gives SETUP, then Setup.
    void titleFromPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("unix path, lower case") << "/usr/bin/setup"
                                               << "setup";
        QTest::newRow("upper case with extension") << "SETUP.EXE"
                                                   << "Setup";
        QTest::newRow("mixed case, no extension") << "MyProg"
                                                  << "Myprog";
        QTest::newRow("windows path") << "C:\\Tools\\SETUP.EXE"
                                      << "Setup";
        QTest::newRow("only the last extension goes") << "/opt/My.Setup.exe"
                                                      << "My.setup";
        QTest::newRow("dot in a directory name") << "/opt/kit.d/Prog"
                                                 << "Prog";
        QTest::newRow("empty") << ""
                               << "";
    }

    void titleFromPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(Application::titleFromPath(path), title);
    }

    // The title comes from the running program's own path: here the test executable's name,
    // already all lower case and so kept as it is.
    void titleOfThisProgram() { QCOMPARE(Application::title(), QStringLiteral("test_platform_services")); }

    // Four jobs are queued before the loop starts: three posted, one zero timer. The first idle
    // call therefore sees served = 4. It posts +10, and the second idle call sees 14, showing the
    // hook waits until queued work has run.
    void idleHookRunsAfterQueueDrains()
    {
        int served = 0;
        for (int i = 0; i < 3; ++i)
            post(this, [&] { ++served; });
        QTimer::singleShot(0, this, [&] { ++served; });
        QEventLoop loop;
        int calls = 0;
        QList<int> servedAtIdle;
        QObject* sender = nullptr;
        bool doneOnEntry = false;
        // done arrives true on entry; notDoneAsksAgainWithoutNewEvents shows what setting it false
        // does.
        Application::setOnIdle([&](QObject* s, bool& done) {
            ++calls;
            servedAtIdle << served;
            sender = s;
            doneOnEntry = done;
            // New work, then another idle moment after it.
            if (calls < 2)
                post(this, [&] { served += 10; });
            else
                loop.quit();
        });
        QVERIFY(Application::hasOnIdle());

        QVERIFY(runLoop(loop));
        QCOMPARE(calls, 2);
        QCOMPARE(servedAtIdle, (QList<int>{4, 14}));
        QCOMPARE(sender, qApp);
        QVERIFY(doneOnEntry);
    }

    // Clearing the hook inside its own call takes effect at once: over three later idle periods it
    // is not called again.
    void oneShotHandlerIsNotCalledAgain()
    {
        int calls = 0;
        Application::setOnIdle([&](QObject*, bool&) {
            ++calls;
            Application::clearOnIdle();
        });
        QVERIFY(runIdlePeriods(3));
        QCOMPARE(calls, 1);
        QVERIFY(!Application::hasOnIdle());
    }

    // The nested zero timers run inside box.exec(), and the idle periods there run in a loop
    // nested in the modal loop. The hook must not fire there. Afterwards, idle periods in a plain
    // loop do call it.
    void modalBoxLoopRaisesNoIdle()
    {
        int calls = 0;
        // -1 marks the check as not reached, so a box that never ran its timers fails the compare
        // with 0.
        int callsWhileModal = -1;
        QDialog box;
        box.setModal(true);
        QTimer::singleShot(0, &box, [&] {
            QTimer::singleShot(0, &box, [&] {
                // Several idle periods of the box's own loop.
                QVERIFY(runIdlePeriods(3));
                callsWhileModal = calls;
                box.accept();
            });
        });
        Application::setOnIdle([&](QObject*, bool&) { ++calls; });
        box.exec();
        QCOMPARE(callsWhileModal, 0);
        QVERIFY(runIdlePeriods(3));
        QVERIFY(calls > 0);
        Application::clearOnIdle();
    }

    // Setting done to false makes the hook run again at the next idle pass with nothing new
    // queued. The third call clears the hook and quits, so exactly 3 calls happen.
    void notDoneAsksAgainWithoutNewEvents()
    {
        QEventLoop loop;
        int calls = 0;
        Application::setOnIdle([&](QObject*, bool& done) {
            if (++calls < 3) {
                done = false;
                return;
            }
            Application::clearOnIdle();
            loop.quit();
        });
        QVERIFY(runLoop(loop));
        QCOMPARE(calls, 3);
    }

    // The handler runs its own loop with idle periods inside it. The hook must not be entered
    // again from there, so calls is still 1 when that loop ends.
    void handlerWithNestedLoopIsNotReentered()
    {
        QEventLoop loop;
        int calls = 0;
        int callsAfterNestedLoop = -1;
        Application::setOnIdle([&](QObject*, bool&) {
            ++calls;
            QVERIFY(runIdlePeriods(3));
            callsAfterNestedLoop = calls;
            Application::clearOnIdle();
            loop.quit();
        });
        QVERIFY(runLoop(loop));
        QCOMPARE(calls, 1);
        QCOMPARE(callsAfterNestedLoop, 1);
    }

    // An AppError thrown from the idle hook is caught and shown as a box. The responder quits the
    // loop when that box appears, so a successful runLoop shows the report happened. The hook
    // clears itself before throwing, so it fails only once.
    void failingHandlerIsReported()
    {
        ScriptedMessageService boxes;
        QEventLoop loop;
        boxes.responder = [&](const MessageRequest&) {
            loop.quit();
            return MsgButton::Ok;
        };
        Application::setOnIdle([](QObject*, bool&) {
            Application::clearOnIdle();
            throw AppError(QStringLiteral("idle failed"));
        });
        QVERIFY(runLoop(loop));
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown.first().text, QStringLiteral("idle failed"));
    }

    // kind 0 throws AppError, 1 a std::runtime_error, 2 nothing. text is also the error message in
    // the throwing rows.
    void guardedReportsErrors_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("text");
        QTest::newRow("application error") << 0 << false << "\"3G0\" is not a valid hexadecimal value.";
        QTest::newRow("standard exception") << 1 << false << "bad value";
        QTest::newRow("no error") << 2 << true << "";
    }

    void guardedReportsErrors()
    {
        QFETCH(int, kind);
        QFETCH(bool, result);
        QFETCH(QString, text);
        ScriptedMessageService boxes;
        bool finished = false;
        // guarded returns false for either exception type, and finished stays false because the
        // throw skips the rest of the lambda.
        const bool ok = Application::guarded([&] {
            if (kind == 0)
                throw AppError(text);
            if (kind == 1)
                throw std::runtime_error(text.toStdString());
            finished = true;
        });
        QCOMPARE(ok, result);
        QCOMPARE(finished, result);
        if (result) {
            QVERIFY(boxes.shown.isEmpty());
            return;
        }
        QCOMPARE(boxes.shown.size(), 1);
        const MessageRequest& box = boxes.shown.first();
        // The report's caption is the program's title. It has Ok only, the Stop icon and no owner.
        QCOMPARE(box.caption, Application::title());
        QCOMPARE(box.text, text);
        QCOMPARE(box.buttons, MsgButtons(MsgButton::Ok));
        QCOMPARE(box.icon, MsgIcon::Stop);
        QVERIFY(box.owner.isNull());
    }

    // With no answers queued and no responder, each row's answer is taken from its set: Ok before
    // Cancel, Yes before No, Retry before Cancel, No before Cancel, and Cancel when it stands
    // alone.
    void scriptedDefaultAnswer_data()
    {
        QTest::addColumn<MsgButtons>("buttons");
        QTest::addColumn<MsgButton>("answer");
        QTest::newRow("OK, Cancel") << (MsgButton::Ok | MsgButton::Cancel) << MsgButton::Ok;
        QTest::newRow("Yes, No") << (MsgButton::Yes | MsgButton::No) << MsgButton::Yes;
        QTest::newRow("Retry, Cancel") << (MsgButton::Retry | MsgButton::Cancel) << MsgButton::Retry;
        QTest::newRow("No, Cancel") << (MsgButton::No | MsgButton::Cancel) << MsgButton::No;
        QTest::newRow("Cancel only") << MsgButtons(MsgButton::Cancel) << MsgButton::Cancel;
    }

    void scriptedDefaultAnswer()
    {
        QFETCH(MsgButtons, buttons);
        QFETCH(MsgButton, answer);
        // Constructing the scripted service makes it the current instance, so messageBox() below
        // reaches it, and shown records the request.
        ScriptedMessageService boxes;
        MessageRequest request;
        request.buttons = buttons;
        QCOMPARE(messageBox(request), answer);
        QCOMPARE(boxes.shown.size(), 1);
    }

    // Queued answers are used first, in order. Once they run out the responder answers, and only
    // the third and fourth requests reach it. All four requests are recorded.
    void scriptedAnswersQueueThenResponder()
    {
        ScriptedMessageService boxes;
        boxes.answers = {MsgButton::Cancel, MsgButton::No};
        QStringList askedResponder;
        boxes.responder = [&](const MessageRequest& r) {
            askedResponder << r.text;
            return MsgButton::Retry;
        };
        MessageRequest request;
        request.buttons = MsgButton::Ok | MsgButton::Cancel;
        const QStringList texts = {"first", "second", "third", "fourth"};
        QList<MsgButton> got;
        for (const QString& text : texts) {
            request.text = text;
            got << messageBox(request);
        }
        QCOMPARE(got,
                 (QList<MsgButton>{MsgButton::Cancel, MsgButton::No, MsgButton::Retry, MsgButton::Retry}));
        QCOMPARE(askedResponder, (QStringList{"third", "fourth"}));
        QCOMPARE(boxes.shown.size(), 4);
        QCOMPARE(boxes.shown.at(1).text, QStringLiteral("second"));
    }

    // Each scripted service becomes the instance when constructed and brings back the previous one
    // when destroyed. They nest like a stack, and the Qt service returns at the end.
    void scriptedServicesNestAndRestore()
    {
        MessageService* const original = &MessageService::instance();
        QVERIFY(dynamic_cast<QtMessageService*>(original));
        {
            ScriptedMessageService outer;
            QCOMPARE(&MessageService::instance(), &outer);
            {
                ScriptedMessageService inner;
                QCOMPARE(&MessageService::instance(), &inner);
                messageBox(MessageRequest());
                QCOMPARE(inner.shown.size(), 1);
                QVERIFY(outer.shown.isEmpty());
            }
            QCOMPARE(&MessageService::instance(), &outer);
        }
        QCOMPARE(&MessageService::instance(), original);
    }

    // Escape on a box with Ok alone answers Ok; once Cancel is offered, Escape answers Cancel.
    void qtBoxMapsButtonsAndIcon_data()
    {
        QTest::addColumn<MsgButtons>("buttons");
        QTest::addColumn<MsgIcon>("icon");
        QTest::addColumn<int>("click"); // a QMessageBox::StandardButton, or 0 for Escape
        QTest::addColumn<MsgButton>("answer");
        QTest::addColumn<int>("qtIcon");
        QTest::newRow("OK clicked, stop icon")
            << MsgButtons(MsgButton::Ok) << MsgIcon::Stop << int(QMessageBox::Ok) << MsgButton::Ok
            << int(QMessageBox::Critical);
        QTest::newRow("Escape on OK only")
            << MsgButtons(MsgButton::Ok) << MsgIcon::None << 0 << MsgButton::Ok << int(QMessageBox::NoIcon);
        QTest::newRow("Escape on OK, Cancel") << (MsgButton::Ok | MsgButton::Cancel) << MsgIcon::Question << 0
                                              << MsgButton::Cancel << int(QMessageBox::Question);
        QTest::newRow("No clicked") << (MsgButton::Yes | MsgButton::No) << MsgIcon::Warning
                                    << int(QMessageBox::No) << MsgButton::No << int(QMessageBox::Warning);
        QTest::newRow("Retry clicked, information")
            << (MsgButton::Retry | MsgButton::Cancel) << MsgIcon::Information << int(QMessageBox::Retry)
            << MsgButton::Retry << int(QMessageBox::Information);
    }

    void qtBoxMapsButtonsAndIcon()
    {
        QFETCH(MsgButtons, buttons);
        QFETCH(MsgIcon, icon);
        QFETCH(int, click);
        QFETCH(MsgButton, answer);
        QFETCH(int, qtIcon);
        MessageRequest request;
        request.caption = QStringLiteral("Caption");
        request.text = QStringLiteral("Text");
        request.buttons = buttons;
        request.icon = icon;
        // topmost must become Qt::WindowStaysOnTopHint on the box.
        request.topmost = true;
        QString caption;
        int seenIcon = -1;
        bool onTop = false;
        // show() blocks until the box closes, so the box is examined from inside its own modal
        // loop, before the button is pressed.
        onNextBox([&](QMessageBox* box) {
            caption = box->windowTitle();
            seenIcon = box->icon();
            onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            if (click)
                box->button(static_cast<QMessageBox::StandardButton>(click))->click();
            else
                QTest::keyClick(box, Qt::Key_Escape);
        });
        QtMessageService service;
        QCOMPARE(service.show(request), answer);
        QCOMPARE(caption, QStringLiteral("Caption"));
        QCOMPARE(seenIcon, qtIcon);
        QVERIFY(onTop);
    }

    // The box is owned either by the popup window itself or by a control inside it. Both cases
    // must hand focus back to the popup's focused control.
    void boxGivesFocusBackToItsWindow_data()
    {
        QTest::addColumn<bool>("ownerIsControl");
        QTest::addColumn<int>("click"); // a QMessageBox::StandardButton, or 0 for Escape
        QTest::newRow("owned by the popup, answered with OK") << false << int(QMessageBox::Ok);
        QTest::newRow("owned by a control of the popup, closed with Escape") << true << 0;
    }

    void boxGivesFocusBackToItsWindow()
    {
        QFETCH(bool, ownerIsControl);
        QFETCH(int, click);
        QWidget main;
        main.setWindowTitle(QStringLiteral("Main"));
        auto* mainEdit = new QLineEdit(&main);
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        // Qt::Tool with main as parent makes popup a separate top-level tool window tied to main.
        QWidget popup(&main, Qt::Tool);
        auto* first = new QLineEdit(&popup);
        auto* second = new QLineEdit(&popup);
        second->move(0, 30);
        popup.show();
        popup.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&popup));
        second->setFocus();
        // QTRY because focus changes arrive through queued events.
        QTRY_COMPARE(QApplication::focusWidget(), second);

        MessageRequest request;
        request.caption = QStringLiteral("Access Warning");
        request.text = QStringLiteral("Text");
        request.buttons = MsgButton::Ok | MsgButton::Cancel;
        request.owner = ownerIsControl ? static_cast<QWidget*>(first) : &popup;
        onNextBox([&](QMessageBox* box) {
            // What the window manager does when the box goes: the main window becomes active.
            main.activateWindow();
            if (click)
                box->button(static_cast<QMessageBox::StandardButton>(click))->click();
            else
                QTest::keyClick(box, Qt::Key_Escape);
        });
        QtMessageService service;
        service.show(request);
        // Although main was activated meanwhile, the popup must become active again. Focus returns
        // to the control that had it, not to the control that owned the box.
        QTRY_COMPARE(QApplication::activeWindow(), &popup);
        QTRY_COMPARE(QApplication::focusWidget(), second);
        QVERIFY(!mainEdit->hasFocus());
    }

    void boxWithoutIconLeavesNoIconSpace_data()
    {
        QTest::addColumn<MsgIcon>("icon");
        QTest::addColumn<bool>("iconSpace");
        QTest::newRow("no icon: the text starts at the margin") << MsgIcon::None << false;
        QTest::newRow("question: the icon stands left of the text") << MsgIcon::Question << true;
    }

    void boxWithoutIconLeavesNoIconSpace()
    {
        QFETCH(MsgIcon, icon);
        QFETCH(bool, iconSpace);
        MessageRequest request;
        request.caption = QStringLiteral("Warning");
        request.text = QStringLiteral("Text");
        request.icon = icon;
        int textLeft = -1;
        int margin = -1;
        onNextBox([&](QMessageBox* box) {
            // qt_msgbox_label is QMessageBox's own text label. Its x in box coordinates shows
            // whether space was left for an icon.
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            if (label) {
                textLeft = label->mapTo(box, QPoint(0, 0)).x();
                margin = box->layout()->contentsMargins().left();
            }
            box->button(QMessageBox::Ok)->click();
        });
        QtMessageService service;
        service.show(request);
        QVERIFY(textLeft >= 0);
        // 16 pixels of slack over the left margin: with an icon the text starts further in,
        // without one at or near the margin.
        QCOMPARE(textLeft > margin + 16, iconSpace);
    }

    // The start-up warning on Linux, as the box shows it and a screen reader reads it: plain text,
    // word for word, with its quotation marks.
    void linuxWarningIsPlainText()
    {
        // The request carries the start-up warning's caption, text and buttons. The label and its
        // accessible name must both equal the request text, so nothing was turned into rich text
        // or escaped.
        MessageRequest request;
        request.caption = QStringLiteral("Warning");
        request.text = QStringLiteral("This machine gives the setup program no access to the card's I/O ports: it is "
                                      "not running as root, and the port helper setup-portio with its polkit policy "
                                      "is not installed. Install setup with its helper and policy (see \"Using a "
                                      "real card on Linux\" in the README), or start it as root.");
        request.buttons = MsgButton::Ok | MsgButton::Cancel;
        QString shown;
        QString spoken;
        QStringList buttons;
        onNextBox([&](QMessageBox* box) {
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            if (label) {
                shown = label->text();
                if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(label))
                    spoken = face->text(QAccessible::Name);
            }
            for (QAbstractButton* button : box->buttons())
                buttons << button->text();
            box->button(QMessageBox::Ok)->click();
        });
        QtMessageService service;
        QCOMPARE(service.show(request), MsgButton::Ok);
        QCOMPARE(shown, request.text);
        QCOMPARE(spoken, request.text);
        // Two buttons, matching the Ok and Cancel of the request.
        QCOMPARE(buttons.size(), 2);
    }

    // Twelve more rows push the path to the right by one five-letter word each, so at the box's
    // width one of them meets a line end inside the path.
    void pathInTextStaysOnOneLine_data()
    {
        QTest::addColumn<QString>("lead");
        QTest::newRow("the start-up warning") << QString();
        // The same text with the path moved along the line, so that one of them would break in it.
        for (int words = 1; words <= 12; ++words)
            QTest::addRow("the path after %d more words", words) << QStringLiteral("also ").repeated(words);
    }

    void pathInTextStaysOnOneLine()
    {
        QFETCH(QString, lead);
        // The slashes and brackets in the path offer break points; the test demands that no
        // laid-out line begins inside it.
        const QString path = QStringLiteral("[NT]/system32/drivers");
        MessageRequest request;
        request.caption = QStringLiteral("Warning");
        request.text = QStringLiteral("KELDONT.SYS not detected. Please ") + lead +
                       QStringLiteral("copy KELDONT.SYS into ") + path +
                       QStringLiteral(" and re-run this setup program.");
        request.buttons = MsgButton::Ok | MsgButton::Cancel;
        QList<int> lineStarts;
        QString shownText;
        QString laidOut; // the label's text
        onNextBox([&](QMessageBox* box) {
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            if (label) {
                // The label's lines, laid out as the label lays them out.
                QTextDocument document;
                document.setDefaultFont(label->font());
                document.setDocumentMargin(0);
                laidOut = label->text();
                document.setPlainText(laidOut);
                // QLabel's default indent is -1, so qMax keeps a negative indent from widening the
                // text.
                document.setTextWidth(label->contentsRect().width() - qMax(label->indent(), 0));
                document.size(); // lays the text out
                shownText = document.toPlainText();
                for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
                    // Line starts are kept as document positions: the block's position plus the
                    // line's offset inside the block.
                    for (int i = 0; i < block.layout()->lineCount(); ++i)
                        lineStarts << block.position() + block.layout()->lineAt(i).textStart();
                }
            }
            box->button(QMessageBox::Ok)->click();
        });
        QtMessageService service;
        service.show(request);
        // Plain text with nothing invisible in it: a screen reader and Ctrl+C get what was given.
        QCOMPARE(laidOut, request.text);
        QCOMPARE(shownText, request.text);
        // pathStart to pathEnd covers [NT]/system32/drivers. A line may start at pathStart, or at
        // or after pathEnd, never strictly between them.
        const int pathStart = int(laidOut.indexOf(QStringLiteral("[NT]/")));
        const int pathEnd =
            int(laidOut.indexOf(QStringLiteral("drivers")) + QStringLiteral("drivers").size());
        for (int start : std::as_const(lineStarts))
            QVERIFY2(start <= pathStart || start >= pathEnd,
                     qPrintable(QStringLiteral("a line starts at %1, inside the path").arg(start)));
    }

    // Plain colours keep red in the low byte and blue in the third. For example, 0x00336699 is red
    // 0x99, green 0x66 and blue 0x33. Flagged system colours map to the fixed colours given in
    // their rows.
    void colours_data()
    {
        QTest::addColumn<uint>("colour");
        QTest::addColumn<QColor>("rgb");
        QTest::newRow("red is the low byte") << uint(clRed) << QColor(255, 0, 0);
        QTest::newRow("blue is the high byte") << uint(clBlue) << QColor(0, 0, 255);
        QTest::newRow("maroon") << uint(clMaroon) << QColor(128, 0, 0);
        QTest::newRow("mixed") << 0x00336699u << QColor(0x99, 0x66, 0x33);
        QTest::newRow("button face") << uint(clBtnFace) << QColor(240, 240, 240);
        QTest::newRow("window") << uint(clWindow) << QColor(255, 255, 255);
        QTest::newRow("window text") << uint(clWindowText) << QColor(0, 0, 0);
        QTest::newRow("button shadow") << 0x80000010u << QColor(160, 160, 160);
    }

    void colours()
    {
        QFETCH(uint, colour);
        QFETCH(QColor, rgb);
        QCOMPARE(toQColor(colour), rgb);
        // The round trip back through fromQColor is checked only for colours without clSystemFlag.
        if (!(colour & clSystemFlag))
            QCOMPARE(fromQColor(rgb), TColor(colour));
    }
};

QTEST_MAIN(TestPlatformServices)
#include "test_platform_services.moc"
