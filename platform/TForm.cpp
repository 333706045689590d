#include "TForm.h"

#include "Controls.h"

#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>

TForm::TForm(QWidget* parent, Qt::WindowFlags flags) : QMainWindow(parent, flags)
{
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("clientArea"));
    area->setAutoFillBackground(true);
    setPaletteColour(area, QPalette::Window, m_color);
    setCentralWidget(area);
    applyClassicFont(this);
}

TForm::TForm(ClientAreaFromFormFile, QWidget* parent) : QMainWindow(parent)
{
    applyClassicFont(this);
}

void TForm::setCaption(const QString& caption)
{
    if (caption == windowTitle())
        return;
    setWindowTitle(caption);
}

void TForm::setColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    // A form file sets the colour before it brings its client area, and gives that one its own.
    if (QWidget* area = centralWidget())
        setPaletteColour(area, QPalette::Window, color);
}

void TForm::setClientSize(const QSize& size)
{
    // A hidden window gets no resize events, so the layout is redone by hand both to learn the
    // frame around the client area (menu bar, status bar) and to give the client area its size.
    const auto relayout = [this] {
        if (QLayout* l = layout()) {
            l->invalidate();
            l->activate();
        }
    };
    relayout();
    resize(size + (this->size() - clientArea()->size()));
    relayout();
}

QSize TForm::clientSize() const
{
    return clientArea()->size();
}

void TForm::doCreate()
{
    emit created();
}

void TForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && clickCancelButton()) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool TForm::clickCancelButton()
{
    const auto buttons = findChildren<QPushButton*>();
    for (QPushButton* button : buttons) {
        // Buttons of other windows parented below this form (popups) are not ours.
        if (button->window() != this || !button->property(kCancelProperty).toBool())
            continue;
        if (button->isVisibleTo(this) && button->isEnabled()) {
            button->click();
            return true;
        }
    }
    return false;
}
