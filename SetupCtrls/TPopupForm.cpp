#include "TPopupForm.h"

#include "Anchors.h"
#include "ClassicFont.h"
#include "Controls.h"
#include "FrameExtents.h"
#include "TBoardHighlight.h"
#include "TRadioPanel.h"
#include "TSetupSupporter.h"
#include "Types.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QStatusBar>

namespace {

constexpr int kStatusHeight = 19;
constexpr int kButtonWidth = 58;
constexpr int kButtonHeight = 25;
constexpr int kButtonBand = 44; // buttons' top above the client bottom
// Below the panel besides the memo: a 1-pixel gap, 6 more, the buttons (25), the status bar.
constexpr int kChromeHeight = 32 + kStatusHeight;
constexpr int kNoPanelHeight = 58 + 64 + kStatusHeight;

// Qt announces a plain top-level widget as a client area; a screen reader should meet a window
// named by its title.
QAccessibleInterface* popupAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("TPopupForm"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

TPopupForm::TPopupForm(TBoardHighlight* highlight)
    : QWidget(highlight, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowCloseButtonHint),
      FHighlight(highlight)
{
    static const bool announced = (QAccessible::installFactory(popupAccessible), true);
    Q_UNUSED(announced);
    setObjectName(QStringLiteral("PopupForm"));
    applyClassicFont(this);
    setPaletteColour(this, QPalette::Window, clBtnFace);
    setAutoFillBackground(true);
}

void TPopupForm::setTag(int value)
{
    if (value == m_tag)
        return;
    m_tag = value;
    emit tagChanged(value);
}

void TPopupForm::setHoverPinned(bool value)
{
    if (value == FHoverPinned)
        return;
    FHoverPinned = value;
    emit hoverPinnedChanged(value);
}

void TPopupForm::build(TRadioPanel* panel, const QString& caption, int tag, QPoint place)
{
    const int memoHeight = panel ? panel->memoHeight() : kDefaultMemoHeight;
    m_panel = panel;
    m_caption = caption;
    m_frame = FrameExtents::expected(this);
    sizeFor(panel, memoHeight);
    setWindowTitle(caption);
    setTag(tag);
    m_place = place;
    createChildren(panel, memoHeight);
    keepOnScreen();
    show();
    settleFrame();
    activateWindow();
    if (panel)
        panel->setFocus(Qt::OtherFocusReason);
    else
        m_done->setFocus(Qt::OtherFocusReason);
}

void TPopupForm::sizeFor(TRadioPanel* panel, int memoHeight)
{
    if (panel) {
        m_naturalSize = QSize(panel->width(), panel->height() + memoHeight + kChromeHeight);
        resize(m_naturalSize);
        panel->moveIntoPopup(this);
    }
    applyMinimumSize();
}

void TPopupForm::applyMinimumSize()
{
    const QSize frame = frameExtra();
    // Without a panel the outer size itself is given.
    const QSize natural = m_panel ? m_naturalSize + frame : QSize(kMinimumWidth, kNoPanelHeight);
    const QSize outer = natural.expandedTo(QSize(kMinimumWidth, kMinimumHeight));
    setMinimumSize(outer - frame);
    resize(outer - frame);
}

void TPopupForm::createChildren(TRadioPanel* panel, int memoHeight)
{
    const int cw = width();
    const int ch = height();

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("PopupStatus"));
    m_status->setSizeGripEnabled(false);
    m_status->setGeometry(0, ch - kStatusHeight, cw, kStatusHeight);
    auto* statusPanel = new QLabel(m_status);
    statusPanel->setFrameShape(QFrame::NoFrame);
    m_status->addWidget(statusPanel, 1);
    using enum Anchors::TAnchorKind;
    Anchors::setAnchors(m_status, akLeft | akRight | akBottom);

    const int buttonTop = ch - kButtonBand;
    m_previous = addButton(QStringLiteral("PreviousButton"), QStringLiteral("Previous"),
                           QRect(6, buttonTop, kButtonWidth, kButtonHeight));
    connect(m_previous, &QPushButton::clicked, FHighlight, &TBoardHighlight::PreviousButtonClick);
    Anchors::setAnchors(m_previous, akLeft | akBottom);

    m_next = addButton(QStringLiteral("NextButton"), QStringLiteral("Next"),
                       QRect((cw - kButtonWidth) / 2, buttonTop, kButtonWidth, kButtonHeight));
    connect(m_next, &QPushButton::clicked, FHighlight, &TBoardHighlight::NextButtonClick);
    Anchors::setAnchors(m_next, akBottom);

    m_done = addButton(QStringLiteral("DoneButton"), QStringLiteral("Done"),
                       QRect(cw - 64, buttonTop, kButtonWidth, kButtonHeight));
    connect(m_done, &QPushButton::clicked, FHighlight, &TBoardHighlight::DoneButtonClick);
    Anchors::setAnchors(m_done, akRight | akBottom);

    m_memo = TSetupSupporter::makeTextView(this, QStringLiteral("StatusMemo"),
                                           QRect(6, buttonTop - 6 - memoHeight, cw - 12, memoHeight));
    m_memo->setAccessibleName(QStringLiteral("Explanation"));
    if (panel)
        m_memo->setPlainText(panel->lines().join(u'\n'));
    Anchors::setAnchors(m_memo, akLeft | akTop | akRight | akBottom);
}

QPushButton* TPopupForm::addButton(const QString& name, const QString& caption, QRect bounds)
{
    auto* button = new QPushButton(caption, this);
    button->setAutoDefault(false);
    button->setObjectName(name);
    button->setAccessibleName(caption);
    button->setGeometry(bounds);
    return button;
}

void TPopupForm::keepOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize area = screen->geometry().size();
    const QRect outer(m_place, size() + frameExtra());
    int left = outer.left();
    int top = outer.top();
    // A window larger than the screen ends up beyond its left or top edge; the clamp is not repeated.
    if (left < 0)
        left = 0;
    else if (left + outer.width() > area.width())
        left = area.width() - outer.width();
    if (top < 0)
        top = 0;
    else if (top + outer.height() > area.height())
        top = area.height() - outer.height();
    // Placed by its client area: move() of a window that exists already takes Qt's own idea of the
    // frame, which is empty until the window manager has framed it.
    setGeometry(QRect(QPoint(left + m_frame.left(), top + m_frame.top()), size()));
}

QSize TPopupForm::frameExtra() const
{
    return {m_frame.left() + m_frame.right(), m_frame.top() + m_frame.bottom()};
}

void TPopupForm::settleFrame()
{
    QMargins actual;
    if (!FrameExtents::current(this, &actual))
        return;
    m_frameKnown = true;
    if (actual == m_frame)
        return;
    // The frame turned out other than expected: size and place again by the real outer size.
    m_frame = actual;
    applyMinimumSize();
    keepOnScreen();
}

bool TPopupForm::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        // Only the first showing is placed; later the user may move the window anywhere.
        if (!m_frameKnown && isVisible())
            settleFrame();
        break;
    case QEvent::WindowActivate:
        FHighlight->SetPopupActive(true, true);
        if (m_panel)
            emit m_panel->activate();
        break;
    case QEvent::WindowDeactivate:
        FHighlight->SetPopupActive(false, true);
        if (m_panel)
            emit m_panel->deactivate();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void TPopupForm::closeEvent(QCloseEvent* event)
{
    // Hidden, not destroyed: the group shows the same window again.
    FHighlight->PopupClose();
    event->accept();
}

void TPopupForm::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // Moving onto a child control keeps the cursor inside the outer rectangle.
    if (FHoverPinned && !frameGeometry().contains(QCursor::pos()))
        close();
}
