// The highlight circle: properties, its look, the group's lighting on mouse entry and exit,
// clicks, activation and the option-panel link.

#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "THighlightGroup.h"
#include "TPopupForm.h"
#include "TRadioPanel.h"

#include <QCursor>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// A parent that paints one flat colour: what a circle on it shades is known exactly.
class Backdrop : public QWidget {
public:
    // Fixed 300 by 300 size and one fill colour, so every pixel a circle leaves untouched reads
    // back as that colour.
    explicit Backdrop(QColor colour) : m_colour(colour) { resize(300, 300); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_colour); }

private:
    QColor m_colour;
};

// The backdrop grey (100, 100, 100) that the expected colours below are blended from.
const QRgb kGrey = qRgb(100, 100, 100);

// A shown board image on its own window, with circles and panels created on demand.
struct BoardFixture {
    // The window is the parent of the board and of each panel made here. It is deleted with the
    // fixture, and Qt deletes children with their parent.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    TBoardImage* board = nullptr;

    // The board sits at (100, 100) inside a 600 by 500 window at the screen origin, with auto
    // sizing and centring off. The circle rectangles in the tests are relative to the board.
    BoardFixture()
    {
        window->setObjectName(QStringLiteral("Window"));
        window->resize(600, 500);
        window->move(0, 0);
        board = new TBoardImage(window.get());
        board->setObjectName(QStringLiteral("Board"));
        board->setProperty("AutoSize", false);
        board->setProperty("CenterOnForm", false);
        board->setGeometry(100, 100, 400, 370);
    }

    // Makes the circle a child of the board, which is where circles with the same title and kind
    // are grouped. The defaults are the settings kind and no panel.
    TBoardHighlight* circle(const QString& name, QRect bounds, const QString& title,
                            TBoardHighlight::THighlightType type = TBoardHighlight::htSettings,
                            TRadioPanel* panel = nullptr)
    {
        auto* c = new TBoardHighlight(board);
        c->setObjectName(name);
        c->setGeometry(bounds);
        c->SetTitle(title);
        c->SetHighlightType(type);
        c->SetRadioPanel(panel);
        return c;
    }

    // Panels are children of the window, not of the board. A popup that uses one takes it as its
    // own child, as enteringOneMemberLightsGroupAndShowsOnePopup checks.
    TRadioPanel* panel(const QString& name, QRect bounds)
    {
        auto* p = new TRadioPanel(window.get());
        p->setObjectName(name);
        p->setGeometry(bounds);
        return p;
    }

    // Three "Protocol/Mode" circles side by side sharing one panel, like the ports' columns.
    QList<TBoardHighlight*> modeGroup(TRadioPanel* shared)
    {
        QList<TBoardHighlight*> modes;
        // Columns sit at x 20, 60 and 100 on the board, each 18 by 40 at y 200, so they do not
        // overlap.
        for (int i = 0; i < 3; ++i)
            modes << circle(QStringLiteral("Mode%1").arg(i), QRect(20 + 40 * i, 200, 18, 40),
                            QStringLiteral("Protocol/Mode"), TBoardHighlight::htSettings, shared);
        return modes;
    }

    // Waits until the window is exposed before any test moves the real cursor over the circles.
    void show()
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    // Returns global coordinates, as QCursor::setPos needs.
    QPoint centreOf(const QWidget* w) const { return w->mapToGlobal(w->rect().center()); }
};

// Counts visible popup windows among the top-level widgets. A popup that exists but is hidden does
// not count.
int visiblePopups()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<TPopupForm*>(w) && w->isVisible())
            ++n;
    }
    return n;
}

} // namespace

class TestBoardHighlight : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void defaults();
    void kindSetsTintAndStrengths_data();
    void kindSetsTintAndStrengths();
    void titleToIdent_data();
    void titleToIdent();
    void stripAmpersands_data();
    void stripAmpersands();
    void titleSetsCaptionAndStem();

    void lookFollowsLitAndActive_data();
    void lookFollowsLitAndActive();
    void kindTintsTheIdleLook_data();
    void kindTintsTheIdleLook();
    void kindChangeAfterPaintKeepsImages();
    void circleWithoutPopupStaysLit();

    void radioPanelConflictRefused_data();
    void radioPanelConflictRefused();
    void radioPanelCleared();

    void enteringOneMemberLightsGroupAndShowsOnePopup();
    void leavingToPhotographClosesAndUnlights();
    void leavingIntoPopupHoverPins();
    void enteringLitCircleDoesNothing();
    void otherGroupsStayDark();
    void clickPinsPopup();
    void clickRunsOnClickFirst();
    void clickAfterKeyboardCloseShowsPopupAgain();
    void popupActivationDrivesGroupLook();
    void setPopupActiveBringsEachMemberToFront();
    void startActionOpensPinnedPopup();

    void groupIsOwnedByTheBoardImage();
    void groupFollowsTitleChange();
    void groupFollowsKindAndParent();
    void destroyingMembersWhilePopupShown_data();
    void destroyingMembersWhilePopupShown();
};

// Parks the cursor at (1200, 1000), outside the 600 by 500 window, so no circle starts under the
// mouse.
void TestBoardHighlight::init()
{
    QCursor::setPos(QPoint(1200, 1000));
}

void TestBoardHighlight::cleanup()
{
    QCOMPARE(visiblePopups(), 0); // every fixture takes its popups with it
}

// A fresh circle has no board parent and has never been shown, so nothing is prepared, lit or
// built yet. createPopup starts true.
void TestBoardHighlight::defaults()
{
    TBoardHighlight c;
    QCOMPARE(c.size(), QSize(65, 65));
    QVERIFY(c.createPopup());
    QCOMPARE(c.highlightType(), TBoardHighlight::htSettings);
    QCOMPARE(c.property("HighlightType").value<TBoardHighlight::THighlightType>(),
             TBoardHighlight::htSettings);
    QCOMPARE(c.radioPanel(), nullptr);
    QVERIFY(c.title().isEmpty());
    QVERIFY(!c.lit());
    QVERIFY(!c.pinned());
    QVERIFY(!c.prepared());
    QCOMPARE(c.popup(), nullptr);
    QCOMPARE(c.boardMenu(), nullptr);
}

// Options circles are blue and fainter, both at rest and when lit. Settings and calibration differ
// only in tint. Every kind reaches full strength 1.
void TestBoardHighlight::kindSetsTintAndStrengths_data()
{
    QTest::addColumn<TBoardHighlight::THighlightType>("type");
    QTest::addColumn<uint>("tint");
    QTest::addColumn<float>("idle");
    QTest::addColumn<float>("lit");
    QTest::addColumn<float>("full");
    QTest::newRow("options: blue, a quarter at rest")
        << TBoardHighlight::htOptions << uint(clBlue) << 0.25f << 0.5f << 1.0f;
    QTest::newRow("settings: yellow")
        << TBoardHighlight::htSettings << uint(clYellow) << 0.5f << 0.75f << 1.0f;
    QTest::newRow("calibration: red")
        << TBoardHighlight::htCalibration << uint(clRed) << 0.5f << 0.75f << 1.0f;
}

void TestBoardHighlight::kindSetsTintAndStrengths()
{
    QFETCH(TBoardHighlight::THighlightType, type);
    QFETCH(uint, tint);
    QFETCH(float, idle);
    QFETCH(float, lit);
    QFETCH(float, full);

    TBoardHighlight c;
    // Through options first, so that every row really changes the kind.
    c.SetHighlightType(type == TBoardHighlight::htOptions ? TBoardHighlight::htCalibration
                                                          : TBoardHighlight::htOptions);
    // setProperty returns true only for a writable property, so HighlightType can be set through
    // the meta-object as well as through SetHighlightType.
    QVERIFY(c.setProperty("HighlightType", QVariant::fromValue(type)));
    QCOMPARE(c.highlightType(), type);
    QCOMPARE(c.tintColor(), TColor(tint));
    QCOMPARE(c.idleStrength(), idle);
    QCOMPARE(c.litStrength(), lit);
    QCOMPARE(c.fullStrength(), full);
}

// The rows expect only ASCII letters, digits and underscores to survive, with digits dropped until
// the first letter or underscore. An empty title stays empty, but a title that leaves nothing
// becomes Item.
void TestBoardHighlight::titleToIdent_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("ident");
    QTest::newRow("spaces go") << "Control Base Address"
                               << "ControlBaseAddress";
    QTest::newRow("slash goes") << "Protocol/Mode"
                                << "ProtocolMode";
    QTest::newRow("hash goes, digit stays") << "Serial Connector #1"
                                            << "SerialConnector1";
    QTest::newRow("already an identifier") << "Load"
                                           << "Load";
    QTest::newRow("underscore start kept") << "_x y"
                                           << "_xy";
    QTest::newRow("leading digits and marks dropped") << "12 &Baud-Rate"
                                                      << "BaudRate";
    QTest::newRow("ampersand dropped") << "Port &Disable"
                                       << "PortDisable";
    QTest::newRow("non-ASCII letters dropped") << QString::fromUtf8("Réglage") << "Rglage";
    QTest::newRow("empty stays empty") << ""
                                       << "";
    QTest::newRow("no letter left gives Item") << "#1"
                                               << "Item";
}

void TestBoardHighlight::titleToIdent()
{
    QFETCH(QString, title);
    QFETCH(QString, ident);
    QCOMPARE(TBoardHighlight::TitleToIdent(title), ident);
}

// Every ampersand goes, a doubled one too: "A && B" keeps both spaces but no ampersand.
void TestBoardHighlight::stripAmpersands_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("caption");
    QTest::newRow("none") << "Load"
                          << "Load";
    QTest::newRow("shortcut marker") << "&Settings"
                                     << "Settings";
    QTest::newRow("double loses both") << "A && B"
                                       << "A  B";
    QTest::newRow("several") << "&a&b&"
                             << "ab";
}

void TestBoardHighlight::stripAmpersands()
{
    QFETCH(QString, title);
    QFETCH(QString, caption);
    QCOMPARE(TBoardHighlight::StripAmpersands(title), caption);
}

// One title feeds three outputs: the caption strips ampersands, the name stem comes from
// TitleToIdent, and the accessible name copies the caption.
void TestBoardHighlight::titleSetsCaptionAndStem()
{
    TBoardHighlight c;
    QVERIFY(c.setProperty("Title", QStringLiteral("Serial && Connector #2")));
    QCOMPARE(c.title(), QStringLiteral("Serial && Connector #2"));
    QCOMPARE(c.captionText(), QStringLiteral("Serial  Connector #2"));
    QCOMPARE(c.nameBase(), QStringLiteral("SerialConnector2"));
    QCOMPARE(c.accessibleName(), c.captionText());
}

void TestBoardHighlight::lookFollowsLitAndActive_data()
{
    QTest::addColumn<bool>("lit");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QRgb>("centre");
    QTest::addColumn<QRgb>("ring");
    // Settings on grey 100: centre weight 0.16 x strength; the ring (radius 0.875) full weight.
    QTest::newRow("idle") << false << false << qRgb(112, 112, 92) << qRgb(178, 178, 50);
    QTest::newRow("lit") << true << false << qRgb(119, 119, 88) << qRgb(216, 216, 25);
    QTest::newRow("popup active only") << false << true << qRgb(119, 119, 88) << qRgb(216, 216, 25);
    QTest::newRow("lit and active: glow") << true << true << qRgb(125, 125, 84) << qRgb(255, 255, 255);
}

void TestBoardHighlight::lookFollowsLitAndActive()
{
    QFETCH(bool, lit);
    QFETCH(bool, active);
    QFETCH(QRgb, centre);
    QFETCH(QRgb, ring);

    Backdrop backdrop{QColor(kGrey)};
    auto* c = new TBoardHighlight(&backdrop);
    // A 17 by 17 circle: (8, 8) is its centre, (15, 8) lies on the ring, and the corner (0, 0) is
    // outside it, where the backdrop grey shows through.
    c->setGeometry(20, 30, 17, 17);
    // With no popup, the calls below change only the look.
    c->setCreatePopup(false);
    backdrop.show();
    QVERIFY(QTest::qWaitForWindowExposed(&backdrop));
    // prepared() turns true only after the circle is shown, so the test waits for it before
    // grabbing.
    QTRY_VERIFY(c->prepared());

    // The enter and popup-active calls are made directly, without moving the cursor.
    if (lit)
        c->mouseEnterNotify();
    if (active)
        c->SetPopupActive(true, false);
    const QImage shot = c->grab().toImage();
    QCOMPARE(QColor(shot.pixel(8, 8)), QColor(centre));
    QCOMPARE(QColor(shot.pixel(15, 8)), QColor(ring));
    QCOMPARE(QColor(shot.pixel(0, 0)), QColor(kGrey));
}

// Options at a quarter: weight 0.16 × 0.25 = 0.04, so red and green are 100 − 4 = 96 and blue is
// 100 + 155 × 0.04 = 106.2 → 106. Calibration's red tint raises only red, to 112, and takes green
// and blue down to 92.
void TestBoardHighlight::kindTintsTheIdleLook_data()
{
    QTest::addColumn<TBoardHighlight::THighlightType>("type");
    QTest::addColumn<QRgb>("centre");
    QTest::newRow("options, a quarter") << TBoardHighlight::htOptions << qRgb(96, 96, 106);
    QTest::newRow("settings, a half") << TBoardHighlight::htSettings << qRgb(112, 112, 92);
    QTest::newRow("calibration, a half") << TBoardHighlight::htCalibration << qRgb(112, 92, 92);
}

void TestBoardHighlight::kindTintsTheIdleLook()
{
    QFETCH(TBoardHighlight::THighlightType, type);
    QFETCH(QRgb, centre);

    Backdrop backdrop{QColor(kGrey)};
    auto* c = new TBoardHighlight(&backdrop);
    c->setGeometry(5, 5, 17, 17);
    c->SetHighlightType(type);
    backdrop.show();
    QVERIFY(QTest::qWaitForWindowExposed(&backdrop));
    QTRY_VERIFY(c->prepared());
    QCOMPARE(QColor(c->grab().toImage().pixel(8, 8)), QColor(centre));
}

// Changing the kind after the images are prepared updates tintColor at once, but the test expects
// an identical grab: the prepared images are kept as they were.
void TestBoardHighlight::kindChangeAfterPaintKeepsImages()
{
    Backdrop backdrop{QColor(kGrey)};
    auto* c = new TBoardHighlight(&backdrop);
    c->setGeometry(5, 5, 17, 17);
    backdrop.show();
    QVERIFY(QTest::qWaitForWindowExposed(&backdrop));
    QTRY_VERIFY(c->prepared());
    const QImage before = c->grab().toImage();

    c->SetHighlightType(TBoardHighlight::htOptions);
    QCOMPARE(c->tintColor(), clBlue);
    QCOMPARE(c->grab().toImage(), before);
}

// With no popup, leaving does not unlight the circle.
void TestBoardHighlight::circleWithoutPopupStaysLit()
{
    Backdrop backdrop{QColor(kGrey)};
    auto* c = new TBoardHighlight(&backdrop);
    c->setGeometry(5, 5, 17, 17);
    c->setCreatePopup(false);
    backdrop.show();
    QVERIFY(QTest::qWaitForWindowExposed(&backdrop));

    c->mouseEnterNotify();
    c->mouseLeaveNotify();
    QVERIFY(c->lit());
    QCOMPARE(c->popup(), nullptr);
    QCOMPARE(visiblePopups(), 0);
}

// A shared panel is accepted only from a circle whose title matches exactly, case included, and
// whose kind is the same, which means a member of the same group. A refused call keeps the earlier
// panel.
void TestBoardHighlight::radioPanelConflictRefused_data()
{
    QTest::addColumn<QString>("otherTitle");
    QTest::addColumn<TBoardHighlight::THighlightType>("otherType");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("same group shares the panel") << "Load" << TBoardHighlight::htSettings << true;
    QTest::newRow("other title refused") << "Mode" << TBoardHighlight::htSettings << false;
    QTest::newRow("title differs in case: refused") << "load" << TBoardHighlight::htSettings << false;
    QTest::newRow("other kind refused") << "Load" << TBoardHighlight::htOptions << false;
}

void TestBoardHighlight::radioPanelConflictRefused()
{
    QFETCH(QString, otherTitle);
    QFETCH(TBoardHighlight::THighlightType, otherType);
    QFETCH(bool, accepted);

    BoardFixture f;
    TRadioPanel* shared = f.panel(QStringLiteral("LoadPanel"), QRect(0, 0, 185, 169));
    TRadioPanel* own = f.panel(QStringLiteral("OwnPanel"), QRect(0, 0, 185, 169));
    f.circle(QStringLiteral("First"), QRect(10, 10, 18, 18), QStringLiteral("Load"),
             TBoardHighlight::htSettings, shared);
    TBoardHighlight* other =
        f.circle(QStringLiteral("Other"), QRect(40, 10, 18, 18), otherTitle, otherType, own);

    other->SetRadioPanel(shared);
    QCOMPARE(other->radioPanel(), accepted ? shared : own);
}

// RadioPanel is a writable property that takes a TRadioPanel pointer. Passing null through
// SetRadioPanel clears it.
void TestBoardHighlight::radioPanelCleared()
{
    BoardFixture f;
    TRadioPanel* p = f.panel(QStringLiteral("P"), QRect(0, 0, 100, 100));
    TBoardHighlight* c = f.circle(QStringLiteral("C"), QRect(10, 10, 18, 18), QStringLiteral("T"));
    QVERIFY(c->setProperty("RadioPanel", QVariant::fromValue(p)));
    QCOMPARE(c->radioPanel(), p);
    c->SetRadioPanel(nullptr);
    QCOMPARE(c->radioPanel(), nullptr);
}

void TestBoardHighlight::enteringOneMemberLightsGroupAndShowsOnePopup()
{
    BoardFixture f;
    TRadioPanel* p = f.panel(QStringLiteral("ModePanel"), QRect(300, 10, 185, 169));
    const QList<TBoardHighlight*> modes = f.modeGroup(p);
    f.show();

    QCursor::setPos(f.centreOf(modes[1]));
    QTRY_VERIFY(modes[1]->lit());
    for (TBoardHighlight* m : modes)
        QVERIFY(m->lit());
    QCOMPARE(visiblePopups(), 1);
    // The member entered first builds and owns the popup.
    QVERIFY(modes[1]->popup() != nullptr);
    QCOMPARE(modes[0]->popup(), nullptr);
    QCOMPARE(modes[2]->popup(), nullptr);
    // The shared panel has moved out of the window and into the popup as its child.
    QCOMPARE(p->parentWidget(), modes[1]->popup());
}

void TestBoardHighlight::leavingToPhotographClosesAndUnlights()
{
    BoardFixture f;
    TRadioPanel* p = f.panel(QStringLiteral("ModePanel"), QRect(300, 10, 185, 169));
    const QList<TBoardHighlight*> modes = f.modeGroup(p);
    f.show();

    QCursor::setPos(f.centreOf(modes[0]));
    QTRY_VERIFY(modes[0]->lit());
    QTRY_VERIFY(modes[0]->popup()->isVisible());
    // Point (5, 5) of the board is bare photograph, outside every circle. Moving there closes the
    // popup and unlights the whole group.
    QCursor::setPos(f.board->mapToGlobal(QPoint(5, 5)));
    QTRY_VERIFY(!modes[0]->popup()->isVisible());
    for (TBoardHighlight* m : modes)
        QVERIFY(!m->lit());

    // Entering another member shows the same window again, where it was.
    const QPoint where = modes[0]->popup()->pos();
    QCursor::setPos(f.centreOf(modes[2]));
    QTRY_VERIFY(modes[0]->popup()->isVisible());
    QCOMPARE(modes[0]->popup()->pos(), where);
    QCOMPARE(modes[2]->popup(), nullptr);
    QCOMPARE(visiblePopups(), 1);
}

void TestBoardHighlight::leavingIntoPopupHoverPins()
{
    BoardFixture f;
    // The panel's design place puts the popup over the circle.
    TRadioPanel* p = f.panel(QStringLiteral("LoadPanel"), QRect(110, 300, 185, 169));
    TBoardHighlight* c = f.circle(QStringLiteral("Load0"), QRect(10, 200, 18, 18), QStringLiteral("Load"),
                                  TBoardHighlight::htSettings, p);
    f.show();

    c->mouseEnterNotify();
    TPopupForm* popup = c->popup();
    QVERIFY(popup);
    QVERIFY(popup->isVisible());
    // The cursor is put inside the popup before the leave, so the leave counts as moving into the
    // window. The circle pins by hover rather than by click and stays lit.
    QCursor::setPos(popup->frameGeometry().center());
    c->mouseLeaveNotify();
    QVERIFY(popup->isVisible());
    QVERIFY(c->pinned());
    QVERIFY(popup->hoverPinned());
    QVERIFY(c->lit());

    // Onto a child control: the cursor stays inside the window, which stays open.
    QEvent toChild(QEvent::Leave);
    QApplication::sendEvent(popup, &toChild);
    QVERIFY(popup->isVisible());

    // Leaving the window closes it and returns the circle to idle. (The offscreen platform sends
    // enter and leave to whichever window it lists first, so the leave is delivered here.)
    QCursor::setPos(QPoint(1200, 1000));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(popup, &leave);
    QVERIFY(!popup->isVisible());
    QVERIFY(!c->lit());
    QVERIFY(!popup->hoverPinned());
}

void TestBoardHighlight::enteringLitCircleDoesNothing()
{
    BoardFixture f;
    TBoardHighlight* a = f.circle(QStringLiteral("A"), QRect(10, 10, 20, 20), QStringLiteral("Spot"));
    TBoardHighlight* b = f.circle(QStringLiteral("B"), QRect(50, 10, 20, 20), QStringLiteral("Spot"));
    f.show();

    a->mouseEnterNotify();
    TPopupForm* popup = a->popup();
    QVERIFY(popup && popup->isVisible());
    popup->hide(); // bypasses PopupClose: both stay lit with the window hidden
    // Entering circles that are already lit neither shows the hidden window again nor changes
    // their light.
    a->mouseEnterNotify();
    b->mouseEnterNotify();
    QVERIFY(!popup->isVisible());
    QVERIFY(a->lit() && b->lit());
}

void TestBoardHighlight::otherGroupsStayDark()
{
    BoardFixture f;
    TBoardHighlight* a = f.circle(QStringLiteral("A"), QRect(10, 10, 20, 20), QStringLiteral("Spot"));
    TBoardHighlight* otherTitle =
        f.circle(QStringLiteral("B"), QRect(50, 10, 20, 20), QStringLiteral("Other"));
    TBoardHighlight* otherKind = f.circle(QStringLiteral("C"), QRect(90, 10, 20, 20), QStringLiteral("Spot"),
                                          TBoardHighlight::htOptions);
    f.show();

    a->mouseEnterNotify();
    QVERIFY(a->lit());
    QVERIFY(!otherTitle->lit());
    QVERIFY(!otherKind->lit());
    QCOMPARE(visiblePopups(), 1);
    // Closed here so that cleanup finds no popup left visible.
    a->popup()->close();
}

void TestBoardHighlight::clickPinsPopup()
{
    BoardFixture f;
    TRadioPanel* p = f.panel(QStringLiteral("BasePanel"), QRect(300, 10, 185, 121));
    TBoardHighlight* c = f.circle(QStringLiteral("Base"), QRect(52, 282, 40, 21),
                                  QStringLiteral("Control Base Address"), TBoardHighlight::htSettings, p);
    f.show();

    QCursor::setPos(f.centreOf(c));
    QTRY_VERIFY(c->lit());
    QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
    QVERIFY(c->pinned());
    // A click pins without the hover flag, so leaving the circle afterwards keeps the popup open
    // and the circle lit.
    QVERIFY(!c->popup()->hoverPinned());

    QCursor::setPos(f.board->mapToGlobal(QPoint(5, 5)));
    QTRY_VERIFY(!c->underMouse());
    QVERIFY(c->popup()->isVisible());
    QVERIFY(c->lit());
    c->popup()->close();
}

void TestBoardHighlight::clickRunsOnClickFirst()
{
    BoardFixture f;
    TBoardHighlight* c = f.circle(QStringLiteral("C"), QRect(10, 10, 30, 30), QStringLiteral("Spot"));
    f.show();
    c->mouseEnterNotify();
    QSignalSpy clicks(c, &TBoardHighlight::clicked);
    bool pinnedDuringHandler = true;
    // Records pinned() from inside the handler to show the order: clicked is emitted while the
    // circle is still unpinned, and pinning follows.
    connect(c, &TBoardHighlight::clicked, this, [&] { pinnedDuringHandler = c->pinned(); });
    // A press inside and a release outside is no click.
    QTest::mousePress(c, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(35, 35));
    QCOMPARE(clicks.size(), 0);

    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(15, 15));
    QCOMPARE(clicks.size(), 1); // from c itself: the spy listens to c
    QVERIFY(!pinnedDuringHandler);
    QVERIFY(c->pinned());
    c->popup()->close();
}

void TestBoardHighlight::clickAfterKeyboardCloseShowsPopupAgain()
{
    BoardFixture f;
    TBoardHighlight* c = f.circle(QStringLiteral("C"), QRect(10, 10, 30, 30), QStringLiteral("Spot"));
    f.show();
    c->mouseEnterNotify();
    c->DoneButtonClick(); // as Done or the close key would, with the mouse still on the circle
    QVERIFY(!c->popup()->isVisible());
    QVERIFY(!c->lit());

    // click() shows and pins the popup again even though no enter came after the close. Closing it
    // then unlights the circle.
    c->click();
    QVERIFY(c->popup()->isVisible());
    QVERIFY(c->pinned());
    QVERIFY(c->lit());
    c->popup()->close();
    QVERIFY(!c->lit());
}

void TestBoardHighlight::popupActivationDrivesGroupLook()
{
    BoardFixture f;
    TBoardHighlight* a = f.circle(QStringLiteral("A"), QRect(10, 10, 20, 20), QStringLiteral("Spot"));
    TBoardHighlight* b = f.circle(QStringLiteral("B"), QRect(50, 10, 20, 20), QStringLiteral("Spot"));
    f.show();

    a->mouseEnterNotify();
    QTRY_VERIFY(a->popupActive());
    QVERIFY(b->popupActive());
    // popupActive follows whether the popup window is active, for every member of the group.
    // Activating the main window clears it but leaves the group lit.
    f.window->activateWindow();
    QTRY_VERIFY(!a->popupActive());
    QVERIFY(!b->popupActive());
    QVERIFY(a->lit() && b->lit());
    a->popup()->close();
}

void TestBoardHighlight::setPopupActiveBringsEachMemberToFront()
{
    BoardFixture f;
    TBoardHighlight* a = f.circle(QStringLiteral("A"), QRect(10, 10, 20, 20), QStringLiteral("Spot"));
    TBoardHighlight* x = f.circle(QStringLiteral("X"), QRect(10, 10, 20, 20), QStringLiteral("Else"));
    TBoardHighlight* b = f.circle(QStringLiteral("B"), QRect(50, 10, 20, 20), QStringLiteral("Spot"));
    TBoardHighlight* y = f.circle(QStringLiteral("Y"), QRect(50, 10, 20, 20), QStringLiteral("Else"));
    TBoardHighlight* c = f.circle(QStringLiteral("C"), QRect(90, 10, 20, 20), QStringLiteral("Spot"));

    // Before the call the board's children run A, X, B, Y, C, and A and B each share a rectangle
    // with a circle of another group. Raising moves a widget to the end of its parent's child
    // list, the front of the stack. So X and Y keep their places, the group follows as B, A, C,
    // and only its members become popup-active.
    b->SetPopupActive(true, true);
    QList<TBoardHighlight*> order;
    for (QObject* child : f.board->children()) {
        if (auto* h = qobject_cast<TBoardHighlight*>(child))
            order << h;
    }
    // The caller first, then the other members in their former order; each member exactly once.
    QCOMPARE(order, (QList<TBoardHighlight*>{x, y, b, a, c}));
    for (TBoardHighlight* h : {a, b, c})
        QVERIFY(h->popupActive());
    QVERIFY(!x->popupActive() && !y->popupActive());
}

void TestBoardHighlight::startActionOpensPinnedPopup()
{
    BoardFixture f;
    TBoardHighlight* first = f.circle(QStringLiteral("First"), QRect(10, 10, 20, 20), QStringLiteral("Spot"));
    f.show();
    // The board image's start action enters, clicks and leaves its First circle.
    f.board->setFirst(first);
    f.board->startSetup();
    // The start action has already left the circle, yet the popup stays open because the click
    // pinned it.
    QVERIFY(first->popup()->isVisible());
    QVERIFY(first->pinned());
    QVERIFY(first->lit());
    first->popup()->close();
}

void TestBoardHighlight::groupIsOwnedByTheBoardImage()
{
    BoardFixture f;
    TBoardHighlight* a = f.circle(QStringLiteral("A"), QRect(10, 10, 20, 20), QStringLiteral("Spot"));
    TBoardHighlight* b = f.circle(QStringLiteral("B"), QRect(50, 10, 20, 20), QStringLiteral("Spot"));
    TBoardHighlight* otherKind = f.circle(QStringLiteral("C"), QRect(90, 10, 20, 20), QStringLiteral("Spot"),
                                          TBoardHighlight::htOptions);
    // Circles on one board with the same title and kind share a group parented to the board, with
    // members listed in creation order. A different kind gets a group of its own, and the board
    // lists both groups.
    QCOMPARE(a->group(), b->group());
    QCOMPARE(a->group()->parent(), f.board);
    QCOMPARE(a->group()->members(), (QList<TBoardHighlight*>{a, b}));
    QCOMPARE(a->group()->title(), QStringLiteral("Spot"));
    QVERIFY(otherKind->group() != a->group());
    QVERIFY(f.board->groups().contains(a->group()));
    QVERIFY(f.board->groups().contains(otherKind->group()));

    // Off a board image a circle is a group of its own.
    Backdrop backdrop{QColor(kGrey)};
    auto* lone = new TBoardHighlight(&backdrop);
    auto* mate = new TBoardHighlight(&backdrop);
    lone->SetTitle(QStringLiteral("Spot"));
    mate->SetTitle(QStringLiteral("Spot"));
    QVERIFY(lone->group() != mate->group());
    QCOMPARE(lone->group()->members(), QList<TBoardHighlight*>{lone});
}

void TestBoardHighlight::groupFollowsTitleChange()
{
    BoardFixture f;
    TBoardHighlight* a = f.circle(QStringLiteral("A"), QRect(10, 10, 20, 20), QStringLiteral("Load"));
    TBoardHighlight* b = f.circle(QStringLiteral("B"), QRect(50, 10, 20, 20), QStringLiteral("Load"));
    TBoardHighlight* c = f.circle(QStringLiteral("C"), QRect(90, 10, 20, 20), QStringLiteral("Other"));
    THighlightGroup* load = a->group();
    // groupChanged fires once when the title change moves c into the existing Load group. The old
    // group keeps its remaining members in their order.
    QSignalSpy moved(c, &TBoardHighlight::groupChanged);

    c->SetTitle(QStringLiteral("Load"));
    QCOMPARE(moved.size(), 1);
    QCOMPARE(c->group(), load);
    a->SetTitle(QStringLiteral("load")); // exact comparison: another group
    QVERIFY(a->group() != load);
    QCOMPARE(load->members(), (QList<TBoardHighlight*>{b, c}));
    QCOMPARE(a->group()->members(), QList<TBoardHighlight*>{a});

    // The regrouped members light together and share one popup, and closing it unlights them.
    f.show();
    b->mouseEnterNotify();
    QVERIFY(b->lit() && c->lit());
    QVERIFY(!a->lit());
    QCOMPARE(visiblePopups(), 1);
    b->popup()->close();
    QVERIFY(!b->lit() && !c->lit());
}

void TestBoardHighlight::groupFollowsKindAndParent()
{
    BoardFixture f;
    TBoardHighlight* a = f.circle(QStringLiteral("A"), QRect(10, 10, 20, 20), QStringLiteral("Load"));
    TBoardHighlight* b = f.circle(QStringLiteral("B"), QRect(50, 10, 20, 20), QStringLiteral("Load"));
    // Membership is recomputed on a change of kind and on reparenting. Moving b to a second board
    // gives it a group under that board, and moving it off any board leaves it alone.
    b->SetHighlightType(TBoardHighlight::htCalibration);
    QVERIFY(a->group() != b->group());
    b->SetHighlightType(TBoardHighlight::htSettings);
    QCOMPARE(a->group(), b->group());

    auto* otherBoard = new TBoardImage(f.window.get());
    otherBoard->setCenterOnForm(false);
    b->setParent(otherBoard);
    QCOMPARE(b->group()->parent(), otherBoard);
    QCOMPARE(a->group()->members(), QList<TBoardHighlight*>{a});

    b->setParent(f.window.get());
    QCOMPARE(b->group()->members(), QList<TBoardHighlight*>{b});
    QVERIFY(b->group()->parent() != otherBoard);
}

void TestBoardHighlight::destroyingMembersWhilePopupShown_data()
{
    QTest::addColumn<QList<int>>("doomed"); // indexes into the mode group; member 0 owns the popup
    QTest::newRow("a member that does not own the popup") << QList<int>{2};
    QTest::newRow("the popup's owner") << QList<int>{0};
    QTest::newRow("the whole group") << QList<int>{0, 1, 2};
}

void TestBoardHighlight::destroyingMembersWhilePopupShown()
{
    QFETCH(QList<int>, doomed);

    BoardFixture f;
    TRadioPanel* p = f.panel(QStringLiteral("ModePanel"), QRect(300, 10, 185, 169));
    const QList<TBoardHighlight*> modes = f.modeGroup(p);
    f.show();
    modes[0]->mouseEnterNotify();
    // Entering and then clicking leaves the group lit and pinned before any deletion.
    modes[0]->click();
    QPointer<TPopupForm> popup = modes[0]->popup();
    QVERIFY(popup && popup->isVisible());
    THighlightGroup* group = modes[0]->group();

    // Members are deleted in the order of doomed. The group drops each one and keeps the survivors
    // in their order.
    QList<TBoardHighlight*> survivors = modes;
    for (int i : doomed) {
        survivors.removeOne(modes[i]);
        delete modes[i];
    }
    QCOMPARE(group->members(), survivors);
    const bool ownerGone = doomed.contains(0);
    // The popup, watched through QPointer, is destroyed only with its owner. Otherwise it stays,
    // and the group still holds it, lit and pinned.
    QCOMPARE(popup.isNull(), ownerGone);
    QCOMPARE(group->popup(), popup.data());
    // A popup gone with its owner left nothing lit or pinned behind.
    QCOMPARE(group->lit(), !ownerGone);
    QCOMPARE(group->pinned(), !ownerGone);
    if (popup)
        popup->close();
    // After the close the group is dark in every case.
    QVERIFY(!group->lit());

    // The rest of the group still works as one.
    if (survivors.isEmpty())
        return;
    // If the popup went with its owner, entering a survivor builds a new one. Either way exactly
    // one is visible.
    survivors.first()->mouseEnterNotify();
    for (TBoardHighlight* m : survivors)
        QVERIFY(m->lit());
    QCOMPARE(visiblePopups(), 1);
    QVERIFY(group->popup());
    group->popup()->close();
}

QTEST_MAIN(TestBoardHighlight)
#include "test_boardhighlight.moc"
