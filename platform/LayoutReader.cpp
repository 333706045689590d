/*
 * Applies a parsed layout to an existing root: creates each child through the class registry,
 * writes properties, and binds references and event handlers once every component exists. Loader
 * holds all state of one load, namely the name table, the created objects, deferred references and
 * handlers, client sizes and tab orders, which run() applies in a fixed order after the tree is
 * built. Any failure throws a LayoutError; load() then breaks the connections made and deletes the
 * created objects before passing the error on. loading() tells whether a load is under way.
 */
#include "LayoutReader.h"

#include "LayoutNames.h"
#include "LayoutParser.h"
#include "LayoutValues.h"
#include "TForm.h"

#include <QAbstractButton>
#include <QHash>
#include <QLabel>
#include <QList>
#include <QMenuBar>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <algorithm>
#include <optional>

namespace {

// A count rather than a flag, so a load started during another keeps loading() true until the
// outer one ends.
int loadingDepth = 0;

// As a scope guard it lowers the count again when load() leaves by an exception.
struct LoadingGuard {
    LoadingGuard() { ++loadingDepth; }
    ~LoadingGuard() { --loadingDepth; }
    LoadingGuard(const LoadingGuard&) = delete;
    LoadingGuard& operator=(const LoadingGuard&) = delete;
};

// A caption as a screen reader says it: "&&" is a literal "&", any other "&" marks the shortcut.
QString withoutShortcutMarks(QString text)
{
    // Removing an '&' shifts the next character to i, which the increment then skips: "&&" keeps
    // its second '&', and "&Save" becomes "Save".
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&'))
            text.remove(i, 1);
    }
    return text;
}

bool isEventName(const QString& name)
{
    // "OnClick" qualifies; "Only" and a bare "On" do not, so such names go on to the property
    // lookups.
    return name.size() > 2 && name.startsWith(QLatin1String("On")) && name.at(2).isUpper();
}

// "(QKeyEvent*)" for error messages.
QString parameterList(const QMetaMethod& method)
{
    QStringList types;
    for (const QByteArray& type : method.parameterTypes())
        types.append(QString::fromLatin1(type));
    return QLatin1Char('(') + types.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The root's class or one of its bases has this name.
bool isOfClass(const QObject* object, const QString& className)
{
    // Compares class names while walking up the superclasses: a layout naming TForm fits a root of
    // any class derived from it.
    for (const QMetaObject* meta = object->metaObject(); meta; meta = meta->superClass()) {
        if (className == QLatin1String(meta->className()))
            return true;
    }
    return false;
}

bool isReferenceProperty(const QMetaProperty& property)
{
    // True for a property whose type is a pointer to a QObject subclass; its value is a component
    // name resolved after the tree is built.
    return property.metaType().flags().testFlag(QMetaType::PointerToQObject);
}

class Loader {
public:
    Loader(QObject* root, const ClassRegistry& registry) : m_root(root), m_registry(registry) {}

    // References resolve only after the whole tree exists, so a component may name one declared
    // after it, and before sizes, tab orders and showing.
    void run(const LayoutNode& node)
    {
        const QString rootClass = QString::fromLatin1(m_root->metaObject()->className());
        if (!isOfClass(m_root, node.className)) {
            throwLayoutError(
                node.line, node.name, QString(),
                QStringLiteral("root class mismatch: the layout describes a %1, the root is a %2")
                    .arg(node.className, rootClass));
        }
        // The root joins the name table, so references can name it and no child may reuse its
        // name.
        m_root->setObjectName(node.name);
        m_byName.insert(node.name, m_root);
        applyNode(m_root, node);
        resolveDeferred(false);
        applyClientSizes();
        applyTabOrders();
        showCreated();
        resolveDeferred(true); // handlers last: nothing above may run one
    }

    // Undoes the connections of a failed load.
    void disconnectBound()
    {
        // The root and any object not made by this load outlive the failure, so connections to
        // them would stay unless broken here, before the created objects go.
        for (const QMetaObject::Connection& connection : std::as_const(m_connections))
            QObject::disconnect(connection);
        m_connections.clear();
    }

    // Undoes a failed load: the components made by it go again, newest first.
    const QHash<QString, QObject*>& components() const { return m_byName; }

    // Deleting a parent deletes its children; a QPointer to an object already gone reads as null,
    // and deleting null does nothing.
    void destroyCreated()
    {
        for (auto it = m_created.rbegin(); it != m_created.rend(); ++it)
            delete it->data();
        m_created.clear();
    }

private:
    // A reference or handler waiting for its target; object is a QPointer so an entry whose object
    // was deleted meanwhile is skipped.
    struct Deferred {
        QPointer<QObject> object;
        QString component;
        LayoutProperty property;
        QMetaProperty metaProperty; // invalid for an event
    };

    [[noreturn]] static void fail(const QString& component, const LayoutProperty& property,
                                  const QString& what)
    {
        throwLayoutError(property.line, component, property.name, what);
    }

    // Properties first, then children; references and handlers among them only wait in m_deferred
    // at this stage.
    void applyNode(QObject* object, const LayoutNode& node)
    {
        for (const LayoutProperty& property : node.properties)
            applyProperty(object, node.name, property);
        for (const LayoutNode& child : node.children)
            createChild(object, child);
    }

    void createChild(QObject* parent, const LayoutNode& node)
    {
        // Both checks come before creation, so an unknown class or a name used anywhere else in
        // the layout, root included, creates nothing.
        if (!m_registry.contains(node.className))
            throwLayoutError(node.line, node.name, QString(),
                             QStringLiteral("unknown class '%1'").arg(node.className));
        if (m_byName.contains(node.name))
            throwLayoutError(node.line, node.name, QString(),
                             QStringLiteral("duplicate component name '%1'").arg(node.name));
        QObject* object = nullptr;
        // The third argument tells the registry whether the node has children. A LayoutError keeps
        // its own message and any other std::exception its what(), both wrapped with the node's
        // line and name.
        try {
            object = m_registry.create(node.className, parent, !node.children.isEmpty());
        } catch (const std::exception& error) {
            const QString what = dynamic_cast<const LayoutError*>(&error)
                                     ? static_cast<const LayoutError&>(error).message()
                                     : QString::fromUtf8(error.what());
            throwLayoutError(node.line, node.name, QString(),
                             QStringLiteral("class '%1' refused: %2").arg(node.className, what));
        }
        if (!object)
            throwLayoutError(node.line, node.name, QString(),
                             QStringLiteral("class '%1' made no component").arg(node.className));
        // Recorded before the check below so that a parentless widget made here is still deleted
        // when the load fails.
        m_created.append(object);
        auto* widget = qobject_cast<QWidget*>(object);
        // A widget without a parent would be a window of its own.
        if (widget && !widget->parent()) {
            throwLayoutError(
                node.line, node.name, QString(),
                QStringLiteral("the widget class '%1' needs a widget to live in").arg(node.className));
        }
        object->setObjectName(node.name);
        m_byName.insert(node.name, object);
        // A QMenuBar under a form becomes its menu bar; a widget placed straight on the form moves
        // into the client area. This precedes the node's properties, so a TabOrder groups it with
        // the client area's other children.
        if (auto* form = qobject_cast<TForm*>(parent)) {
            if (auto* menu = qobject_cast<QMenuBar*>(object))
                form->setMenuBar(menu);
            else if (widget && widget->parentWidget() == form)
                widget->setParent(form->clientArea()); // a factory that ignored the client area
        }
        // Given before the properties, so an AccessibleName in the layout replaces it; buttons and
        // labels are left out because they read as their caption.
        if (widget && widget->accessibleName().isEmpty() && !qobject_cast<QAbstractButton*>(widget) &&
            !qobject_cast<QLabel*>(widget)) {
            widget->setAccessibleName(node.name); // controls without a text of their own
        }
        applyNode(object, node);
        // A button reads as its caption, given by now; one without a caption as its name.
        if (auto* button = qobject_cast<QAbstractButton*>(widget);
            button && button->accessibleName().isEmpty()) {
            const QString caption = withoutShortcutMarks(button->text());
            button->setAccessibleName(caption.isEmpty() ? node.name : caption);
        }
    }

    // A name is, in this order: a property of our own component, an event, a Qt property the
    // layout name stands for, a layout property applied by a setter, a generic widget property.
    void applyProperty(QObject* object, const QString& component, const LayoutProperty& property)
    {
        // unknown throws, so no branch goes on after calling it.
        const QMetaObject* meta = object->metaObject();
        const auto unknown = [&] {
            fail(component, property,
                 QStringLiteral("unknown property '%1' of class %2")
                     .arg(property.name, QString::fromLatin1(meta->className())));
        };
        // The direct lookup is by the exact layout name: our own components' properties match
        // here, while Caption on a QLabel misses and goes through the name tables.
        const int index = meta->indexOfProperty(property.name.toLatin1().constData());
        if (index < 0) {
            if (isEventName(property.name)) {
                // An unknown event fails while the layout is read, not later when handlers are
                // bound.
                if (!LayoutNames::hasEvent(object, property.name))
                    unknown();
                deferName(object, component, property, QMetaProperty(), QStringLiteral("handler"));
                return;
            }
            // Tried before the setters, so for a class listed in both tables the Qt property wins.
            if (const QByteArray qtName = LayoutNames::qtProperty(object, property.name); !qtName.isEmpty()) {
                const QMetaProperty qtProperty = meta->property(meta->indexOfProperty(qtName.constData()));
                write(object, component, property, qtProperty,
                      convertLayoutValue(component, property, qtProperty));
                return;
            }
            if (const auto setter = LayoutNames::setter(object, property.name)) {
                // The enumerator is passed along for enumeration-valued names such as ScrollBars.
                const QVariant value =
                    convertLayoutValue(component, property, setter->type, setter->enumerator);
                setter->apply(object, value);
                return;
            }
            auto* widget = qobject_cast<QWidget*>(object);
            if (widget && applyWidgetProperty(widget, component, property))
                return;
            unknown();
        }
        const QMetaProperty metaProperty = meta->property(index);
        // Checked before the reference test, so a read-only reference property fails at once.
        if (!metaProperty.isWritable())
            fail(component, property, QStringLiteral("read-only property '%1'").arg(property.name));
        if (isReferenceProperty(metaProperty)) {
            deferName(object, component, property, metaProperty, QStringLiteral("component"));
            return;
        }
        write(object, component, property, metaProperty,
              convertLayoutValue(component, property, metaProperty));
    }

    // References and handlers are bound after every component exists; handlers thus never run
    // while the layout is read.
    void deferName(QObject* object, const QString& component, const LayoutProperty& property,
                   const QMetaProperty& metaProperty, const QString& what)
    {
        // The value must be one bare identifier; a string, a number or "A|B" is refused, because
        // its text is later looked up as a component or slot name.
        if (property.value.kind != LayoutValue::Kind::Identifier || property.value.items.size() != 1) {
            fail(component, property,
                 QStringLiteral("wrong value type: expected a %1 name, found %2")
                     .arg(what, layoutValueKind(property.value)));
        }
        m_deferred.append({object, component, property, metaProperty});
    }

    // A false result from the property write, a value the property cannot take, becomes a
    // wrong-type error. A LayoutError thrown by the component already carries its location and
    // passes unchanged; other exceptions get this property's location.
    static void write(QObject* object, const QString& component, const LayoutProperty& property,
                      const QMetaProperty& metaProperty, QVariant value)
    {
        bool written = false;
        try {
            written = metaProperty.write(object, std::move(value));
        } catch (const LayoutError&) {
            throw;
        } catch (const std::exception& error) {
            fail(component, property,
                 QStringLiteral("the component refused the value: %1").arg(QString::fromUtf8(error.what())));
        }
        if (!written)
            fail(component, property, QStringLiteral("wrong value type: the property refused the value"));
    }

    // Geometry and the other properties that every widget understands.
    bool applyWidgetProperty(QWidget* widget, const QString& component, const LayoutProperty& property)
    {
        const QString& name = property.name;
        const LayoutValue& value = property.value;
        static const QStringList integerNames = {QStringLiteral("Left"),
                                                 QStringLiteral("Top"),
                                                 QStringLiteral("Width"),
                                                 QStringLiteral("Height"),
                                                 QStringLiteral("ClientWidth"),
                                                 QStringLiteral("ClientHeight"),
                                                 QStringLiteral("TabOrder"),
                                                 QStringLiteral("Constraints.MinWidth"),
                                                 QStringLiteral("Constraints.MinHeight"),
                                                 QStringLiteral("Constraints.MaxWidth"),
                                                 QStringLiteral("Constraints.MaxHeight")};
        static const QStringList boolNames = {QStringLiteral("Visible"), QStringLiteral("Enabled")};
        if (integerNames.contains(name)) {
            if (value.kind != LayoutValue::Kind::Integer)
                fail(component, property,
                     QStringLiteral("wrong value type: expected an integer, found %1")
                         .arg(layoutValueKind(value)));
            // Qt keeps a widget's geometry as corner coordinates: beyond its size limit they overflow.
            if (value.integer < -QWIDGETSIZE_MAX || value.integer > QWIDGETSIZE_MAX)
                fail(component, property,
                     QStringLiteral("wrong value type: %1 is out of range").arg(value.text));
            // The range test above also keeps this narrowing from qint64 to int from losing
            // anything.
            applyIntegerProperty(widget, name, static_cast<int>(value.integer));
            return true;
        }
        if (boolNames.contains(name)) {
            // Any value layoutBool does not read as a boolean is reported as a wrong type.
            const std::optional<bool> on = layoutBool(value);
            if (!on)
                fail(component, property,
                     QStringLiteral("wrong value type: expected True or False, found %1")
                         .arg(layoutValueKind(value)));
            if (name == QLatin1String("Visible"))
                widget->setVisible(*on);
            else
                widget->setEnabled(*on);
            return true;
        }
        return false;
    }

    // Each name changes one value and keeps the rest: Left = 10 on a widget at (5, 7) moves it to
    // (10, 7). Client sizes and tab orders are only recorded here and applied after the whole tree
    // exists; a maximum of 0 or less lifts the limit.
    void applyIntegerProperty(QWidget* widget, const QString& name, int value)
    {
        if (name == QLatin1String("Left"))
            widget->move(value, widget->y());
        else if (name == QLatin1String("Top"))
            widget->move(widget->x(), value);
        else if (name == QLatin1String("Width"))
            widget->resize(value, widget->height());
        else if (name == QLatin1String("Height"))
            widget->resize(widget->width(), value);
        else if (name == QLatin1String("ClientWidth"))
            clientSizeEntry(widget).rwidth() = value;
        else if (name == QLatin1String("ClientHeight"))
            clientSizeEntry(widget).rheight() = value;
        else if (name == QLatin1String("TabOrder"))
            tabOrderEntry(widget, value);
        else if (name == QLatin1String("Constraints.MinWidth"))
            widget->setMinimumWidth(value);
        else if (name == QLatin1String("Constraints.MinHeight"))
            widget->setMinimumHeight(value);
        else if (name == QLatin1String("Constraints.MaxWidth"))
            widget->setMaximumWidth(value > 0 ? value : QWIDGETSIZE_MAX);
        else if (name == QLatin1String("Constraints.MaxHeight"))
            widget->setMaximumHeight(value > 0 ? value : QWIDGETSIZE_MAX);
    }

    // One entry per widget, in the order first mentioned; -1 marks a side the layout did not give,
    // so ClientWidth alone keeps the current height.
    QSize& clientSizeEntry(QWidget* widget)
    {
        for (auto& entry : m_clientSizes) {
            if (entry.first == widget)
                return entry.second;
        }
        m_clientSizes.append({widget, QSize(-1, -1)});
        return m_clientSizes.last().second;
    }

    // Grouped by the widget's parent at the time TabOrder is read; each group is chained on its
    // own.
    void tabOrderEntry(QWidget* widget, int order)
    {
        QWidget* parent = widget->parentWidget();
        auto it = std::find_if(m_tabOrders.begin(), m_tabOrders.end(),
                               [&](const auto& entry) { return entry.first == parent; });
        if (it == m_tabOrders.end()) {
            m_tabOrders.append({parent, QList<std::pair<int, QWidget*>>()});
            it = std::prev(m_tabOrders.end());
        }
        it->second.append(std::make_pair(order, widget));
    }

    // Entries run in reading order; handlers false takes the references (valid metaProperty) and
    // true the events, so each entry is handled in exactly one pass.
    void resolveDeferred(bool handlers)
    {
        for (const Deferred& entry : std::as_const(m_deferred)) {
            if (!entry.object || entry.metaProperty.isValid() == handlers)
                continue;
            const QString name = entry.property.value.text;
            if (handlers)
                bindHandler(entry, name);
            else
                resolveReference(entry, name);
        }
    }

    void resolveReference(const Deferred& entry, const QString& name)
    {
        // m_byName holds every component of this load, the root included.
        QObject* target = m_byName.value(name);
        if (!target)
            fail(entry.component, entry.property,
                 QStringLiteral("dangling reference: no component named '%1'").arg(name));
        // wanted is the class the property's pointer type names; naming a QLabel where a QComboBox
        // is wanted fails with "'X' is a QLabel, not a QComboBox".
        const QMetaObject* wanted = entry.metaProperty.metaType().metaObject();
        if (wanted && !target->metaObject()->inherits(wanted)) {
            fail(entry.component, entry.property,
                 QStringLiteral("wrong value type: '%1' is a %2, not a %3")
                     .arg(name, QString::fromLatin1(target->metaObject()->className()),
                          QString::fromLatin1(wanted->className())));
        }
        write(entry.object, entry.component, entry.property, entry.metaProperty, QVariant::fromValue(target));
    }

    // Connects the component's signal for the event to the root's slot of the handler's name.
    void bindHandler(const Deferred& entry, const QString& name)
    {
        const LayoutNames::EventSource source = LayoutNames::eventSource(entry.object, entry.property.name);
        // Recorded before the checks below, so a relay made for an event that then fails is still
        // deleted.
        if (source.madeSender)
            m_created.append(source.sender); // a failed load takes it away again
        if (!source.sender || source.signalMethods.isEmpty())
            fail(entry.component, entry.property,
                 QStringLiteral("the event '%1' has no signal").arg(entry.property.name));
        // Handlers are only slots of the root, found by name with their overloads.
        const QList<QMetaMethod> handlerSlots = LayoutNames::methodsNamed(m_root, QMetaMethod::Slot, name.toLatin1());
        if (handlerSlots.isEmpty())
            fail(entry.component, entry.property, QStringLiteral("unknown handler '%1'").arg(name));
        // Signals and slots are tried in meta-object order and only the first compatible pair is
        // connected; checkConnectArgs accepts a slot taking fewer leading arguments than the
        // signal gives, such as a parameterless slot for keyDown(QKeyEvent*).
        for (const QMetaMethod& signal : source.signalMethods) {
            for (const QMetaMethod& slot : std::as_const(handlerSlots)) {
                if (!QMetaObject::checkConnectArgs(signal, slot))
                    continue;
                m_connections.append(QObject::connect(source.sender, signal, m_root, slot));
                return;
            }
        }
        // No pair fits; the message shows only the first signal's and first slot's parameters,
        // such as "(QKeyEvent*)" against "(int)".
        fail(
            entry.component, entry.property,
            QStringLiteral("handler '%1' of the wrong type: the event gives %2, the handler takes %3")
                .arg(name, parameterList(source.signalMethods.first()), parameterList(handlerSlots.first())));
    }

    // A form sets its client size itself; for any other widget the frame is the outer size minus
    // the contents rectangle: at 100x50 with contents 96x46 the frame is 4x4, and ClientWidth =
    // 200 resizes it to 204x50.
    void applyClientSizes()
    {
        for (const auto& [widget, requested] : std::as_const(m_clientSizes)) {
            if (auto* form = qobject_cast<TForm*>(widget)) {
                const QSize current = form->clientSize();
                form->setClientSize({requested.width() < 0 ? current.width() : requested.width(),
                                     requested.height() < 0 ? current.height() : requested.height()});
                continue;
            }
            const QSize frame = widget->size() - widget->contentsRect().size();
            const QSize current = widget->contentsRect().size();
            widget->resize(QSize(requested.width() < 0 ? current.width() : requested.width(),
                                 requested.height() < 0 ? current.height() : requested.height()) +
                           frame);
        }
    }

    void applyTabOrders()
    {
        for (auto& [parent, entries] : m_tabOrders) {
            // Stable, so widgets with equal TabOrder keep the order their statements were read in.
            std::stable_sort(entries.begin(), entries.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            // Qt ignores a pair with a widget that takes no focus (an up-down), which would leave
            // the controls after it in creation order: chain the focusable ones only.
            QWidget* previous = nullptr;
            for (const auto& [order, widget] : std::as_const(entries)) {
                if (widget->focusPolicy() == Qt::NoFocus)
                    continue;
                if (previous)
                    QWidget::setTabOrder(previous, widget);
                previous = widget;
            }
        }
    }

    // A child made under a parent already on screen is not shown by Qt; show it unless it
    // (or the layout) chose to be hidden.
    void showCreated()
    {
        // m_created also holds key relays, which the QWidget cast skips.
        for (const QPointer<QObject>& object : std::as_const(m_created)) {
            auto* widget = qobject_cast<QWidget*>(object.data());
            if (!widget || widget->isWindow() || !widget->parentWidget() ||
                !widget->parentWidget()->isVisible())
                continue;
            // Qt sets this attribute once a widget is explicitly shown or hidden, as Visible =
            // False does through setVisible.
            if (!widget->testAttribute(Qt::WA_WState_ExplicitShowHide))
                widget->show();
        }
    }

    QObject* m_root;
    const ClassRegistry& m_registry;
    // Connections made for handlers, kept only to undo a failed load.
    QList<QMetaObject::Connection> m_connections;
    // Component name to object for this load, root included; load() returns it.
    QHash<QString, QObject*> m_byName;
    // Every object this load created, in creation order, key relays included.
    QList<QPointer<QObject>> m_created;
    QList<Deferred> m_deferred;
    // Pending client sizes, in the order each widget was first mentioned.
    QList<std::pair<QWidget*, QSize>> m_clientSizes;
    // Pending tab orders, one list of (order, widget) pairs per parent widget.
    QList<std::pair<QWidget*, QList<std::pair<int, QWidget*>>>> m_tabOrders;
};

} // namespace

// Parsing happens before the try, since a syntax error has created nothing to undo. The root is
// not among the created objects, so it survives a failed load.
QHash<QString, QObject*> LayoutReader::load(const QString& text, QObject* root, const ClassRegistry& registry)
{
    const LoadingGuard guard;
    const LayoutNode tree = parseLayout(text);
    Loader loader(root, registry);
    try {
        loader.run(tree);
        return loader.components();
    } catch (...) {
        loader.disconnectBound();
        loader.destroyCreated();
        throw;
    }
}

// True while any load() is on the call stack, nested ones included.
bool LayoutReader::loading()
{
    return loadingDepth > 0;
}
