#pragma once
// Top-level window whose client area is a plain widget holding the form's controls at absolute
// positions. Our own class because the layouts give client sizes (menu bar excluded), which
// QMainWindow cannot be told, also while hidden. Esc clicks the form's cancel button: the visible
// push button carrying the dynamic property "cancel".

#include "ClassicFont.h"
#include "Types.h"

#include <QMainWindow>
#include <QSize>
#include <QString>

class QKeyEvent;

class TForm : public QMainWindow {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(quint32 Color READ color WRITE setColor)
    Q_CLASSINFO("OnCreate", "created")

public:
    explicit TForm(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    QWidget* clientArea() const { return m_clientArea; }

    QString caption() const { return windowTitle(); }
    void setCaption(const QString& caption);
    TColor color() const { return m_color; }
    void setColor(TColor color);

    // Resizes the window so that the client area gets this size (menu bar excluded).
    void setClientSize(const QSize& size);
    QSize clientSize() const;

    // Emits created(); the form's owner calls it once every component exists.
    void doCreate();

    // The push button that Esc clicks is marked with this dynamic property.
    static constexpr const char* kCancelProperty = "cancel";

signals:
    void created();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool clickCancelButton();

    QWidget* m_clientArea;
    TColor m_color = clBtnFace;
};
