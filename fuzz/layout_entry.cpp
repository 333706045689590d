// A layout read onto a fresh form with the global class registry. Errors must come as
// LayoutError and leave the form as it was; any other exception escapes and aborts.

#include "FuzzEntries.h"

#include "LayoutReader.h"
#include "TForm.h"
#include "TUpDown.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QKeyEvent>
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

// A form with a handler for each kind of event the registered classes raise; the handlers do
// nothing, since the reader binds them without running them. "click" takes nothing and so fits
// every event; the others refuse the events whose arguments they do not match.
class FuzzForm : public TForm {
    Q_OBJECT

private slots:
    void click() {}
    void changing(int, TUpDown::TUpDownDirection, bool&) {}
    void keyDown(QKeyEvent*) {}
    void cardString(const quint8*, QString&) {}
    void calibString(quint8, bool&, QString&) {}
};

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
void paintIfModest(QWidget* form)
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
    auto* form = new FuzzForm;
    const QStringList before = namedDescendants(form);
    try {
        LayoutReader::load(text, form);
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

#include "layout_entry.moc"
