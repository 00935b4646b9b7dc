#pragma once
// The X server as the window manager sees it: the windows it manages for a process, their properties, and
// requests a user makes through the window manager (closing a window).

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace QuorJourney {

inline constexpr int StartWaitMs = 20000;
inline constexpr int QuitWaitMs = 10000;

struct TXcbDeleter {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using TXcbConnection = std::unique_ptr<xcb_connection_t, TXcbDeleter>;

inline xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The 32-bit values of a window property, empty when it is missing.
inline std::vector<uint32_t> Property32(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                 xcb_atom_t type) {
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, property, type, 0, 1024);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || reply->format != 32)
        return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return std::vector<uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

// The windows the window manager manages for the process, bottom to top; empty until one is managed.
inline std::vector<xcb_window_t> ManagedWindowsOf(xcb_connection_t* connection, xcb_window_t root, qint64 pid) {
    const xcb_atom_t stacking = Atom(connection, "_NET_CLIENT_LIST_STACKING");
    const xcb_atom_t wmPid = Atom(connection, "_NET_WM_PID");
    std::vector<xcb_window_t> windows;
    for (const uint32_t window : Property32(connection, root, stacking, XCB_ATOM_WINDOW)) {
        const std::vector<uint32_t> owner = Property32(connection, window, wmPid, XCB_ATOM_CARDINAL);
        if (!owner.empty() && qint64(owner.front()) == pid)
            windows.push_back(window);
    }
    return windows;
}

// Waits until the window manager manages `count` windows of the process; the windows bottom to top.
inline std::vector<xcb_window_t> WaitForManagedWindows(xcb_connection_t* connection, xcb_window_t root,
                                                      const QProcess& process, std::size_t count) {
    std::vector<xcb_window_t> windows;
    QElapsedTimer clock;
    clock.start();
    while (windows.size() < count && clock.elapsed() < StartWaitMs && process.state() == QProcess::Running) {
        QThread::msleep(100);
        windows = ManagedWindowsOf(connection, root, process.processId());
    }
    return windows;
}

// The window a window is transient for (kept above), none when it is not.
inline xcb_window_t TransientFor(xcb_connection_t* connection, xcb_window_t window) {
    const std::vector<uint32_t> owner = Property32(connection, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW);
    return owner.empty() ? xcb_window_t(XCB_WINDOW_NONE) : owner.front();
}

// Asks the window manager to close the window, as its close button does.
inline void AskWindowManagerToClose(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window) {
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof(event));
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom(connection, "_NET_CLOSE_WINDOW");
    event.data.data32[0] = XCB_CURRENT_TIME;
    event.data.data32[1] = 2; // a user's request through a pager or task bar
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}

inline xcb_window_t RootWindow(xcb_connection_t* connection) {
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// Starts a program as its own process on the X server, on a database, with its configuration folder.
inline void StartProgram(QProcess& process, const QString& program, const QString& database,
                         const QString& configHome) {
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    process.setProcessEnvironment(environment);
    process.start(program, {QStringLiteral("--database"), database});
}

// True when the process ended by itself in time; one that did not is killed.
inline bool WaitForExit(QProcess& process) {
    if (process.waitForFinished(QuitWaitMs))
        return true;
    process.kill();
    process.waitForFinished();
    return false;
}

} // namespace QuorJourney
