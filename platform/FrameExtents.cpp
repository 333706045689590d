#include "FrameExtents.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QHash>
#include <QWidget>

#include <chrono>
#include <thread>

#if QT_CONFIG(xcb) && defined(SETUP_HAVE_XCB)
#include <xcb/xcb.h>

#include <cstring>
#include <memory>
#endif

namespace {

QHash<int, QMargins>& kinds()
{
    static QHash<int, QMargins> known;
    return known;
}

// Windows of one type and decoration get the same frame from a window manager.
int kindOf(const QWidget* window)
{
    return int(window->windowType()) | int(window->windowFlags() & Qt::FramelessWindowHint);
}

QMargins toLogical(const QWidget* window, int left, int right, int top, int bottom)
{
    // Rounded down: a frame counted too thin never makes a window smaller than its minimum.
    const qreal ratio = window->devicePixelRatioF();
    const auto down = [ratio](int pixels) { return int(pixels / ratio); };
    return {down(left), down(top), down(right), down(bottom)};
}

#if QT_CONFIG(xcb) && defined(SETUP_HAVE_XCB)

xcb_connection_t* x11Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

// Interned once: each interning is a round trip to the X server.
xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    static QHash<QByteArray, xcb_atom_t> interned;
    const QByteArray key(name);
    if (const auto it = interned.constFind(key); it != interned.constEnd())
        return *it;
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(key.size()), name), nullptr));
    if (!reply)
        return XCB_ATOM_NONE;
    interned.insert(key, reply->atom);
    return reply->atom;
}

// A window manager that left one request unanswered is not asked again: every ask would wait.
bool& wmSilent()
{
    static bool silent = false;
    return silent;
}

bool readExtents(xcb_connection_t* c, xcb_window_t window, xcb_atom_t extents, uint32_t out[4])
{
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return false;
    std::memcpy(out, xcb_get_property_value(reply.get()), 16);
    return true;
}

bool wmSupports(xcb_connection_t* c, xcb_window_t root, xcb_atom_t wanted)
{
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!reply || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i)
        if (atoms[i] == wanted)
            return true;
    return false;
}

// The frame the window manager has given, or (with `ask`) says it will give, the X window.
bool x11Extents(QWidget* window, bool ask, QMargins* margins)
{
    xcb_connection_t* c = x11Connection();
    if (!c || (!ask && !window->testAttribute(Qt::WA_WState_Created)))
        return false;
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS");
    uint32_t v[4];
    bool found = false;
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr));
    if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) {
        found = readExtents(c, id, extents, v);
    } else if (ask) {
        // A window manager may leave empty extents on a window it no longer manages; ask afresh.
        xcb_delete_property(c, id, extents);
    } else {
        return false;
    }
    if (!found && ask && !wmSilent()) {
        Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr));
        const xcb_atom_t request = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
        if (!geometry || !wmSupports(c, geometry->root, request))
            return false;
        xcb_client_message_event_t event;
        std::memset(&event, 0, sizeof event);
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id;
        event.type = request;
        xcb_send_event(c, 0, geometry->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(c);
        // The window manager answers by setting the property; a silent one costs a short wait once.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        while (!(found = readExtents(c, id, extents, v)) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        wmSilent() = !found;
    }
    if (found)
        *margins = toLogical(window, int(v[0]), int(v[1]), int(v[2]), int(v[3]));
    return found;
}

bool onX11()
{
    return x11Connection() != nullptr;
}

#else

bool x11Extents(QWidget*, bool, QMargins*)
{
    return false;
}

bool onX11()
{
    return false;
}

#endif

} // namespace

namespace FrameExtents {

bool current(QWidget* window, QMargins* margins)
{
    QMargins found;
    bool known = x11Extents(window, false, &found);
    // On X11 the window manager's extents are the truth: Qt's frame geometry rounds a frame of
    // odd device pixels up at a scale factor, which would make a window smaller than its minimum.
    if (!known && !onX11() && window->isVisible() && window->frameGeometry() != window->geometry()) {
        const QRect outer = window->frameGeometry();
        const QRect inner = window->geometry();
        found = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
        known = true;
    }
    if (!known)
        return false;
    kinds().insert(kindOf(window), found);
    *margins = found;
    return true;
}

QMargins expected(QWidget* window, bool* known)
{
    QMargins margins;
    bool found = current(window, &margins);
    if (!found && window->isWindow() && x11Extents(window, true, &margins)) {
        kinds().insert(kindOf(window), margins);
        found = true;
    }
    if (!found) {
        const auto it = kinds().constFind(kindOf(window));
        if (it != kinds().constEnd()) {
            margins = *it;
            found = true;
        }
    }
    if (known)
        *known = found;
    return margins;
}

void rememberForKind(const QWidget* window, const QMargins& margins)
{
    kinds().insert(kindOf(window), margins);
}

void forgetAll()
{
    kinds().clear();
}

} // namespace FrameExtents
