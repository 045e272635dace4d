// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/start/frame_extents.h"

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#ifdef QUINTOR_HAS_XCB
#include <poll.h>
#include <xcb/xcb.h>
#endif

namespace quintor {

#ifdef QUINTOR_HAS_XCB
namespace {

[[nodiscard]] xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t found = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return found;
}

// The values of a property of 32-bit items; empty if it is not set.
[[nodiscard]] std::vector<std::uint32_t> property(xcb_connection_t* connection, xcb_window_t window,
                                                  xcb_atom_t name, xcb_atom_t type)
{
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, name, type, 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    std::vector<std::uint32_t> values;
    if (reply != nullptr && reply->format == 32) {
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

// Whether `connection`, told of nothing but the changes of the one window's properties, hears of
// one before `deadline`.  An error, such as a window this server does not know, ends the wait.
[[nodiscard]] bool heard(xcb_connection_t* connection,
                         std::chrono::steady_clock::time_point deadline)
{
    pollfd readable{xcb_get_file_descriptor(connection), POLLIN, 0};
    for (;;) {
        if (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const bool error = event->response_type == 0;
            std::free(event);
            return !error;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
            return false;
        }
    }
}

} // namespace
#endif

bool showWithFrameOnItsCentre(QWidget& window)
{
#ifdef QUINTOR_HAS_XCB
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return false;
    }
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window.winId());
    // Qt writes the size hints, with a gravity of its own, and maps the window in one go; the
    // manager reads the hints once it sees the map.  With the server held, it sees them only
    // after the gravity is changed.
    xcb_grab_server(connection);
    window.show();
    std::vector<std::uint32_t> hints =
        property(connection, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS);
    constexpr std::size_t flags = 0;
    constexpr std::size_t gravity = 17;
    constexpr std::uint32_t hasGravity = 1U << 9;
    if (hints.size() > gravity) {
        hints[flags] |= hasGravity;
        hints[gravity] = XCB_GRAVITY_CENTER;
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NORMAL_HINTS,
                            XCB_ATOM_WM_SIZE_HINTS, 32, static_cast<std::uint32_t>(hints.size()),
                            hints.data());
    }
    xcb_ungrab_server(connection);
    xcb_flush(connection);
    return true;
#else
    static_cast<void>(window);
    return false;
#endif
}

QMargins expectedFrame(QWidget& window)
{
#ifdef QUINTOR_HAS_XCB
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return {};
    }
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window.winId());
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t request = atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atom(connection, "_NET_FRAME_EXTENTS");
    // A manager that has gone may leave its list of what it supports behind; the window it
    // keeps to show it is running goes with it.
    const xcb_atom_t check = atom(connection, "_NET_SUPPORTING_WM_CHECK");
    const std::vector<std::uint32_t> manager =
        property(connection, screen->root, check, XCB_ATOM_WINDOW);
    if (manager.size() != 1 ||
        property(connection, manager.front(), check, XCB_ATOM_WINDOW) != manager) {
        return {};
    }
    const std::vector<std::uint32_t> supported =
        property(connection, screen->root, atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    if (request == XCB_ATOM_NONE ||
        std::find(supported.begin(), supported.end(), request) == supported.end()) {
        return {};
    }
    // Qt reads the events of its connection on a thread of its own: the manager's answer, a
    // change of the property, is heard at once on a connection of the game's own.
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> own(
        xcb_connect(nullptr, nullptr), xcb_disconnect);
    if (xcb_connection_has_error(own.get()) != 0) {
        return {};
    }
    const std::uint32_t changes = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(own.get(), id, XCB_CW_EVENT_MASK, &changes);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(own.get(), 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    // It takes the manager a round trip or two; one that has not answered within a moment
    // never will.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    do {
        const std::vector<std::uint32_t> frame =
            property(own.get(), id, extents, XCB_ATOM_CARDINAL);
        if (frame.size() == 4) {
            // The manager counts screen pixels; the window is placed in Qt's own.
            const qreal ratio = window.devicePixelRatioF();
            const auto scaled = [ratio](std::uint32_t pixels) {
                return qRound(static_cast<qreal>(pixels) / ratio);
            };
            return {scaled(frame[0]), scaled(frame[2]), scaled(frame[1]), scaled(frame[3])};
        }
    } while (heard(own.get(), deadline));
#else
    static_cast<void>(window);
#endif
    return {};
}

} // namespace quintor
