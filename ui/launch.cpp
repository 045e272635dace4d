// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/launch.h"

#include "ui/layout/appearance.h"
#include "ui/layout/layout.h"
#include "ui/layout/qt_text.h"
#include "ui/layout/window_icon.h"

#include <QDir>
#include <QFile>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#ifdef QUINTOR_HAS_XCB
#include <xcb/xcb.h>
#endif

namespace quintor {

namespace {

// Whether a session bus is up, that libdbus finds without starting one: the one named in the
// environment, the login's own, or one started for this X display before the game, as by a
// screen reader.  On an X display without one, libdbus would start a bus for the display,
// which outlives the game.
[[nodiscard]] bool sessionBusUp()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") ||
        QFile::exists(qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus")) ||
        qEnvironmentVariableIsEmpty("DISPLAY")) {
        return true;
    }
    bool up = false;
#ifdef QUINTOR_HAS_XCB
    // The bus started for a display owns a selection named by the user and the machine.
    QFile id(QStringLiteral("/var/lib/dbus/machine-id"));
    if (!id.open(QIODevice::ReadOnly)) {
        id.setFileName(QStringLiteral("/etc/machine-id"));
        (void)id.open(QIODevice::ReadOnly);
    }
    const passwd* user = getpwuid(getuid());
    const QByteArray name = "_DBUS_SESSION_BUS_SELECTION_" +
                            QByteArray(user != nullptr ? user->pw_name : "") + '_' +
                            id.readLine().trimmed();
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        x, xcb_intern_atom(x, 1, static_cast<std::uint16_t>(name.size()), name.data()), nullptr);
    if (atom != nullptr && atom->atom != XCB_ATOM_NONE) {
        xcb_get_selection_owner_reply_t* owner =
            xcb_get_selection_owner_reply(x, xcb_get_selection_owner(x, atom->atom), nullptr);
        up = owner != nullptr && owner->owner != XCB_WINDOW_NONE;
        std::free(owner);
    }
    std::free(atom);
    xcb_disconnect(x);
#endif
    return up;
}

} // namespace

void keepAccessibilityOn()
{
    setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 0);
}

void startNoSessionBus()
{
    // Where there is none, Qt (its bridge, its desktop settings) gets an address of no
    // transport, which libdbus refuses at once.
    if (!sessionBusUp()) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    }
}

std::unique_ptr<MainWindow> launch(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("quintor"));
    QApplication::setApplicationDisplayName(qtText(layout::caption));
    // The menu entry's file name: Wayland gets it as the app id, and X11 docks find the entry
    // by the class, which is the application name, through the entry's StartupWMClass.
    QGuiApplication::setDesktopFileName(QStringLiteral(QUINTOR_APP_ID));
    app.setWindowIcon(windowIcon());
    // Widgets lay out their text as they are made, before they get their own fonts: in this
    // face, not the desktop's, which would be one more font to load before the first frame.
    QApplication::setFont(qtFont(layout::Font::Menu));

    // Opened once: the table stays in the directory the game was started in, even if that is
    // moved or deleted while the game runs.
    auto window = std::make_unique<MainWindow>(ScoreDirectory::working(), QDir::current());
    window->open();
    window->ending().listen();
    window->prepareSoundsAfterFirstFrame();
    return window;
}

} // namespace quintor
