// Every control a user can reach, in the main window, in each circle's popup and in the help and
// support windows, carries an object name (tests and tools find it by that) and an accessible
// name (what a screen reader says).

#include "IdleWait.h"
#include "LayoutReader.h"
#include "MainFormHarness.h"
#include "TBoardHighlight.h"
#include "THelpForm.h"
#include "TPopupForm.h"
#include "TSetupSupporter.h"
#include "TTechForm.h"
#include "TTwoJumper.h"
#include "TUpDown.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEventLoop>
#include <QMenuBar>
#include <QObject>
#include <QStatusBar>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace {

// A widget the user can click or focus.
bool isControl(const QWidget* w)
{
    return w->focusPolicy() != Qt::NoFocus || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QMenuBar*>(w) || qobject_cast<const TTwoJumper*>(w) ||
           qobject_cast<const TBoardHighlight*>(w) || qobject_cast<const TUpDown*>(w);
}

// Qt's own inner parts of a composite control (a memo's viewport and scroll bars, a status
// bar's size grip) are named by the composite.
bool isInnerPart(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractScrollArea*>(p) ||
            qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QStatusBar*>(p))
            return true;
    }
    return false;
}

// The visible controls of the window that lack a name, as "class 'objectName'"; also how many
// controls were looked at, so that an empty window cannot pass.
QStringList unnamedControls(QWidget* window, int& controls)
{
    QStringList missing;
    controls = 0;
    const auto widgets = window->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (!w->isVisible() || w->window() != window || !isControl(w) || isInnerPart(w, window))
            continue;
        ++controls;
        if (w->objectName().isEmpty() || w->accessibleName().isEmpty()) {
            missing << QStringLiteral("%1 '%2' (accessible name '%3')")
                           .arg(QLatin1String(w->metaObject()->className()), w->objectName(),
                                w->accessibleName());
        }
    }
    return missing;
}


TPopupForm* openPopup(TMainForm& form, const QString& circleName)
{
    auto* circle = form.findChild<TBoardHighlight*>(circleName);
    if (!circle)
        return nullptr;
    circle->MenuItemClick(circle); // the opening path of a menu click: shown and pinned
    return circle->popup();
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void buttonsReadAsTheirCaption_data();
    void buttonsReadAsTheirCaption();
    void mainWindowControlsAreNamed();
    void popupControlsAreNamed_data();
    void popupControlsAreNamed();
    void portResourcesSecondStageIsNamed();
    void helpAndSupportWindowsAreNamed_data();
    void helpAndSupportWindowsAreNamed();
};

void TestAccessibility::buttonsReadAsTheirCaption_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("accessibleName");
    const auto row = [](const char* name, const char* className, const char* caption,
                        const char* accessible) {
        QTest::newRow(name) << QString::fromLatin1(className) << QString::fromUtf8(caption)
                            << QString::fromUtf8(accessible);
    };
    row("button, plain caption", "TButton", "Use These Resources", "Use These Resources");
    row("button, shortcut mark left out", "TButton", "&Start", "Start");
    row("button, doubled mark is an ampersand", "TButton", "Save && E&xit", "Save & Exit");
    row("button without caption reads as its name", "TButton", "", "Probe");
    row("check box, one letter", "TCheckBox", "A", "A");
    row("check box, shortcut mark left out", "TCheckBox", "Auto &RTS", "Auto RTS");
}

void TestAccessibility::buttonsReadAsTheirCaption()
{
    QFETCH(QString, className);
    QFETCH(QString, caption);
    QFETCH(QString, accessibleName);
    TForm form;
    const QString layout = QStringLiteral("object Form: TForm\n"
                                          "  object Probe: %1\n"
                                          "    Caption = '%2'\n"
                                          "  end\n"
                                          "end\n")
                               .arg(className, caption);
    LayoutReader::load(layout, &form, {});
    auto* probe = form.findChild<QAbstractButton*>(QStringLiteral("Probe"));
    QVERIFY(probe);
    QCOMPARE(probe->accessibleName(), accessibleName);
}

void TestAccessibility::mainWindowControlsAreNamed()
{
    MainFormHarness h;
    h.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.form.get()));
    int controls = 0;
    const QStringList missing = unnamedControls(h.form.get(), controls);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral("; "))));
    QVERIFY(controls >= 23); // 22 circles and the menu bar
    // Each circle reads as its title.
    QCOMPARE(h.form->COMHighlight->accessibleName(), QStringLiteral("Serial Connector #1"));
    QCOMPARE(h.form->ModeHighlight5->accessibleName(), QStringLiteral("Protocol/Mode"));
}

void TestAccessibility::popupControlsAreNamed_data()
{
    QTest::addColumn<QString>("circle");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("named"); // controls that must be among those checked
    const QStringList popupOwn{QStringLiteral("PreviousButton"), QStringLiteral("NextButton"),
                               QStringLiteral("DoneButton"), QStringLiteral("StatusMemo")};
    QTest::newRow("base address: edit and address jumpers")
        << "BaseHighlight"
        << "Control Base Address"
        << (popupOwn + QStringList{"BaseEdit", "BaseJumper4A", "BaseJumper9A", "DFJumperB", "ClockJumperC"});
    QTest::newRow("mode: combo box, Auto RTS and mode jumpers")
        << "ModeHighlight3"
        << "Protocol/Mode"
        << (popupOwn + QStringList{"ModeCombo", "AutoRTSCheck", "RS232JumperA", "RS422JumperA", "TLJumperB"});
    QTest::newRow("load: combo box and termination jumpers")
        << "LoadHighlight6"
        << "Load" << (popupOwn + QStringList{"LoadCombo", "RLJumperA", "TLJumperA"});
    QTest::newRow("baud clock: combo box and X8")
        << "ClockHighlight"
        << "Baud Clock Rate" << (popupOwn + QStringList{"ClockCombo", "ClockJumperA"});
    QTest::newRow("port disable: combo box and DF")
        << "DFHighlight"
        << "Port Disable" << (popupOwn + QStringList{"DFCombo", "DFJumperA", "BaseJumper8B"});
    QTest::newRow("port resources, first stage: button and RS-422 boxes")
        << "COMBaseHighlight"
        << "Port Resources" << (popupOwn + QStringList{"ConfigButton", "LockRTSCheckA", "LockRTSCheckH"});
    QTest::newRow("serial connector 1: buttons only") << "COMHighlight"
                                                      << "Serial Connector #1" << popupOwn;
    QTest::newRow("serial connector 2: buttons only") << "BoardHighlight1"
                                                      << "Serial Connector #2" << popupOwn;
}

void TestAccessibility::popupControlsAreNamed()
{
    QFETCH(QString, circle);
    QFETCH(QString, title);
    QFETCH(QStringList, named);
    MainFormHarness h;
    h.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.form.get()));
    TPopupForm* popup = openPopup(*h.form, circle);
    QVERIFY(popup);
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    QCOMPARE(popup->windowTitle(), title);

    int controls = 0;
    const QStringList missing = unnamedControls(popup, controls);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral("; "))));
    for (const QString& name : named) {
        auto* w = popup->findChild<QWidget*>(name);
        QVERIFY2(w && w->isVisible() && isControl(w), qPrintable(name));
        QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(name));
    }
    QVERIFY(controls >= named.size());
}

void TestAccessibility::portResourcesSecondStageIsNamed()
{
    MainFormHarness h;
    h.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.form.get()));
    TPopupForm* popup = openPopup(*h.form, QStringLiteral("COMBaseHighlight"));
    QVERIFY(popup);
    h.messages.answers = {MsgButton::Ok};
    h.form->ConfigButton->click();
    QVERIFY(h.form->UseButton->isVisible());
    QCOMPARE(h.form->UseButton->accessibleName(), QStringLiteral("Use These Resources"));

    int controls = 0;
    const QStringList missing = unnamedControls(popup, controls);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral("; "))));
    for (const char* name : {"BaseEditA", "BaseEditH", "BaseUDA", "BaseUDH", "IRQCombo", "UseButton"}) {
        auto* w = popup->findChild<QWidget*>(QLatin1String(name));
        QVERIFY2(w && w->isVisible() && isControl(w) && !w->accessibleName().isEmpty(), name);
    }
    // 8 edits, 8 up-downs, the IRQ list, Use These Resources and the popup's own 4.
    QVERIFY(controls >= 22);
}

void TestAccessibility::helpAndSupportWindowsAreNamed_data()
{
    QTest::addColumn<bool>("help");
    QTest::addColumn<QStringList>("named");
    QTest::newRow("help window") << true << QStringList{"HelpRich", "CloseButton", "StartButton"};
    QTest::newRow("technical support window") << false << QStringList{"TechMemo", "CloseButton"};
}

void TestAccessibility::helpAndSupportWindowsAreNamed()
{
    QFETCH(bool, help);
    QFETCH(QStringList, named);
    MainFormHarness h;
    h.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.form.get()));
    TSetupSupporter* sup = h.form->SetSup;
    QVERIFY(runLoopUntil([&] { return !sup->HelpForm.isNull() && !sup->helpPending(); }));
    QWidget* window = help ? static_cast<QWidget*>(sup->HelpForm.data()) : sup->TechForm.data();
    QVERIFY(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    int controls = 0;
    const QStringList missing = unnamedControls(window, controls);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral("; "))));
    for (const QString& name : named) {
        auto* w = window->findChild<QWidget*>(name);
        QVERIFY2(w && w->isVisible() && isControl(w) && !w->accessibleName().isEmpty(), qPrintable(name));
    }
}

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
