#include "TBoardHighlight.h"

#include "ShadeEllipse.h"
#include "TBoardImage.h"
#include "TMainMenu.h"
#include "TPopupForm.h"
#include "TRadioPanel.h"

#include <QCursor>
#include <QEnterEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QSizeF>

namespace {

struct Kind {
    TColor tint;
    float idle;
    float lit;
    float full;
};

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
      FLitImage(65, 65, QImage::Format_RGB32)
{
    resize(65, 65);
    // The field still holds htOptions, so this sets the settings colour and strengths.
    SetHighlightType(htSettings);
}

TBoardHighlight::~TBoardHighlight()
{
    // Gone before this circle is half destroyed, so that its last events find a whole circle.
    delete FPopup;
}

void TBoardHighlight::setCreatePopup(bool value)
{
    if (value == FCreatePopup)
        return;
    FCreatePopup = value;
}

void TBoardHighlight::SetHighlightType(THighlightType value)
{
    if (value == FHighlightType)
        return;
    FHighlightType = value;
    const Kind kind = kindOf(value);
    FTintColor = kind.tint;
    FIdleStrength = kind.idle;
    FFullStrength = kind.full;
    FLitStrength = kind.lit;
    update();
}

TRadioPanel* TBoardHighlight::radioPanel() const
{
    return FRadioPanel;
}

TMainMenu* TBoardHighlight::boardMenu() const
{
    return FBoardMenu;
}

void TBoardHighlight::SetRadioPanel(TRadioPanel* value)
{
    if (value == FRadioPanel)
        return;
    if (value != nullptr && parentWidget() != nullptr) {
        const auto siblings = parentWidget()->children();
        for (QObject* child : siblings) {
            if (child == this || child->metaObject() != &TBoardHighlight::staticMetaObject)
                continue;
            const auto* other = static_cast<TBoardHighlight*>(child);
            // One option panel serves one group only.
            if (other->FRadioPanel == value &&
                (other->FTitle != FTitle || other->FHighlightType != FHighlightType))
                return;
        }
    }
    FRadioPanel = value;
}

void TBoardHighlight::SetTitle(const QString& value)
{
    if (value == FTitle)
        return;
    FTitle = value;
    FCaptionText = StripAmpersands(value);
    FNameBase = TitleToIdent(value);
    setAccessibleName(FCaptionText);
}

QString TBoardHighlight::StripAmpersands(const QString& title)
{
    QString result = title;
    result.remove(u'&');
    return result;
}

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
    return parent != nullptr && parent->metaObject() == &TBoardImage::staticMetaObject;
}

QList<TBoardHighlight*> TBoardHighlight::groupMembers() const
{
    QList<TBoardHighlight*> members;
    const QWidget* parent = parentWidget();
    if (!parent) {
        members.append(const_cast<TBoardHighlight*>(this));
        return members;
    }
    const auto siblings = parent->children();
    for (QObject* child : siblings) {
        if (child->metaObject() != &TBoardHighlight::staticMetaObject)
            continue;
        auto* other = static_cast<TBoardHighlight*>(child);
        if (other->FTitle == FTitle && other->FHighlightType == FHighlightType)
            members.append(other);
    }
    return members;
}

QList<QPointer<TBoardHighlight>> TBoardHighlight::guardedGroup() const
{
    // Taken before the walk: handlers on the way may reorder the parent's children.
    QList<QPointer<TBoardHighlight>> result;
    const auto members = groupMembers();
    for (TBoardHighlight* member : members)
        result.append(member);
    return result;
}

void TBoardHighlight::RenderImages()
{
    // In device pixels, so that the parent's cached picture at that ratio serves every circle.
    const qreal ratio = devicePixelRatioF();
    QImage beneath((QSizeF(size()) * ratio).toSize(), QImage::Format_RGB32);
    beneath.setDevicePixelRatio(ratio);
    beneath.fill(Qt::black);
    if (QWidget* parent = parentWidget()) {
        // Only the parent's own drawing (the photograph), not the other circles over it.
        parent->render(&beneath, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
    }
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
    if (onBoardImage()) {
        FBoardMenu = static_cast<TBoardImage*>(parentWidget())->menu();
        RegisterInMenu();
    } else {
        FBoardMenu = nullptr;
    }
}

void TBoardHighlight::paintEvent(QPaintEvent* /*event*/)
{
    if (!FPrepared) {
        FPrepared = true;
        Prepare();
    }
    const QImage& image = FLit && FPopupActive ? FFullImage : (FLit != FPopupActive ? FLitImage : FIdleImage);
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

void TBoardHighlight::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    mouseEnterNotify(0);
}

void TBoardHighlight::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    mouseLeaveNotify(0);
}

void TBoardHighlight::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        FPressed = true;
}

void TBoardHighlight::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !FPressed)
        return;
    FPressed = false;
    if (rect().contains(event->position().toPoint()))
        click();
}

void TBoardHighlight::mouseEnterNotify(int wparam)
{
    if (FLit)
        return;
    FLit = true;
    update();
    if (FCreatePopup)
        ShowPopup();
    if (wparam == 1 || !onBoardImage())
        return;
    const auto members = guardedGroup();
    for (const QPointer<TBoardHighlight>& member : members) {
        if (member)
            member->mouseEnterNotify(1);
    }
}

void TBoardHighlight::mouseLeaveNotify(int wparam)
{
    if (!FLit)
        return;
    if (FPopup && !FPinned) {
        // Left and top edges inside, right and bottom edges outside.
        if (FPopup->isVisible() && FPopup->frameGeometry().contains(QCursor::pos())) {
            FPopup->setHoverPinned(true);
            PinPopup();
        } else {
            FPopup->close();
        }
    }
    if (wparam == 1 || !onBoardImage())
        return;
    const auto members = guardedGroup();
    for (const QPointer<TBoardHighlight>& member : members) {
        if (member)
            member->mouseLeaveNotify(1);
    }
}

void TBoardHighlight::click()
{
    invokeGuarded(OnClick, this);
    PinPopup();
}

void TBoardHighlight::PinPopup()
{
    if (FPopup) {
        FPinned = true;
        SetMenuChecked(true);
    }
    const auto members = guardedGroup();
    for (const QPointer<TBoardHighlight>& member : members) {
        if (member)
            member->PinAndFocusPopup();
    }
}

void TBoardHighlight::PinAndFocusPopup()
{
    if (!FPopup)
        return;
    if (!FPopup->isVisible()) {
        // Closed from the keyboard while the mouse stayed on a circle: bring it back, lit.
        const auto members = guardedGroup();
        for (const QPointer<TBoardHighlight>& member : members) {
            if (member && !member->FLit) {
                member->FLit = true;
                member->update();
            }
        }
        FPopup->show();
    }
    FPinned = true;
    SetMenuChecked(true);
    FPopup->activateWindow();
}

void TBoardHighlight::Unlight()
{
    FLit = false;
    update();
}

void TBoardHighlight::SetPopupActive(bool active, bool propagate)
{
    FPopupActive = active;
    raise();
    update();
    if (!propagate)
        return;
    // Each member comes to the front once, in the order the parent held them before.
    const auto members = guardedGroup();
    for (const QPointer<TBoardHighlight>& member : members) {
        if (member && member != this)
            member->SetPopupActive(active, false);
    }
}

void TBoardHighlight::ShowPopup()
{
    if (FPopup) {
        if (!FPopup->isVisible())
            FPinned = false;
        FPopup->show();
        FPopup->raise();
        FPopup->activateWindow();
        return;
    }
    const int tag = int(FHighlightType);
    // The group's popup may belong to another member, which shows it when the entry reaches it.
    if (TPopupForm::find(FCaptionText, tag))
        return;

    QPoint place;
    QWidget* parent = parentWidget();
    if (parent) {
        place = parent->pos();
        if (!FRadioPanel)
            place.ry() += parent->height() + 38;
        else if (onBoardImage()) {
            const auto* board = static_cast<TBoardImage*>(parent);
            place = QPoint(board->x() - (board->designLeft() - FRadioPanel->x()),
                           board->y() - (board->designTop() - FRadioPanel->y()));
        }
    }
    FPopup = new TPopupForm(this);
    FPinned = false;
    FPopup->build(FRadioPanel, FCaptionText, tag, place);
}

void TBoardHighlight::PopupClose()
{
    SetMenuChecked(false);
    if (FPopup)
        FPopup->setHoverPinned(false);
    Unlight();
    const auto members = guardedGroup();
    for (const QPointer<TBoardHighlight>& member : members) {
        if (member)
            member->Unlight();
    }
}

void TBoardHighlight::DoneButtonClick()
{
    if (FPopup)
        FPopup->close();
}
