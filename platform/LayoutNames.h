#pragma once
// How the layout's names reach Qt's own widgets. The layout speaks the form description's
// language (Caption, ItemIndex, OnChange, ...); Qt's widgets have properties and signals of
// their own names. This is the one table between the two. Our own components need no entry:
// their properties carry the layout's names, and each names the signal of an event with
// Q_CLASSINFO("OnClick", "clicked").

#include <QByteArray>
#include <QList>
#include <QMetaMethod>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>

namespace LayoutNames {
Q_NAMESPACE

// Values of a memo's ScrollBars.
enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
Q_ENUM_NS(TScrollStyle)

// The Qt property that `layoutName` stands for on `object` (Caption is the text of a QLabel),
// or empty.
QByteArray qtProperty(const QObject* object, const QString& layoutName);

// A layout property that no Qt property holds (a combo box's Items, a widget's Color, ...):
// the value type it takes (an enumeration's QMetaEnum where it is one) and how it is applied.
struct Setter {
    QMetaType type;
    QMetaEnum enumerator;
    void (*apply)(QObject* object, const QVariant& value);
};
std::optional<Setter> setter(const QObject* object, const QString& layoutName);

// Whether `object` has the event `eventName` (OnClick, OnChange, ...).
bool hasEvent(const QObject* object, const QString& eventName);

// The object that raises the event (the component, or a helper of it such as the key relay,
// made on demand) and the signals of that name it has, overloads included.
struct EventSource {
    QObject* sender = nullptr;
    QList<QMetaMethod> signalMethods;
    bool madeSender = false; // a key relay made for this event; the caller owns its fate
};
EventSource eventSource(QObject* object, const QString& eventName);

// The methods of that kind and name `object` has, overloads included.
QList<QMetaMethod> methodsNamed(const QObject* object, QMetaMethod::MethodType type, const QByteArray& name);

} // namespace LayoutNames
