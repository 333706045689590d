#include "TTechForm.h"

#include "Anchors.h"
#include "TButton.h"
#include "TMemo.h"
#include "TSetupSupporter.h"

TTechForm::TTechForm(QWidget* mainForm, const QString& text)
    : TForm(mainForm, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TechForm"));
    setCaption(QStringLiteral("Technical Support"));
    QWidget* client = clientArea();

    TechMemo = new TMemo(client);
    TechMemo->setObjectName(QStringLiteral("TechMemo"));
    TechMemo->setAccessibleName(QStringLiteral("TechMemo"));
    TechMemo->setGeometry(8, 8, 305, 89);
    TechMemo->setReadOnlyState(true);
    TechMemo->setScrollBars(TMemo::ssVertical);
    TechMemo->setWordWrap(true);
    TechMemo->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    CloseButton = new TButton(client);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setAccessibleName(QStringLiteral("Close"));
    CloseButton->setGeometry(165, 105, 73, 25);
    CloseButton->setCancel(true);
    CloseButton->setCaption(QStringLiteral("Close"));

    TSetupSupporter::fitToControls(*this);
    Anchors::setAnchors(TechMemo, Anchors::akLeft | Anchors::akTop | Anchors::akRight | Anchors::akBottom);
    CloseButton->move((clientSize().width() - CloseButton->width()) / 2, CloseButton->y());
    Anchors::setAnchors(CloseButton, Anchors::akBottom);
}
