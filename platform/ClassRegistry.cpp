#include "LayoutReader.h"

#include "Controls.h"

#include <QWidget>

LayoutError::LayoutError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message)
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
