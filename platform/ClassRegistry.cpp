/*
 * Maps class names to factories and builds objects by name. It keeps two tables, one for classes
 * built with children, and a shared registry is filled with the standard controls on its first
 * use.
 */
#include "LayoutReader.h"

#include "Controls.h"
#include "TForm.h"

#include <QWidget>

LayoutError::LayoutError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

void ClassRegistry::add(const QString& className, Factory factory)
{
    m_factories.insert(className, std::move(factory));
}

void ClassRegistry::addWithChildren(const QString& className, Factory factory)
{
    m_containerFactories.insert(className, std::move(factory));
}

QObject* ClassRegistry::create(const QString& className, QObject* parent, bool hasChildren) const
{
    // With children, a container factory wins; otherwise the plain factory serves, and an unknown
    // name gives null.
    if (hasChildren) {
        const auto container = m_containerFactories.constFind(className);
        if (container != m_containerFactories.cend())
            return (*container)(parent);
    }
    const auto it = m_factories.constFind(className);
    return it == m_factories.cend() ? nullptr : (*it)(parent);
}

ClassRegistry& ClassRegistry::global()
{
    // Built on the first call only.
    static ClassRegistry registry = [] {
        ClassRegistry standard;
        registerStandardControls(standard);
        return standard;
    }();
    return registry;
}

QWidget* ClassRegistry::widgetParent(QObject* parent)
{
    // Children of a form go into its client area rather than onto the form itself.
    if (auto* form = qobject_cast<TForm*>(parent))
        return form->clientArea();
    return qobject_cast<QWidget*>(parent);
}
