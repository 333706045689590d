#include "LayoutReader.h"

#include "Controls.h"
#include "LayoutParser.h"

#include <QAbstractButton>
#include <QHash>
#include <QLabel>
#include <QList>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <limits>

LayoutError::LayoutError(const QString& message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

void ClassRegistry::add(const QString& className, Factory factory)
{
    m_factories.insert(className, std::move(factory));
}

QObject* ClassRegistry::create(const QString& className, QObject* parent) const
{
    const auto it = m_factories.constFind(className);
    return it == m_factories.cend() ? nullptr : (*it)(parent);
}

ClassRegistry& ClassRegistry::global()
{
    static ClassRegistry registry = [] {
        ClassRegistry standard;
        registerStandardControls(standard);
        return standard;
    }();
    return registry;
}

QWidget* ClassRegistry::widgetParent(QObject* parent)
{
    if (auto* form = qobject_cast<TForm*>(parent))
        return form->clientArea();
    return qobject_cast<QWidget*>(parent);
}

namespace {

int loadingDepth = 0;

struct LoadingGuard {
    LoadingGuard() { ++loadingDepth; }
    ~LoadingGuard() { --loadingDepth; }
    LoadingGuard(const LoadingGuard&) = delete;
    LoadingGuard& operator=(const LoadingGuard&) = delete;
};

bool isHandlerProperty(const QMetaProperty& property)
{
    const QMetaType type = property.metaType();
    return type == QMetaType::fromType<TNotifyEvent>() || type == QMetaType::fromType<TUDChangingEvent>()
        || type == QMetaType::fromType<TKeyEvent>() || QByteArray(property.name()).startsWith("On");
}

QString typeName(QMetaType type)
{
    if (type == QMetaType::fromType<TNotifyEvent>())
        return QStringLiteral("TNotifyEvent");
    if (type == QMetaType::fromType<TUDChangingEvent>())
        return QStringLiteral("TUDChangingEvent");
    if (type == QMetaType::fromType<TKeyEvent>())
        return QStringLiteral("TKeyEvent");
    return QString::fromLatin1(type.name());
}

bool isReferenceProperty(const QMetaProperty& property)
{
    return property.metaType().flags().testFlag(QMetaType::PointerToQObject);
}

QString kindName(const LayoutValue& value)
{
    switch (value.kind) {
    case LayoutValue::Kind::String: return QStringLiteral("a string");
    case LayoutValue::Kind::Integer: return QStringLiteral("an integer");
    case LayoutValue::Kind::Identifier: return QStringLiteral("the identifier '%1'").arg(value.text);
    case LayoutValue::Kind::Set: return QStringLiteral("a set");
    case LayoutValue::Kind::StringList: return QStringLiteral("a string list");
    }
    return {};
}

const QHash<QString, TColor>& colourNames()
{
    static const QHash<QString, TColor> names = {
        {QStringLiteral("clBlack"), clBlack},   {QStringLiteral("clMaroon"), clMaroon},
        {QStringLiteral("clGray"), clGray},     {QStringLiteral("clYellow"), clYellow},
        {QStringLiteral("clBlue"), clBlue},     {QStringLiteral("clRed"), clRed},
        {QStringLiteral("clWhite"), clWhite},   {QStringLiteral("clWindow"), clWindow},
        {QStringLiteral("clWindowText"), clWindowText}, {QStringLiteral("clBtnFace"), clBtnFace},
    };
    return names;
}

// A value of the given (integral or enumeration) type holding `number`.
QVariant integralVariant(QMetaType type, qint64 number)
{
    QVariant variant(type);
    void* data = variant.data();
    switch (type.sizeOf()) {
    case 1: { const auto v = static_cast<qint8>(number); std::memcpy(data, &v, 1); break; }
    case 2: { const auto v = static_cast<qint16>(number); std::memcpy(data, &v, 2); break; }
    case 4: { const auto v = static_cast<qint32>(number); std::memcpy(data, &v, 4); break; }
    case 8: std::memcpy(data, &number, 8); break;
    default: return {};
    }
    return variant;
}

class Loader {
public:
    Loader(QObject* root, const HandlerTable& handlers, const ClassRegistry& registry)
        : m_root(root)
        , m_handlers(handlers)
        , m_registry(registry)
    {
    }

    void run(const LayoutNode& node)
    {
        const QString rootClass = QString::fromLatin1(m_root->metaObject()->className());
        if (rootClass != node.className) {
            throwLayoutError(node.line, node.name, QString(),
                             QStringLiteral("root class mismatch: the layout describes a %1, the root is a %2")
                                 .arg(node.className, rootClass));
        }
        m_root->setObjectName(node.name);
        m_byName.insert(node.name, m_root);
        applyNode(m_root, node);
        resolveDeferred();
        applyClientSizes();
        applyTabOrders();
        showCreated();
    }

    // Undoes a failed load: the components made by it go again, newest first.
    void destroyCreated()
    {
        for (auto it = m_created.rbegin(); it != m_created.rend(); ++it)
            delete it->data();
        m_created.clear();
    }

private:
    struct Deferred {
        QPointer<QObject> object;
        QString component;
        LayoutProperty property;
        QMetaProperty metaProperty;
    };

    [[noreturn]] static void fail(const QString& component, const LayoutProperty& property, const QString& what)
    {
        throwLayoutError(property.line, component, property.name, what);
    }

    void applyNode(QObject* object, const LayoutNode& node)
    {
        for (const LayoutProperty& property : node.properties)
            applyProperty(object, node.name, property);
        for (const LayoutNode& child : node.children)
            createChild(object, child);
    }

    void createChild(QObject* parent, const LayoutNode& node)
    {
        if (!m_registry.contains(node.className))
            throwLayoutError(node.line, node.name, QString(), QStringLiteral("unknown class '%1'").arg(node.className));
        if (m_byName.contains(node.name))
            throwLayoutError(node.line, node.name, QString(), QStringLiteral("duplicate component name '%1'").arg(node.name));
        QObject* object = nullptr;
        try {
            object = m_registry.create(node.className, parent);
        } catch (const std::exception& error) {
            const QString what = dynamic_cast<const LayoutError*>(&error)
                ? static_cast<const LayoutError&>(error).message()
                : QString::fromUtf8(error.what());
            throwLayoutError(node.line, node.name, QString(), QStringLiteral("class '%1' refused: %2").arg(node.className, what));
        }
        if (!object)
            throwLayoutError(node.line, node.name, QString(), QStringLiteral("class '%1' made no component").arg(node.className));
        m_created.append(object);
        auto* widget = qobject_cast<QWidget*>(object);
        if (widget && !widget->parent()) {
            throwLayoutError(node.line, node.name, QString(),
                             QStringLiteral("the widget class '%1' needs a widget to live in").arg(node.className));
        }
        object->setObjectName(node.name);
        m_byName.insert(node.name, object);
        if (auto* form = qobject_cast<TForm*>(parent)) {
            if (auto* menu = qobject_cast<TMainMenu*>(object))
                form->setMenuBar(menu);
            else if (widget && widget->parentWidget() == form)
                widget->setParent(form->clientArea()); // a factory that ignored the client area
        }
        if (widget && widget->accessibleName().isEmpty() && !qobject_cast<QAbstractButton*>(widget)
            && !qobject_cast<QLabel*>(widget)) {
            widget->setAccessibleName(node.name); // controls without a text of their own
        }
        applyNode(object, node);
    }

    void applyProperty(QObject* object, const QString& component, const LayoutProperty& property)
    {
        const QMetaObject* meta = object->metaObject();
        const int index = meta->indexOfProperty(property.name.toLatin1().constData());
        if (index < 0) {
            auto* widget = qobject_cast<QWidget*>(object);
            if (widget && applyWidgetProperty(widget, component, property))
                return;
            fail(component, property, QStringLiteral("unknown property '%1' of class %2")
                                          .arg(property.name, QString::fromLatin1(meta->className())));
        }
        const QMetaProperty metaProperty = meta->property(index);
        if (!metaProperty.isWritable())
            fail(component, property, QStringLiteral("read-only property '%1'").arg(property.name));
        if (isHandlerProperty(metaProperty) || isReferenceProperty(metaProperty)) {
            if (property.value.kind != LayoutValue::Kind::Identifier || property.value.items.size() != 1) {
                fail(component, property, QStringLiteral("wrong value type: expected a %1 name, found %2")
                                              .arg(isReferenceProperty(metaProperty) ? QStringLiteral("component")
                                                                                     : QStringLiteral("handler"),
                                                   kindName(property.value)));
            }
            // Bound after every component exists; handlers thus never run while the layout is read.
            m_deferred.append({object, component, property, metaProperty});
            return;
        }
        write(object, component, property, metaProperty, convert(component, property, metaProperty));
    }

    static void write(QObject* object, const QString& component, const LayoutProperty& property,
                      const QMetaProperty& metaProperty, QVariant value)
    {
        bool written = false;
        try {
            written = metaProperty.write(object, std::move(value));
        } catch (const LayoutError&) {
            throw;
        } catch (const std::exception& error) {
            fail(component, property, QStringLiteral("the component refused the value: %1").arg(QString::fromUtf8(error.what())));
        }
        if (!written)
            fail(component, property, QStringLiteral("wrong value type: the property refused the value"));
    }

    static QVariant convert(const QString& component, const LayoutProperty& property, const QMetaProperty& metaProperty)
    {
        const LayoutValue& value = property.value;
        const QMetaType type = metaProperty.metaType();
        const auto wrongType = [&](const QString& expected) {
            fail(component, property,
                 QStringLiteral("wrong value type: expected %1, found %2").arg(expected, kindName(value)));
        };
        if (metaProperty.isEnumType())
            return convertEnum(component, property, metaProperty);
        switch (type.id()) {
        case QMetaType::Bool:
            if (value.kind == LayoutValue::Kind::Identifier && value.items.size() == 1) {
                if (value.text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                    return true;
                if (value.text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                    return false;
            }
            wrongType(QStringLiteral("True or False"));
        case QMetaType::QString:
            if (value.kind == LayoutValue::Kind::StringList)
                return value.items.join(QLatin1Char('\n')); // a text of several lines
            if (value.kind != LayoutValue::Kind::String)
                wrongType(QStringLiteral("a string"));
            return value.text;
        case QMetaType::QStringList:
            if (value.kind != LayoutValue::Kind::StringList)
                wrongType(QStringLiteral("a string list ('...' '...')"));
            return value.items;
        case QMetaType::Double:
        case QMetaType::Float:
            if (value.kind != LayoutValue::Kind::Integer)
                wrongType(QStringLiteral("a number"));
            return QVariant(static_cast<double>(value.integer));
        default:
            break;
        }
        if (type.flags().testFlag(QMetaType::IsEnumeration))
            fail(component, property, QStringLiteral("the property's enumeration has no published keys"));
        if (!isIntegral(type)) {
            fail(component, property,
                 QStringLiteral("the property type %1 cannot be given in a layout").arg(QString::fromLatin1(type.name())));
        }
        qint64 number = 0;
        if (value.kind == LayoutValue::Kind::Integer)
            number = value.integer;
        else if (value.kind == LayoutValue::Kind::Identifier && type.id() == QMetaType::UInt
                 && colourNames().contains(value.text))
            number = colourNames().value(value.text);
        else
            wrongType(QStringLiteral("an integer"));
        const auto [low, high] = integralRange(type);
        if (number < low || number > high)
            fail(component, property, QStringLiteral("wrong value type: %1 is out of range").arg(value.text));
        return integralVariant(type, number);
    }

    static bool isIntegral(QMetaType type)
    {
        switch (type.id()) {
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::Short: case QMetaType::UShort:
        case QMetaType::Long: case QMetaType::ULong: case QMetaType::LongLong: case QMetaType::ULongLong:
        case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
            return true;
        default:
            return false;
        }
    }

    static std::pair<qint64, qint64> integralRange(QMetaType type)
    {
        const bool isUnsigned = type.id() == QMetaType::UInt || type.id() == QMetaType::UShort
            || type.id() == QMetaType::ULong || type.id() == QMetaType::ULongLong || type.id() == QMetaType::UChar;
        const int bits = static_cast<int>(type.sizeOf()) * 8;
        if (bits >= 64)
            return {isUnsigned ? 0 : std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
        if (isUnsigned)
            return {0, (qint64(1) << bits) - 1};
        return {-(qint64(1) << (bits - 1)), (qint64(1) << (bits - 1)) - 1};
    }

    static QVariant convertEnum(const QString& component, const LayoutProperty& property, const QMetaProperty& metaProperty)
    {
        const LayoutValue& value = property.value;
        const QMetaEnum metaEnum = metaProperty.enumerator();
        if (!metaEnum.isValid())
            fail(component, property, QStringLiteral("the property's enumeration has no published keys"));
        QStringList keys;
        if (value.kind == LayoutValue::Kind::Identifier && (metaProperty.isFlagType() || value.items.size() == 1))
            keys = value.items;
        else if (value.kind == LayoutValue::Kind::Set && metaProperty.isFlagType())
            keys = value.items;
        else
            fail(component, property, QStringLiteral("wrong value type: expected %1 of %2, found %3")
                                          .arg(metaProperty.isFlagType() ? QStringLiteral("keys") : QStringLiteral("a key"),
                                               QString::fromLatin1(metaEnum.name()), kindName(value)));
        qint64 number = 0;
        for (const QString& key : keys) {
            bool ok = false;
            const int keyValue = metaEnum.keyToValue(key.toLatin1().constData(), &ok);
            if (!ok) {
                fail(component, property, QStringLiteral("wrong value type: '%1' is not a key of %2")
                                              .arg(key, QString::fromLatin1(metaEnum.name())));
            }
            number |= static_cast<unsigned>(keyValue);
        }
        return integralVariant(metaProperty.metaType(), number);
    }

    // Geometry and the other properties that every widget understands.
    bool applyWidgetProperty(QWidget* widget, const QString& component, const LayoutProperty& property)
    {
        const QString& name = property.name;
        const LayoutValue& value = property.value;
        static const QStringList integerNames = {
            QStringLiteral("Left"), QStringLiteral("Top"), QStringLiteral("Width"), QStringLiteral("Height"),
            QStringLiteral("ClientWidth"), QStringLiteral("ClientHeight"), QStringLiteral("TabOrder"),
            QStringLiteral("Constraints.MinWidth"), QStringLiteral("Constraints.MinHeight"),
            QStringLiteral("Constraints.MaxWidth"), QStringLiteral("Constraints.MaxHeight")};
        static const QStringList boolNames = {QStringLiteral("Visible"), QStringLiteral("Enabled")};
        if (integerNames.contains(name)) {
            if (value.kind != LayoutValue::Kind::Integer)
                fail(component, property, QStringLiteral("wrong value type: expected an integer, found %1").arg(kindName(value)));
            if (value.integer < std::numeric_limits<int>::min() || value.integer > std::numeric_limits<int>::max())
                fail(component, property, QStringLiteral("wrong value type: %1 is out of range").arg(value.text));
            applyIntegerProperty(widget, name, static_cast<int>(value.integer));
            return true;
        }
        if (boolNames.contains(name)) {
            bool on = false;
            if (value.kind == LayoutValue::Kind::Identifier && value.text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                on = true;
            else if (!(value.kind == LayoutValue::Kind::Identifier
                       && value.text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0))
                fail(component, property, QStringLiteral("wrong value type: expected True or False, found %1").arg(kindName(value)));
            if (name == QLatin1String("Visible"))
                widget->setVisible(on);
            else
                widget->setEnabled(on);
            return true;
        }
        return false;
    }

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

    QSize& clientSizeEntry(QWidget* widget)
    {
        for (auto& entry : m_clientSizes) {
            if (entry.first == widget)
                return entry.second;
        }
        m_clientSizes.append({widget, QSize(-1, -1)});
        return m_clientSizes.last().second;
    }

    void tabOrderEntry(QWidget* widget, int order)
    {
        QWidget* parent = widget->parentWidget();
        auto it = std::find_if(m_tabOrders.begin(), m_tabOrders.end(), [&](const auto& entry) { return entry.first == parent; });
        if (it == m_tabOrders.end()) {
            m_tabOrders.append({parent, QList<std::pair<int, QWidget*>>()});
            it = std::prev(m_tabOrders.end());
        }
        it->second.append(std::make_pair(order, widget));
    }

    void resolveDeferred()
    {
        for (const Deferred& entry : std::as_const(m_deferred)) {
            if (!entry.object)
                continue;
            const QString name = entry.property.value.text;
            if (isReferenceProperty(entry.metaProperty))
                resolveReference(entry, name);
            else
                bindHandler(entry, name);
        }
    }

    void resolveReference(const Deferred& entry, const QString& name)
    {
        QObject* target = m_byName.value(name);
        if (!target)
            fail(entry.component, entry.property, QStringLiteral("dangling reference: no component named '%1'").arg(name));
        const QMetaObject* wanted = entry.metaProperty.metaType().metaObject();
        if (wanted && !target->metaObject()->inherits(wanted)) {
            fail(entry.component, entry.property, QStringLiteral("wrong value type: '%1' is a %2, not a %3")
                                                      .arg(name, QString::fromLatin1(target->metaObject()->className()),
                                                           QString::fromLatin1(wanted->className())));
        }
        write(entry.object, entry.component, entry.property, entry.metaProperty, QVariant::fromValue(target));
    }

    void bindHandler(const Deferred& entry, const QString& name)
    {
        const auto it = m_handlers.constFind(name);
        if (it == m_handlers.cend())
            fail(entry.component, entry.property, QStringLiteral("unknown handler '%1'").arg(name));
        if (it->metaType() != entry.metaProperty.metaType()) {
            fail(entry.component, entry.property,
                 QStringLiteral("handler '%1' of the wrong type: the event needs %2, the handler is %3")
                     .arg(name, typeName(entry.metaProperty.metaType()), typeName(it->metaType())));
        }
        write(entry.object, entry.component, entry.property, entry.metaProperty, *it);
    }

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
                                 requested.height() < 0 ? current.height() : requested.height())
                           + frame);
        }
    }

    void applyTabOrders()
    {
        for (auto& [parent, entries] : m_tabOrders) {
            std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            for (qsizetype i = 1; i < entries.size(); ++i)
                QWidget::setTabOrder(entries.at(i - 1).second, entries.at(i).second);
        }
    }

    // A child made under a parent already on screen is not shown by Qt; show it unless it
    // (or the layout) chose to be hidden.
    void showCreated()
    {
        for (const QPointer<QObject>& object : std::as_const(m_created)) {
            auto* widget = qobject_cast<QWidget*>(object.data());
            if (!widget || widget->isWindow() || !widget->parentWidget() || !widget->parentWidget()->isVisible())
                continue;
            if (!widget->testAttribute(Qt::WA_WState_ExplicitShowHide))
                widget->show();
        }
    }

    QObject* m_root;
    const HandlerTable& m_handlers;
    const ClassRegistry& m_registry;
    QHash<QString, QObject*> m_byName;
    QList<QPointer<QObject>> m_created;
    QList<Deferred> m_deferred;
    QList<std::pair<QWidget*, QSize>> m_clientSizes;
    QList<std::pair<QWidget*, QList<std::pair<int, QWidget*>>>> m_tabOrders;
};

} // namespace

void LayoutReader::load(const QString& text, QObject* root, const HandlerTable& handlers, const ClassRegistry& registry)
{
    const LoadingGuard guard;
    const LayoutNode tree = parseLayout(text);
    Loader loader(root, handlers, registry);
    try {
        loader.run(tree);
    } catch (...) {
        loader.destroyCreated();
        throw;
    }
}

bool LayoutReader::loading()
{
    return loadingDepth > 0;
}
