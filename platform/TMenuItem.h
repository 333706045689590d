#pragma once
// Entry of a main menu. Created with a TMainMenu as parent it becomes a top-level entry of that
// bar; created with a TMenuItem as parent, the last entry of that item's submenu (built on
// demand). Checked is the item's own state: a click never toggles it.

#include "Types.h"

#include <QAction>
#include <QList>
#include <QPointer>
#include <QString>

class QMenu;
class TMainMenu;

class TMenuItem : public QAction {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(bool Checked READ checkedState WRITE setCheckedState)
    Q_PROPERTY(bool Enabled READ isEnabled WRITE setEnabledState)
    Q_PROPERTY(bool Visible READ isVisible WRITE setVisibleState)
    Q_PROPERTY(TNotifyEvent OnClick READ onClick WRITE setOnClick)

public:
    explicit TMenuItem(QObject* parent = nullptr);
    ~TMenuItem() override;

    QString caption() const { return text(); }
    void setCaption(const QString& caption);
    bool checkedState() const { return m_checked; }
    void setCheckedState(bool checked);
    void setEnabledState(bool enabled);
    void setVisibleState(bool visible);

    // Entries of the submenu, in order.
    QList<TMenuItem*> items() const;
    // Moves `item` to position `index` of the submenu (clamped; the end for a large index).
    // An item without a QObject parent becomes owned by this one.
    void insert(int index, TMenuItem* item);
    void add(TMenuItem* item);
    // Takes the item out of the bar or submenu it is in.
    void detach();

    TMenuItem* parentItem() const { return m_parentItem; }
    TMainMenu* parentMenu() const { return m_parentMenu; }
    QMenu* submenu() const { return m_submenu; }

    // Runs OnClick as a user's click does (nothing when disabled).
    void click();

    TNotifyEvent OnClick;
    TNotifyEvent onClick() const { return OnClick; }
    void setOnClick(const TNotifyEvent& handler) { OnClick = handler; }

private:
    friend class TMainMenu;
    QMenu* ensureSubmenu();
    void showCheckedState();

    QPointer<QMenu> m_submenu;
    QPointer<TMenuItem> m_parentItem;
    QPointer<TMainMenu> m_parentMenu;
    bool m_checked = false;
};
