#pragma once
// The popup window of a highlight circle group: a small always-on-top tool window holding the
// group's option panel, its explanation text, Previous / Next / Done and an empty status bar.
// Built once by the circle that first shows it (its owner and QObject parent), then only hidden
// and shown again. Closing hides it and tells the circle (PopupClose). Its client area is the
// widget itself: no menu or tool bars, so outer size = client size + the frame.

#include <QMargins>
#include <QPoint>
#include <QSize>
#include <QPointer>
#include <QString>
#include <QWidget>

class QCloseEvent;
class QEvent;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class TBoardHighlight;
class TRadioPanel;

class TPopupForm : public QWidget {
    Q_OBJECT
    Q_MOC_INCLUDE(<QStatusBar>)
    Q_PROPERTY(QStatusBar* PopupStatus READ popupStatus CONSTANT)
    Q_PROPERTY(int Tag READ tag WRITE setTag NOTIFY tagChanged)
    Q_PROPERTY(bool HoverPinned READ hoverPinned WRITE setHoverPinned NOTIFY hoverPinnedChanged)

public:
    // Outer sizes below which the window is never made.
    static constexpr int kMinimumWidth = 194;
    static constexpr int kMinimumHeight = 122;
    static constexpr int kDefaultMemoHeight = 58;

    explicit TPopupForm(TBoardHighlight* highlight);

    QStatusBar* popupStatus() const { return m_status; }

    TBoardHighlight* highlight() const { return FHighlight; }
    // Pinned because the mouse moved from the circle into the window: leaving it closes it.
    bool hoverPinned() const { return FHoverPinned; }
    void setHoverPinned(bool value);
    // The ordinal of the circle's kind.
    int tag() const { return m_tag; }
    void setTag(int value);
    // The caption the window was built with.
    QString caption() const { return m_caption; }

    // Lays the window out around `panel` (or without one), places its outer top-left corner at
    // `place` kept on the primary screen, shows it and gives the focus to the panel (or Done).
    // While shown, its activation and deactivation are raised as the panel's activate() and
    // deactivate().
    void build(TRadioPanel* panel, const QString& caption, int tag, QPoint place);

    QPushButton* previousButton() const { return m_previous; }
    QPushButton* nextButton() const { return m_next; }
    QPushButton* doneButton() const { return m_done; }
    QPlainTextEdit* statusMemo() const { return m_memo; }

signals:
    void tagChanged(int tag);
    void hoverPinnedChanged(bool hoverPinned);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void sizeFor(TRadioPanel* panel, int memoHeight);
    void createChildren(TRadioPanel* panel, int memoHeight);
    void applyMinimumSize();
    void keepOnScreen();
    // Width and height that the frame adds (as far as it is known).
    QSize frameExtra() const;
    void settleFrame();
    QPushButton* addButton(const QString& name, const QString& caption, QRect bounds);

    TBoardHighlight* FHighlight;
    bool FHoverPinned = false;
    int m_tag = 0;
    QString m_caption;
    QPointer<TRadioPanel> m_panel;
    // The frame the window was sized and placed for, and whether it is the real one yet.
    QMargins m_frame;
    bool m_frameKnown = false;
    QPoint m_place;
    // Client size before the minimum outer size is applied.
    QSize m_naturalSize;
    QStatusBar* m_status = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_done = nullptr;
    QPlainTextEdit* m_memo = nullptr;
};
