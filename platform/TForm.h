#pragma once
// Top-level window of the platform: a main window whose client area is a plain widget holding
// the form's controls at absolute positions. Esc clicks the form's cancel button.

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
    Q_PROPERTY(TNotifyEvent OnCreate READ onCreate WRITE setOnCreate)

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

    // Runs OnCreate; the form's owner calls it once every component exists.
    void doCreate();

    TNotifyEvent OnCreate;
    TNotifyEvent onCreate() const { return OnCreate; }
    void setOnCreate(const TNotifyEvent& handler) { OnCreate = handler; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool clickCancelButton();

    QWidget* m_clientArea;
    TColor m_color = clBtnFace;
};
