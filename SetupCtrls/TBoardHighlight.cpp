/*
 * A highlight circle draws one of three pre-shaded copies of its parent's drawing, chosen by its
 * group's lit and popup-active state. The copies are rendered on the first paint, along with the
 * circle's menu entry. Lighting, pinning and the popup live in a THighlightGroup shared by the
 * circles of one board image with equal Title and kind. Changes of title, kind or parent move the
 * circle between that group and its own. Mouse entry, leaving and clicks go through the group: the
 * first member with CreatePopup builds the popup, and the others only show or pin it.
 */
#include "TBoardHighlight.h"

#include "ShadeEllipse.h"
#include "TBoardImage.h"
#include "THighlightGroup.h"
#include "TPopupForm.h"
#include "TRadioPanel.h"

#include <QCursor>
#include <QEnterEvent>
#include <QEvent>
#include <QList>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QSizeF>

namespace {

// A kind's tint and its three strengths. Idle is used when neither lit nor popup-active holds, lit
// when exactly one holds, and full (with glow) when both hold.
struct Kind {
    TColor tint;
    float idle;
    float lit;
    float full;
};

// htSettings, and any value outside the enum, falls through to yellow.
Kind kindOf(TBoardHighlight::THighlightType type)
{
    switch (type) {
    case TBoardHighlight::htOptions:
        return {clBlue, 0.25f, 0.5f, 1.0f};
    case TBoardHighlight::htCalibration:
        return {clRed, 0.5f, 0.75f, 1.0f};
    case TBoardHighlight::htSettings:
        break;
    }
    return {clYellow, 0.5f, 0.75f, 1.0f};
}

bool isIdentStart(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

bool isIdentChar(QChar c)
{
    return isIdentStart(c) || (c >= u'0' && c <= u'9');
}

} // namespace

TBoardHighlight::TBoardHighlight(QWidget* parent)
    : QWidget(parent), FIdleImage(65, 65, QImage::Format_RGB32), FFullImage(65, 65, QImage::Format_RGB32),
      FLitImage(65, 65, QImage::Format_RGB32), m_ownGroup(new THighlightGroup(QString(), htSettings, this))
{
    // The circle starts as the only member of its own group; regroup moves it to a board image's
    // group only when its parent is one.
    m_ownGroup->add(this);
    resize(65, 65);
    // The field still holds htOptions, so this sets the settings colour and strengths.
    SetHighlightType(htSettings);
    regroup();
}

TBoardHighlight::~TBoardHighlight()
{
    // Gone before this circle is half destroyed, so that its last events find a whole circle.
    delete FPopup.data();
    // m_group is a QPointer, so a group that is already destroyed is not touched.
    if (m_group)
        m_group->remove(this);
}

void TBoardHighlight::setCreatePopup(bool value)
{
    if (value == m_createPopup)
        return;
    m_createPopup = value;
    emit createPopupChanged(value);
}

void TBoardHighlight::SetHighlightType(THighlightType value)
{
    if (value == m_highlightType)
        return;
    // The kind is part of the group key, so regroup may move the circle to another group.
    m_highlightType = value;
    const Kind kind = kindOf(value);
    FTintColor = kind.tint;
    FIdleStrength = kind.idle;
    FFullStrength = kind.full;
    FLitStrength = kind.lit;
    regroup();
    emit highlightTypeChanged(value);
    update();
}

TRadioPanel* TBoardHighlight::radioPanel() const
{
    return m_radioPanel;
}

QMenuBar* TBoardHighlight::boardMenu() const
{
    return FBoardMenu;
}

void TBoardHighlight::SetRadioPanel(TRadioPanel* value)
{
    if (value == m_radioPanel)
        return;
    // Only sibling circles of exactly this class are checked. A conflict returns without any
    // change or signal.
    if (value != nullptr && parentWidget() != nullptr) {
        const auto siblings = parentWidget()->children();
        for (QObject* child : siblings) {
            if (child == this || child->metaObject() != &TBoardHighlight::staticMetaObject)
                continue;
            const auto* other = static_cast<TBoardHighlight*>(child);
            // One option panel serves one group only.
            if (other->m_radioPanel == value &&
                (other->m_title != m_title || other->m_highlightType != m_highlightType))
                return;
        }
    }
    m_radioPanel = value;
    emit radioPanelChanged(value);
}

// With "&Tuner 2", for example, the caption becomes "Tuner 2" and the name base "Tuner2".
void TBoardHighlight::SetTitle(const QString& value)
{
    if (value == m_title)
        return;
    m_title = value;
    FCaptionText = StripAmpersands(value);
    FNameBase = TitleToIdent(value);
    setAccessibleName(FCaptionText);
    regroup();
    emit titleChanged(value);
}

THighlightGroup* TBoardHighlight::group() const
{
    return m_group ? m_group.data() : m_ownGroup;
}

TPopupForm* TBoardHighlight::popup() const
{
    return FPopup;
}

bool TBoardHighlight::lit() const
{
    return group()->lit();
}

bool TBoardHighlight::pinned() const
{
    return group()->pinned();
}

bool TBoardHighlight::popupActive() const
{
    return group()->popupActive();
}

QString TBoardHighlight::StripAmpersands(const QString& title)
{
    QString result = title;
    result.remove(u'&');
    return result;
}

// A title that is already an identifier is returned unchanged, and an empty one stays empty.
// Otherwise leading characters are dropped up to the first letter or "_", and then only identifier
// characters are kept. "2nd-Pass" gives "ndPass"; "123" leaves nothing and gives "Item".
QString TBoardHighlight::TitleToIdent(const QString& title)
{
    if (title.isEmpty())
        return title;
    bool valid = isIdentStart(title.front());
    for (qsizetype i = 1; valid && i < title.size(); ++i)
        valid = isIdentChar(title.at(i));
    if (valid)
        return title;

    qsizetype start = 0;
    while (start < title.size() && !isIdentStart(title.at(start)))
        ++start;
    QString result;
    for (qsizetype i = start; i < title.size(); ++i) {
        if (i == start || isIdentChar(title.at(i)))
            result.append(title.at(i));
    }
    // A name of digits only would not be a component name.
    return result.isEmpty() ? QStringLiteral("Item") : result;
}

bool TBoardHighlight::onBoardImage() const
{
    const QWidget* parent = parentWidget();
    // The class must match exactly, so a subclass of TBoardImage does not count.
    return parent != nullptr && parent->metaObject() == &TBoardImage::staticMetaObject;
}

void TBoardHighlight::regroup()
{
    if (!m_ownGroup)
        return; // still being constructed
    THighlightGroup* wanted = m_ownGroup;
    // Only circles of this very class on a board image of that very class form groups.
    if (onBoardImage() && metaObject() == &TBoardHighlight::staticMetaObject)
        wanted = static_cast<TBoardImage*>(parentWidget())->groupFor(m_title, m_highlightType);
    // Nothing is emitted or repainted unless the group actually changes.
    if (wanted == group())
        return;
    THighlightGroup* old = group();
    if (old != m_ownGroup)
        old->remove(this);
    // m_group stays null while the own group is wanted, so group() falls back to m_ownGroup.
    m_group = wanted == m_ownGroup ? nullptr : wanted;
    wanted->add(this);
    emit groupChanged(wanted);
    update();
}

void TBoardHighlight::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Moving onto or off a board image can change the group.
    if (event->type() == QEvent::ParentChange)
        regroup();
}

void TBoardHighlight::RenderImages()
{
    // In device pixels, so that the parent's cached picture at that ratio serves every circle.
    const qreal ratio = devicePixelRatioF();
    QImage beneath((QSizeF(size()) * ratio).toSize(), QImage::Format_RGB32);
    beneath.setDevicePixelRatio(ratio);
    // Black shows wherever the parent draws nothing.
    beneath.fill(Qt::black);
    if (QWidget* parent = parentWidget()) {
        // Only the parent's own drawing (the photograph), not the other circles over it.
        parent->render(&beneath, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
    }
    // Three shadings of one picture: idle and lit without glow, full with glow.
    FIdleImage = beneath.copy();
    ShadeEllipse(FIdleImage, FIdleStrength, FTintColor, false);
    FFullImage = beneath.copy();
    ShadeEllipse(FFullImage, FFullStrength, FTintColor, true);
    FLitImage = beneath;
    ShadeEllipse(FLitImage, FLitStrength, FTintColor, false);
}

void TBoardHighlight::Prepare()
{
    RenderImages();
    // Off a board image the menu pointer is cleared, so SetMenuChecked and walk do nothing.
    if (onBoardImage()) {
        FBoardMenu = static_cast<TBoardImage*>(parentWidget())->menu();
        RegisterInMenu();
    } else {
        FBoardMenu = nullptr;
    }
}

void TBoardHighlight::paintEvent(QPaintEvent* /*event*/)
{
    // FPrepared is never reset here, so later size or kind changes keep the first images.
    if (!FPrepared) {
        FPrepared = true;
        Prepare();
    }
    const bool isLit = lit();
    const bool active = popupActive();
    // Lit and popup-active gives full, exactly one of the two gives lit, and neither gives idle.
    const QImage& image = isLit && active ? FFullImage : (isLit != active ? FLitImage : FIdleImage);
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

void TBoardHighlight::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    mouseEnterNotify();
}

void TBoardHighlight::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    mouseLeaveNotify();
}

void TBoardHighlight::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
}

void TBoardHighlight::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // A click needs a left press and then a left release inside the circle; m_pressed drops a
    // release whose press was not seen.
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    if (rect().contains(event->position().toPoint()))
        click();
}

void TBoardHighlight::mouseEnterNotify()
{
    THighlightGroup* g = group();
    // Entering another member of a group that is already lit does nothing.
    if (g->lit())
        return;
    g->setLit(true);
    // The entered circle first, then the others, as the entry reaches them: the first that
    // shows popups shows the group's (or builds it).
    QList<QPointer<TBoardHighlight>> order{this};
    // order holds QPointers, so a circle destroyed while an earlier one shows its popup is
    // skipped.
    for (TBoardHighlight* member : g->members()) {
        if (member != this)
            order.append(member);
    }
    for (const QPointer<TBoardHighlight>& circle : std::as_const(order)) {
        if (circle && circle->m_createPopup)
            circle->ShowPopup();
    }
}

void TBoardHighlight::mouseLeaveNotify()
{
    THighlightGroup* g = group();
    if (!g->lit())
        return;
    TPopupForm* popup = g->popup();
    // Nothing happens when the group has no popup or is pinned.
    if (!popup || g->pinned())
        return;
    // Left and top edges inside, right and bottom edges outside.
    if (popup->isVisible() && popup->frameGeometry().contains(QCursor::pos())) {
        // A cursor over the visible popup pins it by hover instead of closing it.
        popup->setHoverPinned(true);
        PinPopup();
    } else {
        popup->close();
    }
}

void TBoardHighlight::click()
{
    const QPointer<TBoardHighlight> self(this);
    emit clicked();
    // self guards against a clicked() handler that deletes this circle.
    if (self)
        PinPopup();
}

void TBoardHighlight::PinPopup()
{
    THighlightGroup* g = group();
    TPopupForm* popup = g->popup();
    // Without a group popup nothing happens, not even the menu check.
    if (!popup)
        return;
    if (!popup->isVisible()) {
        // Closed from the keyboard while the mouse stayed on a circle: bring it back, lit.
        g->setLit(true);
        popup->show();
    }
    g->setPinned(true);
    SetMenuChecked(true);
    popup->activateWindow();
}

void TBoardHighlight::SetPopupActive(bool active, bool propagate)
{
    group()->setPopupActive(active); // repaints the members when the look changes
    // This circle is raised before the others, so with propagate the other members end above it.
    raise();
    if (!propagate)
        return;
    // Each member comes to the front once, in the order the parent holds them.
    for (TBoardHighlight* member : group()->membersInChildOrder()) {
        if (member != this)
            member->raise();
    }
}

void TBoardHighlight::ShowPopup()
{
    THighlightGroup* g = group();
    if (FPopup) {
        // Reshowing this circle's hidden popup clears pinned first, so it reopens unpinned.
        if (!FPopup->isVisible())
            g->setPinned(false);
        FPopup->show();
        FPopup->raise();
        FPopup->activateWindow();
        return;
    }
    // The group's popup belongs to another member, which shows it when the entry reaches it;
    // or one of this caption and kind exists elsewhere (another board image), and none is built.
    if (g->popup() || THighlightGroup::builtPopup(FCaptionText, m_highlightType))
        return;

    QPoint place;
    QWidget* parent = parentWidget();
    if (parent) {
        // Without a radio panel the popup goes 38 pixels below the parent's bottom edge. With one
        // on a board image it takes the panel's offset from the board's design origin. A board at
        // (100,50) with design origin (10,20) and the panel at (30,40) gives (120,70). With a
        // panel off a board image, it stays at the parent's position.
        place = parent->pos();
        if (!m_radioPanel)
            place.ry() += parent->height() + 38;
        else if (onBoardImage()) {
            const auto* board = static_cast<TBoardImage*>(parent);
            place = QPoint(board->x() - (board->designLeft() - m_radioPanel->x()),
                           board->y() - (board->designTop() - m_radioPanel->y()));
        }
    }
    // Once the popup is registered as the group's, the other members return early above.
    FPopup = new TPopupForm(this);
    g->setPopup(FPopup);
    g->setPinned(false);
    FPopup->build(m_radioPanel, FCaptionText, int(m_highlightType), place);
}

void TBoardHighlight::PopupClose()
{
    THighlightGroup* g = group();
    SetMenuChecked(false);
    if (TPopupForm* popup = g->popup())
        popup->setHoverPinned(false);
    // pinned is left as it is; only the menu check, the hover pin and lit are cleared.
    g->setLit(false);
}

void TBoardHighlight::DoneButtonClick()
{
    // This closes the group's popup whichever member built it, and does nothing when there is
    // none.
    if (TPopupForm* popup = group()->popup())
        popup->close();
}
