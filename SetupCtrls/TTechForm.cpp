#include "TTechForm.h"

#include "Anchors.h"
#include "TSetupSupporter.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRect>

TTechForm::TTechForm(QWidget* mainForm, const QString& text)
    : TForm(mainForm, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TechForm"));
    setWindowTitle(QStringLiteral("Technical Support"));
    QWidget* client = clientArea();

    TechMemo = TSetupSupporter::makeTextView(client, QStringLiteral("TechMemo"), QRect(8, 8, 305, 89));
    TechMemo->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    CloseButton = TSetupSupporter::makeCancelButton(client, QStringLiteral("CloseButton"),
                                                    QStringLiteral("Close"), QRect(165, 105, 73, 25));

    TSetupSupporter::fitToControls(*this);
    Anchors::setAnchors(TechMemo, Anchors::akLeft | Anchors::akTop | Anchors::akRight | Anchors::akBottom);
    CloseButton->move((clientSize().width() - CloseButton->width()) / 2, CloseButton->y());
    Anchors::setAnchors(CloseButton, Anchors::akBottom);
}
