#pragma once
// Builds a form's components from a readable layout description.
//
// Format (one statement per line, indentation free, '#' starts a comment line):
//
//   object MainForm: TMainForm          # the root: name and class of the existing root widget
//     Caption = 'Setup'                 # string (single quotes, '' for a quote)
//     ClientWidth = 804                 # integer (may be negative)
//     Color = $FFFFFF                   # integer in hex ($ prefix)
//     Closed = True                     # boolean True/False
//     Orientation = otLeft              # identifier: enum key of the property's enum
//     Alignment = AlignHCenter|AlignVCenter   # flags
//     FinalAnchors = [akLeft, akTop]    # set: a list of identifiers
//     Lines = ('first line' '' 'third')  # string list (for a string property: its lines)
//     RadioPanel = BasePanel            # identifier for a QObject* property: a component name
//     OnClick = BaseJumperClick         # On... : the form's handler of that name
//     object BasePanel: TRadioPanel     # child component, created with the enclosing one as parent
//       ...
//     end
//   end
//
// Geometry (Left, Top, Width, Height, ClientWidth, ClientHeight), TabOrder, Visible, Enabled and
// Constraints.MinWidth/MinHeight/MaxWidth/MaxHeight are understood for every widget; every other
// name must be a writable Q_PROPERTY of the component's class, and event names must be
// Q_PROPERTYs holding a handler of the same type as the form's handler. A TColor property also
// takes the names clWhite, clBtnFace, ... of Types.h.
// Widgets under a TForm live in its client area; a TMainMenu becomes the form's menu bar. Tab
// orders, client sizes and references are applied after every component exists, handlers last,
// so no handler runs while a layout is read. Any error throws LayoutError naming the line,
// component and property; nothing is skipped, and the components of a failed load are removed.

#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <stdexcept>
#include <type_traits>

class QObject;
class QWidget;

class LayoutError : public std::runtime_error {
public:
    explicit LayoutError(const QString& message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Creates components by class name. The factory gets the parent object (widget or not).
class ClassRegistry {
public:
    using Factory = std::function<QObject*(QObject* parent)>;
    void add(const QString& className, Factory factory);
    template <class T> void add(const QString& className);
    bool contains(const QString& className) const { return m_factories.contains(className); }
    QObject* create(const QString& className, QObject* parent) const;

    // The platform's standard controls (TLabel, TEdit, ...); components add theirs.
    static ClassRegistry& global();

    // The widget that shows a widget created under `parent`: a form's client area, the parent
    // itself when it is a widget, else none.
    static QWidget* widgetParent(QObject* parent);

private:
    QHash<QString, Factory> m_factories;
};

template <class T> void ClassRegistry::add(const QString& className)
{
    add(className, [](QObject* parent) -> QObject* {
        if constexpr (std::is_base_of_v<QWidget, T>)
            return new T(widgetParent(parent));
        else
            return new T(parent);
    });
}

// The form's handlers by name; each value holds a TNotifyEvent, TUDChangingEvent or TKeyEvent.
using HandlerTable = QHash<QString, QVariant>;

class LayoutReader {
public:
    // Reads `text` onto `root` (whose class must match the layout's root class name).
    // Throws LayoutError.
    static void load(const QString& text, QObject* root, const HandlerTable& handlers,
                     const ClassRegistry& registry = ClassRegistry::global());
    // True while a layout is being read (components hold back some reactions then).
    static bool loading();
};
