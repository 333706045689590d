#pragma once
// Syntax of the layout text described in LayoutReader.h: the tree of components with their
// property statements, before anything is created.

#include <QList>
#include <QString>
#include <QStringList>

struct LayoutValue {
    enum class Kind { String, Integer, Identifier, Set, StringList };
    Kind kind = Kind::String;
    QString text; // String; Identifier with its parts joined by '|'
    qint64 integer = 0;
    QStringList items; // Identifier parts, Set members or StringList entries
};

struct LayoutProperty {
    QString name;
    int line = 0;
    LayoutValue value;
};

struct LayoutNode {
    QString name;
    QString className;
    int line = 0;
    QList<LayoutProperty> properties;
    QList<LayoutNode> children;
};

// Throws LayoutError on a syntax error.
LayoutNode parseLayout(const QString& text);

// Throws LayoutError with the message "line L, component 'C', property 'P': what"; empty
// component or property names are left out.
[[noreturn]] void throwLayoutError(int line, const QString& component, const QString& property,
                                   const QString& what);
