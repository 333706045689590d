// Port options: mode, Auto RTS and termination glyphs, baud clock and port disable.
// Each row runs user steps from the start state and compares a compact picture of the panels.

#include "MainFormHarness.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTest>

namespace {

// "<mode> <32 85 R8 4x 42 RL TL, 1 = fitted> auto=<on|off|hidden> load=<hidden|item/count>"
QString modePicture(const TMainForm& f)
{
    // An unselected combo (index -1) is written as "-" rather than as its empty current text, so a
    // lost selection shows up in the picture.
    const QString mode = f.ModeCombo->currentIndex() < 0 ? QStringLiteral("-") : f.ModeCombo->currentText();
    // One character per A glyph, in the order given in the picture's header, with 1 where fitted.
    // The start state "0111000" reads as 85, R8 and 4x fitted. The B mirrors are left out here
    // because verifyInvariants checks them.
    const QString glyphs = fitted(f.RS232JumperA) + fitted(f.RS485JumperA) + fitted(f.AutoRTSJumperA) +
                           fitted(f.RS4xxJumperA) + fitted(f.RS422JumperA) + fitted(f.RLJumperA) +
                           fitted(f.TLJumperA);
    // Hidden is tested first, so a hidden check box reads "hidden" whatever its checked state.
    // Under RS-232 the box is hidden while its state still follows the R8 glyph.
    const QString autoRts = f.AutoRTSCheck->isHidden()    ? QStringLiteral("hidden")
                            : f.AutoRTSCheck->isChecked() ? QStringLiteral("on")
                                                          : QStringLiteral("off");
    // The item count goes with the text because both termination lists start with "No
    // Termination": "No Termination/2" is the RS-485 list and "No Termination/4" the RS-422 one.
    const QString load =
        f.LoadCombo->isHidden()
            ? QStringLiteral("hidden")
            : QStringLiteral("%1/%2").arg(f.LoadCombo->currentText()).arg(f.LoadCombo->count());
    // The multi-argument arg fills all four places in one pass, so text taken from a combo is
    // never scanned again for further placeholders.
    return QStringLiteral("%1 %2 auto=%3 load=%4").arg(mode, glyphs, autoRts, load);
}

// "clock=<index> X8=<A B C> df=<index> DF=<A B C>"
QString headerPicture(const TMainForm& f)
{
    // Each chained arg fills the lowest remaining placeholder, %1 through %4 in turn; the start
    // state gives "clock=0 X8=000 df=0 DF=000".
    return QStringLiteral("clock=%1 X8=%2 df=%3 DF=%4")
        .arg(f.ClockCombo->currentIndex())
        .arg(fitted(f.ClockJumperA) + fitted(f.ClockJumperB) + fitted(f.ClockJumperC))
        .arg(f.DFCombo->currentIndex())
        .arg(fitted(f.DFJumperA) + fitted(f.DFJumperB) + fitted(f.DFJumperC));
}

// Steps separated by ';': "mode N", "load N", "clock N", "df N" (a user's pick),
// "click GLYPH" (a mouse click), "auto on|off" (a click on the check box when it is to change).
void run(MainFormHarness& h, const QString& steps)
{
    // QVERIFY2 and QFAIL inside this helper return from run only. The failure is still recorded
    // for the row, and the caller's own checks then run on whatever steps were done.
    TMainForm& f = *h.form;
    // SkipEmptyParts drops the empty piece after a trailing ';'. Each piece is trimmed, so "mode
    // 0; click X" gives "click X" as its second step, but two spaces inside a step make three
    // words and fail the check below.
    const QStringList list = steps.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& step : list) {
        const QStringList words = step.trimmed().split(QLatin1Char(' '));
        QVERIFY2(words.size() == 2, qPrintable(step));
        const QString& verb = words.at(0);
        const QString& arg = words.at(1);
        // toInt gives 0 for text that is not a number, so a mistyped argument picks the first item
        // rather than failing.
        if (verb == QLatin1String("mode"))
            MainFormHarness::pick(f.ModeCombo, arg.toInt());
        else if (verb == QLatin1String("load"))
            MainFormHarness::pick(f.LoadCombo, arg.toInt());
        else if (verb == QLatin1String("clock"))
            MainFormHarness::pick(f.ClockCombo, arg.toInt());
        else if (verb == QLatin1String("df"))
            MainFormHarness::pick(f.DFCombo, arg.toInt());
        else if (verb == QLatin1String("auto")) {
            // The box is clicked only when its state differs from the one asked for, so "auto on"
            // on a checked box does nothing. A mouse click, rather than setChecked, drives the
            // same path a user's click takes.
            if (f.AutoRTSCheck->isChecked() != (arg == QLatin1String("on")))
                QTest::mouseClick(f.AutoRTSCheck, Qt::LeftButton);
        } else if (verb == QLatin1String("click")) {
            TTwoJumper* glyph = h.glyph(arg);
            // A name with no glyph, or a disabled glyph, fails the row, so a step can never click
            // a glyph the user could not.
            QVERIFY2(glyph && glyph->isEnabled(), qPrintable(step));
            MainFormHarness::click(glyph);
        } else
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
}

// What holds after every step: mirrors carry the enabled glyph's state, and the termination
// and Auto RTS controls are enabled exactly where their choice exists.
void verifyInvariants(const TMainForm& f)
{
    // Each A glyph is paired with its B mirror, in the same order as the glyph string of
    // modePicture.
    const std::pair<TTwoJumper*, TTwoJumper*> mirrors[] = {{f.RS232JumperA, f.RS232JumperB},
                                                           {f.RS485JumperA, f.RS485JumperB},
                                                           {f.AutoRTSJumperA, f.AutoRTSJumperB},
                                                           {f.RS4xxJumperA, f.RS4xxJumperB},
                                                           {f.RS422JumperA, f.RS422JumperB},
                                                           {f.RLJumperA, f.RLJumperB},
                                                           {f.TLJumperA, f.TLJumperB}};
    for (const auto& [glyph, mirror] : mirrors)
        QVERIFY2(glyph->closed() == mirror->closed(), qPrintable(mirror->objectName()));
    // The TL and RL glyphs and labels follow the visibility of the termination list. Under RS-232
    // they are disabled yet keep their drawn state, as the row "422 both, then 232" shows with
    // "1000011".
    const bool loadShown = !f.LoadCombo->isHidden();
    QCOMPARE(f.TLJumperA->isEnabled(), loadShown);
    QCOMPARE(f.RLJumperA->isEnabled(), loadShown);
    QCOMPARE(f.TLLabelB->isEnabled(), loadShown);
    QCOMPARE(f.RLLabelB->isEnabled(), loadShown);
    // R8 is clickable only in mode index 1, which the start picture shows to be RS-485.
    QCOMPARE(f.AutoRTSJumperA->isEnabled(), f.ModeCombo->currentIndex() == 1);
    // The check box and R8 agree even while the box is hidden, so leaving RS-485 with Auto RTS
    // checked must open R8 as well.
    QCOMPARE(f.AutoRTSCheck->isChecked(), f.AutoRTSJumperA->closed());
}

} // namespace

// QTest runs each private slot as a test, calling the slot's _data function first to build its
// rows.
class TestPortOptions : public QObject {
    Q_OBJECT

private slots:
    void startState();
    void modeAndTermination_data();
    void modeAndTermination();
    void emptyModeSelectionBecomesRS232();
    void clockAndPortDisable_data();
    void clockAndPortDisable();
};

// A fresh form is RS-485 with Auto RTS on and the two-item termination list at "No Termination".
// The clock and port-disable groups are at their first choice with every glyph open.
void TestPortOptions::startState()
{
    MainFormHarness h;
    QCOMPARE(modePicture(*h.form), QStringLiteral("RS-485 0111000 auto=on load=No Termination/2"));
    QCOMPARE(headerPicture(*h.form), QStringLiteral("clock=0 X8=000 df=0 DF=000"));
    verifyInvariants(*h.form);
}

// Each row runs from the start state. A mode glyph click selects the mode whose pattern matches
// the glyph's new state. From RS-485 (85 and 4x fitted), fitting 32 gives RS-232 and opening 85
// gives RS-422. From RS-232, opening 32 falls back to RS-485.
void TestPortOptions::modeAndTermination_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("picture");

    // The three mode pictures with nothing else changed; only RS-422's termination list has four
    // items.
    const QString rs232 = QStringLiteral("RS-232 1000000 auto=hidden load=hidden");
    const QString rs485 = QStringLiteral("RS-485 0111000 auto=on load=No Termination/2");
    const QString rs422 = QStringLiteral("RS-422 0001100 auto=hidden load=No Termination/4");

    QTest::newRow("485: click 32 selects 232") << "click RS232JumperA" << rs232;
    QTest::newRow("485: click 85 selects 422") << "click RS485JumperA" << rs422;
    QTest::newRow("485: click 4x selects 232") << "click RS4xxJumperA" << rs232;
    QTest::newRow("485: click 42 selects 422") << "click RS422JumperA" << rs422;
    QTest::newRow("232: click 32 selects 485") << "mode 0; click RS232JumperA" << rs485;
    QTest::newRow("232: click 4x selects 485") << "mode 0; click RS4xxJumperA" << rs485;
    QTest::newRow("232: click 85 selects 485") << "mode 0; click RS485JumperA" << rs485;
    QTest::newRow("232: click 42 selects 422") << "mode 0; click RS422JumperA" << rs422;
    QTest::newRow("422: click 32 selects 232") << "mode 2; click RS232JumperA" << rs232;
    QTest::newRow("422: click 4x selects 232") << "mode 2; click RS4xxJumperA" << rs232;
    QTest::newRow("422: click 85 selects 485") << "mode 2; click RS485JumperA" << rs485;
    QTest::newRow("422: click 42 selects 485") << "mode 2; click RS422JumperA" << rs485;
    QTest::newRow("232 then 485 checks Auto RTS again") << "mode 0; mode 1" << rs485;
    // Picking RS-485 again while it is already the mode resets the termination to "No
    // Termination".
    QTest::newRow("485 with termination, picked again, resets it") << "load 1; mode 1" << rs485;
    QTest::newRow("485: pick Termination") << "load 1"
                                           << "RS-485 0111001 auto=on load=Termination/2";
    // In RS-485 the single "Termination" fits TL only. An RL click while TL is open fits TL, and
    // the next RL click opens it again.
    QTest::newRow("485: RL click with TL open fits TL") << "click RLJumperA"
                                                        << "RS-485 0111001 auto=on load=Termination/2";
    QTest::newRow("485: second RL click opens TL") << "click RLJumperA; click RLJumperA" << rs485;
    QTest::newRow("485: TL click") << "click TLJumperA"
                                   << "RS-485 0111001 auto=on load=Termination/2";
    // RS-422 load items are 0 none, 1 transmit (TL), 2 receive (RL) and 3 both. Clicking one glyph
    // of "both" leaves the other glyph's item.
    QTest::newRow("422: TL click terminates transmit")
        << "mode 2; click TLJumperA"
        << "RS-422 0001101 auto=hidden load=Terminate Transmit/4";
    QTest::newRow("422: TL then RL terminates both") << "mode 2; click TLJumperA; click RLJumperA"
                                                     << "RS-422 0001111 auto=hidden load=Terminate Both/4";
    QTest::newRow("422: both, TL click leaves receive")
        << "mode 2; load 3; click TLJumperA"
        << "RS-422 0001110 auto=hidden load=Terminate Receive/4";
    QTest::newRow("422: both, RL click leaves transmit")
        << "mode 2; load 3; click RLJumperA"
        << "RS-422 0001101 auto=hidden load=Terminate Transmit/4";
    // RS-232 hides the list, but the TL and RL glyphs stay drawn fitted. Going on to RS-485
    // rebuilds the two-item list at "No Termination".
    QTest::newRow("422 both, then 232 keeps TL and RL drawn") << "mode 2; load 3; mode 0"
                                                              << "RS-232 1000011 auto=hidden load=hidden";
    QTest::newRow("422 both, 232, then 485 shows two items") << "mode 2; load 3; mode 0; mode 1" << rs485;
    // Unchecking Auto RTS opens R8, and an R8 click toggles the box either way.
    QTest::newRow("Auto RTS unchecked opens R8") << "auto off"
                                                 << "RS-485 0101000 auto=off load=No Termination/2";
    QTest::newRow("R8 click checks Auto RTS again") << "auto off; click AutoRTSJumperA" << rs485;
    QTest::newRow("R8 click unchecks Auto RTS") << "click AutoRTSJumperA"
                                                << "RS-485 0101000 auto=off load=No Termination/2";
}

// Besides the picture, each row checks the invariants and that mode and termination choices showed
// no message box and wrote nothing to the card.
void TestPortOptions::modeAndTermination()
{
    QFETCH(QString, steps);
    QFETCH(QString, picture);
    MainFormHarness h;
    run(h, steps);
    QCOMPARE(modePicture(*h.form), picture);
    verifyInvariants(*h.form);
    QVERIFY(h.messages.shown.isEmpty());
    QVERIFY(h.writes().isEmpty());
}

// A pick of -1 leaves no selection, and the form turns it into index 0, RS-232, rather than
// keeping an empty combo.
void TestPortOptions::emptyModeSelectionBecomesRS232()
{
    MainFormHarness h;
    MainFormHarness::pick(h.form->ModeCombo, -1);
    QCOMPARE(modePicture(*h.form), QStringLiteral("RS-232 1000000 auto=hidden load=hidden"));
    QCOMPARE(h.form->ModeCombo->currentIndex(), 0);
    verifyInvariants(*h.form);
}

// Picking a clock or port-disable choice, or clicking the A glyph of its group, fits or opens all
// three glyphs of that group together. A second click returns to the first choice.
void TestPortOptions::clockAndPortDisable_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("picture");
    QTest::newRow("X8 picked fits X8 everywhere") << "clock 1"
                                                  << "clock=1 X8=111 df=0 DF=000";
    QTest::newRow("X1 picked again") << "clock 1; clock 0"
                                     << "clock=0 X8=000 df=0 DF=000";
    QTest::newRow("X8 glyph click selects X8") << "click ClockJumperA"
                                               << "clock=1 X8=111 df=0 DF=000";
    QTest::newRow("X8 glyph clicked twice") << "click ClockJumperA; click ClockJumperA"
                                            << "clock=0 X8=000 df=0 DF=000";
    QTest::newRow("Disable Ports fits DF everywhere") << "df 1"
                                                      << "clock=0 X8=000 df=1 DF=111";
    QTest::newRow("DF glyph click selects Disable") << "click DFJumperA"
                                                    << "clock=0 X8=000 df=1 DF=111";
    QTest::newRow("DF glyph clicked twice") << "click DFJumperA; click DFJumperA"
                                            << "clock=0 X8=000 df=0 DF=000";
    QTest::newRow("both") << "df 1; click ClockJumperA"
                          << "clock=1 X8=111 df=1 DF=111";
}

// The mode picture is also compared with the start state, so clock and port-disable steps must
// leave the mode panel untouched.
void TestPortOptions::clockAndPortDisable()
{
    QFETCH(QString, steps);
    QFETCH(QString, picture);
    MainFormHarness h;
    run(h, steps);
    QCOMPARE(headerPicture(*h.form), picture);
    QCOMPARE(modePicture(*h.form), QStringLiteral("RS-485 0111000 auto=on load=No Termination/2"));
}

// QTEST_MAIN provides main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestPortOptions)
#include "test_portoptions.moc"
