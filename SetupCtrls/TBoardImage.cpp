/*
 * Implements a picture panel that holds a JPEG and lays it out stretched, centred or at its
 * origin. It keeps its own size and opaque-paint flag in step with the picture and, at run time,
 * re-centres itself on its parent's outer size. Property setters return early on an unchanged
 * value, emit their signal, then either repaint or run PictureChanged, which recomputes aspect
 * ratio, auto-size and opacity. The first paint records the laid-out position and installs an
 * event filter on the top-level window, so later window resizes centre the image before it is
 * painted. Mouse handlers turn a left press and release inside the widget into clicked(), and the
 * start-of-tour event drives the First circle.
 */
#include "TBoardImage.h"

#include "FormReading.h"
#include "THighlightGroup.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QScopeGuard>

#include <cmath>
#include <stdexcept>

TBoardImage::TBoardImage(QWidget* parent) : QWidget(parent)
{
    // Default size until a form or auto-size sets another.
    resize(105, 105);
}

void TBoardImage::setFirst(TBoardHighlight* first)
{
    if (m_first == first)
        return;
    m_first = first;
    emit firstChanged(first);
}

QMenuBar* TBoardImage::menu() const
{
    return m_menu;
}

void TBoardImage::setMenu(QMenuBar* menu)
{
    if (m_menu == menu)
        return;
    m_menu = menu;
    emit menuChanged(menu);
}

// Linear search over the live groups by both title and kind. A miss creates a group parented to
// the image, so it is deleted with the image, and appends it so groups() keeps creation order.
THighlightGroup* TBoardImage::groupFor(const QString& title, TBoardHighlight::THighlightType type)
{
    for (THighlightGroup* group : groups()) {
        if (group->title() == title && group->highlightType() == type)
            return group;
    }
    // Kept when its circles leave: its menu entry and popup stay its own.
    auto* group = new THighlightGroup(title, type, this);
    m_groups.append(group);
    return group;
}

QList<THighlightGroup*> TBoardImage::groups() const
{
    // Destroyed groups leave null QPointers in m_groups; they are skipped here, never removed.
    QList<THighlightGroup*> result;
    for (const QPointer<THighlightGroup>& group : m_groups) {
        if (group)
            result.append(group);
    }
    return result;
}

void TBoardImage::setCenterOnForm(bool value)
{
    if (m_centerOnForm == value)
        return;
    m_centerOnForm = value;
    emit centerOnFormChanged(value);
    // Centring itself happens in paintEvent, so a repaint is enough here.
    update();
}

void TBoardImage::setScale(bool value)
{
    if (m_scale == value)
        return;
    m_scale = value;
    emit scaleChanged(value);
    PictureChanged();
}

void TBoardImage::setAutoSize(bool value)
{
    if (m_autoSize == value)
        return;
    m_autoSize = value;
    emit autoSizeChanged(value);
    // Only switching on resizes; switching off keeps the current size. CanAutoSize overwrites w
    // and h with the picture's size, so a 640 by 480 picture gives a 640 by 480 widget.
    if (m_autoSize) {
        int w = width(), h = height();
        if (CanAutoSize(w, h))
            resize(w, h);
    }
}

void TBoardImage::setCenter(bool value)
{
    if (m_center == value)
        return;
    m_center = value;
    emit centerChanged(value);
    PictureChanged();
}

void TBoardImage::setStretch(bool value)
{
    if (m_stretch == value)
        return;
    m_stretch = value;
    emit stretchChanged(value);
    PictureChanged();
}

void TBoardImage::setTransparent(bool value)
{
    if (m_transparent == value)
        return;
    m_transparent = value;
    emit transparentChanged(value);
    PictureChanged();
}

void TBoardImage::setPicture(const JpegPicture& picture)
{
    // Cleared first so pictureSource() reads empty for a picture set directly.
    m_pictureSource.clear();
    m_picture = picture;
    PictureChanged();
    emit pictureChanged();
}

void TBoardImage::setPictureSource(const QString& source)
{
    if (m_pictureSource == source)
        return;
    // An empty source leaves `loaded` default-constructed, which clears the picture; a failed load
    // throws before any member changes.
    JpegPicture loaded;
    if (!source.isEmpty() && !loaded.loadFromFile(source))
        throw std::runtime_error(
            QStringLiteral("cannot load the picture %1: %2").arg(source, loaded.error()).toStdString());
    m_picture = loaded;
    m_pictureSource = source;
    PictureChanged();
    emit pictureChanged();
}

QRect TBoardImage::PictureRect() const
{
    // Example for Center: a 400 by 300 widget with a 300 by 200 picture gives QRect(50, 50, 300,
    // 200). A picture wider than the widget gets a negative left and is cropped equally on both
    // sides.
    if (m_stretch)
        return QRect(0, 0, width(), height());
    const int pw = m_picture.width(), ph = m_picture.height();
    if (m_center)
        return QRect((width() - pw) / 2, (height() - ph) / 2, pw, ph);
    return QRect(0, 0, pw, ph);
}

void TBoardImage::PictureChanged()
{
    const int pw = m_picture.width(), ph = m_picture.height();
    // The ratio is height over width: 300 wide and 200 high gives about 0.667, which the Scale
    // branch in paintEvent multiplies by the width. An empty picture keeps the previous ratio.
    if (pw > 0 && ph > 0) {
        const double ratio = double(ph) / double(pw);
        FAspectRatio = std::isfinite(ratio) ? ratio : 1.0;
    }
    // With AutoSize the widget takes exactly the picture's size and keeps its position.
    if (m_autoSize && pw > 0 && ph > 0)
        setGeometry(x(), y(), pw, ph);
    if (!m_picture.isEmpty()) {
        m_picture.setTransparent(m_transparent);
        // Opaque painting is allowed only when the picture has no transparency and fills the whole
        // widget, either stretched or at least as large in both directions; otherwise the
        // background must be erased first.
        const bool covers = m_stretch || (pw >= width() && ph >= height());
        setAttribute(Qt::WA_OpaquePaintEvent, !m_picture.transparent() && covers);
        if (PaletteChanged() && FInPaint)
            update();
    } else {
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    }
    // Inside paintEvent an update() would queue another paint straight away, so the request is
    // skipped there.
    if (!FInPaint)
        update();
}

bool TBoardImage::PaletteChanged()
{
    // Returns false on every path; its only effect is clearing the modified flag of a shown
    // picture that has no palette.
    if (!isVisible() || FormReading::active() || m_picture.isEmpty() || !m_picture.paletteModified())
        return false;
    // A JPEG never has a palette, so there is nothing for the form to realise.
    if (!m_picture.hasPalette())
        m_picture.setPaletteModified(false);
    return false;
}

bool TBoardImage::GetPalette() const
{
    return !m_picture.isEmpty() && m_picture.hasPalette();
}

bool TBoardImage::CanAutoSize(int& newWidth, int& newHeight) const
{
    const int pw = m_picture.width(), ph = m_picture.height();
    // designMode() is constant false, so the proposal always becomes the picture's size, 0 by 0
    // for an empty picture.
    if (designMode() && (pw <= 0 || ph <= 0))
        return true;
    // The image is never aligned to a side of its parent here, so both proposals change.
    newWidth = pw;
    newHeight = ph;
    return true;
}

void TBoardImage::startSetup()
{
    // Each step may end with the circle gone (a handler of its click, say).
    if (m_first)
        m_first->mouseEnterNotify();
    // m_first is a QPointer, so each check reads null once the previous call has destroyed the
    // circle.
    if (m_first)
        m_first->click();
    if (m_first)
        m_first->mouseLeaveNotify();
}

bool TBoardImage::event(QEvent* event)
{
    // The tour event is consumed here and never reaches QWidget::event.
    if (event->type() == StartSetupEvent) {
        startSetup();
        return true;
    }
    return QWidget::event(event);
}

QSize TBoardImage::parentOuterSize() const
{
    // Precondition: the image has a parent; centreOnParent checks that before calling.
    QWidget* parent = parentWidget();
    QWidget* window = parent->window();
    // A parent that is itself the top-level window is measured with its frame, the same as a main
    // window's central widget below.
    if (parent == window)
        return window->frameGeometry().size();
    // A main window's client area stands for the form itself.
    const auto* mainWindow = qobject_cast<const QMainWindow*>(window);
    if (mainWindow != nullptr && mainWindow->centralWidget() == parent)
        return window->frameGeometry().size();
    return parent->size();
}

bool TBoardImage::centreOnParent()
{
    if (parentWidget() == nullptr)
        return false;
    const QSize outer = parentOuterSize();
    // Example: an outer size of 800 by 600 and an image of 400 by 300 give (200, 150); an image
    // larger than the outer size gets negative coordinates.
    const QPoint centred((outer.width() - width()) / 2, (outer.height() - height()) / 2);
    if (pos() == centred)
        return false;
    move(centred);
    return true;
}

void TBoardImage::recordDesignPos()
{
    // Only the first call stores, so later centring moves never overwrite the position from the
    // form layout.
    if (!FDesignPosSaved) {
        FDesignLeft = x();
        FDesignTop = y();
        FDesignPosSaved = true;
    }
}

// Only resize events of the watched top-level window act, and only after the first paint has saved
// the design position. The event is never filtered out, because the base call returns false.
bool TBoardImage::eventFilter(QObject* watched, QEvent* event)
{
    // Centre as soon as the window changes size, before anything is painted at the old place;
    // a move made while painting would be blitted from pixels that were never drawn.
    if (watched == m_watchedWindow && event->type() == QEvent::Resize && FDesignPosSaved && m_centerOnForm &&
        !designMode())
        centreOnParent();
    return QWidget::eventFilter(watched, event);
}

void TBoardImage::watchWindow()
{
    QWidget* top = window();
    // Returns early when the image is its own window or its window is already watched. After
    // reparenting into another window, the old filter is removed so only one window feeds
    // eventFilter.
    if (top == this || top == m_watchedWindow)
        return;
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = top;
    top->installEventFilter(this);
}

void TBoardImage::paintEvent(QPaintEvent* /*event*/)
{
    // Order matters: the design position is saved before any centring move can change it, and the
    // window filter is installed at the first paint, once the widget sits in a window.
    recordDesignPos();
    watchWindow();
    // A move made while painting may be blitted from pixels not yet drawn: paint it all again.
    if (m_centerOnForm && !designMode() && centreOnParent())
        update();

    QPainter painter(this);
    // Where the picture leaves gaps, the panel's own colour shows.
    if (!isOpaque())
        painter.fillRect(rect(), toQColor(clBtnFace));
    if (designMode()) {
        if (m_scale)
            resize(width(), int(std::nearbyint(width() * FAspectRatio))); // halves to even
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(0, 0, width(), height());
    }

    // FInPaint is saved and restored by a scope guard rather than reset to false, so a nested
    // paint leaves the outer one's flag intact. While the picture draws, PictureChanged schedules
    // no update.
    const bool wasInPaint = FInPaint;
    FInPaint = true;
    const auto restore = qScopeGuard([&] { FInPaint = wasInPaint; });
    m_picture.draw(painter, PictureRect());
}

void TBoardImage::mousePressEvent(QMouseEvent* event)
{
    // Only a left press arms a click; a press of any other button disarms a pending one.
    m_pressed = event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void TBoardImage::mouseReleaseEvent(QMouseEvent* event)
{
    // A click needs the armed left press and a left release inside the widget, so dragging out and
    // releasing elsewhere emits nothing. The signal comes after the base handling.
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    QWidget::mouseReleaseEvent(event);
    if (click)
        emit clicked();
}

void TBoardImage::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event); // which treats it as a press
    m_pressed = false;                     // the release that ends a double click is no click
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}
