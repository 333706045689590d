// The popup window of a highlight circle group: its build, layout, placement, activation and
// closing.

#include "FrameExtents.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TPopupForm.h"
#include "TRadioPanel.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>

#include <memory>

// Lets Anchors::TAnchors values be held in a QVariant.
Q_DECLARE_METATYPE(Anchors::TAnchors)

namespace {

// A shown board image at (100, 100) of its window; panels are laid out on that window.
struct Fixture {
    // Every widget a test creates is parented to this window, directly or through the board. So
    // each one dies with the Fixture at the end of the test function, and that includes the popups
    // owned by their circles.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    TBoardImage* board = nullptr;

    Fixture()
    {
        window->setObjectName(QStringLiteral("Window"));
        window->resize(600, 500);
        board = new TBoardImage(window.get());
        board->setObjectName(QStringLiteral("Board"));
        // With auto-size and centring off, the board stays at (100, 100) and 400 x 370. The
        // placement expectations, such as the 95 + 370 + 38 below, are built on that.
        board->setAutoSize(false);
        board->setCenterOnForm(false);
        board->setGeometry(100, 100, 400, 370);
    }

    // The rectangle's position is the panel's design place, which decides where the popup lands.
    // Its size decides the popup layout.
    TRadioPanel* panel(QRect bounds, int memoHeight = 58)
    {
        auto* p = new TRadioPanel(window.get());
        p->setObjectName(QStringLiteral("Panel"));
        p->setGeometry(bounds);
        p->setMemoHeight(memoHeight);
        return p;
    }

    TBoardHighlight* circle(TRadioPanel* panel, const QString& title = QStringLiteral("Port Resources"),
                            QWidget* parent = nullptr)
    {
        // Circles go on the board unless another parent is given. Giving the same title to several
        // circles puts them in one group.
        auto* c = new TBoardHighlight(parent ? parent : board);
        c->setObjectName(QStringLiteral("Circle"));
        c->setGeometry(157, 160, 84, 84);
        c->SetTitle(title);
        c->SetRadioPanel(panel);
        return c;
    }

    void show()
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Placement is measured from the board's saved design position, so opening a popup must
        // wait until that position has been recorded.
        QTRY_VERIFY(board->designPosSaved());
    }
};

TPopupForm* open(TBoardHighlight* c)
{
    // Fakes the mouse entering the circle, which builds the popup the first time and shows the
    // hidden one after that. Then it returns the circle's popup.
    c->mouseEnterNotify();
    return c->popup();
}

} // namespace

class TestPopupForm : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void layout_data();
    void layout();
    void windowSettings();
    void panelMovesIn();
    void memoShowsPanelText();
    void placement_data();
    void placement();
    void placementFollowsBoardImageMove();
    void placementOnOtherParent();
    void outerSizeWithFrame_data();
    void outerSizeWithFrame();
    void clampedByOuterSize_data();
    void clampedByOuterSize();
    void anchorsFollowResize();
    void focusGoesToPanelOrDone_data();
    void focusGoesToPanelOrDone();
    void activationEventsReachPanelHandlers();
    void closeBoxHidesAndUnlights();
    void doneCloses();
    void reshownNotRebuilt();
    void popupOfAnotherBoardFoundByCaptionAndKind_data();
    void popupOfAnotherBoardFoundByCaptionAndKind();
    void popupGoesWithItsCircle();
    void popupIsAWindowNamedByItsTitle_data();
    void popupIsAWindowNamedByItsTitle();
};

void TestPopupForm::init()
{
    // Starts every test with the pointer at the same fixed point, so that real enter and leave
    // events from a stray cursor don't differ from run to run.
    QCursor::setPos(QPoint(1200, 1000));
}

void TestPopupForm::cleanup()
{
    // Frame margins learnt by one test are dropped here. The layout tests expect no known frame,
    // so that the outer size equals the client size.
    FrameExtents::forgetAll();
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY2(!qobject_cast<TPopupForm*>(w), "a popup outlived its circle");
}

void TestPopupForm::layout_data()
{
    QTest::addColumn<QSize>("panel"); // empty: no panel
    QTest::addColumn<int>("memoHeight");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QRect>("memo");
    QTest::addColumn<int>("buttonTop");
    QTest::addColumn<int>("nextLeft");
    QTest::addColumn<int>("doneLeft");

    // Worked layout: the memo starts one pixel below the 217-high panel (218). It is inset 6 on
    // both sides (265 - 12 = 253). The buttons sit 6 below the memo (218 + 124 + 6 = 348), and the
    // 19-high status bar ends the client area (348 + 25 + 19 = 392). Done is 6 from the right edge
    // (265 - 6 - 58 = 201).
    QTest::newRow("port resources panel")
        << QSize(265, 217) << 124 << QSize(265, 392) << QRect(6, 218, 253, 124) << 348 << 103 << 201;
    // The width is raised to 194, so the memo is 194 - 12 = 182 wide. Next sits at (194 - 58) / 2
    // = 68, and the height is 122 + 58 + 6 + 25 + 19 = 230.
    QTest::newRow("narrow panel widened to 194")
        << QSize(185, 121) << 58 << QSize(194, 230) << QRect(6, 122, 182, 58) << 186 << 68 << 130;
    // When the height is raised to 122, the layout is built up from the bottom. The buttons go to
    // 122 - 19 - 25 = 78 and the memo to 78 - 6 - 58 = 14, leaving a gap under the panel. Next is
    // at (273 - 58) / 2 = 107.5, which becomes 107.
    QTest::newRow("odd width, raised to 122: Next rounds toward zero")
        << QSize(273, 9) << 58 << QSize(273, 122) << QRect(6, 14, 261, 58) << 78 << 107 << 209;
    // The same bottom-up rule applies with a 20-high memo: 78 - 6 - 20 = 52.
    QTest::newRow("short panel raised to 122 high")
        << QSize(200, 5) << 20 << QSize(200, 122) << QRect(6, 52, 188, 20) << 78 << 71 << 136;
    // With no panel, the buttons sit at 33 + 58 + 6 = 97, and 97 + 25 + 19 gives the 141 height.
    QTest::newRow("no panel") << QSize() << 58 << QSize(194, 141) << QRect(6, 33, 182, 58) << 97 << 68 << 130;
}

void TestPopupForm::layout()
{
    QFETCH(QSize, panel);
    QFETCH(int, memoHeight);
    QFETCH(QSize, client);
    QFETCH(QRect, memo);
    QFETCH(int, buttonTop);
    QFETCH(int, nextLeft);
    QFETCH(int, doneLeft);

    Fixture f;
    // The panel's position plays no part in the layout, so only its size varies from row to row.
    TRadioPanel* p = panel.isValid() ? f.panel(QRect(QPoint(200, 50), panel), memoHeight) : nullptr;
    TBoardHighlight* c = f.circle(p);
    f.show();
    TPopupForm* popup = open(c);
    QVERIFY(popup);

    QCOMPARE(popup->size(), client);
    // No frame on this platform: outer size equals client size.
    QCOMPARE(popup->minimumSize(), client);
    QCOMPARE(popup->findChild<QPlainTextEdit*>(QStringLiteral("StatusMemo"))->geometry(), memo);
    QCOMPARE(popup->findChild<QPushButton*>(QStringLiteral("PreviousButton"))->geometry(),
             QRect(6, buttonTop, 58, 25));
    QCOMPARE(popup->findChild<QPushButton*>(QStringLiteral("NextButton"))->geometry(),
             QRect(nextLeft, buttonTop, 58, 25));
    QCOMPARE(popup->findChild<QPushButton*>(QStringLiteral("DoneButton"))->geometry(),
             QRect(doneLeft, buttonTop, 58, 25));
    QCOMPARE(popup->findChild<QStatusBar*>(QStringLiteral("PopupStatus"))->geometry(),
             QRect(0, client.height() - 19, client.width(), 19));
    QCOMPARE(popup->popupStatus(), popup->findChild<QStatusBar*>(QStringLiteral("PopupStatus")));
    if (p)
        QCOMPARE(p->geometry(), QRect(QPoint(0, 0), panel)); // keeps its own size
    popup->close();
}

void TestPopupForm::windowSettings()
{
    Fixture f;
    // The expected title shows that every ampersand is removed, doubled ones too. That is why "&&"
    // leaves the two spaces that were around it.
    TBoardHighlight* c = f.circle(nullptr, QStringLiteral("Serial && &Connector #1"));
    c->SetHighlightType(TBoardHighlight::htOptions);
    f.show();
    TPopupForm* popup = open(c);

    // The circle owns the popup, yet the popup is its own tool window that stays on top.
    QCOMPARE(popup->parent(), c);
    QVERIFY(popup->isWindow());
    QVERIFY(popup->windowFlags() & Qt::Tool);
    QVERIFY(popup->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(popup->windowTitle(), QStringLiteral("Serial  Connector #1"));
    QCOMPARE(popup->tag(), 0);
    QCOMPARE(popup->highlight(), c);
    // Opening by hover alone does not pin the circle. A click does, as reshownNotRebuilt checks.
    QVERIFY(!c->pinned());
    const QStringList captions = {popup->previousButton()->text(), popup->nextButton()->text(),
                                  popup->doneButton()->text()};
    QCOMPARE(captions, (QStringList{"Previous", "Next", "Done"}));
    QVERIFY(popup->statusMemo()->isReadOnly());
    QCOMPARE(popup->statusMemo()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(popup->statusMemo()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(popup->statusMemo()->toPlainText().isEmpty());
    QVERIFY(popup->popupStatus()->currentMessage().isEmpty());
    popup->close();
}

void TestPopupForm::panelMovesIn()
{
    Fixture f;
    TRadioPanel* p = f.panel(QRect(200, 50, 265, 217), 124);
    // These anchors are set before the panel moves into the popup. Once it has moved, they are the
    // ones in effect.
    p->setFinalAnchors(Anchors::TAnchorKind::akLeft | Anchors::TAnchorKind::akTop |
                       Anchors::TAnchorKind::akRight);
    TBoardHighlight* c = f.circle(p);
    f.show();
    // The panel stays hidden on the main window until its popup opens.
    QVERIFY(!p->isVisible());
    TPopupForm* popup = open(c);

    QCOMPARE(p->parentWidget(), popup);
    QCOMPARE(p->pos(), QPoint(0, 0));
    QVERIFY(p->isVisible());
    QVERIFY(p->inPopup());
    QCOMPARE(Anchors::anchors(p), p->finalAnchors());
    popup->close();
    // It stays in the popup.
    QCOMPARE(p->parentWidget(), popup);
}

void TestPopupForm::memoShowsPanelText()
{
    Fixture f;
    TRadioPanel* p = f.panel(QRect(200, 50, 185, 81));
    // The empty middle entry checks that a blank line survives the newline join.
    const QStringList text = {QStringLiteral("First line."), QString(), QStringLiteral("Third line.")};
    p->setLines(text);
    TBoardHighlight* c = f.circle(p);
    f.show();
    TPopupForm* popup = open(c);
    QCOMPARE(popup->statusMemo()->toPlainText(), text.join(u'\n'));

    // Read once, when built.
    popup->close();
    p->setLines({QStringLiteral("Changed")});
    // Hovering again shows the same hidden popup, so its memo still holds the old text.
    c->mouseEnterNotify();
    QCOMPARE(popup->statusMemo()->toPlainText(), text.join(u'\n'));
    popup->close();
}

void TestPopupForm::placement_data()
{
    QTest::addColumn<QRect>("panel");
    QTest::addColumn<QPoint>("expected");
    // The board image stays at its design place (100, 100): the popup lands at the panel's place.
    QTest::newRow("at the panel's design place") << QRect(536, 8, 265, 217) << QPoint(536, 8);
    QTest::newRow("negative left clamped to 0") << QRect(-88, 328, 273, 9) << QPoint(0, 328);
    QTest::newRow("negative top clamped to 0") << QRect(272, -24, 185, 169) << QPoint(272, 0);
    QTest::newRow("past the right edge moved left") << QRect(1200, 40, 265, 217) << QPoint(1280 - 265, 40);
    QTest::newRow("past the bottom edge moved up") << QRect(40, 900, 185, 169) << QPoint(40, 1024 - 278);
    // 1086 + 194 = 1280 exactly, so the popup fits and is not moved.
    QTest::newRow("exactly at the right edge stays") << QRect(1086, 40, 194, 100) << QPoint(1086, 40);
}

void TestPopupForm::placement()
{
    QFETCH(QRect, panel);
    QFETCH(QPoint, expected);
    // The expected points are worked out for a 1280 x 1024 primary screen, so the test fails on
    // any other size.
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1280, 1024));

    Fixture f;
    TBoardHighlight* c = f.circle(f.panel(panel));
    f.show();
    TPopupForm* popup = open(c);
    QCOMPARE(popup->frameGeometry().topLeft(), expected);
    popup->close();
}

void TestPopupForm::placementFollowsBoardImageMove()
{
    Fixture f;
    TBoardHighlight* c = f.circle(f.panel(QRect(536, 8, 265, 217)));
    f.show();
    // As centring would: the popup moves by as much as the image has.
    f.board->move(130, 95);
    TPopupForm* popup = open(c);
    // The board moved by (+30, -5) from (100, 100), so the panel's design place (536, 8) becomes
    // (566, 3).
    QCOMPARE(popup->frameGeometry().topLeft(), QPoint(566, 3));

    // Without a panel: at the image's left edge, 38 below its bottom edge.
    TBoardHighlight* lone = f.circle(nullptr, QStringLiteral("Lone"));
    TPopupForm* second = open(lone);
    // 95 + 370 + 38 = 503, and the size is the no-panel layout's 194 x 141.
    QCOMPARE(second->frameGeometry(), QRect(130, 95 + 370 + 38, 194, 141));
    popup->close();
    second->close();
}

void TestPopupForm::placementOnOtherParent()
{
    Fixture f;
    auto* plain = new QWidget(f.window.get());
    plain->setGeometry(40, 60, 300, 300);
    TBoardHighlight* c = f.circle(f.panel(QRect(536, 8, 265, 217)), QStringLiteral("Spot"), plain);
    f.show();
    TPopupForm* popup = open(c);
    // When the circle's parent is a plain widget and not a board image, the popup goes to that
    // parent's position (40, 60) and the panel's design place is not used.
    QCOMPARE(popup->frameGeometry().topLeft(), QPoint(40, 60));
    popup->close();
}

// A tool-window frame as a window manager draws it: thin borders and a caption.
const QMargins kToolFrame(1, 17, 1, 1);

void TestPopupForm::outerSizeWithFrame_data()
{
    QTest::addColumn<QSize>("panel"); // empty: no panel
    QTest::addColumn<int>("memoHeight");
    QTest::addColumn<QSize>("outer");

    // The 194 and 122 minimums apply to the outer size. When a minimum is reached, the frame comes
    // out of the client area: a 194-wide outside leaves a client 192 wide, and the no-panel client
    // is 192 x 123. Otherwise the frame is added to the client size, as in 200 + 2 = 202 or 392 +
    // 18 = 410.
    QTest::newRow("narrow panel: 194 wide outside") << QSize(185, 121) << 58 << QSize(194, 230 + 18);
    QTest::newRow("short panel: 122 high outside") << QSize(200, 5) << 20 << QSize(202, 122);
    QTest::newRow("no panel: 194 x 141 outside") << QSize() << 58 << QSize(194, 141);
    QTest::newRow("large panel: its own size plus the frame") << QSize(265, 217) << 124 << QSize(267, 410);
}

void TestPopupForm::outerSizeWithFrame()
{
    QFETCH(QSize, panel);
    QFETCH(int, memoHeight);
    QFETCH(QSize, outer);

    Fixture f;
    TRadioPanel* p = panel.isValid() ? f.panel(QRect(QPoint(200, 50), panel), memoHeight) : nullptr;
    TBoardHighlight* c = f.circle(p);
    f.show();
    // As learnt from the first framed tool window.
    auto* probe = new QWidget(f.window.get(), Qt::Tool);
    FrameExtents::rememberForKind(probe, kToolFrame);
    TPopupForm* popup = open(c);
    QVERIFY(popup);

    const QSize frame(kToolFrame.left() + kToolFrame.right(), kToolFrame.top() + kToolFrame.bottom());
    QCOMPARE(popup->size() + frame, outer);
    QCOMPARE(popup->minimumSize() + frame, outer);
    // The buttons and status bar sit in the client area that is left.
    QCOMPARE(popup->popupStatus()->geometry(), QRect(0, outer.height() - frame.height() - 19, outer.width() - frame.width(), 19));
    QCOMPARE(popup->doneButton()->geometry().right() + 1, outer.width() - frame.width() - 6);
    popup->close();
}

void TestPopupForm::clampedByOuterSize_data()
{
    QTest::addColumn<QRect>("panel");
    QTest::addColumn<QPoint>("expected");
    // The outer width is 265 + 2, so the popup goes to 1280 - 267 = 1013.
    QTest::newRow("past the right edge: the frame stays on screen")
        << QRect(1200, 40, 265, 217) << QPoint(1280 - 265 - 2, 40);
    // The outer height is 278 + 18 = 296, which puts the top at 1024 - 296 = 728.
    QTest::newRow("past the bottom edge: frame and status bar stay on screen")
        << QRect(40, 900, 185, 169) << QPoint(40, 1024 - 278 - 18);
    QTest::newRow("right edge of the frame exactly at the screen's stays")
        << QRect(1080, 40, 194, 100) << QPoint(1080, 40);
    QTest::newRow("inside the screen: not moved") << QRect(536, 8, 265, 217) << QPoint(536, 8);
}

void TestPopupForm::clampedByOuterSize()
{
    QFETCH(QRect, panel);
    QFETCH(QPoint, expected);

    Fixture f;
    TBoardHighlight* c = f.circle(f.panel(panel));
    f.show();
    auto* probe = new QWidget(f.window.get(), Qt::Tool);
    FrameExtents::rememberForKind(probe, kToolFrame);
    TPopupForm* popup = open(c);
    // The outer rectangle is worked out from the known margins and not from frameGeometry(), so it
    // does not depend on what the platform reports.
    const QRect outer = popup->geometry().marginsAdded(kToolFrame);
    QCOMPARE(outer.topLeft(), expected);
    // The whole frame, and not only the client area, must lie on the screen.
    QVERIFY(QRect(0, 0, 1280, 1024).contains(outer));
    popup->close();
}

void TestPopupForm::anchorsFollowResize()
{
    Fixture f;
    TBoardHighlight* c = f.circle(f.panel(QRect(200, 50, 265, 217), 124));
    f.show();
    TPopupForm* popup = open(c);
    popup->resize(popup->size() + QSize(40, 30));
    // Waits until the resize has been applied. 265 x 392 plus (40, 30) gives 305 x 422.
    QTRY_COMPARE(popup->size(), QSize(305, 422));

    QCOMPARE(popup->previousButton()->geometry(), QRect(6, 378, 58, 25));
    // The buttons move down 30. Next moves by half the extra width (103 + 20 = 123) and Done by
    // all of it (201 + 40 = 241).
    QCOMPARE(popup->nextButton()->geometry(), QRect(123, 378, 58, 25)); // keeps its relative place
    QCOMPARE(popup->doneButton()->geometry(), QRect(241, 378, 58, 25));
    // The memo takes all the growth: 253 + 40 wide and 124 + 30 high. The status bar moves to 422
    // - 19 = 403.
    QCOMPARE(popup->statusMemo()->geometry(), QRect(6, 218, 293, 154));
    QCOMPARE(popup->popupStatus()->geometry(), QRect(0, 403, 305, 19));
    QCOMPARE(c->radioPanel()->geometry(), QRect(0, 0, 265, 217));

    // It can be enlarged, not shrunk.
    popup->resize(100, 100);
    // The built size is the minimum, so a request for 100 x 100 is held at 265 x 392.
    QCOMPARE(popup->size(), QSize(265, 392));
    popup->close();
}

void TestPopupForm::focusGoesToPanelOrDone_data()
{
    QTest::addColumn<bool>("withPanel");
    QTest::newRow("panel") << true;
    QTest::newRow("no panel: Done") << false;
}

void TestPopupForm::focusGoesToPanelOrDone()
{
    QFETCH(bool, withPanel);
    Fixture f;
    TRadioPanel* p = withPanel ? f.panel(QRect(200, 50, 185, 81)) : nullptr;
    TBoardHighlight* c = f.circle(p);
    f.show();
    TPopupForm* popup = open(c);
    // Activation and focus arrive asynchronously, so both checks wait.
    QTRY_COMPARE(QApplication::activeWindow(), popup);
    // Focus goes to the panel when there is one, and to the Done button when there is not.
    QWidget* expected = p ? static_cast<QWidget*>(p) : popup->doneButton();
    QTRY_COMPARE(QApplication::focusWidget(), expected);
    popup->close();
}

void TestPopupForm::activationEventsReachPanelHandlers()
{
    Fixture f;
    TRadioPanel* p = f.panel(QRect(200, 50, 185, 81));
    // The popup raises them through the panel, which the form's handlers listen to.
    QStringList calls;
    // The spies count how often each signal fires, and the list records the order in which they
    // arrive.
    QSignalSpy activations(p, &TRadioPanel::activate);
    QSignalSpy deactivations(p, &TRadioPanel::deactivate);
    connect(p, &TRadioPanel::activate, this, [&] { calls << QStringLiteral("activate"); });
    connect(p, &TRadioPanel::deactivate, this, [&] { calls << QStringLiteral("deactivate"); });
    TBoardHighlight* c = f.circle(p);
    f.show();
    TPopupForm* popup = open(c);
    QTRY_VERIFY(!calls.isEmpty());
    QCOMPARE(calls.first(), QStringLiteral("activate"));
    QCOMPARE(activations.size(), 1);
    QCOMPARE(QApplication::activeWindow(), popup);
    QVERIFY(c->popupActive());

    // Activating the main window takes activation from the popup, which must raise deactivate
    // exactly once and clear popupActive.
    f.window->activateWindow();
    QTRY_COMPARE(calls.size(), 2);
    QCOMPARE(calls.last(), QStringLiteral("deactivate"));
    QCOMPARE(deactivations.size(), 1);
    QVERIFY(!c->popupActive());
    popup->close();
}

void TestPopupForm::closeBoxHidesAndUnlights()
{
    Fixture f;
    TBoardHighlight* a = f.circle(nullptr, QStringLiteral("Load"));
    // A second circle with the same title belongs to the same group, so clicking a lights both.
    TBoardHighlight* b = f.circle(nullptr, QStringLiteral("Load"));
    f.show();
    TPopupForm* popup = open(a);
    a->click();
    // The hover pin is set so the test can check that close() clears it.
    popup->setHoverPinned(true);
    QVERIFY(a->lit() && b->lit());

    // The window's close box goes through close(), as every way of closing does.
    QVERIFY(popup->close());
    QVERIFY(!popup->isVisible());
    QVERIFY(!a->lit());
    QVERIFY(!b->lit());
    QVERIFY(!popup->hoverPinned());
    QCOMPARE(a->popup(), popup); // hidden, not destroyed
}

void TestPopupForm::doneCloses()
{
    Fixture f;
    TBoardHighlight* c = f.circle(nullptr);
    f.show();
    TPopupForm* popup = open(c);
    c->click();
    // Clicking Done hides the popup and unlights the circle, as the close box does.
    QTest::mouseClick(popup->doneButton(), Qt::LeftButton);
    QVERIFY(!popup->isVisible());
    QVERIFY(!c->lit());
}

void TestPopupForm::reshownNotRebuilt()
{
    Fixture f;
    TBoardHighlight* c = f.circle(f.panel(QRect(200, 50, 185, 81)));
    f.show();
    TPopupForm* popup = open(c);
    c->click();
    QVERIFY(c->pinned());
    popup->move(321, 123); // the user moved it
    popup->close();

    c->mouseEnterNotify();
    QCOMPARE(c->popup(), popup);
    QVERIFY(popup->isVisible());
    QVERIFY(!c->pinned()); // showing a hidden popup again unpins it
    QCOMPARE(popup->pos(), QPoint(321, 123));
    // There are still three buttons, which shows that the form was not built a second time.
    QCOMPARE(popup->findChildren<QPushButton*>().size(), 3);
    popup->close();
}

void TestPopupForm::popupOfAnotherBoardFoundByCaptionAndKind_data()
{
    QTest::addColumn<TBoardHighlight::THighlightType>("secondType");
    QTest::addColumn<bool>("secondBuilds");
    QTest::newRow("same caption and kind: no second popup") << TBoardHighlight::htSettings << false;
    QTest::newRow("other kind: its own popup") << TBoardHighlight::htOptions << true;
}

void TestPopupForm::popupOfAnotherBoardFoundByCaptionAndKind()
{
    QFETCH(TBoardHighlight::THighlightType, secondType);
    QFETCH(bool, secondBuilds);

    Fixture f;
    // A second board holds b and its mate, with the same caption as a on the first board.
    auto* otherBoard = new TBoardImage(f.window.get());
    otherBoard->setCenterOnForm(false);
    otherBoard->setGeometry(0, 0, 90, 90);
    TBoardHighlight* a = f.circle(nullptr, QStringLiteral("Spot"));
    TBoardHighlight* b = f.circle(nullptr, QStringLiteral("Spot"), otherBoard);
    TBoardHighlight* bMate = f.circle(nullptr, QStringLiteral("Spot"), otherBoard);
    // a keeps its default kind. The first row gives b htSettings and expects a's popup to be
    // reused, not a new one built.
    b->SetHighlightType(secondType);
    bMate->SetHighlightType(secondType);
    f.show();

    TPopupForm* first = open(a);
    first->close(); // hidden popups are found too
    b->mouseEnterNotify();
    QVERIFY(b->lit());
    // b gets a popup of its own only when its kind differs from a's.
    QCOMPARE(b->popup() != nullptr, secondBuilds);
    // The circle that was entered carries the group's popup, and its mate never gets one.
    QCOMPARE(bMate->popup(), nullptr);
    // The entry goes to b's own group only, never to the other board's circle.
    QVERIFY(bMate->lit());
    QVERIFY(!a->lit());
    // In both rows a's popup stays hidden.
    QVERIFY(!first->isVisible());
    if (b->popup())
        b->popup()->close();
}

void TestPopupForm::popupGoesWithItsCircle()
{
    Fixture f;
    TBoardHighlight* c = f.circle(f.panel(QRect(200, 50, 185, 81)));
    f.show();
    // A QPointer turns null when its object is destroyed, so these two show that deleting the
    // circle also destroys the popup and its memo.
    QPointer<TPopupForm> popup = open(c);
    QPointer<QObject> memo = popup->statusMemo();
    delete c;
    QVERIFY(popup.isNull());
    QVERIFY(memo.isNull());
}

void TestPopupForm::popupIsAWindowNamedByItsTitle_data()
{
    QTest::addColumn<bool>("withPanel");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("name");
    QTest::newRow("with a panel") << true << "Port Resources"
                                  << "Port Resources";
    QTest::newRow("without a panel") << false << "Serial Connector #1"
                                     << "Serial Connector #1";
    // The name shown to accessibility drops each ampersand, the same as the window title does.
    QTest::newRow("ampersands are not read out") << false << "Baud &Clock && Rate"
                                                 << "Baud Clock  Rate";
}

void TestPopupForm::popupIsAWindowNamedByItsTitle()
{
    QFETCH(bool, withPanel);
    QFETCH(QString, title);
    QFETCH(QString, name);

    Fixture f;
    TBoardHighlight* c = f.circle(withPanel ? f.panel(QRect(200, 50, 185, 81)) : nullptr, title);
    f.show();
    TPopupForm* popup = open(c);
    // Waits for the popup to be exposed, so accessibility does not report it as invisible.
    QVERIFY(QTest::qWaitForWindowExposed(popup));

    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(popup);
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), name);
    QVERIFY(!window->state().invisible);
    // Its buttons are found inside it by what they say.
    QStringList buttons;
    // Walks the window's direct accessible children and keeps the names of the push buttons in
    // child order, which must be Previous, Next, Done.
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface* child = window->child(i);
        if (child->role() == QAccessible::PushButton)
            buttons << child->text(QAccessible::Name);
    }
    QCOMPARE(buttons, (QStringList{"Previous", "Next", "Done"}));
    popup->close();
}

QTEST_MAIN(TestPopupForm)
#include "test_popupform.moc"
