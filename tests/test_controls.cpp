// The standard controls: which changes run their handlers, the menu item's own check state,
// the form's cancel button and the edit's virtual key codes.

#include "Controls.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <memory>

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
    void editKeyDownCodes_data();
    void editKeyDownCodes();
    void editKeyClearedByHandlerIsSwallowed();
    void escapeClicksTheCancelButton_data();
    void escapeClicksTheCancelButton();
    void menuClickKeepsCheckedState_data();
    void menuClickKeepsCheckedState();
    void menuInsertKeepsVisibleOrder();
    void formColourFillsTheClientArea();

private:
    std::unique_ptr<TForm> m_form;
};

void TestControls::init()
{
    m_form = std::make_unique<TForm>();
    m_form->resize(300, 200);
}

void TestControls::cleanup()
{
    m_form.reset();
}

void TestControls::comboItemIndexFromCodeIsQuiet()
{
    auto* combo = new TComboBox(m_form->clientArea());
    combo->setItems({"RS-232", "RS-485", "RS-422"});
    int changes = 0;
    combo->OnChange = [&](QObject*) { ++changes; };
    combo->setItemIndex(1);
    combo->setProperty("ItemIndex", 2);
    combo->setItemIndex(-1);
    QCOMPARE(changes, 0);
    QCOMPARE(combo->itemIndex(), -1);
}

void TestControls::comboUserPickRunsOnChange()
{
    auto* combo = new TComboBox(m_form->clientArea());
    combo->setItems({"No Termination", "Termination"});
    combo->setItemIndex(0);
    QObject* sender = nullptr;
    int indexSeen = -2;
    combo->OnChange = [&](QObject* s) {
        sender = s;
        indexSeen = combo->itemIndex();
    };
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(sender, combo);
    QCOMPARE(indexSeen, 1);
}

void TestControls::comboNewItemsSelectNothing()
{
    TComboBox combo;
    combo.setItems({"2", "3", "4"});
    QCOMPARE(combo.itemIndex(), -1);
    QCOMPARE(combo.property("Items").toStringList(), (QStringList{"2", "3", "4"}));
    combo.setItemIndex(7);
    QCOMPARE(combo.itemIndex(), -1);
}

void TestControls::checkBoxRunsOnClickOnEveryChange()
{
    auto* box = new TCheckBox(m_form->clientArea());
    QList<bool> seen;
    box->OnClick = [&](QObject*) { seen.append(box->isChecked()); };
    box->setCheckedState(true);
    box->setProperty("Checked", true); // unchanged: no click
    box->setCheckedState(false);
    QCOMPARE(seen, (QList<bool>{true, false}));
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    box->resize(60, 17);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, 8));
    QCOMPARE(seen, (QList<bool>{true, false, true}));
}

void TestControls::editOnChangeFollowsCodeAndTyping()
{
    auto* edit = new TEdit(m_form->clientArea());
    QStringList seen;
    edit->OnChange = [&](QObject*) { seen.append(edit->text()); };
    edit->setEditText(QStringLiteral("300"));
    edit->setProperty("Text", QStringLiteral("300")); // unchanged
    QTest::keyClick(edit, Qt::Key_8);
    QCOMPARE(seen, (QStringList{"300", "3008"}));
}

void TestControls::editKeyDownCodes_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("code");
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 0x21;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 0x22;
    QTest::newRow("End") << int(Qt::Key_End) << 0x23;
    QTest::newRow("Home") << int(Qt::Key_Home) << 0x24;
    QTest::newRow("Left") << int(Qt::Key_Left) << 0x25;
    QTest::newRow("Up") << int(Qt::Key_Up) << 0x26;
    QTest::newRow("Right") << int(Qt::Key_Right) << 0x27;
    QTest::newRow("Down") << int(Qt::Key_Down) << 0x28;
    QTest::newRow("digit 7") << int(Qt::Key_7) << 0x37;
    QTest::newRow("letter F") << int(Qt::Key_F) << 0x46;
    QTest::newRow("Return") << int(Qt::Key_Return) << 0x0D;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << 0x0D;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << 0x1B;
    QTest::newRow("Delete") << int(Qt::Key_Delete) << 0x2E;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0x08;
    QTest::newRow("F5 has no code") << int(Qt::Key_F5) << 0;
}

void TestControls::editKeyDownCodes()
{
    QFETCH(int, key);
    QFETCH(int, code);
    auto* edit = new TEdit(m_form->clientArea());
    QList<int> codes;
    QObject* sender = nullptr;
    edit->OnKeyDown = [&](QObject* s, std::uint16_t& k, Qt::KeyboardModifiers) {
        sender = s;
        codes.append(k);
    };
    QTest::keyClick(edit, Qt::Key(key));
    QCOMPARE(codes, QList<int>{code});
    QCOMPARE(sender, edit);
}

void TestControls::editKeyClearedByHandlerIsSwallowed()
{
    auto* edit = new TEdit(m_form->clientArea());
    edit->OnKeyDown = [](QObject*, std::uint16_t& key, Qt::KeyboardModifiers) {
        if (key == 'X')
            key = 0;
    };
    QTest::keyClicks(edit, QStringLiteral("axb"));
    // Keys the handler leaves alone reach the edit as usual.
    QCOMPARE(edit->text(), QStringLiteral("ab"));
}

void TestControls::escapeClicksTheCancelButton_data()
{
    QTest::addColumn<bool>("cancelEnabled");
    QTest::addColumn<bool>("cancelVisible");
    QTest::addColumn<QString>("expected"); // the button whose OnClick ran, or empty

    QTest::newRow("enabled cancel button") << true << true << "Close";
    QTest::newRow("disabled cancel button") << false << true << "";
    QTest::newRow("hidden cancel button") << true << false << "";
}

void TestControls::escapeClicksTheCancelButton()
{
    QFETCH(bool, cancelEnabled);
    QFETCH(bool, cancelVisible);
    QFETCH(QString, expected);
    QStringList clicked;
    auto* plain = new TButton(m_form->clientArea());
    plain->setObjectName(QStringLiteral("Start"));
    auto* cancel = new TButton(m_form->clientArea());
    cancel->setObjectName(QStringLiteral("Close"));
    cancel->setCancel(true);
    cancel->setEnabled(cancelEnabled);
    cancel->setVisible(cancelVisible);
    for (TButton* button : {plain, cancel})
        button->OnClick = [&clicked](QObject* sender) { clicked.append(sender->objectName()); };
    auto* edit = new TEdit(m_form->clientArea());
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QTest::keyClick(edit, Qt::Key_Escape);
    QCOMPARE(clicked, expected.isEmpty() ? QStringList() : QStringList{expected});
}

void TestControls::menuClickKeepsCheckedState_data()
{
    QTest::addColumn<bool>("checked");
    QTest::newRow("checked item stays checked") << true;
    QTest::newRow("unchecked item stays unchecked") << false;
}

void TestControls::menuClickKeepsCheckedState()
{
    QFETCH(bool, checked);
    auto* bar = new TMainMenu(m_form.get());
    m_form->setMenuBar(bar);
    auto* settings = new TMenuItem(bar);
    settings->setCaption(QStringLiteral("&Settings"));
    auto* item = new TMenuItem(settings);
    item->setCaption(QStringLiteral("Port Resources"));
    item->setCheckedState(checked);
    QList<bool> seen;
    item->OnClick = [&](QObject*) { seen.append(item->checkedState()); };

    item->click();
    QCOMPARE(seen, QList<bool>{checked});
    QCOMPARE(item->checkedState(), checked);
    QCOMPARE(item->isChecked(), checked);

    // The same through the user's click on the open submenu.
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QMenu* menu = settings->submenu();
    QVERIFY(menu);
    menu->popup(m_form->mapToGlobal(QPoint(10, 10)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    QCOMPARE(seen, (QList<bool>{checked, checked}));
    QCOMPARE(item->checkedState(), checked);
    QCOMPARE(item->isChecked(), checked);
    QCOMPARE(item->isCheckable(), checked); // the check mark shows only while checked
}

void TestControls::menuInsertKeepsVisibleOrder()
{
    auto* bar = new TMainMenu(m_form.get());
    auto* file = new TMenuItem(bar);
    auto* help = new TMenuItem(bar);
    auto* settings = new TMenuItem(m_form.get()); // owned by the form, shown in the bar
    bar->insert(1, settings);
    QCOMPARE(bar->items(), (QList<TMenuItem*>{file, settings, help}));
    QCOMPARE(bar->actions(), (QList<QAction*>{file, settings, help}));
    QCOMPARE(settings->parentMenu(), bar);
    QCOMPARE(settings->parent(), m_form.get());

    auto* first = new TMenuItem(settings);
    auto* second = new TMenuItem(settings);
    auto* top = new TMenuItem;
    settings->insert(0, top);
    QCOMPARE(settings->items(), (QList<TMenuItem*>{top, first, second}));
    QCOMPARE(settings->submenu()->actions(), (QList<QAction*>{top, first, second}));
    QCOMPARE(top->parentItem(), settings);
    QCOMPARE(top->parent(), settings); // an item without owner is owned by its new place

    // Moving an item takes it out of its old place.
    bar->insert(0, second);
    QCOMPARE(settings->items(), (QList<TMenuItem*>{top, first}));
    QCOMPARE(bar->items(), (QList<TMenuItem*>{second, file, settings, help}));
    QCOMPARE(second->parentItem(), nullptr);
    QCOMPARE(second->parentMenu(), bar);
}

void TestControls::formColourFillsTheClientArea()
{
    m_form->setColor(clWhite);
    QCOMPARE(m_form->property("Color").toUInt(), clWhite);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QCOMPARE(m_form->clientArea()->grab().toImage().pixelColor(20, 20), toQColor(clWhite));
    m_form->setColor(clMaroon);
    QCOMPARE(m_form->clientArea()->grab().toImage().pixelColor(20, 20), toQColor(clMaroon));
}

QTEST_MAIN(TestControls)
#include "test_controls.moc"
