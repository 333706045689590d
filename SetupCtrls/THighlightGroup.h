#pragma once
// The circles of one board image that stand for the same spot (same Title, same kind). They act
// as one: they light together, share one popup window and one menu entry, and a click on any of
// them pins that popup. The board image owns its groups and hands each circle its group; a
// circle on any other parent forms a group of its own.
//
// The group holds the state the members share (lit, pinned, popup active) and repaints them all
// when it changes. The popup stays owned by the circle that built it, so it goes when that
// circle goes; the group only refers to it. Popups are also listed by caption and kind across
// the whole program: a circle never builds a second popup of a caption and kind already built
// elsewhere (by another board image, say).

#include "TBoardHighlight.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class TPopupForm;

class THighlightGroup : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Title READ title CONSTANT)
    Q_PROPERTY(TBoardHighlight::THighlightType HighlightType READ highlightType CONSTANT)
    Q_PROPERTY(bool Lit READ lit WRITE setLit NOTIFY litChanged)
    Q_PROPERTY(bool Pinned READ pinned WRITE setPinned NOTIFY pinnedChanged)
    Q_PROPERTY(bool PopupActive READ popupActive WRITE setPopupActive NOTIFY popupActiveChanged)

public:
    THighlightGroup(const QString& title, TBoardHighlight::THighlightType type, QObject* parent);

    QString title() const { return m_title; }
    TBoardHighlight::THighlightType highlightType() const { return m_type; }

    // Live members in the order they joined.
    QList<TBoardHighlight*> members() const;
    // The same, in their parent's present child (z) order.
    QList<TBoardHighlight*> membersInChildOrder() const;
    bool isEmpty() const { return members().isEmpty(); }
    void add(TBoardHighlight* circle);
    void remove(TBoardHighlight* circle);

    // The group's popup window (owned by the member that built it); none until built.
    TPopupForm* popup() const;
    void setPopup(TPopupForm* popup);
    // The group's entry in the board image's menu; none until a member registers or when there
    // is no menu. The entry's data leads back to the group (groupOf).
    QAction* menuAction() const;
    void setMenuAction(QAction* action);
    static THighlightGroup* groupOf(const QAction* action);

    bool lit() const { return m_lit; }
    void setLit(bool value);
    // The popup stays open when the mouse leaves the circle.
    bool pinned() const { return m_pinned; }
    void setPinned(bool value);
    // The popup is the active window.
    bool popupActive() const { return m_popupActive; }
    void setPopupActive(bool value);

    // A popup already built, by any circle of the program, for this caption and kind.
    static TPopupForm* builtPopup(const QString& caption, TBoardHighlight::THighlightType type);

signals:
    void litChanged(bool lit);
    void pinnedChanged(bool pinned);
    void popupActiveChanged(bool active);
    void membersChanged();

private:
    void repaintMembers();

    QString m_title;
    TBoardHighlight::THighlightType m_type;
    QList<QPointer<TBoardHighlight>> m_members;
    QPointer<TPopupForm> m_popup;
    QPointer<QAction> m_menuAction;
    bool m_lit = false;
    bool m_pinned = false;
    bool m_popupActive = false;
};
