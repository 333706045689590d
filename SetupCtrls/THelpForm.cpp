#include "THelpForm.h"

#include "Anchors.h"
#include "FrameExtents.h"
#include "RtfReader.h"
#include "TBoardImage.h"
#include "TSetupSupporter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {

constexpr int kTextWidth = 305;
constexpr int kButtonWidth = 73;

// RTF is 8-bit text: characters beyond ASCII travel as \uN escapes.
QByteArray toRtfBytes(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80)
            bytes += static_cast<char>(ch.unicode());
        else
            bytes += "\\u" + QByteArray::number(static_cast<qint16>(ch.unicode())) + '?';
    }
    return bytes;
}

} // namespace

THelpForm::THelpForm(QWidget* mainForm, const QString& helpRtf)
    : TForm(mainForm, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("HelpForm"));
    setWindowTitle(QStringLiteral("Help"));
    QWidget* client = clientArea();
    setClientSize({kTextWidth, client->height()});

    HelpLabel = new QLabel(QStringLiteral("How to use this program"), client);
    HelpLabel->setObjectName(QStringLiteral("HelpLabel"));
    HelpLabel->setTextFormat(Qt::PlainText);
    HelpLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont labelFont(QStringLiteral("Arial"));
    labelFont.setPointSize(12);
    labelFont.setBold(true);
    HelpLabel->setFont(labelFont);
    HelpLabel->setGeometry(0, 0, kTextWidth, HelpLabel->sizeHint().height());

    HelpRich = new QTextEdit(client);
    HelpRich->setObjectName(QStringLiteral("HelpRich"));
    HelpRich->setAccessibleName(QStringLiteral("HelpRich"));
    HelpRich->setGeometry(0, 24, kTextWidth, 73);
    HelpRich->setReadOnly(true);
    HelpRich->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette palette = HelpRich->palette();
    palette.setColor(QPalette::Base, QColor(0, 32, 0));
    HelpRich->setPalette(palette);
    loadRtf(*HelpRich->document(), toRtfBytes(helpRtf));
    // Loading moved the view's own cursor to the end; the reader starts at the top.
    HelpRich->moveCursor(QTextCursor::Start);

    // Both are cancel buttons; Esc presses Close, the first one.
    const QRect buttonBox(0, 105, kButtonWidth, 25);
    CloseButton = TSetupSupporter::makeCancelButton(client, QStringLiteral("CloseButton"),
                                                    QStringLiteral("Close"), buttonBox);
    StartButton = TSetupSupporter::makeCancelButton(client, QStringLiteral("StartButton"),
                                                    QStringLiteral("Start"), buttonBox);
    connect(StartButton, &QPushButton::clicked, this, &THelpForm::StartButtonClick);

    TSetupSupporter::fitToControls(*this);
    setClientSize(clientSize() + QSize(0, 8));

    const int width = clientSize().width();
    using enum Anchors::TAnchorKind;
    Anchors::setAnchors(HelpRich, akLeft | akTop | akRight | akBottom);
    Anchors::setAnchors(HelpLabel, akLeft | akTop | akRight);
    CloseButton->move(width / 3 - kButtonWidth / 2, CloseButton->y());
    StartButton->move(2 * width / 3 - kButtonWidth / 2, StartButton->y());
    Anchors::setAnchors(CloseButton, akBottom);
    Anchors::setAnchors(StartButton, akBottom);

    const QScreen* screen = QGuiApplication::primaryScreen();
    setClientSize(TSetupSupporter::scaleToScreen(clientSize(), screen ? screen->geometry().height() : 0));
}

void THelpForm::StartButtonClick()
{
    hide();
    QWidget* form = parentWidget() ? parentWidget()->window() : nullptr;
    if (!form)
        return;
    auto* tform = qobject_cast<TForm*>(form);
    QWidget* controls = tform ? tform->clientArea() : form;
    const auto children = controls->children();
    for (QObject* child : children) {
        if (auto* board = qobject_cast<TBoardImage*>(child)) {
            QEvent startSetup(TBoardImage::StartSetupEvent);
            QCoreApplication::sendEvent(board, &startSetup);
            return;
        }
    }
}

void THelpForm::showEvent(QShowEvent* event)
{
    // Centred on the main form each time it is shown.
    if (!event->spontaneous() && parentWidget()) {
        m_frame = FrameExtents::expected(this);
        m_frameSettled = false;
        centre();
    }
    TForm::showEvent(event);
}

bool THelpForm::event(QEvent* event)
{
    // Until the window manager has framed the window its frame is only expected; a different real
    // one centres the window again.
    if (!m_frameSettled && (event->type() == QEvent::Move || event->type() == QEvent::Resize) && isVisible()) {
        QMargins actual;
        if (FrameExtents::current(this, &actual)) {
            m_frameSettled = true;
            if (actual != m_frame) {
                m_frame = actual;
                centre();
            }
        }
    }
    return TForm::event(event);
}

void THelpForm::centre()
{
    QWidget* form = parentWidget()->window();
    const QRect formOuter = form->geometry().marginsAdded(FrameExtents::expected(form));
    QRect outer = geometry().marginsAdded(m_frame);
    outer.moveCenter(formOuter.center());
    // Never partly off the screen when it fits on it.
    const QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->geometry();
        outer.moveRight(qMin(outer.right(), area.right()));
        outer.moveBottom(qMin(outer.bottom(), area.bottom()));
        outer.moveLeft(qMax(outer.left(), area.left()));
        outer.moveTop(qMax(outer.top(), area.top()));
    }
    // Placed by its client area: move() of a window that exists already takes Qt's own idea of the
    // frame, which is empty until the window manager has framed it.
    setGeometry(outer.marginsRemoved(m_frame));
}
