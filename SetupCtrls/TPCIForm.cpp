/*
 * Builds the installed-cards window: a text view in bold 10-point Arial above a Close button, then
 * fits the window to them and anchors both.
 */
#include "TPCIForm.h"

#include "Anchors.h"
#include "TSetupSupporter.h"

#include <QFont>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRect>

namespace {
// The outer width of a new window before it is fitted, which centred the button.
constexpr int kNewWindowWidth = 320;
} // namespace

TPCIForm::TPCIForm(QWidget* mainForm, const QString& caption)
    : TForm(mainForm, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("PCIForm"));
    setWindowTitle(caption);
    QWidget* client = clientArea();

    PCIMemo = TSetupSupporter::makeTextView(client, QStringLiteral("PCIMemo"), QRect(8, 8, 305, 89));
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    font.setBold(true);
    PCIMemo->setFont(font);

    // A left edge of (320 - 73) / 2 = 123 centres the 73-wide button in a 320-wide window.
    CloseButton =
        TSetupSupporter::makeCancelButton(client, QStringLiteral("CloseButton"), QStringLiteral("Close"),
                                          QRect((kNewWindowWidth - 73) / 2, 105, 73, 25));

    // Anchors are set after fitting, so they work from the fitted size: the text view stretches
    // with all four edges and Close stays at the bottom.
    TSetupSupporter::fitToControls(*this);
    using enum Anchors::TAnchorKind;
    Anchors::setAnchors(PCIMemo, akLeft | akTop | akRight | akBottom);
    Anchors::setAnchors(CloseButton, akBottom);
}
