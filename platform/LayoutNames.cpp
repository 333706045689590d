/*
 * Translates the layout's property and event names into what Qt's own widgets offer, for the
 * reader that applies a layout. Each lookup walks a table in order and takes the first entry whose
 * name matches and whose class the object inherits, so a subclass row must precede its base's row.
 * Properties resolve to a Qt property name or, failing that, to a setter with the value type it
 * needs. Events resolve first to the object's own Q_CLASSINFO entry, then to a table signal, and
 * OnKeyDown to a KeyDownRelay made on the object.
 */
#include "LayoutNames.h"

#include "Controls.h"
#include "KeyDownRelay.h"
#include "TForm.h"
#include "Types.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaClassInfo>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStringList>
#include <iterator>

namespace LayoutNames {

namespace {

// One row of the property table: on objects inheriting cls, the layout name stands for the Qt
// property qtName.
struct PropertyEntry {
    const QMetaObject* cls;
    const char* layoutName;
    const char* qtName;
};

// First match wins: a check box is a button too.
const PropertyEntry kProperties[] = {
    {&QLabel::staticMetaObject, "Caption", "text"},
    {&QAbstractButton::staticMetaObject, "Caption", "text"},
    {&QMenu::staticMetaObject, "Caption", "title"},
    {&QAction::staticMetaObject, "Caption", "text"},
    {&QLineEdit::staticMetaObject, "Text", "text"},
    {&QComboBox::staticMetaObject, "ItemIndex", "currentIndex"},
    {&QComboBox::staticMetaObject, "DropDownCount", "maxVisibleItems"},
    {&QLabel::staticMetaObject, "Alignment", "alignment"},
    {&QLabel::staticMetaObject, "WordWrap", "wordWrap"},
    {&QLineEdit::staticMetaObject, "ReadOnly", "readOnly"},
    {&QPlainTextEdit::staticMetaObject, "ReadOnly", "readOnly"},
    {&QPlainTextEdit::staticMetaObject, "Lines", "plainText"},
    {&QAbstractButton::staticMetaObject, "Checked", "checked"},
    {&QPushButton::staticMetaObject, "Default", "default"},
    {&QAction::staticMetaObject, "Enabled", "enabled"},
    {&QAction::staticMetaObject, "Visible", "visible"},
    {&QWidget::staticMetaObject, "AccessibleName", "accessibleName"},
    {&QWidget::staticMetaObject, "Hint", "toolTip"},
};

// A layout property applied by code rather than by a property write; type and enumerator tell the
// caller what to convert the layout value to before apply receives it, and enumerator is empty
// except for the ScrollBars row.
struct SetterEntry {
    const QMetaObject* cls;
    const char* layoutName;
    QMetaType type;
    QMetaEnum enumerator;
    void (*apply)(QObject* object, const QVariant& value);
};

// Rebuilds the list only when the items differ from those shown, so setting the same Items again
// keeps the current choice; a real change clears, refills and leaves nothing selected.
void setComboItems(QObject* object, const QVariant& value)
{
    auto* combo = static_cast<QComboBox*>(object);
    const QStringList items = value.toStringList();
    QStringList present;
    for (int i = 0; i < combo->count(); ++i)
        present.append(combo->itemText(i));
    if (items == present)
        return;
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(-1); // Qt selects the first item of a filled list; the form's lists start empty
}

// Line and memo editors paint their background in the Base role and take the colour there; other
// widgets take it in Window, which only shows once they fill their own background.
void setColour(QObject* object, const QVariant& value)
{
    auto* widget = static_cast<QWidget*>(object);
    const bool text = qobject_cast<QLineEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget);
    setPaletteColour(widget, text ? QPalette::Base : QPalette::Window, value.value<quint32>());
    if (!text)
        widget->setAutoFillBackground(true);
}

// Kept as a dynamic property of the button under TForm's name rather than as a Qt property.
void setCancel(QObject* object, const QVariant& value)
{
    object->setProperty(TForm::kCancelProperty, value.toBool());
}

// Only menu actions get here: a QAction is no QAbstractButton, so the property table's Checked row
// never matches it.
void setMenuChecked(QObject* object, const QVariant& value)
{
    setMenuEntryChecked(static_cast<QAction*>(object), value.toBool());
}

void setMemoWrap(QObject* object, const QVariant& value)
{
    // True wraps lines at the editor's width, False turns wrapping off.
    static_cast<QPlainTextEdit*>(object)->setLineWrapMode(value.toBool() ? QPlainTextEdit::WidgetWidth
                                                                         : QPlainTextEdit::NoWrap);
}

void setScrollBars(QObject* object, const QVariant& value)
{
    // The value holds a TScrollStyle as an int; each bar is either always shown or always hidden,
    // never as-needed: ssVertical turns the horizontal bar off and the vertical one on, ssNone
    // hides both.
    auto* memo = static_cast<QPlainTextEdit*>(object);
    const auto style = static_cast<TScrollStyle>(value.toInt());
    const bool horizontal = style == TScrollStyle::ssHorizontal || style == TScrollStyle::ssBoth;
    const bool vertical = style == TScrollStyle::ssVertical || style == TScrollStyle::ssBoth;
    memo->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    memo->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void setSimpleText(QObject* object, const QVariant& value)
{
    // Without a timeout the message stays until another one replaces or clears it.
    static_cast<QStatusBar*>(object)->showMessage(value.toString());
}

const SetterEntry* findSetter(const QObject* object, const QString& layoutName)
{
    // Built once on the first call and searched with the same first-match rule as the property
    // table.
    static const SetterEntry setters[] = {
        {&QComboBox::staticMetaObject, "Items", QMetaType::fromType<QStringList>(), {}, setComboItems},
        {&QPushButton::staticMetaObject, "Cancel", QMetaType::fromType<bool>(), {}, setCancel},
        {&QAction::staticMetaObject, "Checked", QMetaType::fromType<bool>(), {}, setMenuChecked},
        {&QPlainTextEdit::staticMetaObject, "WordWrap", QMetaType::fromType<bool>(), {}, setMemoWrap},
        {&QPlainTextEdit::staticMetaObject, "ScrollBars", QMetaType::fromType<int>(),
         QMetaEnum::fromType<TScrollStyle>(), setScrollBars},
        {&QStatusBar::staticMetaObject, "SimpleText", QMetaType::fromType<QString>(), {}, setSimpleText},
        // Our own forms and panels keep their own Color; this serves Qt's widgets.
        {&QWidget::staticMetaObject, "Color", QMetaType::fromType<quint32>(), {}, setColour},
    };
    for (const SetterEntry& entry : setters) {
        if (layoutName == QLatin1String(entry.layoutName) && object->metaObject()->inherits(entry.cls))
            return &entry;
    }
    return nullptr;
}

// One row of the event table; a null signalName marks the event that the key relay raises in place
// of the widget.
struct EventEntry {
    const QMetaObject* cls;
    const char* eventName;
    const char* signalName; // nullptr: raised by the key relay
};

// First match wins: a check box's OnClick follows every change of its state, also from code.
const EventEntry kEvents[] = {
    {&QCheckBox::staticMetaObject, "OnClick", "toggled"},
    {&QAbstractButton::staticMetaObject, "OnClick", "clicked"},
    {&QAction::staticMetaObject, "OnClick", "triggered"},
    {&QLineEdit::staticMetaObject, "OnChange", "textChanged"},
    {&QComboBox::staticMetaObject, "OnChange", "activated"}, // the user's picks only
    {&QWidget::staticMetaObject, "OnKeyDown", nullptr},
};

// The signal a component names for an event through Q_CLASSINFO; indexOfClassInfo also searches
// base classes, so an inherited entry counts. Empty when there is none.
QByteArray ownSignalName(const QObject* object, const QString& eventName)
{
    const QMetaObject* meta = object->metaObject();
    const int index = meta->indexOfClassInfo(eventName.toLatin1().constData());
    return index < 0 ? QByteArray() : QByteArray(meta->classInfo(index).value());
}

const EventEntry* findEvent(const QObject* object, const QString& eventName)
{
    for (const EventEntry& entry : kEvents) {
        if (eventName == QLatin1String(entry.eventName) && object->metaObject()->inherits(entry.cls))
            return &entry;
    }
    return nullptr;
}

} // namespace

// methodCount includes inherited methods, so overloads declared in base classes are returned too,
// in meta-object index order.
QList<QMetaMethod> methodsNamed(const QObject* object, QMetaMethod::MethodType type, const QByteArray& name)
{
    QList<QMetaMethod> result;
    const QMetaObject* meta = object->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == type && method.name() == name)
            result.append(method);
    }
    return result;
}

// Empty when no row matches, as for Caption on a QComboBox.
QByteArray qtProperty(const QObject* object, const QString& layoutName)
{
    for (const PropertyEntry& entry : kProperties) {
        if (layoutName == QLatin1String(entry.layoutName) && object->metaObject()->inherits(entry.cls))
            return entry.qtName;
    }
    return {};
}

std::optional<Setter> setter(const QObject* object, const QString& layoutName)
{
    if (const SetterEntry* entry = findSetter(object, layoutName))
        return Setter{entry->type, entry->enumerator, entry->apply};
    return std::nullopt;
}

// A class-info entry counts even where a table row would match as well.
bool hasEvent(const QObject* object, const QString& eventName)
{
    return !ownSignalName(object, eventName).isEmpty() || findEvent(object, eventName);
}

EventSource eventSource(QObject* object, const QString& eventName)
{
    // The component's own class-info signal wins over the table.
    if (const QByteArray own = ownSignalName(object, eventName); !own.isEmpty())
        return {object, methodsNamed(object, QMetaMethod::Signal, own)};
    const EventEntry* entry = findEvent(object, eventName);
    if (!entry)
        return {};
    // Only the OnKeyDown row has no signal; its class is QWidget, so the inherits test that
    // matched it already ensured the object is a QWidget.
    if (!entry->signalName) {
        bool made = false;
        KeyDownRelay* relay = KeyDownRelay::of(static_cast<QWidget*>(object), &made);
        // made is true only when this call created the relay; passing it on lets a failed load
        // delete a relay it made while leaving an older one alone.
        return {relay, methodsNamed(relay, QMetaMethod::Signal, "keyDown"), made};
    }
    return {object, methodsNamed(object, QMetaMethod::Signal, entry->signalName)};
}

} // namespace LayoutNames
