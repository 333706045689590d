// The form class every window of the program is: its client area (its own, or the one a
// compiled form file brings), its client size below the menu bar, its colour and its cancel button.

#include "TForm.h"
#include "Types.h"

#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <memory>

class TestForm : public QObject {
    Q_OBJECT

private slots:
    void clientSizeExcludesTheMenuBar();
    void formFileBringsItsOwnClientArea();
    void escapeClicksTheCancelButton_data();
    void escapeClicksTheCancelButton();
    void formColourFillsTheClientArea();
};

// The menu bar is made non-native so that it takes room inside the window. setClientSize sets the
// area below it, so the window is taller than 200 and the shown client area is exactly 300 by 200.
void TestForm::clientSizeExcludesTheMenuBar()
{
    TForm form;
    auto* menu = new QMenuBar(&form);
    menu->setNativeMenuBar(false);
    menu->addMenu(QStringLiteral("&File"));
    form.setMenuBar(menu);
    form.setClientSize(QSize(300, 200));
    QCOMPARE(form.clientSize(), QSize(300, 200));
    QVERIFY(form.height() > 200);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.clientArea()->size(), QSize(300, 200));
}

void TestForm::formFileBringsItsOwnClientArea()
{
    // What uic does for a main window: its central widget is the form file's.
    struct FormFromFile : TForm {
        FormFromFile() : TForm(ClientAreaFromFormFile{}, nullptr) {}
    } form;
    // Built with the ClientAreaFromFormFile tag, TForm makes no client area: clientArea() stays
    // null until setCentralWidget installs the form file's widget. After that it returns that
    // widget, only one child is named "clientArea", and setClientSize resizes it.
    QVERIFY(!form.clientArea());
    auto* area = new QWidget(&form);
    area->setObjectName(QStringLiteral("clientArea"));
    form.setCentralWidget(area);
    QCOMPARE(form.clientArea(), area);
    QCOMPARE(form.findChildren<QWidget*>(QStringLiteral("clientArea")).size(), 1);
    form.setClientSize(QSize(120, 90));
    QCOMPARE(area->size(), QSize(120, 90));
}

void TestForm::escapeClicksTheCancelButton_data()
{
    QTest::addColumn<bool>("cancelEnabled");
    QTest::addColumn<bool>("cancelVisible");
    QTest::addColumn<QString>("expected"); // the button that was clicked, or empty

    QTest::newRow("enabled cancel button") << true << true << "Close";
    QTest::newRow("disabled cancel button") << false << true << "";
    QTest::newRow("hidden cancel button") << true << false << "";
}

void TestForm::escapeClicksTheCancelButton()
{
    QFETCH(bool, cancelEnabled);
    QFETCH(bool, cancelVisible);
    QFETCH(QString, expected);
    TForm form;
    form.setClientSize(QSize(300, 200));
    QStringList clicked;
    // Makes a button in the client area that appends its own name to clicked when pressed. The
    // inner lambda copies name, because the parameter it refers to is gone by the time a click
    // arrives.
    const auto button = [&](const QString& name) {
        auto* b = new QPushButton(name, form.clientArea());
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, &form, [&clicked, name] { clicked << name; });
        return b;
    };
    button(QStringLiteral("Start"));
    QPushButton* close = button(QStringLiteral("Close"));
    // Only Close carries TForm::kCancelProperty, so Escape may click Close but never Start.
    close->setProperty(TForm::kCancelProperty, true);
    close->setEnabled(cancelEnabled);
    close->setVisible(cancelVisible);
    // A plain focusable widget takes the focus, so Escape starts at a control with no handling of
    // its own.
    auto* edit = new QWidget(form.clientArea());
    edit->setFocusPolicy(Qt::StrongFocus);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Escape);
    QCOMPARE(clicked, expected.isEmpty() ? QStringList() : QStringList{expected});
}

// The same colour check as the layout test, on a TForm made directly: first the "Color" property,
// then the painted pixel at (20, 20) before and after a change while shown.
void TestForm::formColourFillsTheClientArea()
{
    TForm form;
    form.resize(300, 200);
    form.setColor(clWhite);
    QCOMPARE(form.property("Color").toUInt(), clWhite);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.clientArea()->grab().toImage().pixelColor(20, 20), toQColor(clWhite));
    form.setColor(clMaroon);
    QCOMPARE(form.clientArea()->grab().toImage().pixelColor(20, 20), toQColor(clMaroon));
}

QTEST_MAIN(TestForm)
#include "test_form.moc"
