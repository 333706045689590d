#include "Controls.h"

#include "ClassicFont.h"
#include "LayoutReader.h"
#include "TForm.h"
#include "TUpDown.h"
#include "Types.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>

namespace {

// A menu entry lives in a menu bar or a menu: anywhere else it would be shown nowhere.
QWidget* menuOf(QObject* parent)
{
    if (!qobject_cast<QMenuBar*>(parent) && !qobject_cast<QMenu*>(parent))
        throw LayoutError(QStringLiteral("a menu entry needs a menu bar or a menu as its parent"));
    return static_cast<QWidget*>(parent);
}

} // namespace

void registerStandardControls(ClassRegistry& registry)
{
    registry.add<TForm>(QStringLiteral("TForm"));
    registry.add<TUpDown>(QStringLiteral("TUpDown"));
    registry.add(QStringLiteral("TLabel"), [](QObject* parent) -> QObject* {
        auto* label = new QLabel(ClassRegistry::widgetParent(parent));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setTextFormat(Qt::PlainText); // a '<' in a caption must not switch to rich text
        return label;
    });
    registry.add(QStringLiteral("TEdit"), [](QObject* parent) -> QObject* {
        auto* edit = new QLineEdit(ClassRegistry::widgetParent(parent));
        setPaletteColour(edit, QPalette::Base, clWindow);
        return edit;
    });
    registry.add(QStringLiteral("TComboBox"), [](QObject* parent) -> QObject* {
        auto* combo = new QComboBox(ClassRegistry::widgetParent(parent));
        combo->setEditable(false);
        combo->setMaxVisibleItems(8);
        return combo;
    });
    registry.add<QCheckBox>(QStringLiteral("TCheckBox"));
    registry.add(QStringLiteral("TButton"), [](QObject* parent) -> QObject* {
        auto* button = new QPushButton(ClassRegistry::widgetParent(parent));
        button->setAutoDefault(false);
        return button;
    });
    registry.add(QStringLiteral("TMemo"), [](QObject* parent) -> QObject* {
        auto* memo = new QPlainTextEdit(ClassRegistry::widgetParent(parent));
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setPaletteColour(memo, QPalette::Base, clWindow);
        return memo;
    });
    registry.add(QStringLiteral("TStatusBar"), [](QObject* parent) -> QObject* {
        auto* bar = new QStatusBar(ClassRegistry::widgetParent(parent));
        bar->setSizeGripEnabled(false);
        return bar;
    });
    registry.add(QStringLiteral("TMainMenu"), [](QObject* parent) -> QObject* {
        auto* bar = new QMenuBar(ClassRegistry::widgetParent(parent));
        bar->setNativeMenuBar(false); // a global menu bar would take the entries out of the window
        return bar;
    });
    registry.add(QStringLiteral("TMenuItem"), [](QObject* parent) -> QObject* {
        QWidget* menu = menuOf(parent);
        auto* action = new QAction(menu);
        // An entry's check mark is the form's to set: a click does not flip it. Only a checked
        // entry is checkable, so the mark to keep is exactly its checkability.
        QObject::connect(action, &QAction::triggered, action,
                         [action] { action->setChecked(action->isCheckable()); });
        menu->addAction(action);
        return action;
    });
    // An entry with entries of its own opens a submenu.
    registry.addWithChildren(QStringLiteral("TMenuItem"), [](QObject* parent) -> QObject* {
        QWidget* owner = menuOf(parent);
        auto* menu = new QMenu(owner);
        applyClassicFont(menu);
        owner->addAction(menu->menuAction());
        return menu;
    });
}

void setPaletteColour(QWidget* widget, QPalette::ColorRole role, TColor colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, toQColor(colour));
    widget->setPalette(palette);
}

void setMenuEntryChecked(QAction* action, bool checked)
{
    if (checked) {
        action->setCheckable(true);
        action->setChecked(true);
    } else {
        action->setChecked(false);
        action->setCheckable(false);
    }
}
