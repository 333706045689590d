// The layout reader: every kind of value reaches its property, references and handlers are bound
// after all components exist, and every fault names its line, component and property.

#include "Controls.h"
#include "KeyDownRelay.h"
#include "LayoutReader.h"
#include "TForm.h"
#include "Types.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMetaType>
#include <QPointer>
#include <QTest>

#include <memory>

// A component with one property of each kind the reader converts.
class TProbe : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("OnPoke", "poked")
    Q_PROPERTY(int Number READ number WRITE setNumber)
    Q_PROPERTY(quint32 Colour READ colour WRITE setColour)
    Q_PROPERTY(quint8 Small READ small WRITE setSmall)
    Q_PROPERTY(bool Flag READ flag WRITE setFlag)
    Q_PROPERTY(QString Name READ name WRITE setName)
    Q_PROPERTY(QStringList Texts READ texts WRITE setTexts)
    Q_PROPERTY(TSide Side READ side WRITE setSide)
    Q_PROPERTY(TSides Sides READ sides WRITE setSides)
    Q_PROPERTY(Qt::Alignment Alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(TProbe* Buddy READ buddy WRITE setBuddy)
    Q_PROPERTY(int Fixed READ fixed)

public:
    // This is an enum property: layouts set it by key, such as sdMiddle, and a key it lacks, such
    // as sdUp, is a fault naming that key.
    enum class TSide : quint8 { sdLeft, sdRight, sdMiddle };
    Q_ENUM(TSide)
    enum class TSideKind { skLeft = 0x1, skTop = 0x2, skRight = 0x4, skBottom = 0x8 };
    // A set written as [skRight, skBottom] combines one bit per key, giving 0x4 | 0x8 = 0xC.
    Q_DECLARE_FLAGS(TSides, TSideKind)
    Q_FLAG(TSides)

    explicit TProbe(QWidget* parent = nullptr) : QWidget(parent) {}

    int number() const { return m_number; }
    void setNumber(int n)
    {
        m_number = n;
        // This records whether LayoutReader::loading() was true while Number was assigned.
        // valuesReachTheirProperties uses it to show the flag is on during a load.
        m_loadingSeen = LayoutReader::loading();
    }
    quint32 colour() const { return m_colour; }
    void setColour(quint32 c) { m_colour = c; }
    // Small is a quint8, so 255 is accepted and 256 must fail as out of range.
    quint8 small() const { return m_small; }
    void setSmall(quint8 s) { m_small = s; }
    bool flag() const { return m_flag; }
    void setFlag(bool f) { m_flag = f; }
    QString name() const { return m_name; }
    void setName(const QString& n) { m_name = n; }
    QStringList texts() const { return m_texts; }
    void setTexts(const QStringList& t) { m_texts = t; }
    TSide side() const { return m_side; }
    void setSide(TSide s) { m_side = s; }
    TSides sides() const { return m_sides; }
    void setSides(TSides s) { m_sides = s; }
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment a) { m_alignment = a; }
    TProbe* buddy() const { return m_buddy; }
    void setBuddy(TProbe* b) { m_buddy = b; }
    // Fixed has READ but no WRITE, so assigning it in a layout must fail as read-only.
    int fixed() const { return 7; }
    bool loadingSeen() const { return m_loadingSeen; }

    // This emits poked, the signal the class info pairs with the OnPoke event, so tests can fire a
    // bound handler from code.
    void poke() { emit poked(); }

signals:
    void poked();

private:
    int m_number = 0;
    quint32 m_colour = 0;
    quint8 m_small = 0;
    bool m_flag = false;
    QString m_name;
    QStringList m_texts;
    TSide m_side = TSide::sdLeft;
    // The default is {skLeft, skTop}, so Sides = [] must clear these bits rather than leave the
    // default.
    TSides m_sides = TSides(TSideKind::skLeft) | TSideKind::skTop;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    TProbe* m_buddy = nullptr;
    bool m_loadingSeen = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TProbe::TSides)

// A component that is no widget, pointing at a widget.
class TProbeLink : public QObject {
    Q_OBJECT
    Q_PROPERTY(QWidget* Target READ target WRITE setTarget)

public:
    // This is a component that is no widget. Its Target property is a widget reference, and the
    // reader keeps the form as its parent.
    explicit TProbeLink(QObject* parent = nullptr) : QObject(parent) {}
    QWidget* target() const { return m_target; }
    void setTarget(QWidget* t) { m_target = t; }

private:
    QWidget* m_target = nullptr;
};

// Its slots are the handlers; they count into globals so that a test can outlive the form.
int g_pokes = 0;
// This is the last sender probePoke saw. Tests use it to check that the handler runs with the
// component, or the menu action, as sender.
QObject* g_pokeSender = nullptr;
int g_boxClicks = 0;

// This is the form class named on every layout's root line. Its private slots are the handlers
// layouts refer to by name, so a name that is no slot of it is an unknown handler.
class TProbeForm : public TForm {
    Q_OBJECT

public:
    using TForm::TForm;

private slots:
    void probePoke()
    {
        ++g_pokes;
        g_pokeSender = sender();
    }
    void boxClick() { ++g_boxClicks; }
    // It takes a QKeyEvent*, so it fits OnKeyDown but is the wrong type for OnPoke, whose signal
    // carries no argument.
    void editKeyDown(QKeyEvent*) {}
};

class TestLayoutReader : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void faultsNameLineComponentAndProperty_data();
    void faultsNameLineComponentAndProperty();
    void failedLoadLeavesNoComponents();
    void failedLoadTakesItsKeyRelaysAway();
    void valuesReachTheirProperties();
    void handlersAreBoundAfterLoadingAndFire();
    void destroyedFormRunsNoHandler();
    void formChildrenLiveInTheClientArea();
    void menuBecomesTheFormsMenuBar();
    void tabOrderFollowsTheLayout();
    void childOfAShownParentIsShownUnlessHidden();

private:
    // This is a copy of the global registry plus this test's classes. init rebuilds it for every
    // test, so a class added by one test does not reach the next.
    ClassRegistry m_registry;
    // Each test gets a fresh form. Some tests destroy it early, in which case cleanup resets an
    // already empty pointer.
    std::unique_ptr<TProbeForm> m_form;
};

void TestLayoutReader::init()
{
    m_registry = ClassRegistry::global();
    m_registry.add<TProbe>(QStringLiteral("TProbe"));
    m_registry.add<TProbeLink>(QStringLiteral("TProbeLink"));
    // TFussy's factory always throws, standing for a class that refuses the parent it is given.
    // The reader must report this as a refusal on that component's line.
    m_registry.add(QStringLiteral("TFussy"), [](QObject*) -> QObject* {
        throw LayoutError(QStringLiteral("TFussy wants another parent"));
    });
    // The counters are reset before the form exists, because handlers count into globals that
    // outlive any form.
    g_pokes = 0;
    g_pokeSender = nullptr;
    g_boxClicks = 0;
    m_form = std::make_unique<TProbeForm>();
}

void TestLayoutReader::cleanup()
{
    m_form.reset();
}

void TestLayoutReader::faultsNameLineComponentAndProperty_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QStringList>("expected");

    const QString head = QStringLiteral("object Form: TProbeForm\n");
    QTest::newRow("unknown class") << head + "  object P: TNoSuchThing\n  end\nend\n"
                                   << QStringList{"line 2", "'P'", "unknown class", "TNoSuchThing"};
    QTest::newRow("unknown property")
        << head + "  object P: TProbe\n    Colour = 1\n    Wobble = 3\n  end\nend\n"
        << QStringList{"line 4", "'P'", "'Wobble'", "unknown property"};
    QTest::newRow("read-only property") << head + "  object P: TProbe\n    Fixed = 3\n  end\nend\n"
                                        << QStringList{"line 3", "'Fixed'", "read-only"};
    // A quoted value is a string even when its text is digits, so an integer property rejects it
    // by type, not as a bad number.
    QTest::newRow("string for an integer")
        << head + "  object P: TProbe\n    Number = '12'\n  end\nend\n"
        << QStringList{"line 3", "'Number'", "wrong value type", "integer"};
    QTest::newRow("bad number") << head + "  object P: TProbe\n    Number = 12x\n  end\nend\n"
                                << QStringList{"line 3", "'Number'", "bad number"};
    QTest::newRow("integer out of range") << head + "  object P: TProbe\n    Small = 256\n  end\nend\n"
                                          << QStringList{"line 3", "'Small'", "out of range"};
    // A boolean takes only True or False, so an identifier such as Yes is refused with a message
    // naming both.
    QTest::newRow("identifier for a boolean") << head + "  object P: TProbe\n    Flag = Yes\n  end\nend\n"
                                              << QStringList{"line 3", "'Flag'", "True or False"};
    QTest::newRow("unknown enum key") << head + "  object P: TProbe\n    Side = sdUp\n  end\nend\n"
                                      << QStringList{"line 3", "'Side'", "'sdUp' is not a key"};
    QTest::newRow("unknown key in a set")
        << head + "  object P: TProbe\n    Sides = [skLeft, akTop]\n  end\nend\n"
        << QStringList{"line 3", "'Sides'", "'akTop' is not a key"};
    QTest::newRow("unknown handler") << head + "  object P: TProbe\n    OnPoke = NoSuchHandler\n  end\nend\n"
                                     << QStringList{"line 3", "'P'", "'OnPoke'", "unknown handler",
                                                    "NoSuchHandler"};
    // editKeyDown is a slot of the form but takes a QKeyEvent*, so the message names that
    // parameter type.
    QTest::newRow("handler of the wrong type")
        << head + "  object P: TProbe\n    OnPoke = editKeyDown\n  end\nend\n"
        << QStringList{"line 3", "'P'", "'OnPoke'", "wrong type", "QKeyEvent*"};
    // An event name the component lacks is reported the same way as any unknown property.
    QTest::newRow("event the component does not have")
        << head + "  object P: TProbe\n    OnWobble = probePoke\n  end\nend\n"
        << QStringList{"line 3", "'P'", "'OnWobble'", "unknown property"};
    QTest::newRow("handler that is no slot of the form")
        << head + "  object P: TProbe\n    OnPoke = deleteLater2\n  end\nend\n"
        << QStringList{"line 3", "'P'", "'OnPoke'", "unknown handler", "deleteLater2"};
    QTest::newRow("dangling reference")
        << head + "  object P: TProbe\n    Buddy = Nobody\n  end\nend\n"
        << QStringList{"line 3", "'P'", "'Buddy'", "dangling reference", "Nobody"};
    QTest::newRow("reference to the wrong class")
        << head + "  object P: TProbe\n    Buddy = L\n  end\n  object L: TLabel\n  end\nend\n"
        << QStringList{"line 3", "'Buddy'", "wrong value type", "QLabel"};
    // The only inner end closes P, so the root Form is left open. The message therefore names
    // 'Form' rather than a line.
    QTest::newRow("missing end") << head + "  object P: TProbe\n    Number = 1\nend\n"
                                 << QStringList{"'Form'", "missing 'end'"};
    QTest::newRow("duplicate component name")
        << head + "  object P: TProbe\n  end\n  object P: TLabel\n  end\nend\n"
        << QStringList{"line 4", "duplicate component name", "'P'"};
    QTest::newRow("root class mismatch")
        << QStringLiteral("object Form: TOtherForm\nend\n")
        << QStringList{"line 1", "root class mismatch", "TOtherForm", "TProbeForm"};
    QTest::newRow("menu entry outside a menu")
        << head + "  object Item: TMenuItem\n  end\nend\n"
        << QStringList{"line 2", "'Item'", "refused", "menu bar or a menu"};
    QTest::newRow("missing equals sign") << head + "  object P: TProbe\n    Number 5\n  end\nend\n"
                                         << QStringList{"line 3", "'Number'", "expected '='"};
    QTest::newRow("unterminated string") << head + "  object P: TProbe\n    Name = 'abc\n  end\nend\n"
                                         << QStringList{"line 3", "'Name'", "unterminated string"};
    QTest::newRow("two statements on one line")
        << head + "  object P: TProbe\n    Number = 5 Flag = True\n  end\nend\n"
        << QStringList{"line 3", "one statement per line"};
    QTest::newRow("text after the final end") << head + "end\nobject More: TProbe\n"
                                              << QStringList{"line 3", "after the final 'end'"};
    QTest::newRow("factory refuses its parent")
        << head + "  object F: TFussy\n  end\nend\n"
        << QStringList{"line 2", "'F'", "refused", "wants another parent"};
    // P is a widget nested under K, a plain QObject, so the reader has no widget to parent it to.
    QTest::newRow("widget under a non-widget")
        << head + "  object K: TProbeLink\n    object P: TProbe\n    end\n  end\nend\n"
        << QStringList{"line 3", "'P'", "needs a widget"};
}

// Only LayoutError is caught, so a load that succeeds leaves the message empty and fails the test.
// The last check requires the loading flag to be cleared even when load throws.
void TestLayoutReader::faultsNameLineComponentAndProperty()
{
    QFETCH(QString, layout);
    QFETCH(QStringList, expected);
    QString message;
    try {
        LayoutReader::load(layout, m_form.get(), m_registry);
    } catch (const LayoutError& error) {
        message = error.message();
    }
    QVERIFY2(!message.isEmpty(), "no LayoutError");
    for (const QString& words : expected)
        QVERIFY2(message.contains(words), qPrintable(QStringLiteral("'%1' not in: %2").arg(words, message)));
    QVERIFY(!LayoutReader::loading());
}

// The fault, a dangling Buddy on C, is found only after A, its child B, the menu and its item all
// exist. This checks that the reader removes everything made so far, the menu bar included.
void TestLayoutReader::failedLoadLeavesNoComponents()
{
    const QString layout = QStringLiteral("object Form: TProbeForm\n"
                                          "  object A: TProbe\n"
                                          "    object B: TProbe\n"
                                          "    end\n"
                                          "  end\n"
                                          "  object Menu: TMainMenu\n"
                                          "    object Item: TMenuItem\n"
                                          "    end\n"
                                          "  end\n"
                                          "  object C: TProbe\n"
                                          "    Buddy = Missing\n"
                                          "  end\n"
                                          "end\n");
    QVERIFY_THROWS_EXCEPTION(LayoutError, LayoutReader::load(layout, m_form.get(), m_registry));
    QVERIFY(m_form->findChildren<TProbe*>().isEmpty());
    QVERIFY(!m_form->findChild<QAction*>(QStringLiteral("Item")));
    QVERIFY(m_form->findChildren<QMenuBar*>().isEmpty());
}

// The key relay of the form itself is no component the load made, but the load did make it.
void TestLayoutReader::failedLoadTakesItsKeyRelaysAway()
{
    const QString layout = QStringLiteral("object Form: TProbeForm\n"
                                          "  OnKeyDown = editKeyDown\n"
                                          "  object P: TProbe\n"
                                          "    OnPoke = NoSuchHandler\n"
                                          "  end\n"
                                          "end\n");
    QVERIFY_THROWS_EXCEPTION(LayoutError, LayoutReader::load(layout, m_form.get(), m_registry));
    // The root's OnKeyDown binding puts a KeyDownRelay under the form. It would remain here if
    // failure cleanup removed only the components the layout names.
    QVERIFY(m_form->findChildren<KeyDownRelay*>().isEmpty());
}

void TestLayoutReader::valuesReachTheirProperties()
{
    // The layout covers whole-line and trailing # comments, '' as a quote inside a string, # kept
    // inside quotes, a string list over two lines with an empty item, $ hex, negatives, enum keys,
    // sets including the empty one, | joined alignment flags, a dotted sub-property and references
    // in both directions.
    const QString layout = QStringLiteral("# comment line\n"
                                          "object Form: TProbeForm\n"
                                          "  Caption = 'It''s here'   # trailing comment\n"
                                          "  object Outer: TProbe\n"
                                          "    Left = -8\n"
                                          "    Top = 16\n"
                                          "    Width = 120\n"
                                          "    Height = 90\n"
                                          "    Number = -42\n"
                                          "    Colour = $80000005\n"
                                          "    Small = 255\n"
                                          "    Flag = True\n"
                                          "    Name = 'a # b'\n"
                                          "    Texts = ('first' ''\n"
                                          "             'third')\n"
                                          "    Side = sdMiddle\n"
                                          "    Sides = [skRight, skBottom]\n"
                                          "    Alignment = AlignHCenter|AlignVCenter\n"
                                          "    Buddy = Inner\n"
                                          "    Enabled = False\n"
                                          "    object Inner: TProbe\n"
                                          "      Sides = []\n"
                                          "      Colour = clBtnFace\n"
                                          "      Constraints.MaxWidth = 40\n"
                                          "      Buddy = Outer\n"
                                          "    end\n"
                                          "  end\n"
                                          "  object Lines: TLabel\n"
                                          "    Caption = ('.' '.' '.')\n"
                                          "    Alignment = AlignRight|AlignTop\n"
                                          "  end\n"
                                          "  object Link: TProbeLink\n"
                                          "    Target = Outer\n"
                                          "  end\n"
                                          "end\n");
    // A successful load is one that throws no LayoutError.
    LayoutReader::load(layout, m_form.get(), m_registry);

    QCOMPARE(m_form->objectName(), QStringLiteral("Form"));
    QCOMPARE(m_form->caption(), QStringLiteral("It's here"));
    auto* outer = m_form->findChild<TProbe*>(QStringLiteral("Outer"));
    auto* inner = m_form->findChild<TProbe*>(QStringLiteral("Inner"));
    QVERIFY(outer && inner);
    QCOMPARE(inner->parentWidget(), outer);
    // Left, Top, Width and Height together give the geometry, and Left = -8 shows negative
    // positions are kept.
    QCOMPARE(outer->geometry(), QRect(-8, 16, 120, 90));
    QCOMPARE(outer->number(), -42);
    // 0x80000005 exceeds int's maximum, so the $ value must be read unsigned to reach the quint32
    // Colour intact.
    QCOMPARE(outer->colour(), 0x80000005u);
    QCOMPARE(outer->small(), quint8(255));
    QVERIFY(outer->flag());
    QCOMPARE(outer->name(), QStringLiteral("a # b"));
    QCOMPARE(outer->texts(), (QStringList{"first", "", "third"}));
    QCOMPARE(outer->side(), TProbe::TSide::sdMiddle);
    QCOMPARE(outer->sides(), TProbe::TSides(TProbe::TSideKind::skRight | TProbe::TSideKind::skBottom));
    QCOMPARE(inner->sides(), TProbe::TSides());
    QCOMPARE(inner->colour(), clBtnFace);
    // The dotted name Constraints.MaxWidth reaches the widget's maximum width.
    QCOMPARE(inner->maximumWidth(), 40);
    QCOMPARE(outer->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    QCOMPARE(outer->buddy(), inner);
    QCOMPARE(inner->buddy(), outer); // a reference back to a component made earlier
    QVERIFY(!outer->isEnabled());
    QVERIFY(outer->loadingSeen());
    QVERIFY(!LayoutReader::loading());

    auto* lines = m_form->findChild<QLabel*>(QStringLiteral("Lines"));
    QVERIFY(lines);
    // A TLabel Caption given as a list of three strings becomes their text joined by newlines.
    QCOMPARE(lines->text(), QStringLiteral(".\n.\n."));
    QCOMPARE(lines->alignment(), Qt::AlignRight | Qt::AlignTop);

    auto* link = m_form->findChild<TProbeLink*>(QStringLiteral("Link"));
    QVERIFY(link);
    QCOMPARE(link->parent(), m_form.get()); // a non-widget keeps the form itself as owner
    QCOMPARE(link->target(), outer);
}

void TestLayoutReader::handlersAreBoundAfterLoadingAndFire()
{
    // The check box's state is set before its handler appears and again after it: neither
    // assignment may run the handler while the layout is read.
    const QString layout = QStringLiteral("object Form: TProbeForm\n"
                                          "  object Box: TCheckBox\n"
                                          "    OnClick = boxClick\n"
                                          "    Checked = True\n"
                                          "  end\n"
                                          "  object P: TProbe\n"
                                          "    OnPoke = probePoke\n"
                                          "  end\n"
                                          "end\n");
    LayoutReader::load(layout, m_form.get(), m_registry);
    QCOMPARE(g_boxClicks, 0);
    auto* box = m_form->findChild<QCheckBox*>(QStringLiteral("Box"));
    QVERIFY(box && box->isChecked());
    box->setChecked(false);
    // Setting the state from code after loading counts as one click, so the handler is connected
    // by now. The zero above shows that Checked = True during loading did not run it.
    QCOMPARE(g_boxClicks, 1);

    auto* probe = m_form->findChild<TProbe*>(QStringLiteral("P"));
    QVERIFY(probe);
    QCOMPARE(g_pokes, 0);
    probe->poke();
    QCOMPARE(g_pokes, 1);
    // The handler's sender() is the component itself, not the form or some relay.
    QCOMPARE(g_pokeSender, probe);
}

void TestLayoutReader::destroyedFormRunsNoHandler()
{
    // A component that outlives its form (here moved elsewhere; in the program, one whose event
    // comes while the form is being destroyed) finds its handlers gone with the form.
    const QString layout = QStringLiteral("object Form: TProbeForm\n"
                                          "  object P: TProbe\n"
                                          "    OnPoke = probePoke\n"
                                          "  end\n"
                                          "end\n");
    LayoutReader::load(layout, m_form.get(), m_registry);
    QPointer<TProbe> probe = m_form->findChild<TProbe*>(QStringLiteral("P"));
    QWidget elsewhere;
    // P is given another parent so that destroying the form does not delete it along with the
    // form.
    probe->setParent(&elsewhere);
    probe->poke();
    QCOMPARE(g_pokes, 1);
    // Destroying the form, the receiver, drops its connections. The QPointer check shows P is
    // still alive, yet its next poke reaches no handler.
    m_form.reset();
    QVERIFY(probe);
    probe->poke();
    QCOMPARE(g_pokes, 1);
}

void TestLayoutReader::formChildrenLiveInTheClientArea()
{
    const QString layout = QStringLiteral("object Form: TProbeForm\n"
                                          "  ClientWidth = 300\n"
                                          "  ClientHeight = 200\n"
                                          "  Color = $00FFFF\n"
                                          "  object P: TProbe\n"
                                          "    Left = 5\n"
                                          "    Top = 6\n"
                                          "  end\n"
                                          "  object Menu: TMainMenu\n"
                                          "    object File1: TMenuItem\n"
                                          "      Caption = '&File'\n"
                                          "    end\n"
                                          "  end\n"
                                          "  object Plain: TPlainProbe\n"
                                          "    Left = 7\n"
                                          "    Top = 8\n"
                                          "  end\n"
                                          "end\n");
    // A factory that puts its widget straight under the form, past the client area.
    m_registry.add(QStringLiteral("TPlainProbe"),
                   [](QObject* parent) -> QObject* { return new TProbe(qobject_cast<QWidget*>(parent)); });
    LayoutReader::load(layout, m_form.get(), m_registry);
    auto* probe = m_form->findChild<TProbe*>(QStringLiteral("P"));
    QVERIFY(probe);
    QCOMPARE(probe->parentWidget(), m_form->clientArea());
    QCOMPARE(probe->pos(), QPoint(5, 6));
    auto* plain = m_form->findChild<TProbe*>(QStringLiteral("Plain"));
    QVERIFY(plain);
    // The factory used the form as parent, yet the component ends up in the client area with its
    // Left and Top kept.
    QCOMPARE(plain->parentWidget(), m_form->clientArea());
    QCOMPARE(plain->pos(), QPoint(7, 8));
    // Color = $00FFFF must read as clYellow.
    QCOMPARE(m_form->color(), clYellow);
    // The menu bar sits above the client area, which keeps the size the layout asks for.
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    // ClientWidth and ClientHeight size the client area, not the whole form.
    QCOMPARE(m_form->clientArea()->size(), QSize(300, 200));
    // The menu bar adds height above the 200-pixel client area.
    QVERIFY(m_form->height() > 200);
    // The centre of the client area shows the form's Color, converted through toQColor.
    QCOMPARE(m_form->clientArea()->grab().toImage().pixelColor(150, 100), toQColor(clYellow));
}

// TMainMenu becomes a QMenuBar set as the form's menu widget. An item with child items becomes a
// QMenu whose menu action sits in the bar, and one without is a plain QAction. A leaf's OnClick
// runs on trigger, with the action as sender.
void TestLayoutReader::menuBecomesTheFormsMenuBar()
{
    const QString layout = QStringLiteral("object Form: TProbeForm\n"
                                          "  object Menu: TMainMenu\n"
                                          "    object File1: TMenuItem\n"
                                          "      Caption = '&File'\n"
                                          "      object Exit1: TMenuItem\n"
                                          "        Caption = 'E&xit'\n"
                                          "        OnClick = probePoke\n"
                                          "      end\n"
                                          "    end\n"
                                          "    object Help1: TMenuItem\n"
                                          "      Caption = '&Help'\n"
                                          "    end\n"
                                          "  end\n"
                                          "end\n");
    LayoutReader::load(layout, m_form.get(), m_registry);
    auto* menu = m_form->findChild<QMenuBar*>(QStringLiteral("Menu"));
    QVERIFY(menu);
    QCOMPARE(m_form->menuWidget(), menu);
    const QList<QAction*> top = menu->actions();
    QCOMPARE(top.size(), 2);
    auto* file = m_form->findChild<QMenu*>(QStringLiteral("File1"));
    auto* help = m_form->findChild<QAction*>(QStringLiteral("Help1"));
    QVERIFY(file && help);
    QCOMPARE(top.at(0), file->menuAction());
    QCOMPARE(top.at(1), help);
    QCOMPARE(file->title(), QStringLiteral("&File"));
    QCOMPARE(file->actions().size(), 1);
    QAction* exit = file->actions().at(0);
    QCOMPARE(exit->objectName(), QStringLiteral("Exit1"));
    QCOMPARE(exit->text(), QStringLiteral("E&xit"));
    exit->trigger();
    QCOMPARE(g_pokes, 1);
    QCOMPARE(g_pokeSender, exit);
}

void TestLayoutReader::tabOrderFollowsTheLayout()
{
    // Created in the order A, B, C, D; the tab cycle must be B, D, A, C.
    const QString layout = QStringLiteral("object Form: TProbeForm\n"
                                          "  object A: TEdit\n    TabOrder = 2\n  end\n"
                                          "  object B: TEdit\n    TabOrder = 0\n  end\n"
                                          "  object C: TEdit\n    TabOrder = 3\n  end\n"
                                          "  object D: TEdit\n    TabOrder = 1\n  end\n"
                                          "end\n");
    LayoutReader::load(layout, m_form.get(), m_registry);
    // This walks the focus chain from a widget, skipping any widget whose focus policy is NoFocus,
    // and returns the next focusable widget's name.
    const auto nextFocusable = [](QWidget* widget) {
        do
            widget = widget->nextInFocusChain();
        while (widget->focusPolicy() == Qt::NoFocus);
        return widget->objectName();
    };
    // Ending with B again checks that the cycle wraps from C back to the first edit.
    const QStringList expected = {"B", "D", "A", "C", "B"};
    for (int i = 0; i + 1 < expected.size(); ++i) {
        auto* edit = m_form->findChild<QLineEdit*>(expected.at(i));
        QVERIFY(edit);
        QCOMPARE(nextFocusable(edit), expected.at(i + 1));
    }
    // Each edit's accessible name is set to its component name.
    QCOMPARE(m_form->findChild<QLineEdit*>(QStringLiteral("A"))->accessibleName(), QStringLiteral("A"));
}

void TestLayoutReader::childOfAShownParentIsShownUnlessHidden()
{
    // Qt leaves a child added to an already visible parent hidden until it is shown. Showing the
    // form first checks that the reader shows new components itself, except one with Visible =
    // False.
    m_form->show();
    const QString layout = QStringLiteral("object Form: TProbeForm\n"
                                          "  object Shown: TProbe\n"
                                          "  end\n"
                                          "  object Hidden: TProbe\n"
                                          "    Visible = False\n"
                                          "  end\n"
                                          "end\n");
    LayoutReader::load(layout, m_form.get(), m_registry);
    QVERIFY(m_form->findChild<TProbe*>(QStringLiteral("Shown"))->isVisible());
    QVERIFY(!m_form->findChild<TProbe*>(QStringLiteral("Hidden"))->isVisible());
}

QTEST_MAIN(TestLayoutReader)
#include "test_layout_reader.moc"
