#include "TPCIForm.h"

#include "Anchors.h"
#include "TButton.h"
#include "TMemo.h"
#include "TSetupSupporter.h"

#include <QFont>

namespace {
// The outer width of a new window before it is fitted, which centred the button.
constexpr int kNewWindowWidth = 320;
} // namespace

TPCIForm::TPCIForm(QWidget* mainForm, const QString& caption)
    : TForm(mainForm, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("PCIForm"));
    setCaption(caption);
    QWidget* client = clientArea();

    PCIMemo = new TMemo(client);
    PCIMemo->setObjectName(QStringLiteral("PCIMemo"));
    PCIMemo->setAccessibleName(QStringLiteral("PCIMemo"));
    PCIMemo->setGeometry(8, 8, 305, 89);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    font.setBold(true);
    PCIMemo->setFont(font);
    PCIMemo->setReadOnlyState(true);
    PCIMemo->setScrollBars(TMemo::ssVertical);
    PCIMemo->setWordWrap(true);

    CloseButton = new TButton(client);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setAccessibleName(QStringLiteral("Close"));
    CloseButton->setGeometry((kNewWindowWidth - 73) / 2, 105, 73, 25);
    CloseButton->setCancel(true);
    CloseButton->setCaption(QStringLiteral("Close"));

    TSetupSupporter::fitToControls(*this);
    Anchors::setAnchors(PCIMemo, Anchors::akLeft | Anchors::akTop | Anchors::akRight | Anchors::akBottom);
    Anchors::setAnchors(CloseButton, Anchors::akBottom);
}
