/*
 * FrameWidths gives the margins of the frame around a visible window. Under xcb it reads
 * _NET_FRAME_EXTENTS from the X server each time it is called. Elsewhere it takes the difference
 * between Qt's frame geometry and the window's client geometry.
 */
#include "window_frame.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace zerandi {

namespace {

// Qt asks the window manager for the frame only now and then and may keep
// a reading taken before the window was framed: the property is read here.
std::optional<QMargins> X11FrameExtents(const QWidget& window) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return std::nullopt;
    // The atom is interned once per process, with the connection of the first call, and kept in
    // this static.
    static const xcb_atom_t extents = [c] {
        const char name[] = "_NET_FRAME_EXTENTS";
        // xcb allocates its replies with malloc, hence std::free as the deleter.
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr), &std::free);
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }();
    if (extents == XCB_ATOM_NONE) return std::nullopt;
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(
            c, xcb_get_property(c, 0, static_cast<xcb_window_t>(window.winId()), extents, XCB_ATOM_CARDINAL, 0, 4),
            nullptr),
        &std::free);
    // A missing property or one of another type fails this check; only four 32-bit values (16
    // bytes) pass.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) return std::nullopt;
    quint32 e[4];  // left, right, top, bottom
    std::memcpy(e, xcb_get_property_value(reply.get()), sizeof e);
    // The property lists left, right, top and bottom, while QMargins takes left, top, right and
    // bottom, hence the order 0, 2, 1, 3.
    return QMargins(static_cast<int>(e[0]), static_cast<int>(e[2]), static_cast<int>(e[1]), static_cast<int>(e[3]));
}

}  // namespace

std::optional<QMargins> FrameWidths(const QWidget& window) {
    if (!window.isVisible()) return std::nullopt;
    if (QGuiApplication::platformName() == QLatin1String("xcb")) return X11FrameExtents(window);
    const QRect inner = window.geometry(), outer = window.frameGeometry();
    // For example, a client left edge at 10 inside a frame whose left edge is at 5 gives a left
    // margin of 5.
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

}  // namespace zerandi
