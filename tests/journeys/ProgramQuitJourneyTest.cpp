// Both programs as wholes: each started as its own process on a copy of the demo database, its main window
// closed by the window manager (EWMH _NET_CLOSE_WINDOW, as the title bar's close button or Alt+F4 asks); the
// process must end by itself, and the docking example keeps its arrangement in the user's configuration.

#include "JourneySupport.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int StartWaitMs = 20000;
constexpr int QuitWaitMs = 10000;

struct TXcbDeleter {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using TXcbConnection = std::unique_ptr<xcb_connection_t, TXcbDeleter>;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : XCB_ATOM_NONE;
}

// The 32-bit values of a window property, empty when it is missing.
std::vector<uint32_t> Property32(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                 xcb_atom_t type) {
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, property, type, 0, 1024);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || reply->format != 32)
        return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return std::vector<uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

// The window the window manager manages for the process, none until it is mapped and managed.
xcb_window_t ManagedWindowOf(xcb_connection_t* connection, xcb_window_t root, qint64 pid) {
    const xcb_atom_t clients = Atom(connection, "_NET_CLIENT_LIST");
    const xcb_atom_t wmPid = Atom(connection, "_NET_WM_PID");
    for (const uint32_t window : Property32(connection, root, clients, XCB_ATOM_WINDOW)) {
        const std::vector<uint32_t> owner = Property32(connection, window, wmPid, XCB_ATOM_CARDINAL);
        if (!owner.empty() && qint64(owner.front()) == pid)
            return window;
    }
    return XCB_WINDOW_NONE;
}

// Asks the window manager to close the window, as its close button does.
void AskWindowManagerToClose(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window) {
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

struct TProgram {
    const char* Name;
    const char* Path;
    // A file the program leaves in its configuration folder when it quits, empty for none.
    const char* SavedOnQuit;
};

class ProgramQuit : public ::testing::TestWithParam<TProgram> {};

TEST_P(ProgramQuit, ClosingTheMainWindowThroughTheWindowManagerEndsTheProcess) {
    const TProgram& program = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString database = dir.filePath(QStringLiteral("database.sqlite"));
    ASSERT_TRUE(QFile::copy(QuorJourney::SourceDatabase(), database));

    TXcbConnection connection(xcb_connect(nullptr, nullptr));
    ASSERT_FALSE(xcb_connection_has_error(connection.get())) << "no X server";
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data->root;

    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    process.setProcessEnvironment(environment);
    process.start(QString::fromUtf8(program.Path), {QStringLiteral("--database"), database});
    ASSERT_TRUE(process.waitForStarted());

    xcb_window_t window = XCB_WINDOW_NONE;
    QElapsedTimer clock;
    clock.start();
    while (window == XCB_WINDOW_NONE && clock.elapsed() < StartWaitMs && process.state() == QProcess::Running) {
        QThread::msleep(100);
        window = ManagedWindowOf(connection.get(), root, process.processId());
    }
    ASSERT_NE(window, XCB_WINDOW_NONE) << "the program's window was never managed";
    QThread::msleep(500); // the first paint, the editors' off-screen windows

    AskWindowManagerToClose(connection.get(), root, window);
    const bool ended = process.waitForFinished(QuitWaitMs);
    if (!ended) {
        process.kill();
        process.waitForFinished();
    }
    EXPECT_TRUE(ended) << "the window closed but the process kept running";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    if (*program.SavedOnQuit) {
        const QDir config(dir.filePath(QStringLiteral("config")));
        QStringList found;
        for (QDirIterator it(config.path(), {QString::fromUtf8(program.SavedOnQuit)}, QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            found << it.next();
        EXPECT_EQ(found.size(), 1) << "the arrangement was not saved on quit";
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramQuit,
                         ::testing::Values(TProgram{"Kelvadi", QUOR_KELVADI_PROGRAM, ""},
                                           TProgram{"DockingDemo", QUOR_DOCKING_PROGRAM, "docking-layout.xml"}),
                         [](const ::testing::TestParamInfo<TProgram>& info) { return std::string(info.param.Name); });

} // namespace
