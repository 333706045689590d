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
//     OnClick = BaseJumperClick         # On... : an event, bound to the root's slot of that name
//     object BasePanel: TRadioPanel     # child component, created with the enclosing one as parent
//       ...
//     end
//   end
//
// Geometry (Left, Top, Width, Height, ClientWidth, ClientHeight), TabOrder, Visible, Enabled and
// Constraints.MinWidth/MinHeight/MaxWidth/MaxHeight are understood for every widget; every other
// name must be a writable Q_PROPERTY of our own component's class or, for Qt's widgets, a name of
// the table in LayoutNames.h. An event (OnClick, ...) connects the component's signal for it to
// the root's slot of the handler's name; the slot takes the signal's arguments or fewer, and finds
// the component with sender(). A TColor property also takes the names clWhite, clBtnFace, ... of
// Types.h. Widgets under a TForm live in its client area; a TMainMenu becomes the form's menu bar.
// Tab orders, client sizes and references are applied after every component exists, handlers
// last, so no handler runs while a layout is read. Any error throws LayoutError naming the line,
// component and property; nothing is skipped, and the components and connections of a failed
// load are removed.

#include <QHash>
#include <QString>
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
    // The factory for a component that the layout gives components of its own (a menu entry
    // with entries opens a submenu); others use the plain factory.
    void addWithChildren(const QString& className, Factory factory);
    bool contains(const QString& className) const { return m_factories.contains(className); }
    QObject* create(const QString& className, QObject* parent, bool hasChildren = false) const;

    // The platform's standard controls (TLabel, TEdit, ...); components add theirs.
    static ClassRegistry& global();

    // The widget that shows a widget created under `parent`: a form's client area, the parent
    // itself when it is a widget, else none.
    static QWidget* widgetParent(QObject* parent);

private:
    QHash<QString, Factory> m_factories;
    QHash<QString, Factory> m_containerFactories;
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

class LayoutReader {
public:
    // Reads `text` onto `root` (which must be of the layout's root class, or derived from it);
    // the root's slots are the handlers. Returns the layout's components by name, the root
    // included. Throws LayoutError.
    static QHash<QString, QObject*> load(const QString& text, QObject* root,
                                         const ClassRegistry& registry = ClassRegistry::global());
    // True while a layout is being read (components hold back some reactions then).
    static bool loading();
};
