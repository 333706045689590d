#pragma once
// Top-level window whose client area is a plain widget holding the form's controls at absolute
// positions. Our own class because forms are drawn with client sizes (menu bar excluded), which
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

public:
    explicit TForm(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // The central widget: a plain one for a form built in code, or the one a form file brings.
    QWidget* clientArea() const { return centralWidget(); }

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
    // For a form compiled from a Qt Designer file, whose setupUi gives the client area.
    struct ClientAreaFromFormFile {};
    TForm(ClientAreaFromFormFile, QWidget* parent);

    void keyPressEvent(QKeyEvent* event) override;

private:
    bool clickCancelButton();

    TColor m_color = clBtnFace;
};
