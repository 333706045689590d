#pragma once
// The form's menu bar; its entries are TMenuItems.

#include <QList>
#include <QMenuBar>

class TMenuItem;

class TMainMenu : public QMenuBar {
    Q_OBJECT

public:
    explicit TMainMenu(QWidget* parent = nullptr);

    // Top-level entries, in order.
    QList<TMenuItem*> items() const;
    // Moves `item` to position `index` of the bar (clamped). An item without a QObject parent
    // becomes owned by the bar.
    void insert(int index, TMenuItem* item);
    void add(TMenuItem* item);
};
