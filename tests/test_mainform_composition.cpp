// The main window as its form file composes it: every component's class, parent, geometry and
// text as drawn, and each handler reached through what the user does to its component.

#include "IdleWait.h"
#include "MainFormHarness.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "THelpForm.h"
#include "TRadioPanel.h"
#include "TSetupSupporter.h"
#include "TTechForm.h"
#include "TUpDown.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>

namespace {

// One expected child of the main window. It is compared by exact class name, by the object name of
// its parent widget, by geometry relative to that parent, and by the text textOf reads from it.
struct Component {
    const char* name;
    const char* parent;
    const char* className;
    // Compared with ==, so every coordinate and size must agree exactly. Negative offsets, as
    // several panels and jumpers have, are expected exactly as listed.
    QRect geometry;
    const char* text; // caption, edit text, combo items joined by '|' or circle title
};

// clang-format off
const Component kComponents[] = {
    {"BoardImage1", "clientArea", "TBoardImage", {195, 133, 400, 370}, ""},
    {"BaseHighlight", "BoardImage1", "TBoardHighlight", {52, 282, 40, 21}, "Control Base Address"},
    {"ModeHighlight0", "BoardImage1", "TBoardHighlight", {138, 219, 18, 40}, "Protocol/Mode"},
    {"LoadHighlight0", "BoardImage1", "TBoardHighlight", {138, 260, 18, 18}, "Load"},
    {"ClockHighlight", "BoardImage1", "TBoardHighlight", {106, 282, 13, 21}, "Baud Clock Rate"},
    {"COMHighlight", "BoardImage1", "TBoardHighlight", {5, 64, 44, 217}, "Serial Connector #1"},
    {"DFHighlight", "BoardImage1", "TBoardHighlight", {93, 282, 13, 21}, "Port Disable"},
    {"COMBaseHighlight", "BoardImage1", "TBoardHighlight", {157, 160, 84, 84}, "Port Resources"},
    {"ModeHighlight1", "BoardImage1", "TBoardHighlight", {138, 159, 18, 39}, "Protocol/Mode"},
    {"ModeHighlight2", "BoardImage1", "TBoardHighlight", {138, 98, 18, 38}, "Protocol/Mode"},
    {"ModeHighlight3", "BoardImage1", "TBoardHighlight", {243, 43, 18, 32}, "Protocol/Mode"},
    {"ModeHighlight4", "BoardImage1", "TBoardHighlight", {138, 43, 18, 32}, "Protocol/Mode"},
    {"ModeHighlight5", "BoardImage1", "TBoardHighlight", {243, 98, 18, 38}, "Protocol/Mode"},
    {"ModeHighlight6", "BoardImage1", "TBoardHighlight", {243, 159, 18, 39}, "Protocol/Mode"},
    {"ModeHighlight7", "BoardImage1", "TBoardHighlight", {243, 219, 18, 40}, "Protocol/Mode"},
    {"LoadHighlight1", "BoardImage1", "TBoardHighlight", {138, 197, 18, 18}, "Load"},
    {"LoadHighlight2", "BoardImage1", "TBoardHighlight", {138, 136, 18, 18}, "Load"},
    {"LoadHighlight3", "BoardImage1", "TBoardHighlight", {138, 75, 18, 18}, "Load"},
    {"LoadHighlight4", "BoardImage1", "TBoardHighlight", {243, 75, 18, 18}, "Load"},
    {"LoadHighlight5", "BoardImage1", "TBoardHighlight", {243, 136, 18, 18}, "Load"},
    {"LoadHighlight6", "BoardImage1", "TBoardHighlight", {243, 197, 18, 18}, "Load"},
    {"LoadHighlight7", "BoardImage1", "TBoardHighlight", {243, 260, 18, 18}, "Load"},
    {"BoardHighlight1", "BoardImage1", "TBoardHighlight", {349, 64, 44, 217}, "Serial Connector #2"},
    {"ClockPanel", "clientArea", "TRadioPanel", {448, 504, 233, 81}, ""},
    {"Label24", "ClockPanel", "QLabel", {-8, 16, 17, 19}, "A9"},
    {"BaseJumper9C", "ClockPanel", "TTwoJumper", {-8, 32, 18, 34}, ""},
    {"Label23", "ClockPanel", "QLabel", {12, 16, 17, 19}, "DF"},
    {"DFJumperC", "ClockPanel", "TTwoJumper", {12, 32, 18, 34}, ""},
    {"InvertLabel", "ClockPanel", "QLabel", {32, 16, 17, 19}, "X8"},
    {"ClockJumperA", "ClockPanel", "TTwoJumper", {32, 32, 18, 34}, ""},
    {"ClockCombo", "ClockPanel", "QComboBox", {64, 40, 161, 21}, "X1 (up to 115,200 baud)|X8 (up to 921,600 baud)"},
    {"BasePanel", "clientArea", "TRadioPanel", {0, 472, 185, 121}, ""},
    {"BaseEdit", "BasePanel", "QLineEdit", {64, 7, 57, 21}, "300"},
    {"BaseLabelFeedback", "BasePanel", "QLabel", {56, 32, 73, 17}, ""},
    {"Label30", "BasePanel", "QLabel", {4, 56, 17, 17}, "A4"},
    {"BaseJumper4A", "BasePanel", "TTwoJumper", {4, 72, 18, 34}, ""},
    {"Label1", "BasePanel", "QLabel", {24, 56, 17, 17}, "A5"},
    {"BaseJumper5A", "BasePanel", "TTwoJumper", {24, 72, 18, 34}, ""},
    {"BaseLabel9", "BasePanel", "QLabel", {44, 56, 17, 17}, "A6"},
    {"BaseJumper6A", "BasePanel", "TTwoJumper", {44, 72, 18, 34}, ""},
    {"BaseLabel8", "BasePanel", "QLabel", {64, 56, 17, 17}, "A7"},
    {"BaseJumper7A", "BasePanel", "TTwoJumper", {64, 72, 18, 34}, ""},
    {"BaseLabel7", "BasePanel", "QLabel", {84, 56, 17, 17}, "A8"},
    {"BaseJumper8A", "BasePanel", "TTwoJumper", {84, 72, 18, 34}, ""},
    {"BaseLabel6", "BasePanel", "QLabel", {104, 56, 17, 17}, "A9"},
    {"BaseJumper9A", "BasePanel", "TTwoJumper", {104, 72, 18, 34}, ""},
    {"BaseLabel5", "BasePanel", "QLabel", {124, 56, 17, 17}, "DF"},
    {"DFJumperB", "BasePanel", "TTwoJumper", {124, 72, 18, 34}, ""},
    {"Label26", "BasePanel", "QLabel", {144, 56, 17, 17}, "X8"},
    {"ClockJumperC", "BasePanel", "TTwoJumper", {144, 72, 18, 34}, ""},
    {"ModePanel", "clientArea", "TRadioPanel", {272, -24, 185, 169}, ""},
    {"Label14", "ModePanel", "QLabel", {56, 8, 49, 17}, "ComX"},
    {"Label27", "ModePanel", "QLabel", {0, 24, 41, 17}, "32"},
    {"RS232JumperA", "ModePanel", "TTwoJumper", {48, 24, 32, 16}, ""},
    {"Label15", "ModePanel", "QLabel", {0, 40, 41, 17}, "85"},
    {"RS485JumperA", "ModePanel", "TTwoJumper", {48, 40, 32, 16}, ""},
    {"Label31", "ModePanel", "QLabel", {0, 56, 41, 17}, "R8"},
    {"AutoRTSJumperA", "ModePanel", "TTwoJumper", {48, 56, 32, 16}, ""},
    {"Label28", "ModePanel", "QLabel", {0, 72, 41, 17}, "4x"},
    {"RS4xxJumperA", "ModePanel", "TTwoJumper", {48, 72, 32, 16}, ""},
    {"Label11", "ModePanel", "QLabel", {0, 88, 41, 17}, "42"},
    {"RS422JumperA", "ModePanel", "TTwoJumper", {48, 88, 32, 16}, ""},
    {"Label12", "ModePanel", "QLabel", {0, 104, 41, 17}, "RL"},
    {"RLJumperB", "ModePanel", "TTwoJumper", {48, 104, 32, 16}, ""},
    {"Label13", "ModePanel", "QLabel", {0, 120, 41, 17}, "TL"},
    {"TLJumperB", "ModePanel", "TTwoJumper", {48, 120, 32, 16}, ""},
    {"AutoRTSCheck", "ModePanel", "QCheckBox", {96, 64, 81, 17}, "Auto RTS"},
    {"ModeCombo", "ModePanel", "QComboBox", {8, 144, 169, 21}, "RS-232|RS-485|RS-422"},
    {"COMPanel0", "clientArea", "TRadioPanel", {-88, 328, 273, 9}, ""},
    {"LoadPanel", "clientArea", "TRadioPanel", {0, 40, 185, 169}, ""},
    {"Label32", "LoadPanel", "QLabel", {56, 8, 49, 17}, "ComX"},
    {"Label33", "LoadPanel", "QLabel", {16, 24, 41, 17}, "32"},
    {"RS232JumperB", "LoadPanel", "TTwoJumper", {64, 24, 32, 16}, ""},
    {"Label2", "LoadPanel", "QLabel", {16, 40, 41, 17}, "85"},
    {"RS485JumperB", "LoadPanel", "TTwoJumper", {64, 40, 32, 16}, ""},
    {"Label17", "LoadPanel", "QLabel", {16, 56, 41, 17}, "R8"},
    {"AutoRTSJumperB", "LoadPanel", "TTwoJumper", {64, 56, 32, 16}, ""},
    {"Label34", "LoadPanel", "QLabel", {16, 72, 41, 17}, "4x"},
    {"RS4xxJumperB", "LoadPanel", "TTwoJumper", {64, 72, 32, 16}, ""},
    {"Label29", "LoadPanel", "QLabel", {16, 88, 41, 17}, "42"},
    {"RS422JumperB", "LoadPanel", "TTwoJumper", {64, 88, 32, 16}, ""},
    {"RLLabelB", "LoadPanel", "QLabel", {16, 104, 41, 17}, "RL"},
    {"RLJumperA", "LoadPanel", "TTwoJumper", {64, 104, 32, 16}, ""},
    {"TLLabelB", "LoadPanel", "QLabel", {16, 120, 41, 17}, "TL"},
    {"TLJumperA", "LoadPanel", "TTwoJumper", {64, 120, 32, 16}, ""},
    {"LoadCombo", "LoadPanel", "QComboBox", {8, 144, 169, 21}, "No Termination|Termination"},
    {"COMBasePanel", "clientArea", "TRadioPanel", {536, 8, 265, 217}, ""},
    {"ConfigButton", "COMBasePanel", "QPushButton", {40, 64, 185, 25}, "Configure Port Resources..."},
    {"Label35", "COMBasePanel", "QLabel", {8, 128, 249, 17}, "Ports using RS-422:"},
    {"LockRTSCheckA", "COMBasePanel", "QCheckBox", {16, 144, 41, 17}, "A"},
    {"LockRTSCheckB", "COMBasePanel", "QCheckBox", {16, 160, 41, 17}, "B"},
    {"LockRTSCheckC", "COMBasePanel", "QCheckBox", {56, 144, 41, 17}, "C"},
    {"LockRTSCheckD", "COMBasePanel", "QCheckBox", {56, 160, 41, 17}, "D"},
    {"LockRTSCheckE", "COMBasePanel", "QCheckBox", {96, 144, 41, 17}, "E"},
    {"LockRTSCheckF", "COMBasePanel", "QCheckBox", {96, 160, 41, 17}, "F"},
    {"LockRTSCheckG", "COMBasePanel", "QCheckBox", {136, 144, 41, 17}, "G"},
    {"LockRTSCheckH", "COMBasePanel", "QCheckBox", {136, 160, 41, 17}, "H"},
    {"Label3", "COMBasePanel", "QLabel", {0, 22, 33, 21}, "A"},
    {"BaseEditA", "COMBasePanel", "QLineEdit", {32, 22, 41, 21}, ""},
    {"BaseUDA", "COMBasePanel", "TUpDown", {72, 20, 15, 25}, ""},
    {"Label4", "COMBasePanel", "QLabel", {0, 48, 33, 21}, "B"},
    {"BaseEditB", "COMBasePanel", "QLineEdit", {32, 48, 41, 21}, ""},
    {"BaseUDB", "COMBasePanel", "TUpDown", {72, 46, 15, 25}, ""},
    {"Label5", "COMBasePanel", "QLabel", {0, 74, 33, 21}, "C"},
    {"BaseEditC", "COMBasePanel", "QLineEdit", {32, 74, 41, 21}, ""},
    {"BaseUDC", "COMBasePanel", "TUpDown", {72, 72, 15, 25}, ""},
    {"Label6", "COMBasePanel", "QLabel", {0, 100, 33, 21}, "D"},
    {"BaseEditD", "COMBasePanel", "QLineEdit", {32, 100, 41, 21}, ""},
    {"BaseUDD", "COMBasePanel", "TUpDown", {72, 98, 15, 25}, ""},
    {"Label7", "COMBasePanel", "QLabel", {88, 22, 33, 21}, "E"},
    {"BaseEditE", "COMBasePanel", "QLineEdit", {120, 22, 41, 21}, ""},
    {"BaseUDE", "COMBasePanel", "TUpDown", {160, 20, 15, 25}, ""},
    {"Label8", "COMBasePanel", "QLabel", {88, 48, 33, 21}, "F"},
    {"BaseEditF", "COMBasePanel", "QLineEdit", {120, 48, 41, 21}, ""},
    {"BaseUDF", "COMBasePanel", "TUpDown", {160, 46, 15, 25}, ""},
    {"Label9", "COMBasePanel", "QLabel", {88, 74, 33, 21}, "G"},
    {"BaseEditG", "COMBasePanel", "QLineEdit", {120, 74, 41, 21}, ""},
    {"BaseUDG", "COMBasePanel", "TUpDown", {160, 72, 15, 25}, ""},
    {"Label10", "COMBasePanel", "QLabel", {88, 100, 33, 21}, "H"},
    {"BaseEditH", "COMBasePanel", "QLineEdit", {120, 100, 41, 21}, ""},
    {"BaseUDH", "COMBasePanel", "TUpDown", {160, 98, 15, 25}, ""},
    {"Label16", "COMBasePanel", "QLabel", {32, 4, 57, 17}, "I/O Addr."},
    {"Label18", "COMBasePanel", "QLabel", {120, 4, 57, 17}, "I/O Addr."},
    {"Label19", "COMBasePanel", "QLabel", {184, 4, 73, 17}, "IRQ (All)"},
    {"IRQCombo", "COMBasePanel", "QComboBox", {200, 22, 41, 21}, "2|3|4|5|6|7|A|B|C|F"},
    {"DittoLabel", "COMBasePanel", "QLabel", {200, 48, 41, 73}, ".\n.\n."},
    {"UseButton", "COMBasePanel", "QPushButton", {40, 184, 185, 25}, "Use These Resources"},
    {"DFPanel", "clientArea", "TRadioPanel", {224, 504, 185, 81}, ""},
    {"Label22", "DFPanel", "QLabel", {-8, 16, 17, 17}, "A8"},
    {"BaseJumper8B", "DFPanel", "TTwoJumper", {-8, 32, 18, 34}, ""},
    {"Label21", "DFPanel", "QLabel", {12, 16, 17, 17}, "A9"},
    {"BaseJumper9B", "DFPanel", "TTwoJumper", {12, 32, 18, 34}, ""},
    {"Label20", "DFPanel", "QLabel", {32, 16, 17, 17}, "DF"},
    {"DFJumperA", "DFPanel", "TTwoJumper", {32, 32, 18, 34}, ""},
    {"Label25", "DFPanel", "QLabel", {52, 16, 17, 17}, "X8"},
    {"ClockJumperB", "DFPanel", "TTwoJumper", {52, 32, 18, 34}, ""},
    {"DFCombo", "DFPanel", "QComboBox", {80, 32, 97, 21}, "Enable Ports|Disable Ports"},
    {"COMPanel1", "clientArea", "TRadioPanel", {608, 328, 273, 9}, ""},

};
// clang-format on

QString textOf(const QWidget* widget)
{
    // The casts are tried in order and the first match decides. QAbstractButton covers push
    // buttons, check boxes and the TTwoJumper mirrors, whose text the table lists as empty.
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    // A combo box reads as its items joined by '|', so item order counts. ClockCombo, for example,
    // must list X1 before X8.
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return itemsOf(combo).join(QLatin1Char('|'));
    if (const auto* circle = qobject_cast<const TBoardHighlight*>(widget))
        return circle->title();
    // A widget matching none of the casts reads as empty text.
    return {};
}

// One handler: what the user does to its component, and what the handler then changes.
struct Handler {
    const char* name;
    // Runs against a new harness each time, so it may rely on the form's initial state, such as
    // the base address 300 the table lists.
    std::function<void(MainFormHarness&)> act;
    // Called right after act with no event loop run in between, so the handler's change must
    // already be visible when act returns. A false result fails with the handler's name.
    std::function<bool(MainFormHarness&)> done;
};

// Gets past ConfigButton's warning by answering Ok. It then forgets the boxes shown so far, so
// lastBoxIs sees only boxes raised by later steps.
void startSecondStage(MainFormHarness& h)
{
    h.messages.answers = {MsgButton::Ok};
    QTest::mouseClick(h.form->ConfigButton, Qt::LeftButton);
    h.messages.shown.clear();
}

bool lastBoxIs(const MainFormHarness& h, const QString& caption)
{
    // False when no box has been shown. Otherwise only the most recent box counts, so an earlier
    // box with the caption does not satisfy it.
    return !h.messages.shown.isEmpty() && h.messages.shown.last().caption == caption;
}

} // namespace

class TestMainFormComposition : public QObject {
    Q_OBJECT

private slots:
    void everyComponentAsDrawn();
    void nothingElseOnTheForm();
    void tabOrderWithinPanels();
    void eachHandlerAnswersItsComponent();
    void mirrorsAndLabelsRunNoHandler();
};

// Checks every row of kComponents against the live form and stops at the first mismatch. The
// component's name is the failure message for a missing widget, a wrong parent or a wrong
// geometry.
void TestMainFormComposition::everyComponentAsDrawn()
{
    MainFormHarness h;
    for (const Component& c : kComponents) {
        const QString name = QString::fromLatin1(c.name);
        // Looked up by object name at any depth below the form, not only among the client area's
        // direct children.
        auto* widget = h.form->findChild<QWidget*>(name);
        QVERIFY2(widget, c.name);
        // The class name comes from the meta-object. A subclass, or a class without its own
        // Q_OBJECT, reports a different name and fails.
        QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), QString::fromLatin1(c.className));
        // The parent is matched by object name. This ties each widget to its panel, and each panel
        // and the board image to clientArea.
        QVERIFY2(widget->parentWidget() && widget->parentWidget()->objectName() == QLatin1String(c.parent),
                 c.name);
        QVERIFY2(widget->geometry() == c.geometry, c.name);
        QCOMPARE(textOf(widget), QString::fromUtf8(c.text));
    }
    QCOMPARE(h.form->clientArea()->objectName(), QStringLiteral("clientArea"));
    // SetSup is not in the table; it only has to be the form's QObject child.
    QCOMPARE(h.form->SetSup->parent(), h.form.get());
}

// The opposite direction of everyComponentAsDrawn: no named widget under the client area may be
// missing from the table.
void TestMainFormComposition::nothingElseOnTheForm()
{
    // No component beyond the table, and no second client area left over from the form class.
    MainFormHarness h;
    QStringList names;
    for (const Component& c : kComponents)
        names << QString::fromLatin1(c.name);
    // Only widgets below the client area are compared with the table; widgets elsewhere under the
    // form are not.
    const auto widgets = h.form->clientArea()->findChildren<QWidget*>();
    for (const QWidget* widget : widgets) {
        // Unnamed widgets are passed over as well, so an extra component is caught only if it has
        // a name.
        if (widget->objectName().isEmpty() || widget->objectName().startsWith(QLatin1String("qt_")))
            continue; // Qt's own parts of a widget (a combo box's list, ...)
        QVERIFY2(names.contains(widget->objectName()), qPrintable(widget->objectName()));
    }
    // Across the whole form, exactly one widget may carry the name clientArea.
    QCOMPARE(h.form->findChildren<QWidget*>(QStringLiteral("clientArea")).size(), 1);
}

// Tab order is checked only inside the mode panel and the port resources panel.
void TestMainFormComposition::tabOrderWithinPanels()
{
    MainFormHarness h;
    TMainForm& f = *h.form;
    // Each inner list is a run of controls that Tab must visit in this order. Runs are checked
    // separately, so nothing is required of the control after the last one in a run.
    const QList<QList<QWidget*>> chains = {
        {f.ModeCombo, f.AutoRTSCheck},
        {f.BaseEditA, f.BaseEditB, f.BaseEditC, f.BaseEditD, f.BaseEditE, f.BaseEditF, f.BaseEditG,
         f.BaseEditH, f.ConfigButton, f.IRQCombo, f.UseButton, f.LockRTSCheckA, f.LockRTSCheckB,
         f.LockRTSCheckC, f.LockRTSCheckD, f.LockRTSCheckE, f.LockRTSCheckF, f.LockRTSCheckG,
         f.LockRTSCheckH},
    };
    for (const QList<QWidget*>& chain : chains) {
        for (qsizetype i = 0; i + 1 < chain.size(); ++i) {
            // The next control that takes focus after chain[i] is chain[i + 1].
            QWidget* next = chain.at(i)->nextInFocusChain();
            // Widgets that take no focus, such as labels, are stepped over so that only the next
            // focusable control is compared.
            while (next->focusPolicy() == Qt::NoFocus)
                next = next->nextInFocusChain();
            // On failure the message names the control whose successor was wrong.
            QVERIFY2(next == chain.at(i + 1), qPrintable(chain.at(i)->objectName()));
        }
    }
}

void TestMainFormComposition::eachHandlerAnswersItsComponent()
{
    // Each entry works one handler through its component and checks the linked component: combo
    // boxes set jumpers, jumpers set combo boxes, and buttons and menu actions raise boxes or
    // windows. Some checks are loose where the outcome depends on the starting mode.
    // RS485JumperClick, for one, only requires that the mode is no longer index 1.
    const Handler handlers[] = {
        {"BaseEditChange", [](MainFormHarness& h) { h.form->BaseEdit->setText(QStringLiteral("2E0")); },
         [](MainFormHarness& h) {
             // 0x2E0 is binary 10 1110 0000: bit 5 is set and bit 8 is clear, and the check
             // expects jumper 5A open and 8A closed. In the next entry, clicking 9A on the
             // starting address 300 clears bit 9 and leaves 100.
             return !h.form->BaseJumper5A->closed() && h.form->BaseJumper8A->closed();
         }},
        {"BaseJumperClick", [](MainFormHarness& h) { MainFormHarness::click(h.form->BaseJumper9A); },
         [](MainFormHarness& h) { return h.form->BaseEdit->text() == QLatin1String("100"); }},
        {"ModeComboChange", [](MainFormHarness& h) { MainFormHarness::pick(h.form->ModeCombo, 0); },
         [](MainFormHarness& h) { return h.form->RS232JumperA->closed(); }},
        {"RS232JumperClick", [](MainFormHarness& h) { MainFormHarness::click(h.form->RS232JumperA); },
         [](MainFormHarness& h) { return h.form->ModeCombo->currentIndex() == 0; }},
        {"RS422JumperClick", [](MainFormHarness& h) { MainFormHarness::click(h.form->RS422JumperA); },
         [](MainFormHarness& h) { return h.form->ModeCombo->currentIndex() == 2; }},
        {"RS485JumperClick", [](MainFormHarness& h) { MainFormHarness::click(h.form->RS485JumperA); },
         [](MainFormHarness& h) { return h.form->ModeCombo->currentIndex() != 1; }},
        {"RS4xxJumperClick", [](MainFormHarness& h) { MainFormHarness::click(h.form->RS4xxJumperA); },
         [](MainFormHarness& h) { return h.form->ModeCombo->currentIndex() == 0; }},
        {"AutoRTSJumperClick", [](MainFormHarness& h) { MainFormHarness::click(h.form->AutoRTSJumperA); },
         [](MainFormHarness& h) { return !h.form->AutoRTSCheck->isChecked(); }},
        {"AutoRTSCheckClick", [](MainFormHarness& h) { h.form->AutoRTSCheck->setChecked(false); },
         [](MainFormHarness& h) { return !h.form->AutoRTSJumperA->closed(); }},
        {"LoadComboChange", [](MainFormHarness& h) { MainFormHarness::pick(h.form->LoadCombo, 1); },
         [](MainFormHarness& h) { return h.form->TLJumperA->closed(); }},
        {"TLJumperClick", [](MainFormHarness& h) { MainFormHarness::click(h.form->TLJumperA); },
         [](MainFormHarness& h) { return h.form->LoadCombo->currentIndex() == 1; }},
        {"RLJumperClick", [](MainFormHarness& h) { MainFormHarness::click(h.form->RLJumperA); },
         // In RS-485 the one load jumper in use is TL: a click on RL asks for termination.
         [](MainFormHarness& h) { return h.form->LoadCombo->currentIndex() == 1; }},
        {"ClockComboChange", [](MainFormHarness& h) { MainFormHarness::pick(h.form->ClockCombo, 1); },
         [](MainFormHarness& h) { return h.form->ClockJumperA->closed(); }},
        {"ClockJumperClick", [](MainFormHarness& h) { MainFormHarness::click(h.form->ClockJumperA); },
         [](MainFormHarness& h) { return h.form->ClockCombo->currentIndex() == 1; }},
        {"DFComboChange", [](MainFormHarness& h) { MainFormHarness::pick(h.form->DFCombo, 1); },
         [](MainFormHarness& h) { return h.form->DFJumperA->closed(); }},
        {"DFJumperClick", [](MainFormHarness& h) { MainFormHarness::click(h.form->DFJumperA); },
         [](MainFormHarness& h) { return h.form->DFCombo->currentIndex() == 1; }},
        {"ConfigButtonClick",
         [](MainFormHarness& h) { QTest::mouseClick(h.form->ConfigButton, Qt::LeftButton); },
         [](MainFormHarness& h) { return lastBoxIs(h, QStringLiteral("Access Warning")); }},
        {"UseButtonClick",
         [](MainFormHarness& h) {
             // startSecondStage clears the earlier warning, so the Invalid Setting box must come
             // from this click on the Use button.
             startSecondStage(h);
             QTest::mouseClick(h.form->UseButton, Qt::LeftButton);
         },
         [](MainFormHarness& h) { return lastBoxIs(h, QStringLiteral("Invalid Setting")); }},
        {"BaseUDChangingEx",
         [](MainFormHarness& h) {
             startSecondStage(h);
             // G's edit must show the position as upper-case hex without a prefix, 2F8.
             h.form->BaseUDG->setPosition(0x2F8);
         },
         [](MainFormHarness& h) { return h.form->BaseEditG->text() == QLatin1String("2F8"); }},
        {"BaseEditKeyDown",
         [](MainFormHarness& h) {
             startSecondStage(h);
             // Starting B at 0x200 makes one Page Up's result known: 200 becomes 240, a step of
             // 0x40.
             h.form->BaseUDB->setPosition(0x200);
             QTest::keyClick(h.form->BaseEditB, Qt::Key_PageUp);
         },
         [](MainFormHarness& h) { return h.form->BaseEditB->text() == QLatin1String("240"); }},
        {"Exit2Click",
         [](MainFormHarness& h) {
             // Shown first, so a hidden form afterwards is due to the action and not to a form
             // that was never shown.
             h.form->show();
             h.form->Exit2->trigger();
         },
         [](MainFormHarness& h) { return !h.form->isVisible(); }},
        {"Howtousethisprogram1Click",
         [](MainFormHarness& h) {
             // SetSup's HelpForm starts null and is filled in while the event loop runs. Waiting
             // for it means the trigger acts on an existing window.
             runLoopUntil([&h] { return !h.form->SetSup->HelpForm.isNull(); });
             h.form->Howtousethisprogram1->trigger();
         },
         [](MainFormHarness& h) {
             // Fails both when HelpForm is null and when it is hidden, so the action must leave
             // the window existing and shown.
             return h.form->SetSup->HelpForm && h.form->SetSup->HelpForm->isVisible();
         }},
        {"TechnicalSupport1Click",
         [](MainFormHarness& h) {
             // The same wait as for the help window, here for TechForm.
             runLoopUntil([&h] { return !h.form->SetSup->TechForm.isNull(); });
             h.form->TechnicalSupport1->trigger();
         },
         [](MainFormHarness& h) {
             return h.form->SetSup->TechForm && h.form->SetSup->TechForm->isVisible();
         }},
    };
    for (const Handler& handler : handlers) {
        // A new harness for every entry keeps one handler's changes, queued answers and shown
        // boxes from reaching the next. It is destroyed at the end of each pass.
        MainFormHarness h;
        handler.act(h);
        QVERIFY2(handler.done(h), handler.name);
    }
}

// Raising the signal of each jumper that mirrors another on a second panel must leave the base
// address, mode, load and message boxes untouched.
void TestMainFormComposition::mirrorsAndLabelsRunNoHandler()
{
    // A disabled mirror's click signal, even when raised, changes nothing but the mirror's picture.
    MainFormHarness h;
    TMainForm& f = *h.form;
    // Base address, mode and load are recorded before any mirror is raised, so they can be
    // compared afterwards.
    const QString base = f.BaseEdit->text();
    const int mode = f.ModeCombo->currentIndex();
    const int load = f.LoadCombo->currentIndex();
    // Each of these eight mirrors is raised once by emitting clicked directly, which goes past the
    // disabled state that would stop a real mouse click.
    for (TTwoJumper* mirror : {f.BaseJumper8B, f.BaseJumper9C, f.RS232JumperB, f.RS422JumperB, f.TLJumperB,
                               f.RLJumperB, f.DFJumperB, f.ClockJumperC}) {
        QSignalSpy clicks(mirror, &QAbstractButton::clicked);
        emit mirror->clicked(true);
        // The spy shows the signal really went out, so unchanged state afterwards means nothing
        // acted on it, not that it was never sent.
        QCOMPARE(clicks.size(), 1);
    }
    QCOMPARE(f.BaseEdit->text(), base);
    QCOMPARE(f.ModeCombo->currentIndex(), mode);
    QCOMPARE(f.LoadCombo->currentIndex(), load);
    // No message box may appear as a result either.
    QVERIFY(h.messages.shown.isEmpty());
}

QTEST_MAIN(TestMainFormComposition)
#include "test_mainform_composition.moc"
