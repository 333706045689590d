#pragma once
// Drop-down list (the user picks, never types). OnChange runs only when the user picks an item;
// ItemIndex set from code stays quiet.

#include "Types.h"

#include <QComboBox>
#include <QStringList>

class TComboBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ items WRITE setItems)
    Q_PROPERTY(int ItemIndex READ currentIndex WRITE setItemIndex)
    Q_PROPERTY(int DropDownCount READ maxVisibleItems WRITE setDropDownCount)
    Q_PROPERTY(TNotifyEvent OnChange READ onChange WRITE setOnChange)

public:
    explicit TComboBox(QWidget* parent = nullptr);

    QStringList items() const;
    // Replaces the list; nothing is selected afterwards.
    void setItems(const QStringList& items);
    int itemIndex() const { return currentIndex(); }
    // -1 or an index outside the list selects nothing.
    void setItemIndex(int index);
    void setDropDownCount(int count);

    TNotifyEvent OnChange;
    TNotifyEvent onChange() const { return OnChange; }
    void setOnChange(const TNotifyEvent& handler) { OnChange = handler; }
};
