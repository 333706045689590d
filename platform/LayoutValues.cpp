/*
 * Converts one parsed layout value into the QVariant a component's property takes, or throws
 * LayoutError through fail with the property's line and name. Enumerations and flags go to
 * convertEnum and are built from their meta-enum keys; every other type is chosen by its QMetaType
 * id, and integers are range-checked for their size before integralVariant stores the bytes.
 * layoutBool and layoutValueKind are shared with the reader for booleans and error texts.
 */
#include "LayoutValues.h"

#include "LayoutParser.h"
#include "Types.h"

#include <QHash>
#include <QMetaEnum>
#include <QStringList>
#include <cstring>
#include <limits>
#include <utility>

namespace {

// Marked [[noreturn]], so any caller's branch that calls it ends there and needs no return value
// after it.
[[noreturn]] void fail(const QString& component, const LayoutProperty& property, const QString& what)
{
    throwLayoutError(property.line, component, property.name, what);
}

const QHash<QString, TColor>& colourNames()
{
    // Built once on first use and shared by every later call; only these names are accepted as
    // colours.
    static const QHash<QString, TColor> names = {
        {QStringLiteral("clBlack"), clBlack},
        {QStringLiteral("clMaroon"), clMaroon},
        {QStringLiteral("clGray"), clGray},
        {QStringLiteral("clYellow"), clYellow},
        {QStringLiteral("clBlue"), clBlue},
        {QStringLiteral("clRed"), clRed},
        {QStringLiteral("clWhite"), clWhite},
        {QStringLiteral("clWindow"), clWindow},
        {QStringLiteral("clWindowText"), clWindowText},
        {QStringLiteral("clBtnFace"), clBtnFace},
    };
    return names;
}

// A value of the given (integral or enumeration) type holding `number`.
QVariant integralVariant(QMetaType type, qint64 number)
{
    // The variant is default-constructed in the target type, and its storage is overwritten with
    // the number cut to that type's size; a size other than 1, 2, 4 or 8 gives an invalid
    // QVariant.
    QVariant variant(type);
    void* data = variant.data();
    switch (type.sizeOf()) {
    case 1: {
        const auto v = static_cast<qint8>(number);
        std::memcpy(data, &v, 1);
        break;
    }
    case 2: {
        const auto v = static_cast<qint16>(number);
        std::memcpy(data, &v, 2);
        break;
    }
    case 4: {
        const auto v = static_cast<qint32>(number);
        std::memcpy(data, &v, 4);
        break;
    }
    case 8:
        std::memcpy(data, &number, 8);
        break;
    default:
        return {};
    }
    return variant;
}

bool isIntegral(QMetaType type)
{
    // Bool, Double and the string types are handled before this check, so only the integer and
    // char ids remain.
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

std::pair<qint64, qint64> integralRange(QMetaType type)
{
    // The limits follow the type's byte size. For Short, 16 bits give {-32768, 32767}; for UChar,
    // 8 bits give {0, 255}. A 64-bit unsigned type is capped at the qint64 maximum because the
    // parsed number is a qint64.
    const bool isUnsigned = type.id() == QMetaType::UInt || type.id() == QMetaType::UShort ||
                            type.id() == QMetaType::ULong || type.id() == QMetaType::ULongLong ||
                            type.id() == QMetaType::UChar;
    const int bits = static_cast<int>(type.sizeOf()) * 8;
    if (bits >= 64)
        return {isUnsigned ? 0 : std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
    if (isUnsigned)
        return {0, (qint64(1) << bits) - 1};
    return {-(qint64(1) << (bits - 1)), (qint64(1) << (bits - 1)) - 1};
}

QVariant convertEnum(const QString& component, const LayoutProperty& property, QMetaType type,
                     const QMetaEnum& metaEnum)
{
    const LayoutValue& value = property.value;
    if (!metaEnum.isValid())
        fail(component, property, QStringLiteral("the property's enumeration has no published keys"));
    const bool isFlag = metaEnum.isFlag();
    // A plain enumeration takes exactly one identifier. A flag type takes an identifier of one or
    // more items, or a set.
    QStringList keys;
    if (value.kind == LayoutValue::Kind::Identifier && (isFlag || value.items.size() == 1))
        keys = value.items;
    else if (value.kind == LayoutValue::Kind::Set && isFlag)
        keys = value.items;
    else
        fail(component, property,
             QStringLiteral("wrong value type: expected %1 of %2, found %3")
                 .arg(isFlag ? QStringLiteral("keys") : QStringLiteral("a key"),
                      QString::fromLatin1(metaEnum.name()), layoutValueKind(value)));
    // The keys are combined by bitwise OR. AlignHCenter|AlignVCenter gives 0x4 | 0x80 = 0x84. An
    // empty set gives 0.
    qint64 number = 0;
    for (const QString& key : keys) {
        bool ok = false;
        const int keyValue = metaEnum.keyToValue(key.toLatin1().constData(), &ok);
        if (!ok) {
            fail(component, property,
                 QStringLiteral("wrong value type: '%1' is not a key of %2")
                     .arg(key, QString::fromLatin1(metaEnum.name())));
        }
        number |= static_cast<unsigned>(keyValue);
    }
    return integralVariant(type, number);
}

} // namespace

QString layoutValueKind(const LayoutValue& value)
{
    // Only the identifier kind repeats the text, so a message can name the word that was not
    // understood.
    switch (value.kind) {
    case LayoutValue::Kind::String:
        return QStringLiteral("a string");
    case LayoutValue::Kind::Integer:
        return QStringLiteral("an integer");
    case LayoutValue::Kind::Identifier:
        return QStringLiteral("the identifier '%1'").arg(value.text);
    case LayoutValue::Kind::Set:
        return QStringLiteral("a set");
    case LayoutValue::Kind::StringList:
        return QStringLiteral("a string list");
    }
    return {};
}

std::optional<bool> layoutBool(const LayoutValue& value)
{
    // A set or a multi-item identifier is never a boolean. The words are matched in any case, so
    // true and TRUE also pass.
    if (value.kind != LayoutValue::Kind::Identifier || value.items.size() != 1)
        return std::nullopt;
    if (value.text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (value.text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

QVariant convertLayoutValue(const QString& component, const LayoutProperty& property,
                            const QMetaProperty& metaProperty)
{
    // The enumerator is passed only for enum or flag properties; any other property gets an
    // invalid QMetaEnum and is converted by its type.
    return convertLayoutValue(component, property, metaProperty.metaType(),
                              metaProperty.isEnumType() ? metaProperty.enumerator() : QMetaEnum());
}

QVariant convertLayoutValue(const QString& component, const LayoutProperty& property, QMetaType type,
                            const QMetaEnum& enumerator)
{
    const LayoutValue& value = property.value;
    // fail throws, so after wrongType control never falls into the next case.
    const auto wrongType = [&](const QString& expected) {
        fail(component, property,
             QStringLiteral("wrong value type: expected %1, found %2").arg(expected, layoutValueKind(value)));
    };
    // The enumerator is tested first, so an enum property never reaches the integer path, whatever
    // its storage type.
    if (enumerator.isValid())
        return convertEnum(component, property, type, enumerator);
    switch (type.id()) {
    case QMetaType::Bool:
        if (const std::optional<bool> on = layoutBool(value))
            return *on;
        wrongType(QStringLiteral("True or False"));
    case QMetaType::QString:
        // A string list joins with newlines: ('first line' '' 'third') becomes "first
        // line\n\nthird".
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
        // Only integers are accepted for floating-point properties, so a value such as 804 becomes
        // 804.0.
        if (value.kind != LayoutValue::Kind::Integer)
            wrongType(QStringLiteral("a number"));
        return QVariant(static_cast<double>(value.integer));
    default:
        break;
    }
    // An enumeration type that arrives here came without a valid enumerator, so its keys cannot be
    // looked up.
    if (type.flags().testFlag(QMetaType::IsEnumeration))
        fail(component, property, QStringLiteral("the property's enumeration has no published keys"));
    if (!isIntegral(type)) {
        fail(component, property,
             QStringLiteral("the property type %1 cannot be given in a layout")
                 .arg(QString::fromLatin1(type.name())));
    }
    qint64 number = 0;
    // Colour names are accepted only for a UInt property; for other integer types an identifier is
    // a type error.
    if (value.kind == LayoutValue::Kind::Integer)
        number = value.integer;
    else if (value.kind == LayoutValue::Kind::Identifier && type.id() == QMetaType::UInt &&
             colourNames().contains(value.text))
        number = colourNames().value(value.text);
    else
        wrongType(QStringLiteral("an integer"));
    // The check runs before integralVariant truncates the number. For example, -1 for a UInt
    // property lies outside {0, 4294967295} and fails.
    const auto [low, high] = integralRange(type);
    if (number < low || number > high)
        fail(component, property, QStringLiteral("wrong value type: %1 is out of range").arg(value.text));
    return integralVariant(type, number);
}
