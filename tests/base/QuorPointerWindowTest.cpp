// The platform mouse service under X11: the left button's state comes from the X server, which also knows
// of the releases Qt never received, and the host's lost-release check ends such a press.
#include "QuorPrimitiveFixtures.h"

#include "Platform/QuorServices.h"

#include <QTest>
#include <QtGui/qguiapplication_platform.h>

#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

using namespace Quor;
using namespace QuorTest;

namespace {

constexpr xcb_button_t LeftButton = 1;

class PointerTest : public testing::Test {
protected:
    void SetUp() override {
        const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        Connection = x11 ? x11->connection() : nullptr;
        if (!Connection)
            GTEST_SKIP() << "needs an X server";
    }

    // Presses or releases the left button in the X server itself, as a hand on the mouse would; Qt hears
    // of it only later, through its event queue.
    void FakeLeftButton(bool down) const {
        xcb_test_fake_input(Connection, down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, LeftButton,
                            XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(Connection);
    }

    xcb_connection_t* Connection = nullptr;
};

} // namespace

TEST_F(PointerTest, LeftButtonStateComesFromTheXServer) {
    const std::unique_ptr<IQuorMouseService> mouse = CreateQtMouseService();
    QWidget window;
    window.setGeometry(300, 300, 100, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // A press that reached Qt but not the X server: Qt believes the button is down, and never hears of a
    // release.
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    ASSERT_TRUE(QGuiApplication::mouseButtons() & Qt::LeftButton);
    EXPECT_FALSE(mouse->IsLeftButtonDown());
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));

    // A press in the X server that Qt has not taken in yet.
    FakeLeftButton(true);
    EXPECT_TRUE(mouse->IsLeftButtonDown());
    FakeLeftButton(false);
    EXPECT_FALSE(mouse->IsLeftButtonDown());
    QTest::qWait(20);
}

TEST_F(PointerTest, HostEndsAPressWhoseReleaseNeverReachedQt) {
    QStringList log;
    TQuorGraphicControl host;
    host.setGeometry(300, 300, 200, 100);
    auto root = std::make_unique<TProbePrimitive>(&host, "Root", 0xFFFFFFFF, &log);
    auto* a = new TProbePrimitive(root.get(), "A", 0xFF808080, &log);
    host.SetRoot(std::move(root));
    a->SetRect(TRect(0, 0, 100, 100));
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

    QTest::mousePress(&host, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    ASSERT_EQ(host.PressedGP(), a);
    host.CheckPressedState(); // Qt still has the button down; the X server knows it is up
    EXPECT_EQ(host.PressedGP(), nullptr);
    EXPECT_EQ(a->ReleasedButtons, std::vector<TMouseButton>({TMouseButton::mbLeft}));
    QTest::mouseRelease(&host, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
}
