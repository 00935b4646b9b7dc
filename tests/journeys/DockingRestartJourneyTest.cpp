// The docking example restarted on an arrangement with a floating window: the window, restored before the
// main form is first shown, is tied to the main form once it shows and stays above it (the window manager's
// stacking order and WM_TRANSIENT_FOR, read from the X server).

#include "XcbSupport.h"

#include "DockingDemoForm.h"
#include "Docking/QuorDockingControlPanel.h"
#include "Docking/QuorDockingPanelManager.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using namespace Quor;
using namespace QuorJourney;

TEST(DockingProgram, AFloatingWindowOfTheSavedArrangementStartsAboveTheMainForm) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString database = dir.filePath(QStringLiteral("database.sqlite"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUOR_DEMO_DATABASE), database));
    // The arrangement a user left: the Items group floating. Written where the program reads it.
    const QString config = dir.filePath(QStringLiteral("config"));
    const QString layout = config + QStringLiteral("/Ostrelo/DockingDemo/") + TDockingDemoForm::LayoutFileName;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(layout).path()));
    {
        TDockingDemoForm form(database, layout);
        form.GetManager()->SetDockPanelFloat(form.GetPanel(QStringLiteral("Items")), true);
        ASSERT_TRUE(form.SaveLayout());
    }

    TXcbConnection connection(xcb_connect(nullptr, nullptr));
    ASSERT_FALSE(xcb_connection_has_error(connection.get())) << "no X server";
    const xcb_window_t root = RootWindow(connection.get());
    QProcess process;
    StartProgram(process, QStringLiteral(QUOR_DOCKING_PROGRAM), database, config);
    ASSERT_TRUE(process.waitForStarted());

    std::vector<xcb_window_t> windows = WaitForManagedWindows(connection.get(), root, process, 2);
    QThread::msleep(800); // the main form's first show ties the floating window to it
    windows = ManagedWindowsOf(connection.get(), root, process.processId());
    ASSERT_EQ(windows.size(), 2u) << "the main form and one floating window";
    // Bottom to top: the main form, then the floating window, which is kept above it.
    const xcb_window_t floating = windows.back();
    const xcb_window_t mainForm = windows.front();
    EXPECT_EQ(TransientFor(connection.get(), floating), mainForm);
    EXPECT_EQ(TransientFor(connection.get(), mainForm), xcb_window_t(XCB_WINDOW_NONE));

    AskWindowManagerToClose(connection.get(), root, mainForm);
    EXPECT_TRUE(WaitForExit(process));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
