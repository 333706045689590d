/*
 * Registers the SetupCtrls classes in the global class registry under their class names. The four
 * controls go through a factory that builds each one with the given parent as its widget parent.
 * TSetupSupporter uses the registry's own typed add.
 */
#include "Registration.h"

#include "LayoutReader.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TRadioPanel.h"
#include "TSetupSupporter.h"
#include "TTwoJumper.h"

#include <QObject>
#include <QString>
#include <QWidget>

namespace {

// Controls need a widget parent; anything else is a layout error, not a silent orphan.
template <class T> void addControl(ClassRegistry& registry, const QString& className)
{
    registry.add(className, [className](QObject* parent) -> QObject* {
        auto* widget = qobject_cast<QWidget*>(parent);
        // A null parent passes and builds a control with no parent; any parent that is not a
        // widget throws LayoutError and builds nothing.
        if (parent != nullptr && widget == nullptr)
            throw LayoutError(QStringLiteral("%1 needs a control as its parent").arg(className));
        return new T(widget);
    });
}

} // namespace

void registerSetupCtrlsClasses()
{
    ClassRegistry& registry = ClassRegistry::global();
    addControl<TTwoJumper>(registry, QStringLiteral("TTwoJumper"));
    addControl<TRadioPanel>(registry, QStringLiteral("TRadioPanel"));
    addControl<TBoardImage>(registry, QStringLiteral("TBoardImage"));
    addControl<TBoardHighlight>(registry, QStringLiteral("TBoardHighlight"));

    registry.add<TSetupSupporter>(QStringLiteral("TSetupSupporter"));

    // Further SetupCtrls components register here.
}
