// The docking example restarted on an arrangement with a floating window: the window, restored before the
// main form is first shown, is tied to the main form once it shows and stays above it (the window manager's
// stacking order and WM_TRANSIENT_FOR, read from the X server); a floating window closed by the window
// manager closes its panels.

#include "XcbSupport.h"

#include "Docking/QuorDockingControlPanel.h"
#include "Docking/QuorDockingPanelManager.h"
#include "DockingDemoForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

using namespace Quor;
using namespace QuorJourney;

// A copy of the demo database and the arrangement a user left, the Items group (Editor and Items) floating,
// written where the program reads it.
class DockingProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        Database = Dir.filePath(QStringLiteral("database.sqlite"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUOR_DEMO_DATABASE), Database));
        Config = Dir.filePath(QStringLiteral("config"));
        Layout = Config + QStringLiteral("/Ostrelo/DockingDemo/") + TDockingDemoForm::LayoutFileName;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(Layout).path()));
        TDockingDemoForm form(Database, Layout);
        form.GetManager()->SetDockPanelFloat(form.GetPanel(QStringLiteral("Items")), true);
        ASSERT_TRUE(form.SaveLayout());
    }
    // The program's managed windows, bottom to top, once `count` are there and the main form's first show
    // has tied the floating ones to it.
    static std::vector<xcb_window_t> SettledWindows(xcb_connection_t* connection, xcb_window_t root,
                                                    QProcess& process, std::size_t count) {
        WaitForManagedWindows(connection, root, process, count);
        QThread::msleep(800);
        return ManagedWindowsOf(connection, root, process.processId());
    }

    QTemporaryDir Dir;
    QString Database;
    QString Config;
    QString Layout;
};

TEST_F(DockingProgram, AFloatingWindowOfTheSavedArrangementStartsAboveTheMainForm) {

    TXcbConnection connection(xcb_connect(nullptr, nullptr));
    ASSERT_FALSE(xcb_connection_has_error(connection.get())) << "no X server";
    const xcb_window_t root = RootWindow(connection.get());
    QProcess process;
    StartProgram(process, QStringLiteral(QUOR_DOCKING_PROGRAM), Database, Config);
    ASSERT_TRUE(process.waitForStarted());

    const std::vector<xcb_window_t> windows = SettledWindows(connection.get(), root, process, 2);
    ASSERT_EQ(windows.size(), 2u) << "the main form and one floating window";
    // Bottom to top: the main form, then the floating window, which is kept above it.
    const xcb_window_t floating = windows.back();
    const xcb_window_t mainForm = windows.front();
    EXPECT_EQ(TransientFor(connection.get(), floating), mainForm);
    EXPECT_EQ(TransientFor(connection.get(), mainForm), xcb_window_t(XCB_WINDOW_NONE));

    AskWindowManagerToClose(connection.get(), root, mainForm);
    EXPECT_TRUE(WaitForExit(process));
}

// The control panels of a saved layout document that sit somewhere (they carry a Parent), by ID, and the
// Visible value of each floating window.
struct TSavedLayout {
    QStringList Placed;
    QStringList WindowsVisible;
};

TSavedLayout ReadSavedLayout(const QString& fileName) {
    TSavedLayout layout;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return layout;
    QXmlStreamReader reader(&file);
    QStringList path;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement())
            path.removeLast();
        if (!reader.isStartElement())
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (reader.name() == QStringLiteral("Panel") && !path.isEmpty() &&
            path.last() == QStringLiteral("Panels") && attributes.hasAttribute(QStringLiteral("Parent")))
            layout.Placed << attributes.value(QStringLiteral("ID")).toString();
        if (reader.name() == QStringLiteral("Window"))
            layout.WindowsVisible << attributes.value(QStringLiteral("Visible")).toString();
        path << reader.name().toString();
    }
    return layout;
}

// The window manager's close on a floating window (its close button, Alt+F4) closes the window's panels as
// the window's own close button does: the window goes from the screen, and the arrangement the program
// keeps at exit has those panels closed, not floating in a hidden window, so the next start shows no
// window for them and their Panels menu entries show them again.
TEST_F(DockingProgram, AFloatingWindowClosedByTheWindowManagerClosesItsPanels) {
    ASSERT_TRUE(ReadSavedLayout(Layout).Placed.contains(QStringLiteral("Editor")));

    TXcbConnection connection(xcb_connect(nullptr, nullptr));
    ASSERT_FALSE(xcb_connection_has_error(connection.get())) << "no X server";
    const xcb_window_t root = RootWindow(connection.get());
    {
        QProcess process;
        StartProgram(process, QStringLiteral(QUOR_DOCKING_PROGRAM), Database, Config);
        ASSERT_TRUE(process.waitForStarted());
        std::vector<xcb_window_t> windows = SettledWindows(connection.get(), root, process, 2);
        ASSERT_EQ(windows.size(), 2u) << "the main form and one floating window";
        const xcb_window_t mainForm = windows.front();
        const xcb_window_t floating = windows.back();
        ASSERT_EQ(TransientFor(connection.get(), floating), mainForm);

        AskWindowManagerToClose(connection.get(), root, floating);
        QElapsedTimer clock;
        clock.start();
        while (windows.size() != 1 && clock.elapsed() < StartWaitMs) {
            QThread::msleep(100);
            windows = ManagedWindowsOf(connection.get(), root, process.processId());
        }
        EXPECT_EQ(windows, std::vector<xcb_window_t>{mainForm}) << "the floating window is gone";
        EXPECT_EQ(process.state(), QProcess::Running);
        // Closing the main form keeps the arrangement for the next start.
        AskWindowManagerToClose(connection.get(), root, mainForm);
        ASSERT_TRUE(WaitForExit(process));
    }
    const TSavedLayout saved = ReadSavedLayout(Layout);
    EXPECT_FALSE(saved.Placed.contains(QStringLiteral("Editor"))) << saved.Placed.join(' ').toStdString();
    EXPECT_FALSE(saved.Placed.contains(QStringLiteral("Items"))) << saved.Placed.join(' ').toStdString();
    EXPECT_TRUE(saved.Placed.contains(QStringLiteral("Grid")));
    EXPECT_FALSE(saved.WindowsVisible.contains(QStringLiteral("True")));

    // The next start shows the main form alone.
    QProcess process;
    StartProgram(process, QStringLiteral(QUOR_DOCKING_PROGRAM), Database, Config);
    ASSERT_TRUE(process.waitForStarted());
    const std::vector<xcb_window_t> windows = SettledWindows(connection.get(), root, process, 1);
    EXPECT_EQ(windows.size(), 1u);
    if (!windows.empty())
        AskWindowManagerToClose(connection.get(), root, windows.front());
    EXPECT_TRUE(WaitForExit(process));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
