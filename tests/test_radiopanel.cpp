// Route the widget mouse helpers through the window, as real input arrives.
#define QTEST_QPA_MOUSE_HANDLING

#include "Anchors.h"
#include "TRadioPanel.h"
#include "TTwoJumper.h"
#include "Types.h"

#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <memory>

using enum Anchors::TAnchorKind;

// Derived classes must fail the exact class tests of panel and glyph.
class DerivedJumper : public TTwoJumper {
    Q_OBJECT
public:
    using TTwoJumper::TTwoJumper;
};

// Inheriting the constructors keeps construction identical to TRadioPanel, so in
// derivedPanelHasNoRadioBehaviour only the dynamic class differs.
class DerivedPanel : public TRadioPanel {
    Q_OBJECT
public:
    using TRadioPanel::TRadioPanel;
};

namespace {

// A form's handlers: each logs what it heard and from whom.
class HandlerLog : public QObject {
    Q_OBJECT
public:
    // Entries are appended in arrival order, so radio() can check that the radioChange handler ran
    // before the glyph's click handler.
    QStringList log;
    // Keeps sender() of each entered emission, so onEnter can check both how many arrived and that
    // all came from the panel.
    QList<QObject*> enterSenders;

public slots:
    // Logs the jumper passed as the argument rather than sender(), so a log line names the glyph
    // even though the panel emits the signal.
    void radioChange(TTwoJumper* jumper) { log << "radio " + jumper->objectName(); }
    // sender() is only meaningful inside a signal delivery; this slot is only connected to the
    // glyphs' clicked signals.
    void click() { log << "click " + sender()->objectName(); }
    void enter() { enterSenders << sender(); }
};

// Clicks the centre of the glyph in its own coordinates; because the events pass through the
// window, callers show the form and wait for exposure before calling it.
void clickGlyph(TTwoJumper* glyph)
{
    QTest::mouseClick(glyph, Qt::LeftButton, {}, glyph->rect().center());
}

} // namespace

// Every test function, and every data row, runs between init and cleanup, so each starts from a
// fresh 400 x 300 form holding one hidden panel named ModePanel.
class TestRadioPanel : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void defaults();
    void changesNotify_data();
    void changesNotify();
    void painting_data();
    void painting();
    void linesAreCopied_data();
    void linesAreCopied();
    void finalAnchors_data();
    void finalAnchors();
    void radio_data();
    void radio();
    void derivedPanelHasNoRadioBehaviour();
    void onEnter_data();
    void onEnter();

private:
    // Owns the whole widget tree; the panel and every widget a test adds are children of it, so
    // tests create them with new and never delete them.
    std::unique_ptr<QWidget> form;
    // Non-owning; set to null whenever the widget it points to has been destroyed.
    TRadioPanel* panel = nullptr;
};

void TestRadioPanel::init()
{
    form = std::make_unique<QWidget>();
    form->resize(400, 300);
    panel = new TRadioPanel(form.get());
    panel->setObjectName("ModePanel");
}

void TestRadioPanel::cleanup()
{
    // Destroying the form destroys the panel along with every child the test added.
    form.reset();
    panel = nullptr;
}

void TestRadioPanel::defaults()
{
    // This default size fixes the pixel positions used in painting and the popup size in
    // finalAnchors.
    QCOMPARE(panel->size(), QSize(194, 100));
    QVERIFY(panel->isHidden());
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // Because of this, the other tests call panel->show() before showing the form.
    QVERIFY(!panel->isVisible()); // not shown with its form

    QCOMPARE(panel->radioEnabled(), false);
    QVERIFY(panel->lines().isEmpty());
    // The popup in finalAnchors is sized from this value: 100 + 58 = 158 high.
    QCOMPARE(panel->memoHeight(), 58);
    // FinalAnchors is stored apart from the anchors in force; both are left and top until
    // moveIntoPopup.
    QCOMPARE(panel->finalAnchors(), akLeft | akTop);
    QCOMPARE(Anchors::anchors(panel), akLeft | akTop);
    QCOMPARE(panel->color(), clBtnFace);
    QCOMPARE(panel->bevelOuter(), TRadioPanel::TBevelCut::bvNone);
    QVERIFY(!panel->inPopup());
    QVERIFY(panel->windowTitle().isEmpty());

    // Starting at propertyOffset skips inherited QWidget properties, so the list holds only the
    // panel's own properties, in declaration order, and each must have a notify signal for
    // changesNotify to spy on.
    const QMetaObject* mo = panel->metaObject();
    QStringList names;
    for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i) {
        names << QString::fromLatin1(mo->property(i).name());
        QVERIFY2(mo->property(i).hasNotifySignal(), mo->property(i).name());
    }
    QCOMPARE(names,
             (QStringList{"RadioEnabled", "Lines", "MemoHeight", "FinalAnchors", "Color", "BevelOuter"}));
}

void TestRadioPanel::changesNotify_data()
{
    // Each row names a panel property and a value that differs from its default.
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("otherValue");

    QTest::newRow("RadioEnabled") << QByteArray("RadioEnabled") << QVariant(true);
    QTest::newRow("Lines") << QByteArray("Lines") << QVariant(QStringList{"a line"});
    QTest::newRow("MemoHeight") << QByteArray("MemoHeight") << QVariant(80);
    QTest::newRow("FinalAnchors") << QByteArray("FinalAnchors")
                                  << QVariant::fromValue(Anchors::TAnchors(akLeft | akBottom));
    QTest::newRow("Color") << QByteArray("Color") << QVariant(quint32(0x00FF00));
    QTest::newRow("BevelOuter") << QByteArray("BevelOuter")
                                << QVariant::fromValue(TRadioPanel::TBevelCut::bvRaised);
}

// A change is announced once; setting the value the panel already has announces nothing.
void TestRadioPanel::changesNotify()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, otherValue);

    const QMetaProperty meta = panel->metaObject()->property(panel->metaObject()->indexOfProperty(property));
    QSignalSpy spy(panel, meta.notifySignal());
    // Writing back the value just read must not emit the notify signal.
    QVERIFY(panel->setProperty(property, panel->property(property)));
    QCOMPARE(spy.size(), 0);
    QVERIFY(panel->setProperty(property, otherValue));
    // The second identical write is a no-op, so the spy counts exactly one emission.
    QVERIFY(panel->setProperty(property, otherValue));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(panel->property(property), otherValue);
}

void TestRadioPanel::painting_data()
{
    QTest::addColumn<TRadioPanel::TBevelCut>("bevel");
    QTest::addColumn<QRgb>("topLeft");
    QTest::addColumn<QRgb>("bottomRight");

    // setColor(0x112233) is expected to paint red 0x33 and blue 0x11, so the colour value keeps
    // red in its low byte and blue in its high byte.
    const QRgb face = qRgb(0x33, 0x22, 0x11);
    const QRgb shadow = qRgb(160, 160, 160);
    const QRgb white = qRgb(255, 255, 255);
    QTest::newRow("no bevel: plain colour") << TRadioPanel::TBevelCut::bvNone << face << face;
    QTest::newRow("lowered: shadow above, light below")
        << TRadioPanel::TBevelCut::bvLowered << shadow << white;
    QTest::newRow("raised: light above, shadow below") << TRadioPanel::TBevelCut::bvRaised << white << shadow;
}

void TestRadioPanel::painting()
{
    QFETCH(TRadioPanel::TBevelCut, bevel);
    QFETCH(QRgb, topLeft);
    QFETCH(QRgb, bottomRight);

    panel->setColor(0x112233);
    panel->setBevelOuter(bevel);
    // grab() renders the widget without showing it, so the hidden panel can still be painted.
    const QImage shot = panel->grab().toImage();
    // On the 194 x 100 panel, (0,0) and (100,0) lie on the top edge, (193,99) and (193,50) on the
    // right edge, and (97,50) near the centre, which shows the face colour whatever the bevel.
    QCOMPARE(shot.pixel(0, 0), topLeft);
    QCOMPARE(shot.pixel(100, 0), topLeft);
    QCOMPARE(shot.pixel(193, 99), bottomRight);
    QCOMPARE(shot.pixel(193, 50), bottomRight);
    QCOMPARE(shot.pixel(97, 50), qRgb(0x33, 0x22, 0x11));
}

void TestRadioPanel::linesAreCopied_data()
{
    QTest::addColumn<bool>("throughProperty");
    QTest::newRow("setter") << false;
    QTest::newRow("property system") << true;
}

void TestRadioPanel::linesAreCopied()
{
    QFETCH(bool, throughProperty);

    // The empty middle entry checks that empty lines are kept.
    QStringList source{"first", "", "third"};
    if (throughProperty)
        QVERIFY(panel->setProperty("Lines", source));
    else
        panel->setLines(source);
    // Changing the caller's list after the write must leave the panel's lines as they were.
    source[0] = "changed";
    source << "appended";
    QCOMPARE(panel->lines(), (QStringList{"first", "", "third"}));

    // Clearing this list must leave the panel's three lines in place.
    QStringList read = panel->lines();
    read.clear();
    QCOMPARE(panel->lines().size(), 3);
}

void TestRadioPanel::finalAnchors_data()
{
    QTest::addColumn<Anchors::TAnchors>("finalAnchors");
    QTest::addColumn<QRect>("afterGrowth"); // panel geometry after the popup grows by 20 x 10

    // The popup grows by 20 x 10: left and top anchors keep the geometry, all four sides widen it
    // to 214 x 110, and right and bottom keep the size but shift it to (20, 10).
    QTest::newRow("left, top: stays") << (akLeft | akTop) << QRect(0, 0, 194, 100);
    QTest::newRow("all sides: grows") << (akLeft | akTop | akRight | akBottom) << QRect(0, 0, 214, 110);
    QTest::newRow("right, bottom: moves") << (akRight | akBottom) << QRect(20, 10, 194, 100);
}

void TestRadioPanel::finalAnchors()
{
    QFETCH(Anchors::TAnchors, finalAnchors);
    QFETCH(QRect, afterGrowth);

    // The move to (30, 40) shows that moveIntoPopup puts the panel back at the popup's origin.
    panel->move(30, 40);
    panel->setFinalAnchors(finalAnchors);
    QCOMPARE(panel->finalAnchors(), finalAnchors);
    QCOMPARE(Anchors::anchors(panel), akLeft | akTop); // not yet in force

    auto popup = std::make_unique<QWidget>();
    popup->resize(194, 100 + 58);
    // Per the checks that follow, this reparents the panel into the popup at (0, 0), makes it
    // visible there and puts the stored final anchors in force.
    panel->moveIntoPopup(popup.get());
    QCOMPARE(panel->parentWidget(), popup.get());
    QCOMPARE(panel->pos(), QPoint(0, 0));
    QVERIFY(panel->isVisibleTo(popup.get()));
    QVERIFY(panel->inPopup());
    QCOMPARE(Anchors::anchors(panel), finalAnchors);

    popup->show();
    QVERIFY(QTest::qWaitForWindowExposed(popup.get()));
    popup->resize(214, 168);
    // Polls until the anchored geometry matches or the timeout expires, since the layout may
    // follow the resize only after events are processed.
    QTRY_COMPARE(panel->geometry(), afterGrowth);

    // Once in the popup, a new value is in force at once.
    panel->setFinalAnchors(akLeft | akTop | akRight);
    QCOMPARE(Anchors::anchors(panel), akLeft | akTop | akRight);

    // The popup now owns the panel, so deleting it deletes the panel as well; cleanup then deletes
    // a form without it.
    popup.reset();
    panel = nullptr; // went with its popup
}

void TestRadioPanel::radio_data()
{
    QTest::addColumn<bool>("radioEnabled");
    QTest::addColumn<QList<bool>>("before"); // Closed of the three direct glyphs
    QTest::addColumn<int>("clicked");        // 0..2 direct glyphs, 3 the nested glyph
    QTest::addColumn<QList<bool>>("after");
    QTest::addColumn<bool>("radioChange");

    using L = QList<bool>;
    // With radio on, closing glyph 0 opens the previously closed glyph 1 and reports the change.
    QTest::newRow("open glyph while another is closed") << true << L{0, 1, 0} << 0 << L{1, 0, 0} << true;
    // Nothing else was closed, so glyph 1 closes but no radioChange is emitted.
    QTest::newRow("open glyph while all are open") << true << L{0, 0, 0} << 1 << L{0, 1, 0} << false;
    // Clicking the only closed glyph leaves it closed, yet radioChange is still emitted.
    QTest::newRow("the closed glyph stays closed") << true << L{0, 1, 0} << 1 << L{0, 1, 0} << true;
    QTest::newRow("several closed: only the clicked one stays")
        << true << L{1, 1, 1} << 2 << L{0, 0, 1} << true;
    QTest::newRow("radio off: only the clicked glyph toggles")
        << false << L{0, 1, 0} << 0 << L{1, 1, 0} << false;
    QTest::newRow("radio off: closed glyph opens") << false << L{0, 1, 0} << 1 << L{0, 0, 0} << false;
    // The nested glyph is not a direct child of the panel: it toggles itself, but the others and
    // radioChange are untouched.
    QTest::newRow("nested glyph triggers nothing") << true << L{0, 1, 0} << 3 << L{0, 1, 0} << false;
}

void TestRadioPanel::radio()
{
    QFETCH(bool, radioEnabled);
    QFETCH(QList<bool>, before);
    QFETCH(int, clicked);
    QFETCH(QList<bool>, after);
    QFETCH(bool, radioChange);

    panel->setRadioEnabled(radioEnabled);
    QList<TTwoJumper*> glyphs;
    for (int i = 0; i < 3; ++i) {
        auto* glyph = new TTwoJumper(panel);
        glyph->setObjectName(QStringLiteral("Jumper%1").arg(i));
        // The glyphs sit at x = 5, 45 and 85, clear of the derived jumper at 125 and of the nested
        // box below them.
        glyph->move(5 + 40 * i, 5);
        glyph->setClosed(before[i]);
        glyphs << glyph;
    }
    // Bystanders the radio behaviour must leave alone.
    (new QLabel("label", panel))->move(100, 70);
    // Left closed with radio on; no row may open it, because it is not exactly a TTwoJumper.
    auto* derived = new DerivedJumper(panel);
    derived->move(125, 5);
    derived->setClosed(true);
    auto* nestedBox = new QWidget(panel);
    nestedBox->setGeometry(5, 40, 60, 30);
    auto* nested = new TTwoJumper(nestedBox);
    nested->setObjectName("Nested");
    nested->move(5, 5);
    // Appended as index 3 so that clicked = 3 selects it.
    glyphs << nested;

    HandlerLog handlers;
    connect(panel, &TRadioPanel::radioChange, &handlers, &HandlerLog::radioChange);
    for (TTwoJumper* glyph : glyphs)
        connect(glyph, &TTwoJumper::clicked, &handlers, &HandlerLog::click);
    // The spy also keeps the argument, so its type and identity can be checked below.
    QSignalSpy radioSpy(panel, &TRadioPanel::radioChange);
    panel->show();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));

    clickGlyph(glyphs[clicked]);
    const QStringList& log = handlers.log;

    for (int i = 0; i < 3; ++i)
        QCOMPARE(glyphs[i]->closed(), after[i]);
    QCOMPARE(derived->closed(), true);
    // The nested glyph only changes when it is the one clicked, going from open to closed.
    QCOMPARE(nested->closed(), clicked == 3);

    QStringList expected;
    // The radio entry must come before the click entry, so the panel handles the click before the
    // glyph emits clicked.
    if (radioChange)
        expected << "radio " + glyphs[clicked]->objectName(); // the glyph, not the panel
    expected << "click " + glyphs[clicked]->objectName();
    QCOMPARE(log, expected);
    QCOMPARE(radioSpy.size(), radioChange ? 1 : 0);
    if (radioChange)
        QCOMPARE(qvariant_cast<TTwoJumper*>(radioSpy.at(0).at(0)), glyphs[clicked]);
}

void TestRadioPanel::derivedPanelHasNoRadioBehaviour()
{
    // Radio is enabled here, yet clicking the first glyph closes it without opening the second and
    // without emitting radioChange.
    auto* derived = new DerivedPanel(form.get());
    derived->setRadioEnabled(true);
    auto* first = new TTwoJumper(derived);
    auto* second = new TTwoJumper(derived);
    second->move(50, 0);
    second->setClosed(true);
    QSignalSpy radioChanges(derived, &TRadioPanel::radioChange);
    derived->show();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));

    clickGlyph(first);
    QCOMPARE(first->closed(), true);
    QCOMPARE(second->closed(), true);
    QCOMPARE(radioChanges.size(), 0);
}

void TestRadioPanel::onEnter_data()
{
    QTest::addColumn<QStringList>("focusPath"); // editors focused in turn
    QTest::addColumn<int>("enters");

    // entered fires once each time focus moves from outside the panel to any widget inside it,
    // including nested ones; moves within the panel and moves between outside widgets fire
    // nothing.
    QTest::newRow("outside to inside") << QStringList{"Outside", "InnerA"} << 1;
    QTest::newRow("moves inside the panel") << QStringList{"Outside", "InnerA", "InnerB", "InnerA"} << 1;
    QTest::newRow("in, out and in again") << QStringList{"Outside", "InnerA", "Outside", "InnerB"} << 2;
    QTest::newRow("into a nested editor") << QStringList{"Outside", "Deep"} << 1;
    QTest::newRow("stays outside") << QStringList{"Outside", "Other"} << 0;
}

void TestRadioPanel::onEnter()
{
    QFETCH(QStringList, focusPath);
    QFETCH(int, enters);

    auto addEdit = [](QWidget* parent, const QString& name, int y) {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(name);
        edit->move(5, y);
        return edit;
    };
    // Outside and Other are children of the form, not of the panel; y = 275 still fits within the
    // 300-pixel form.
    addEdit(form.get(), "Outside", 250);
    addEdit(form.get(), "Other", 275);
    addEdit(panel, "InnerA", 5);
    addEdit(panel, "InnerB", 35);
    auto* box = new QWidget(panel);
    // Deep sits inside this box, so it is a grandchild of the panel.
    box->setGeometry(0, 60, 190, 35);
    addEdit(box, "Deep", 5);

    HandlerLog handlers;
    connect(panel, &TRadioPanel::entered, &handlers, &HandlerLog::enter);
    const QList<QObject*>& senders = handlers.enterSenders;
    panel->show();
    form->show();
    // Focus changes need an active window, so this waits for activation rather than mere exposure.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));

    for (const QString& name : focusPath) {
        auto* edit = form->findChild<QLineEdit*>(name);
        QVERIFY(edit);
        edit->setFocus(Qt::OtherFocusReason);
        // Waiting until the application's focus widget follows means each step of the path
        // completes before the next starts.
        QTRY_COMPARE(QApplication::focusWidget(), edit);
    }
    QCOMPARE(senders.size(), enters);
    for (QObject* sender : senders)
        QCOMPARE(sender, panel);
}

// Creates the application object and runs every private slot, calling init before and cleanup
// after each one.
QTEST_MAIN(TestRadioPanel)
#include "test_radiopanel.moc"
