#include "TTechForm.h"

#include "Anchors.h"
#include "TSetupSupporter.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRect>
#include <QTextDocument>

TTechForm::TTechForm(QWidget* mainForm, const QString& text)
    : TForm(mainForm, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TechForm"));
    setWindowTitle(QStringLiteral("Technical Support"));
    QWidget* client = clientArea();

    TechMemo = TSetupSupporter::makeTextView(client, QStringLiteral("TechMemo"), QRect(8, 8, 305, 89));
    // Straight into the document: the view's own setPlainText lays the text out at once to keep
    // its cursor in sight, work wasted on a window that may never be opened.
    TechMemo->document()->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    CloseButton = TSetupSupporter::makeCancelButton(client, QStringLiteral("CloseButton"),
                                                    QStringLiteral("Close"), QRect(165, 105, 73, 25));

    TSetupSupporter::fitToControls(*this);
    using enum Anchors::TAnchorKind;
    Anchors::setAnchors(TechMemo, akLeft | akTop | akRight | akBottom);
    CloseButton->move((clientSize().width() - CloseButton->width()) / 2, CloseButton->y());
    Anchors::setAnchors(CloseButton, akBottom);
}
