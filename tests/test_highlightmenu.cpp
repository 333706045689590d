// The circles' entries in the main menu and the walk through them (menu clicks, Previous, Next).

#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TForm.h"
#include "THighlightGroup.h"
#include "TPopupForm.h"
#include "TRadioPanel.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

using HT = TBoardHighlight::THighlightType;

namespace {

// Describes one circle: its object name, its geometry inside the board, the title that becomes its
// menu caption, and the top-level menu kind it is listed under.
struct CircleSpec {
    const char* name;
    QRect bounds;
    const char* title;
    HT type;
};

// The main form's circles, in its order.
const CircleSpec kMainFormCircles[] = {
    {"BaseHighlight", {52, 282, 40, 21}, "Control Base Address", TBoardHighlight::htSettings},
    {"ModeHighlight0", {138, 219, 18, 40}, "Protocol/Mode", TBoardHighlight::htSettings},
    {"LoadHighlight0", {138, 260, 18, 18}, "Load", TBoardHighlight::htSettings},
    {"ClockHighlight", {106, 282, 13, 21}, "Baud Clock Rate", TBoardHighlight::htSettings},
    {"COMHighlight", {5, 64, 44, 217}, "Serial Connector #1", TBoardHighlight::htOptions},
    {"DFHighlight", {93, 282, 13, 21}, "Port Disable", TBoardHighlight::htSettings},
    {"COMBaseHighlight", {157, 160, 84, 84}, "Port Resources", TBoardHighlight::htSettings},
    {"ModeHighlight1", {138, 159, 18, 39}, "Protocol/Mode", TBoardHighlight::htSettings},
    {"ModeHighlight2", {138, 98, 18, 38}, "Protocol/Mode", TBoardHighlight::htSettings},
    {"ModeHighlight3", {243, 43, 18, 32}, "Protocol/Mode", TBoardHighlight::htSettings},
    {"ModeHighlight4", {138, 43, 18, 32}, "Protocol/Mode", TBoardHighlight::htSettings},
    {"ModeHighlight5", {243, 98, 18, 38}, "Protocol/Mode", TBoardHighlight::htSettings},
    {"ModeHighlight6", {243, 159, 18, 39}, "Protocol/Mode", TBoardHighlight::htSettings},
    {"ModeHighlight7", {243, 219, 18, 40}, "Protocol/Mode", TBoardHighlight::htSettings},
    {"LoadHighlight1", {138, 197, 18, 18}, "Load", TBoardHighlight::htSettings},
    {"LoadHighlight2", {138, 136, 18, 18}, "Load", TBoardHighlight::htSettings},
    {"LoadHighlight3", {138, 75, 18, 18}, "Load", TBoardHighlight::htSettings},
    {"LoadHighlight4", {243, 75, 18, 18}, "Load", TBoardHighlight::htSettings},
    {"LoadHighlight5", {243, 136, 18, 18}, "Load", TBoardHighlight::htSettings},
    {"LoadHighlight6", {243, 197, 18, 18}, "Load", TBoardHighlight::htSettings},
    {"LoadHighlight7", {243, 260, 18, 18}, "Load", TBoardHighlight::htSettings},
    {"BoardHighlight1", {349, 64, 44, 217}, "Serial Connector #2", TBoardHighlight::htOptions},
};

// A form with a "&File" entry (and "&Help" unless told otherwise) and a board image using that menu.
struct Fixture {
    // The form owns the menu bar, the board and everything beneath them through Qt parenting, so
    // the unique_ptr tears down the whole window when the Fixture ends.
    std::unique_ptr<TForm> form = std::make_unique<TForm>();
    QMenuBar* menu = nullptr;
    TBoardImage* board = nullptr;

    explicit Fixture(bool withHelp = true)
    {
        form->setObjectName(QStringLiteral("MainForm"));
        menu = new QMenuBar(form.get());
        // A non-native bar keeps the menu as a child widget of the form, so the tests can read its
        // actions the same way on every platform.
        menu->setNativeMenuBar(false);
        menu->setObjectName(QStringLiteral("MainMenu1"));
        form->setMenuBar(menu);
        addTop(QStringLiteral("File1"), QStringLiteral("&File"));
        if (withHelp)
            addTop(QStringLiteral("Help1"), QStringLiteral("&Help"));
        form->setClientSize(QSize(804, 589));
        // The board is built after the menu so that setMenu can hand it an existing bar; circles
        // created later find their menu through the board.
        board = new TBoardImage(form->clientArea());
        board->setObjectName(QStringLiteral("BoardImage1"));
        board->setAutoSize(false);
        board->setCenterOnForm(false);
        board->setGeometry(195, 133, 400, 370);
        board->setMenu(menu);
    }

    // New top entries are appended at the end of the bar, so a host entry added after "&Help"
    // stays after it.
    QMenu* addTop(const QString& name, const QString& caption)
    {
        auto* item = new QMenu(caption, form.get());
        item->setObjectName(name);
        menu->addMenu(item);
        return item;
    }

    // Circles given no bounds all share the same default square; tests that need distinct
    // positions pass their own.
    TBoardHighlight* circle(const QString& name, const QString& title, HT type = TBoardHighlight::htSettings,
                            QRect bounds = QRect(10, 10, 20, 20))
    {
        auto* c = new TBoardHighlight(board);
        c->setObjectName(name);
        c->setGeometry(bounds);
        c->SetTitle(title);
        c->SetHighlightType(type);
        return c;
    }

    // Circles register their menu entries on first paint, so after the window is exposed this
    // polls each visible circle until prepared() is true. Hidden circles are skipped so a test can
    // paint them later.
    void show()
    {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        for (auto* c : board->findChildren<TBoardHighlight*>()) {
            if (c->isVisible())
                QTRY_VERIFY(c->prepared());
        }
    }

    // Shows a hidden circle and waits for its first paint (which registers it).
    static void paint(TBoardHighlight* c)
    {
        c->show();
        QTRY_VERIFY(c->prepared());
    }

    QStringList topCaptions() const
    {
        QStringList result;
        for (QAction* item : menu->actions())
            result << item->text();
        return result;
    }

    // Matches the full caption, including the '&' mnemonic, and returns the first match, or
    // nullptr if none.
    QMenu* top(const QString& caption) const
    {
        for (QAction* item : menu->actions()) {
            if (item->text() == caption)
                return item->menu();
        }
        return nullptr;
    }

    // Returns nullptr when either the top entry or the item is missing, so a failed lookup shows
    // up as a null pointer in the test.
    QAction* entry(const QString& kind, const QString& title) const
    {
        QMenu* t = top(kind);
        if (!t)
            return nullptr;
        for (QAction* item : t->actions()) {
            if (item->text() == title)
                return item;
        }
        return nullptr;
    }

    static QStringList captions(const QMenu* item)
    {
        QStringList result;
        for (QAction* i : item->actions())
            result << i->text();
        return result;
    }

    // Object names are checked separately from captions because they are generated from the titles
    // and must stay unique within the form.
    static QStringList names(const QMenu* item)
    {
        QStringList result;
        for (QAction* i : item->actions())
            result << i->objectName();
        return result;
    }
};

// Counts the times a window is hidden.
class HideCounter : public QObject {
public:
    // Installs itself as an event filter on the watched widget; Qt does not remove that filter
    // when this object is destroyed first.
    explicit HideCounter(QWidget* watched) { watched->installEventFilter(this); }
    int hides = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            ++hides;
        // Returning false lets every event continue to the window, so counting never changes its
        // behaviour.
        return false;
    }
};

// The null check comes first because a circle may not have a popup before it has been hovered or
// clicked.
bool shownPinned(const TBoardHighlight* owner)
{
    return owner->popup() && owner->popup()->isVisible() && owner->pinned();
}

} // namespace

// Each test builds its own Fixture on the stack, so menus and circles never carry over from one
// test to the next.
class TestHighlightMenu : public QObject {
    Q_OBJECT

private slots:
    void init();

    void mainFormEntries();
    void notListedBeforeFirstPaint();
    void kindsKeepTheirOrder_data();
    void kindsKeepTheirOrder();
    void hostEntryReceivesItems();
    void namesSkipTakenOnes();
    void emptyTitleMakesSubmenuOnly();
    void groupHasOneItemThatFollowsThePopup();
    void checkedItemClosesUncheckedOpensPinned();
    void itemPinsAnOpenPopup();
    void nextAndPreviousWrap_data();
    void nextAndPreviousWrap();
    void walkStaysWithinKind();
    void singleItemReopensInPlace();
    void walkPassesOverItemsWithoutHandler();
    void titleChangedAfterRegistration();
    void withoutMenuNothingIsListed();
    void tourStartsAtFirstCircle();
    void destroyedCirclesLeaveAWalkableMenu();
};

// QtTest calls init before every test function; it moves the pointer to the same fixed screen
// position each time.
void TestHighlightMenu::init()
{
    QCursor::setPos(QPoint(1270, 1010));
}

// The 22 circles have only eight distinct titles: twenty settings circles share six and the two
// options circles have two. Each title becomes one item, in order of first appearance, and the new
// top entries go before "&Help". Names drop the non-alphanumeric characters and add a number, e.g.
// "Serial Connector #1" becomes "SerialConnector1" plus "1".
void TestHighlightMenu::mainFormEntries()
{
    Fixture f;
    for (const CircleSpec& s : kMainFormCircles)
        f.circle(QString::fromLatin1(s.name), QString::fromLatin1(s.title), s.type, s.bounds);
    f.show();

    QCOMPARE(f.topCaptions(), (QStringList{"&File", "&Settings", "&Options", "&Help"}));
    QMenu* settings = f.top(QStringLiteral("&Settings"));
    QMenu* options = f.top(QStringLiteral("&Options"));
    QCOMPARE(settings->objectName(), QStringLiteral("Settings1"));
    QCOMPARE(options->objectName(), QStringLiteral("Options1"));
    QCOMPARE(Fixture::captions(settings), (QStringList{"Control Base Address", "Protocol/Mode", "Load",
                                                       "Baud Clock Rate", "Port Disable", "Port Resources"}));
    QCOMPARE(Fixture::names(settings), (QStringList{"ControlBaseAddress1", "ProtocolMode1", "Load1",
                                                    "BaudClockRate1", "PortDisable1", "PortResources1"}));
    QCOMPARE(Fixture::captions(options), (QStringList{"Serial Connector #1", "Serial Connector #2"}));
    QCOMPARE(Fixture::names(options), (QStringList{"SerialConnector11", "SerialConnector21"}));
    // Owned by the form, as the form's own entries are.
    QCOMPARE(settings->parent(), f.form.get());
    QCOMPARE(f.entry(QStringLiteral("&Options"), QStringLiteral("Serial Connector #2"))->parent(),
             f.form.get());
    // Every circle reports the board's bar as its menu, not a menu of its own.
    QCOMPARE(f.board->findChild<TBoardHighlight*>(QStringLiteral("LoadHighlight5"))->boardMenu(), f.menu);
}

// A circle that was never painted adds nothing to the menu; its first paint creates the
// "&Settings" entry.
void TestHighlightMenu::notListedBeforeFirstPaint()
{
    Fixture f;
    TBoardHighlight* c = f.circle(QStringLiteral("C"), QStringLiteral("Load"));
    c->hide();
    f.show();
    QCOMPARE(f.topCaptions(), (QStringList{"&File", "&Help"}));
    Fixture::paint(c);
    QCOMPARE(f.topCaptions(), (QStringList{"&File", "&Settings", "&Help"}));
}

void TestHighlightMenu::kindsKeepTheirOrder_data()
{
    QTest::addColumn<bool>("withHelp");
    QTest::addColumn<QList<int>>("order"); // kinds in the order of their first paint
    QTest::addColumn<QStringList>("expected");

    const QList<int> optionsFirst = {TBoardHighlight::htOptions, TBoardHighlight::htSettings};
    const QList<int> reversed = {TBoardHighlight::htOptions, TBoardHighlight::htCalibration,
                                 TBoardHighlight::htSettings};
    const QList<int> mixed = {TBoardHighlight::htCalibration, TBoardHighlight::htOptions,
                              TBoardHighlight::htSettings};
    const QList<int> natural = {TBoardHighlight::htSettings, TBoardHighlight::htCalibration,
                                TBoardHighlight::htOptions};
    // The paint order differs from row to row, but the bar always shows Settings, Calibration,
    // Options, placed before "&Help" or at the end when there is none.
    QTest::newRow("options first, then settings")
        << true << optionsFirst << QStringList{"&File", "&Settings", "&Options", "&Help"};
    QTest::newRow("all three reversed")
        << true << reversed << QStringList{"&File", "&Settings", "&Calibration", "&Options", "&Help"};
    QTest::newRow("no help entry: at the end, reversed")
        << false << reversed << QStringList{"&File", "&Settings", "&Calibration", "&Options"};
    QTest::newRow("no help entry: mixed")
        << false << mixed << QStringList{"&File", "&Settings", "&Calibration", "&Options"};
    QTest::newRow("no help entry: natural")
        << false << natural << QStringList{"&File", "&Settings", "&Calibration", "&Options"};
}

void TestHighlightMenu::kindsKeepTheirOrder()
{
    QFETCH(bool, withHelp);
    QFETCH(QList<int>, order);
    QFETCH(QStringList, expected);

    Fixture f(withHelp);
    QList<TBoardHighlight*> circles;
    for (int kind : order) {
        // Naming each circle after its kind keeps the names unique, and HT(kind) turns the stored
        // int back into the enum.
        TBoardHighlight* c = f.circle(QStringLiteral("C%1").arg(kind), QStringLiteral("Spot"), HT(kind));
        c->hide();
        circles << c;
    }
    f.show();
    for (TBoardHighlight* c : circles)
        Fixture::paint(c);
    QCOMPARE(f.topCaptions(), expected);
}

// A "&Settings" entry the host already has is reused rather than duplicated, and the circles'
// items are appended after its own actions.
void TestHighlightMenu::hostEntryReceivesItems()
{
    Fixture f;
    QMenu* hostSettings = f.addTop(QStringLiteral("HostSettings"), QStringLiteral("&Settings"));
    hostSettings->addAction(QStringLiteral("Preferences"));
    f.circle(QStringLiteral("A"), QStringLiteral("Load"));
    f.show();

    // Appended to the host's entry, which stays where it was (after "&Help").
    QCOMPARE(f.topCaptions(), (QStringList{"&File", "&Help", "&Settings"}));
    QCOMPARE(Fixture::captions(hostSettings), (QStringList{"Preferences", "Load"}));
}

// Taken names are searched below the form at any depth, both under the client area and directly
// under the form, so "Settings1" and "Load1" move on to 2. The title "#1" yields the name "Item1",
// per the expectation below.
void TestHighlightMenu::namesSkipTakenOnes()
{
    Fixture f;
    auto* taken = new QObject(f.form->clientArea());
    taken->setObjectName(QStringLiteral("Settings1"));
    auto* alsoTaken = new QObject(f.form.get());
    alsoTaken->setObjectName(QStringLiteral("Load1"));
    f.circle(QStringLiteral("A"), QStringLiteral("Load"));
    f.circle(QStringLiteral("B"), QStringLiteral("#1"));
    f.show();

    QMenu* settings = f.top(QStringLiteral("&Settings"));
    QCOMPARE(settings->objectName(), QStringLiteral("Settings2"));
    QCOMPARE(Fixture::names(settings), (QStringList{"Load2", "Item1"}));
}

// An empty title still creates the kind's top entry but no item, so Previous and Next have nothing
// to walk to.
void TestHighlightMenu::emptyTitleMakesSubmenuOnly()
{
    Fixture f;
    TBoardHighlight* c = f.circle(QStringLiteral("A"), QString(), TBoardHighlight::htCalibration);
    f.show();
    QCOMPARE(f.topCaptions(), (QStringList{"&File", "&Calibration", "&Help"}));
    QVERIFY(f.top(QStringLiteral("&Calibration"))->actions().isEmpty());

    // Previous and Next find nothing and leave the popup open.
    c->mouseEnterNotify();
    // A hover opens the popup and the click then pins it, the state the walk buttons start from.
    c->click();
    c->NextButtonClick();
    c->PreviousButtonClick();
    QVERIFY(shownPinned(c));
    c->popup()->close();
}

// Two circles with the same title share one item, and that item is checked only while the group's
// popup is shown and pinned.
void TestHighlightMenu::groupHasOneItemThatFollowsThePopup()
{
    Fixture f;
    TBoardHighlight* a = f.circle(QStringLiteral("A"), QStringLiteral("Load"));
    TBoardHighlight* b = f.circle(QStringLiteral("B"), QStringLiteral("Load"), TBoardHighlight::htSettings,
                                  QRect(60, 10, 20, 20));
    f.show();
    QCOMPARE(Fixture::captions(f.top(QStringLiteral("&Settings"))), QStringList{"Load"});
    QAction* item = f.entry(QStringLiteral("&Settings"), QStringLiteral("Load"));

    b->mouseEnterNotify();
    QVERIFY(!item->isChecked()); // open but not pinned
    // Clicking a pins the popup that b already opened, instead of opening a second one.
    a->click();
    QVERIFY(item->isChecked());
    QVERIFY(shownPinned(b));
    b->popup()->close();
    QVERIFY(!item->isChecked());
}

// Triggering an item toggles it: the first trigger opens the popup pinned, the second closes it,
// and the third opens it again. Every member of the group lights together.
void TestHighlightMenu::checkedItemClosesUncheckedOpensPinned()
{
    Fixture f;
    TBoardHighlight* owner = f.circle(QStringLiteral("A"), QStringLiteral("Load"));
    TBoardHighlight* other = f.circle(QStringLiteral("B"), QStringLiteral("Load"));
    f.show();
    QAction* item = f.entry(QStringLiteral("&Settings"), QStringLiteral("Load"));

    // The item is made checkable only while it is checked, so an unchecked item draws no box.
    QVERIFY(!item->isCheckable()); // an unchecked entry shows no check box
    item->trigger();
    QVERIFY(shownPinned(owner));
    QVERIFY(item->isChecked());
    QVERIFY(owner->lit() && other->lit());

    item->trigger();
    QVERIFY(!owner->popup()->isVisible());
    QVERIFY(!item->isChecked());
    QVERIFY(!item->isCheckable());
    QVERIFY(!owner->lit() && !other->lit());

    item->trigger();
    QVERIFY(shownPinned(owner));
    QVERIFY(item->isChecked());

    // A checked item clicked on a member that does not own the popup closes it through the owner.
    other->MenuItemClick(item);
    // other never owned the popup, yet the click still closes the popup that owner holds.
    QVERIFY(!owner->popup()->isVisible());
    QVERIFY(!item->isChecked());
}

// Triggering the item for an open but unpinned popup pins that same popup rather than replacing
// it.
void TestHighlightMenu::itemPinsAnOpenPopup()
{
    Fixture f;
    TBoardHighlight* c = f.circle(QStringLiteral("A"), QStringLiteral("Load"));
    f.show();
    c->mouseEnterNotify();
    TPopupForm* popup = c->popup();
    QVERIFY(!c->pinned());
    f.entry(QStringLiteral("&Settings"), QStringLiteral("Load"))->trigger();
    QCOMPARE(c->popup(), popup);
    QVERIFY(shownPinned(c));
    popup->close();
}

// start and expected index the three circles in menu order, so a step past either end wraps to the
// other end.
void TestHighlightMenu::nextAndPreviousWrap_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<int>("expected");
    QTest::newRow("next from the first") << 0 << true << 1;
    QTest::newRow("next from the last wraps") << 2 << true << 0;
    QTest::newRow("previous from the last") << 2 << false << 1;
    QTest::newRow("previous from the first wraps") << 0 << false << 2;
}

// Distinct bounds give each circle its own spot on the board.
void TestHighlightMenu::nextAndPreviousWrap()
{
    QFETCH(int, start);
    QFETCH(bool, forward);
    QFETCH(int, expected);

    Fixture f;
    const QStringList titles = {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")};
    QList<TBoardHighlight*> circles;
    for (int i = 0; i < titles.size(); ++i)
        circles << f.circle(QStringLiteral("C%1").arg(i), titles[i], TBoardHighlight::htSettings,
                            QRect(10 + 40 * i, 10, 20, 20));
    f.show();

    f.entry(QStringLiteral("&Settings"), titles[start])->trigger();
    TPopupForm* popup = circles[start]->popup();
    QVERIFY(shownPinned(circles[start]));
    // Through the popup's own buttons.
    QTest::mouseClick(forward ? popup->nextButton() : popup->previousButton(), Qt::LeftButton);

    // One step hands everything over: the old popup closes, its circles go dark and its item is
    // unchecked, while the new circle gets all three.
    QVERIFY(!popup->isVisible());
    QVERIFY(!circles[start]->lit());
    QVERIFY(!f.entry(QStringLiteral("&Settings"), titles[start])->isChecked());
    QVERIFY(shownPinned(circles[expected]));
    QVERIFY(circles[expected]->lit());
    QVERIFY(f.entry(QStringLiteral("&Settings"), titles[expected])->isChecked());
    circles[expected]->popup()->close();
}

// O1 sits under "&Options", so Next from S1 skips it and lands on S2.
void TestHighlightMenu::walkStaysWithinKind()
{
    Fixture f;
    TBoardHighlight* s1 = f.circle(QStringLiteral("S1"), QStringLiteral("One"));
    f.circle(QStringLiteral("O1"), QStringLiteral("Two"), TBoardHighlight::htOptions);
    TBoardHighlight* s2 = f.circle(QStringLiteral("S2"), QStringLiteral("Three"));
    f.show();
    s1->MenuItemClick(s1);
    s1->NextButtonClick();
    QVERIFY(shownPinned(s2));
    s2->popup()->close();
}

// With a single item, Next and Previous close the popup and reopen the same one, and it keeps its
// position.
void TestHighlightMenu::singleItemReopensInPlace()
{
    Fixture f;
    TBoardHighlight* c = f.circle(QStringLiteral("A"), QStringLiteral("Only"), TBoardHighlight::htOptions);
    f.show();
    f.entry(QStringLiteral("&Options"), QStringLiteral("Only"))->trigger();
    TPopupForm* popup = c->popup();
    popup->move(300, 200);
    // Hide events are counted from here on, after the first opening.
    HideCounter closes(popup);

    for (bool forward : {true, false}) {
        if (forward)
            c->NextButtonClick();
        else
            c->PreviousButtonClick();
        QCOMPARE(c->popup(), popup);
        QVERIFY(shownPinned(c));
        QVERIFY(f.entry(QStringLiteral("&Options"), QStringLiteral("Only"))->isChecked());
        QCOMPARE(popup->pos(), QPoint(300, 200));
    }
    // Each step closed the popup before opening it again.
    QCOMPARE(closes.hides, 2);
    popup->close();
}

// "Foreign" has no click handler, so the walk passes it in both directions. Next from b wraps past
// it to a, and Previous from a wraps back past it to b.
void TestHighlightMenu::walkPassesOverItemsWithoutHandler()
{
    Fixture f;
    TBoardHighlight* a = f.circle(QStringLiteral("A"), QStringLiteral("One"));
    TBoardHighlight* b = f.circle(QStringLiteral("B"), QStringLiteral("Two"));
    f.show();
    QMenu* settings = f.top(QStringLiteral("&Settings"));
    settings->addAction(QStringLiteral("Foreign")); // a host's entry, no click handler
    QCOMPARE(Fixture::captions(settings), (QStringList{"One", "Two", "Foreign"}));

    b->MenuItemClick(b);
    b->NextButtonClick();
    QVERIFY(shownPinned(a));
    a->PreviousButtonClick();
    QVERIFY(shownPinned(b));
    QVERIFY(!a->popup()->isVisible());
    b->popup()->close();
}

void TestHighlightMenu::titleChangedAfterRegistration()
{
    Fixture f;
    TBoardHighlight* a = f.circle(QStringLiteral("A"), QStringLiteral("Old"));
    f.circle(QStringLiteral("B"), QStringLiteral("Other"));
    f.show();
    // The item caption was fixed when the circle registered, so renaming the circle does not
    // rename its item.
    a->SetTitle(QStringLiteral("New"));
    QCOMPARE(Fixture::captions(f.top(QStringLiteral("&Settings"))), (QStringList{"Old", "Other"}));

    a->MenuItemClick(a);
    QVERIFY(shownPinned(a));
    // The item is looked up by the circle's current title, "New", which matches no item, so "Old"
    // is not checked even though the popup is pinned.
    QVERIFY(!f.entry(QStringLiteral("&Settings"), QStringLiteral("Old"))->isChecked());
    a->NextButtonClick(); // finds no item for "New": the popup stays
    QVERIFY(shownPinned(a));
    a->popup()->close();
}

// With no menu set before the first paint, nothing is registered, but the popup still opens, and
// Done still closes it.
void TestHighlightMenu::withoutMenuNothingIsListed()
{
    Fixture f;
    f.board->setMenu(nullptr);
    TBoardHighlight* a = f.circle(QStringLiteral("A"), QStringLiteral("One"));
    f.circle(QStringLiteral("B"), QStringLiteral("Two"));
    f.show();
    QCOMPARE(f.topCaptions(), (QStringList{"&File", "&Help"}));
    QCOMPARE(a->boardMenu(), nullptr);

    a->MenuItemClick(a);
    a->NextButtonClick();
    a->PreviousButtonClick();
    QVERIFY(shownPinned(a));
    QTest::mouseClick(a->popup()->doneButton(), Qt::LeftButton);
    QVERIFY(!a->popup()->isVisible());
}

// setFirst marks where startSetup opens. Each Next then follows the "&Settings" order, and six
// steps come back to the start without visiting the options circles.
void TestHighlightMenu::tourStartsAtFirstCircle()
{
    Fixture f;
    for (const CircleSpec& s : kMainFormCircles)
        f.circle(QString::fromLatin1(s.name), QString::fromLatin1(s.title), s.type, s.bounds);
    auto* first = f.board->findChild<TBoardHighlight*>(QStringLiteral("BaseHighlight"));
    f.board->setFirst(first);
    f.show();

    f.board->startSetup();
    QVERIFY(shownPinned(first));
    QVERIFY(f.entry(QStringLiteral("&Settings"), QStringLiteral("Control Base Address"))->isChecked());

    // Next visits the settings in menu order and comes back.
    const QStringList expected = {"Protocol/Mode", "Load",           "Baud Clock Rate",
                                  "Port Disable",  "Port Resources", "Control Base Address"};
    TBoardHighlight* current = first;
    for (const QString& title : expected) {
        QTest::mouseClick(current->popup()->nextButton(), Qt::LeftButton);
        TBoardHighlight* next = nullptr;
        // The next circle is found as the one whose popup is visible, because the step closes the
        // old popup before the new one opens.
        for (auto* c : f.board->findChildren<TBoardHighlight*>()) {
            if (c->popup() && c->popup()->isVisible())
                next = c;
        }
        QVERIFY(next);
        QCOMPARE(next->title(), title);
        QVERIFY(next->pinned());
        current = next;
    }
    current->popup()->close();
}

void TestHighlightMenu::destroyedCirclesLeaveAWalkableMenu()
{
    Fixture f;
    TBoardHighlight* one = f.circle(QStringLiteral("A"), QStringLiteral("One"));
    auto* twoOwner = f.circle(QStringLiteral("B1"), QStringLiteral("Two"));
    TBoardHighlight* twoMate = f.circle(QStringLiteral("B2"), QStringLiteral("Two"));
    TBoardHighlight* three = f.circle(QStringLiteral("C"), QStringLiteral("Three"));
    f.show();
    QAction* two = f.entry(QStringLiteral("&Settings"), QStringLiteral("Two"));
    // The group pointer is kept because members() is read after each member is deleted.
    THighlightGroup* group = twoMate->group();

    // The popup's owner goes while its popup is shown and pinned.
    two->trigger();
    QVERIFY(shownPinned(twoOwner));
    // QPointer clears itself when the popup is destroyed along with its owner, where a raw pointer
    // would be left dangling.
    QPointer<TPopupForm> popup = twoOwner->popup();
    delete twoOwner;
    QVERIFY(popup.isNull());
    // Deleting the owner removes it from the group, unchecks the item and darkens the member left
    // behind.
    QCOMPARE(group->members(), QList<TBoardHighlight*>{twoMate});
    QVERIFY(!two->isChecked());
    QVERIFY(!twoMate->lit());

    // The entry still opens the group, through the member left.
    two->trigger();
    QVERIFY(shownPinned(twoMate));
    QVERIFY(two->isChecked());
    // The remaining member still takes part in the walk in both directions.
    QTest::mouseClick(twoMate->popup()->nextButton(), Qt::LeftButton);
    QVERIFY(shownPinned(three));
    QTest::mouseClick(three->popup()->previousButton(), Qt::LeftButton);
    QVERIFY(shownPinned(twoMate));

    // The whole group goes while shown: its entry stays, opens nothing, and the walk passes it.
    delete twoMate;
    // With no members left, the item stays in the menu but triggering it opens nothing, and the
    // walk from one passes straight over it to three and back.
    QVERIFY(group->members().isEmpty());
    QCOMPARE(Fixture::captions(f.top(QStringLiteral("&Settings"))), (QStringList{"One", "Two", "Three"}));
    two->trigger();
    QVERIFY(!two->isChecked());
    one->MenuItemClick(one);
    QVERIFY(shownPinned(one));
    QTest::mouseClick(one->popup()->nextButton(), Qt::LeftButton);
    QVERIFY(shownPinned(three));
    QTest::mouseClick(three->popup()->previousButton(), Qt::LeftButton);
    QVERIFY(shownPinned(one));
    one->popup()->close();
}

QTEST_MAIN(TestHighlightMenu)
#include "test_highlightmenu.moc"
