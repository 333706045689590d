// A layout read onto a fresh TForm with the global class registry. Errors must come as
// LayoutError and leave the form as it was; any other exception escapes and aborts.

#include "FuzzEntries.h"

#include "LayoutReader.h"
#include "TForm.h"
#include "TSetupSupporter.h"
#include "Types.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <cstdio>
#include <utility>

namespace {

// Handlers of every event type the registered classes publish; they do nothing, since the
// reader binds them without running them.
const HandlerTable& handlers()
{
    static const HandlerTable table = {
        {QStringLiteral("Click"), QVariant::fromValue(TNotifyEvent([](QObject*) {}))},
        {QStringLiteral("Changing"),
         QVariant::fromValue(TUDChangingEvent([](QObject*, bool&, std::int16_t, TUpDownDirection) {}))},
        {QStringLiteral("KeyDown"),
         QVariant::fromValue(TKeyEvent([](QObject*, std::uint16_t&, Qt::KeyboardModifiers) {}))},
        {QStringLiteral("CardString"),
         QVariant::fromValue(TPCIEvent([](QObject*, const quint8*) { return QString(); }))},
        {QStringLiteral("CalibString"),
         QVariant::fromValue(TCalibEvent([](QObject*, quint8, bool&) { return QString(); }))},
    };
    return table;
}

// Components always carry their layout name; Qt's own helpers (the main window's geometry
// animations, for one) come and go unnamed.
QStringList namedDescendants(const QObject* root)
{
    QStringList names;
    for (const QObject* object : root->findChildren<QObject*>()) {
        if (!object->objectName().isEmpty())
            names.append(object->objectName());
    }
    names.sort();
    return names;
}

// A loaded form is painted once, so the components meet every property value the reader let
// through. Huge geometry is left unpainted: its pixmaps would only measure the allocator.
void paintIfModest(TForm* form)
{
    constexpr int kMaxSide = 2048;
    QList<QWidget*> widgets = form->findChildren<QWidget*>();
    widgets.append(form);
    for (const QWidget* widget : std::as_const(widgets)) {
        if (widget->width() > kMaxSide || widget->height() > kMaxSide)
            return;
    }
    form->grab();
}

} // namespace

namespace FuzzEntries {

int layout(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    auto* form = new TForm;
    const QStringList before = namedDescendants(form);
    try {
        LayoutReader::load(text, form, handlers());
        paintIfModest(form);
    } catch (const LayoutError& error) {
        if (error.message().isEmpty())
            fail("a LayoutError without a message");
        if (verbose())
            std::fprintf(stderr, "  refused: %s\n", qPrintable(error.message()));
        if (namedDescendants(form) != before) {
            for (const QString& name : namedDescendants(form))
                std::fprintf(stderr, "  left: %s\n", qPrintable(name));
            fail("a failed load left components behind");
        }
    }
    if (LayoutReader::loading())
        fail("still loading after load returned");
    delete form;
    QCoreApplication::sendPostedEvents();
    return 0;
}

} // namespace FuzzEntries
