#pragma once
// The popup window of a highlight circle group: a small always-on-top tool window holding the
// group's option panel, its explanation text, Previous / Next / Done and an empty status bar.
// Built once by the circle that first shows it (its owner and QObject parent), then only hidden
// and shown again. Closing hides it and tells the circle (PopupClose). Its client area is the
// widget itself: no menu or tool bars, so outer size = client size + the frame.

#include "Types.h"

#include <QPoint>
#include <QString>
#include <QWidget>

class QCloseEvent;
class QEvent;
class TBoardHighlight;
class TButton;
class TMemo;
class TRadioPanel;
class TStatusBar;

class TPopupForm : public QWidget {
    Q_OBJECT
    Q_MOC_INCLUDE("TStatusBar.h")
    Q_PROPERTY(TStatusBar* PopupStatus READ popupStatus)
    Q_PROPERTY(int Tag READ tag WRITE setTag)

public:
    // Outer sizes below which the window is never made.
    static constexpr int kMinimumWidth = 194;
    static constexpr int kMinimumHeight = 122;
    static constexpr int kDefaultMemoHeight = 58;

    explicit TPopupForm(TBoardHighlight* highlight);

    TStatusBar* PopupStatus = nullptr;
    TStatusBar* popupStatus() const { return PopupStatus; }

    TBoardHighlight* highlight() const { return FHighlight; }
    bool hoverPinned() const { return FHoverPinned; }
    void setHoverPinned(bool value) { FHoverPinned = value; }
    int tag() const { return m_tag; }
    void setTag(int value);

    // Activation events, handed over from the option panel.
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;

    // Lays the window out around `panel` (or without one), places its outer top-left corner at
    // `place` kept on the primary screen, shows it and gives the focus to the panel (or Done).
    void build(TRadioPanel* panel, const QString& caption, int tag, QPoint place);

    // A popup of any circle, hidden ones included, with this caption and tag.
    static TPopupForm* find(const QString& caption, int tag);

    TButton* previousButton() const { return m_previous; }
    TButton* nextButton() const { return m_next; }
    TButton* doneButton() const { return m_done; }
    TMemo* statusMemo() const { return m_memo; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void sizeFor(TRadioPanel* panel, int memoHeight);
    void createChildren(TRadioPanel* panel, int memoHeight);
    void keepOnScreen();
    // Width and height that the frame adds; nothing is known (or counted) before the first show.
    QSize frameExtra() const;
    TButton* addButton(const QString& name, const QString& caption, QRect bounds);

    TBoardHighlight* FHighlight;
    bool FHoverPinned = false;
    int m_tag = 0;
    TButton* m_previous = nullptr;
    TButton* m_next = nullptr;
    TButton* m_done = nullptr;
    TMemo* m_memo = nullptr;
};
