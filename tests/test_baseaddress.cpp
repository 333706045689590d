// The control base address: typing in BaseEdit, the jumpers A4..A9 with their mirrors, and clicks.

#include "MainFormHarness.h"

#include "TRadioPanel.h"
#include "Types.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QTest>

namespace {

// The six address glyphs as "A4..A9" digits, 1 = fitted.
QString addressJumpers(const TMainForm& f)
{
    // Reads A4 first, so the left end of the string is the lowest address bit. A fitted jumper
    // stands for a 0 bit, so 300 gives A4..A7 fitted and A8, A9 open: "111100".
    return fitted(f.BaseJumper4A) + fitted(f.BaseJumper5A) + fitted(f.BaseJumper6A) + fitted(f.BaseJumper7A) +
           fitted(f.BaseJumper8A) + fitted(f.BaseJumper9A);
}

// The edit's background: the window colour for a valid text, the panel's for an invalid one.
QColor editColour(const TMainForm& f)
{
    return f.BaseEdit->palette().color(QPalette::Base);
}

// True when each copy matches its source: 8B follows A8, and 9B and 9C both follow A9. A4..A7 have
// no copies to check.
bool mirrorsAgree(const TMainForm& f)
{
    return f.BaseJumper8B->closed() == f.BaseJumper8A->closed() &&
           f.BaseJumper9B->closed() == f.BaseJumper9A->closed() &&
           f.BaseJumper9C->closed() == f.BaseJumper9A->closed();
}

} // namespace

class TestBaseAddress : public QObject {
    Q_OBJECT

private slots:
    void typedText_data();
    void typedText();
    void invalidTextKeepsJumpers_data();
    void invalidTextKeepsJumpers();
    void typingThreeThirtyThreeHundred();
    void clickingA4TogglesTextAndBack();
    void clickAfterInvalidTextRestoresEdit();
    void clickWithFeedbackClearsIt();
    void clickingA9MovesMirrors();
    void mirrorsHaveNoHandler();
};

// The rows expect the address kept to bits 4..9. Lower bits and bits above A9 are dropped and
// reported as "Actual: ...", and leading zeros never count. Example: 2e0 is 10 1110 0000 in
// binary, so only A4 and A8 stay fitted, giving "100010". FFFFFFFF keeps 3F0, with all six open.
void TestBaseAddress::typedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("feedback");
    QTest::addColumn<QString>("jumpers"); // A4..A9, 1 = fitted

    QTest::newRow("300") << "300"
                         << ""
                         << "111100";
    QTest::newRow("leading zero 0300") << "0300"
                                       << ""
                                       << "111100";
    QTest::newRow("lower case 2e0") << "2e0"
                                    << ""
                                    << "100010";
    QTest::newRow("2E8 not settable") << "2E8"
                                      << "Actual: 2E0"
                                      << "100010";
    QTest::newRow("1300 above ten bits") << "1300"
                                         << "Actual: 300"
                                         << "111100";
    QTest::newRow("0") << "0"
                       << ""
                       << "111111";
    QTest::newRow("000") << "000"
                         << ""
                         << "111111";
    QTest::newRow("FFFFFFFF") << "FFFFFFFF"
                              << "Actual: 3F0"
                              << "000000";
    QTest::newRow("many leading zeros") << "00000000000310"
                                        << ""
                                        << "011100";
}

void TestBaseAddress::typedText()
{
    QFETCH(QString, text);
    QFETCH(QString, feedback);
    QFETCH(QString, jumpers);
    MainFormHarness h;
    TMainForm& f = *h.form;
    // Leave the start state first, so that every row changes something.
    f.BaseEdit->setText(QStringLiteral("1F0"));
    f.BaseEdit->setText(text);
    QCOMPARE(f.BaseLabelFeedback->text(), feedback);
    QCOMPARE(addressJumpers(f), jumpers);
    QVERIFY(mirrorsAgree(f));
    // Even when the feedback reports a changed value, the text counts as valid and keeps the
    // window colour.
    QCOMPARE(editColour(f), toQColor(clWindow));
}

// Each row is text the edit refuses: empty text, a character that is not a hex digit, a prefix, or
// nine significant digits. Fourteen characters with leading zeros are accepted in typedText.
void TestBaseAddress::invalidTextKeepsJumpers_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("leading blank") << " 300";
    QTest::newRow("dollar prefix") << "$300";
    QTest::newRow("0x prefix") << "0x300";
    QTest::newRow("letter after F") << "3G0";
    QTest::newRow("nine significant digits") << "123456789";
}

void TestBaseAddress::invalidTextKeepsJumpers()
{
    QFETCH(QString, text);
    MainFormHarness h;
    TMainForm& f = *h.form;
    // Typing 2E8 first gives a state with feedback, so the checks below show that refused text
    // leaves the feedback as well as the jumpers as they were.
    f.BaseEdit->setText(QStringLiteral("2E8"));
    f.BaseEdit->setText(text);
    // Refused text only greys the edit to the panel's colour, which is clBtnFace, and shows no
    // message.
    QCOMPARE(editColour(f), toQColor(f.BasePanel->color()));
    QCOMPARE(editColour(f), toQColor(clBtnFace));
    QCOMPARE(f.BaseLabelFeedback->text(), QStringLiteral("Actual: 2E0"));
    QCOMPARE(addressJumpers(f), QStringLiteral("100010"));
    QVERIFY(mirrorsAgree(f));
    QVERIFY(h.messages.shown.isEmpty());
}

// Each keystroke is parsed at once. 3 alone has no bit from 4 up, so the value is 0 and all six
// are fitted. 30 sets bits 4 and 5, which opens A4 and A5 and gives "001111".
void TestBaseAddress::typingThreeThirtyThreeHundred()
{
    MainFormHarness h;
    TMainForm& f = *h.form;
    f.BaseEdit->setText(QString());
    QTest::keyClick(f.BaseEdit, Qt::Key_3);
    QCOMPARE(f.BaseEdit->text(), QStringLiteral("3"));
    QCOMPARE(f.BaseLabelFeedback->text(), QStringLiteral("Actual: 0"));
    QCOMPARE(addressJumpers(f), QStringLiteral("111111"));
    QTest::keyClick(f.BaseEdit, Qt::Key_0);
    QCOMPARE(f.BaseLabelFeedback->text(), QString());
    QCOMPARE(addressJumpers(f), QStringLiteral("001111"));
    QTest::keyClick(f.BaseEdit, Qt::Key_0);
    QCOMPARE(f.BaseEdit->text(), QStringLiteral("300"));
    QCOMPARE(f.BaseLabelFeedback->text(), QString());
    QCOMPARE(addressJumpers(f), QStringLiteral("111100"));
    QVERIFY(mirrorsAgree(f));
}

// The harness starts at 300 with A4 fitted. Opening A4 adds 10, and fitting it again returns the
// text to 300.
void TestBaseAddress::clickingA4TogglesTextAndBack()
{
    MainFormHarness h;
    TMainForm& f = *h.form;
    MainFormHarness::click(f.BaseJumper4A);
    QVERIFY(!f.BaseJumper4A->closed());
    QCOMPARE(f.BaseEdit->text(), QStringLiteral("310"));
    MainFormHarness::click(f.BaseJumper4A);
    QVERIFY(f.BaseJumper4A->closed());
    QCOMPARE(f.BaseEdit->text(), QStringLiteral("300"));
    QCOMPARE(addressJumpers(f), QStringLiteral("111100"));
}

void TestBaseAddress::clickAfterInvalidTextRestoresEdit()
{
    MainFormHarness h;
    TMainForm& f = *h.form;
    // The refused text leaves the jumpers at 300. Opening A5 adds 20 and rewrites the edit with
    // valid text, 320, which restores the colour.
    f.BaseEdit->setText(QStringLiteral("3G0"));
    QCOMPARE(editColour(f), toQColor(clBtnFace));
    MainFormHarness::click(f.BaseJumper5A);
    QCOMPARE(f.BaseEdit->text(), QStringLiteral("320"));
    QCOMPARE(editColour(f), toQColor(clWindow));
    QCOMPARE(f.BaseLabelFeedback->text(), QString());
}

void TestBaseAddress::clickWithFeedbackClearsIt()
{
    MainFormHarness h;
    TMainForm& f = *h.form;
    f.BaseEdit->setText(QStringLiteral("2E8"));
    QCOMPARE(f.BaseLabelFeedback->text(), QStringLiteral("Actual: 2E0"));
    MainFormHarness::click(f.BaseJumper4A); // A4 opens: 2E0 + 10
    QCOMPARE(f.BaseEdit->text(), QStringLiteral("2F0"));
    QCOMPARE(f.BaseLabelFeedback->text(), QString());
}

void TestBaseAddress::clickingA9MovesMirrors()
{
    MainFormHarness h;
    TMainForm& f = *h.form;
    MainFormHarness::click(f.BaseJumper9A); // A9 fitted: 300 - 200
    QCOMPARE(f.BaseEdit->text(), QStringLiteral("100"));
    QVERIFY(f.BaseJumper9B->closed());
    QVERIFY(f.BaseJumper9C->closed());
    // 8B copies A8, which is still open at 300.
    QVERIFY(!f.BaseJumper8B->closed());
    MainFormHarness::click(f.BaseJumper8A);
    // Fitting A8 as well clears the last set bit: 100 - 100 = 0.
    QCOMPARE(f.BaseEdit->text(), QStringLiteral("0"));
    QVERIFY(f.BaseJumper8B->closed());
}

void TestBaseAddress::mirrorsHaveNoHandler()
{
    MainFormHarness h;
    TMainForm& f = *h.form;
    // The copies are disabled. A click changes neither their state nor the start text 300.
    for (TTwoJumper* mirror : {f.BaseJumper8B, f.BaseJumper9B, f.BaseJumper9C}) {
        QVERIFY(!mirror->isEnabled());
        // A click on a mirror does nothing.
        const bool closed = mirror->closed();
        MainFormHarness::click(mirror);
        QCOMPARE(mirror->closed(), closed);
        QCOMPARE(f.BaseEdit->text(), QStringLiteral("300"));
    }
}

QTEST_MAIN(TestBaseAddress)
#include "test_baseaddress.moc"
