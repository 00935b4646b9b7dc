// Both programs as wholes: each started as its own process on a copy of the demo database, its main window
// closed by the window manager (EWMH _NET_CLOSE_WINDOW, as the title bar's close button or Alt+F4 asks); the
// process must end by itself, and the docking example keeps its arrangement in the user's configuration.

#include "JourneySupport.h"

#include "XcbSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using namespace QuorJourney;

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
    const xcb_window_t root = RootWindow(connection.get());

    QProcess process;
    StartProgram(process, QString::fromUtf8(program.Path), database, dir.filePath(QStringLiteral("config")));
    ASSERT_TRUE(process.waitForStarted());

    const std::vector<xcb_window_t> windows = WaitForManagedWindows(connection.get(), root, process, 1);
    ASSERT_FALSE(windows.empty()) << "the program's window was never managed";
    const xcb_window_t window = windows.back();
    QThread::msleep(500); // the first paint, the editors' off-screen windows

    AskWindowManagerToClose(connection.get(), root, window);
    const bool ended = WaitForExit(process);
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
