#pragma once
// Turns a layout value into the QVariant a property of the component takes.

#include <QMetaEnum>
#include <QMetaProperty>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <optional>

struct LayoutProperty;
struct LayoutValue;

// The value of `property` converted to the type of `metaProperty`: integers (with range check,
// and colour names for TColor), booleans, strings, string lists, enumeration keys, flags and
// sets. Throws LayoutError naming the component and property.
QVariant convertLayoutValue(const QString& component, const LayoutProperty& property,
                            const QMetaProperty& metaProperty);
// The same for a value type given directly; `enumerator` is valid for enumerations and flags.
QVariant convertLayoutValue(const QString& component, const LayoutProperty& property, QMetaType type,
                            const QMetaEnum& enumerator);

// True or False (any case); nothing for other values.
std::optional<bool> layoutBool(const LayoutValue& value);

// How a value is described in error messages ("a string", "the identifier 'X'", ...).
QString layoutValueKind(const LayoutValue& value);
