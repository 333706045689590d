// The standard controls as the layout makes them (Qt's own widgets): which changes run their
// handlers, the menu entry's own check state, the form's cancel button and the key-down event.

#include "LayoutReader.h"
#include "TForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <memory>

// A form whose handlers record what they saw.
class ControlsForm : public TForm {
    Q_OBJECT

public:
    // One entry per run of changed(): the combo's current index, the edit's text, the check box's
    // or action's state as "checked" or "unchecked", or else the sender's object name.
    QStringList calls;
    // The sender of each handler run, in order. keyDown() stores the sender's parent instead,
    // which the key tests expect to be the edit itself.
    QList<QObject*> senders;
    QList<int> keys;
    // Key code that keyDown() accepts. The default 0 matches none of the keys these tests send, so
    // nothing is accepted unless a test sets it.
    int swallowKey = 0;

private slots:
    // Shared slot for every OnChange and OnClick the layouts name, so a test reads the effect from
    // calls alone. The casts are tried in order; a button matches none of them, so the escape test
    // records the button's object name, "Close".
    void changed()
    {
        senders.append(sender());
        if (auto* combo = qobject_cast<QComboBox*>(sender()))
            calls.append(QString::number(combo->currentIndex()));
        else if (auto* edit = qobject_cast<QLineEdit*>(sender()))
            calls.append(edit->text());
        else if (auto* box = qobject_cast<QCheckBox*>(sender()))
            calls.append(box->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked"));
        else if (auto* action = qobject_cast<QAction*>(sender()))
            calls.append(action->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked"));
        else
            calls.append(sender()->objectName());
    }
    // The signal comes from an object whose parent is the control, so senders gets the edit.
    // Accepting the event keeps the edit from acting on the key: with swallowKey = Key_X, typing
    // "axb" leaves "ab".
    void keyDown(QKeyEvent* event)
    {
        senders.append(sender()->parent());
        keys.append(event->key());
        if (event->key() == swallowKey)
            event->accept();
    }
};

// init() gives each test a fresh ControlsForm and cleanup() destroys it, so calls, senders and
// keys start empty and no control outlives its row.
class TestControls : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void comboItemIndexFromCodeIsQuiet();
    void comboUserPickRunsOnChange();
    void comboNewItemsSelectNothing();
    void checkBoxRunsOnClickOnEveryChange();
    void editOnChangeFollowsCodeAndTyping();
    void editKeyDownSeesQtKeys_data();
    void editKeyDownSeesQtKeys();
    void editKeyAcceptedByHandlerIsSwallowed();
    void escapeClicksTheCancelButton_data();
    void escapeClicksTheCancelButton();
    void menuClickKeepsCheckedState_data();
    void menuClickKeepsCheckedState();
    void formColourFillsTheClientArea();

private:
    // Wraps body in an "object Form: TForm" ... "end" block, reads it into the current form and
    // looks the control up by object name. The result is null if the layout made nothing of that
    // type and name.
    template <class T> T* load(const QString& body, const QString& name)
    {
        LayoutReader::load(QStringLiteral("object Form: TForm\n") + body + QStringLiteral("end\n"),
                           m_form.get());
        return m_form->findChild<T*>(name);
    }
    // Shows the form and waits until its window is exposed; used before the mouse click, the
    // combo's key pick, the Escape key and the menu popup.
    void showForm()
    {
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }

    std::unique_ptr<ControlsForm> m_form;
};

void TestControls::init()
{
    m_form = std::make_unique<ControlsForm>();
    m_form->resize(300, 200);
}

void TestControls::cleanup()
{
    m_form.reset();
}

// ItemIndex = 2 in the layout selects the third item. Later changes from code, to 1 and then to -1
// (no selection), must not run OnChange, so calls stays empty.
void TestControls::comboItemIndexFromCodeIsQuiet()
{
    auto* combo = load<QComboBox>("  object Combo: TComboBox\n    Items = ('RS-232' 'RS-485' 'RS-422')\n"
                                  "    ItemIndex = 2\n    OnChange = changed\n  end\n",
                                  "Combo");
    QVERIFY(combo);
    QCOMPARE(combo->currentIndex(), 2);
    combo->setCurrentIndex(1);
    combo->setCurrentIndex(-1);
    QCOMPARE(m_form->calls, QStringList());
    QCOMPARE(combo->currentIndex(), -1);
}

// A Down key on the shown combo moves the pick from item 0 to item 1. That user change runs
// OnChange once, from the combo, with index "1".
void TestControls::comboUserPickRunsOnChange()
{
    auto* combo = load<QComboBox>("  object Combo: TComboBox\n    Items = ('No Termination' 'Termination')\n"
                                  "    ItemIndex = 0\n    OnChange = changed\n  end\n",
                                  "Combo");
    showForm();
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(m_form->senders, QList<QObject*>{combo});
    QCOMPARE(m_form->calls, QStringList{"1"});
}

// With Items but no ItemIndex, nothing is selected. The test also expects eight visible items and
// a non-editable list, and that index 7, past the three items, leaves no selection.
void TestControls::comboNewItemsSelectNothing()
{
    auto* combo = load<QComboBox>("  object Combo: TComboBox\n    Items = ('2' '3' '4')\n  end\n", "Combo");
    QCOMPARE(combo->currentIndex(), -1);
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->maxVisibleItems(), 8);
    QVERIFY(!combo->isEditable());
    combo->setCurrentIndex(7);
    QCOMPARE(combo->currentIndex(), -1);
}

// OnClick follows the check state whoever changes it: true, then true again (no change, no run),
// then false gives two runs. After the resize to 60 by 17, the click at (6, 8) lands on the box
// and checks it again.
void TestControls::checkBoxRunsOnClickOnEveryChange()
{
    auto* box =
        load<QCheckBox>("  object Box: TCheckBox\n    Caption = 'A'\n    OnClick = changed\n  end\n", "Box");
    box->setChecked(true);
    box->setChecked(true); // unchanged: no click
    box->setChecked(false);
    QCOMPARE(m_form->calls, (QStringList{"checked", "unchecked"}));
    showForm();
    box->resize(60, 17);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, 8));
    QCOMPARE(m_form->calls, (QStringList{"checked", "unchecked", "checked"}));
}

// setText runs OnChange only when the text differs. The typed 8 lands after "300", so the handler
// sees "3008".
void TestControls::editOnChangeFollowsCodeAndTyping()
{
    auto* edit = load<QLineEdit>("  object Edit: TEdit\n    OnChange = changed\n  end\n", "Edit");
    edit->setText(QStringLiteral("300"));
    edit->setText(QStringLiteral("300")); // unchanged
    QTest::keyClick(edit, Qt::Key_8);
    QCOMPARE(m_form->calls, (QStringList{"300", "3008"}));
}

// Navigation, digit, letter, Return and function keys: each must reach OnKeyDown exactly once,
// carrying the same Qt key code.
void TestControls::editKeyDownSeesQtKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Page Up") << int(Qt::Key_PageUp);
    QTest::newRow("Page Down") << int(Qt::Key_PageDown);
    QTest::newRow("Up") << int(Qt::Key_Up);
    QTest::newRow("Down") << int(Qt::Key_Down);
    QTest::newRow("digit 7") << int(Qt::Key_7);
    QTest::newRow("letter F") << int(Qt::Key_F);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("F5") << int(Qt::Key_F5);
}

void TestControls::editKeyDownSeesQtKeys()
{
    QFETCH(int, key);
    auto* edit = load<QLineEdit>("  object Edit: TEdit\n    OnKeyDown = keyDown\n  end\n", "Edit");
    QTest::keyClick(edit, Qt::Key(key));
    QCOMPARE(m_form->keys, QList<int>{key});
    QCOMPARE(m_form->senders, QList<QObject*>{edit});
}

void TestControls::editKeyAcceptedByHandlerIsSwallowed()
{
    auto* edit = load<QLineEdit>("  object Edit: TEdit\n    OnKeyDown = keyDown\n  end\n", "Edit");
    m_form->swallowKey = Qt::Key_X;
    QTest::keyClicks(edit, QStringLiteral("axb"));
    // Keys the handler leaves alone reach the edit as usual.
    QCOMPARE(edit->text(), QStringLiteral("ab"));
}

// Each row changes one state of the cancel button. Only a button that is both enabled and visible
// answers Escape.
void TestControls::escapeClicksTheCancelButton_data()
{
    QTest::addColumn<bool>("cancelEnabled");
    QTest::addColumn<bool>("cancelVisible");
    QTest::addColumn<QString>("expected"); // the button whose OnClick ran, or empty

    QTest::newRow("enabled cancel button") << true << true << "Close";
    QTest::newRow("disabled cancel button") << false << true << "";
    QTest::newRow("hidden cancel button") << true << false << "";
}

// Start and Close both run changed(), so calls shows which button Escape clicked. Start has no
// Cancel = True and must never appear. The two flags go into the layout text as "True" or "False"
// through arg().
void TestControls::escapeClicksTheCancelButton()
{
    QFETCH(bool, cancelEnabled);
    QFETCH(bool, cancelVisible);
    QFETCH(QString, expected);
    auto* edit =
        load<QLineEdit>(QStringLiteral("  object Start: TButton\n    OnClick = changed\n  end\n"
                                       "  object Close: TButton\n    Cancel = True\n"
                                       "    Enabled = %1\n    Visible = %2\n    OnClick = changed\n  end\n"
                                       "  object Edit: TEdit\n  end\n")
                            .arg(cancelEnabled ? "True" : "False", cancelVisible ? "True" : "False"),
                        "Edit");
    showForm();
    QTest::keyClick(edit, Qt::Key_Escape);
    QCOMPARE(m_form->calls, expected.isEmpty() ? QStringList() : QStringList{expected});
}

void TestControls::menuClickKeepsCheckedState_data()
{
    QTest::addColumn<bool>("checked");
    QTest::newRow("checked entry stays checked") << true;
    QTest::newRow("unchecked entry stays unchecked") << false;
}

// The layout nests Item1 inside the Settings1 submenu of the main menu. load() only runs the
// layout here; the lookups below fetch the submenu and the action.
void TestControls::menuClickKeepsCheckedState()
{
    QFETCH(bool, checked);
    load<QAction>(QStringLiteral("  object Menu: TMainMenu\n    object Settings1: TMenuItem\n"
                                 "      Caption = '&Settings'\n      object Item1: TMenuItem\n"
                                 "        Caption = 'Port Resources'\n        Checked = %1\n"
                                 "        OnClick = changed\n      end\n    end\n  end\n")
                      .arg(checked ? "True" : "False"),
                  "Item1");
    auto* settings = m_form->findChild<QMenu*>(QStringLiteral("Settings1"));
    auto* item = m_form->findChild<QAction*>(QStringLiteral("Item1"));
    QVERIFY(settings && item);
    const QString state = checked ? QStringLiteral("checked") : QStringLiteral("unchecked");

    // Triggering from code runs OnClick once. Both the handler and, afterwards, the action report
    // the layout's state unchanged.
    item->trigger();
    QCOMPARE(m_form->calls, QStringList{state});
    QCOMPARE(item->isChecked(), checked);

    // The same through the user's click on the open submenu.
    showForm();
    // The submenu opens at the form's point (10, 10) in global coordinates, and the click hits the
    // centre of Item1's rectangle. That second run must report the same state again.
    settings->popup(m_form->mapToGlobal(QPoint(10, 10)));
    QVERIFY(QTest::qWaitForWindowExposed(settings));
    QTest::mouseClick(settings, Qt::LeftButton, {}, settings->actionGeometry(item).center());
    QCOMPARE(m_form->calls, (QStringList{state, state}));
    QCOMPARE(item->isChecked(), checked);
    QCOMPARE(item->isCheckable(), checked); // the check mark shows only while checked
}

// setColor stores the colour in the form's "Color" property. The client area's pixel at (20, 20)
// must show it, and a second setColor while the form is shown must repaint it without showing the
// form again.
void TestControls::formColourFillsTheClientArea()
{
    m_form->setColor(clWhite);
    QCOMPARE(m_form->property("Color").toUInt(), clWhite);
    showForm();
    QCOMPARE(m_form->clientArea()->grab().toImage().pixelColor(20, 20), toQColor(clWhite));
    m_form->setColor(clMaroon);
    QCOMPARE(m_form->clientArea()->grab().toImage().pixelColor(20, 20), toQColor(clMaroon));
}

QTEST_MAIN(TestControls)
#include "test_controls.moc"
