// A header dragged by the X server's own pointer (XTEST) on a real window: the translucent drag image and
// arrow windows appear once the pointer passes the drag threshold, follow it, never take the focus from
// the grid, and are gone after the drop, which moves the column.

#include "TableViewTestSupport.h"

#include "DataGrid/TableView/QuorGridColumnDrag.h"

#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

using namespace Quor;
using namespace Quor::Test;

namespace {

enum { ColId, ColName, ColCity, ColAmount };
constexpr xcb_button_t LeftButton = 1;

class HeaderDragWindow : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        Connection = x11 ? x11->connection() : nullptr;
        if (!Connection)
            GTEST_SKIP() << "needs an X server";
        Root = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data->root;
        F = std::make_unique<TTableGridFixture>(20, QSize(600, 300));
        F->Grid->move(100, 100);
        F->Grid->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(F->Grid.get()));
        ASSERT_TRUE(QTest::qWaitForWindowActive(F->Grid.get()));
        F->Grid->setFocus();
    }
    void TearDown() override {
        if (Connection)
            Button(false);
        F.reset();
    }

    // The pointer to a point of the grid, through the X server (native pixels).
    void MoveTo(const QPoint& local) {
        const QPoint global = F->Grid->mapToGlobal(local);
        const qreal ratio = F->Grid->devicePixelRatioF();
        xcb_test_fake_input(Connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, Root, qint16(global.x() * ratio),
                            qint16(global.y() * ratio), 0);
        xcb_flush(Connection);
        Settle();
    }
    void Button(bool down) {
        xcb_test_fake_input(Connection, down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, LeftButton, XCB_CURRENT_TIME,
                            XCB_NONE, 0, 0, 0);
        xcb_flush(Connection);
        Settle();
    }
    static void Settle() {
        QTest::qWait(60);
        QApplication::processEvents();
    }
    QPoint At(const TQuorGraphicPrimitive* primitive, double fx) const {
        return F->Logical(primitive->MapToSite(TPoint(int(primitive->GetWidth() * fx), primitive->GetHeight() / 2)));
    }
    TQuorGridTableDragColumnObject* Drag() const {
        return dynamic_cast<TQuorGridTableDragColumnObject*>(F->Grid->GetDragDropObject());
    }
    QStringList Order() const {
        QStringList names;
        for (TQuorGridTableColumnBase* column : F->View()->GetVisibleColumnsInOrder())
            names << column->GetCaption();
        return names;
    }

    xcb_connection_t* Connection = nullptr;
    xcb_window_t Root = XCB_NONE;
    std::unique_ptr<TTableGridFixture> F;
};

TEST_F(HeaderDragWindow, TheTranslucentWindowsAppearPastTheThresholdFollowThePointerAndGoAfterTheDrop) {
    TQuorGraphicPrimitive* id = F->View()->GetTableColumn(ColId)->GetGPrimitive();
    TQuorGraphicPrimitive* city = F->View()->GetTableColumn(ColCity)->GetGPrimitive();
    const QPoint start = At(id, 0.5);
    MoveTo(start);
    Button(true);
    // Within the threshold nothing is dragged yet.
    MoveTo(start + QPoint(1, 0));
    EXPECT_NE(F->Grid->DragDropState(), TQuorDragDropState::dragActive);
    EXPECT_TRUE(!Drag() || !Drag()->DragImage());

    MoveTo(start + QPoint(12, 0));
    EXPECT_EQ(F->Grid->DragDropState(), TQuorDragDropState::dragActive);
    TQuorGridTableDragColumnObject* drag = Drag();
    ASSERT_NE(drag, nullptr);
    const TQuorGridDragColumnForm* image = drag->DragImage();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->isVisible());
    EXPECT_TRUE(image->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(image->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(image->windowFlags().testFlag(Qt::FramelessWindowHint));
    const QPoint before = image->pos();

    // The image follows the pointer; over the right half of "city" the arrows mark its right edge.
    MoveTo(At(city, 0.75));
    drag = Drag();
    ASSERT_NE(drag, nullptr);
    const QPoint moved = F->Grid->mapToGlobal(At(city, 0.75)) - F->Grid->mapToGlobal(start + QPoint(12, 0));
    EXPECT_LE((image->pos() - before - moved).manhattanLength(), 2);
    const TQuorGridColumnArrowForm* down = drag->Arrow(TQuorGridLayoutZone::ZoneDown);
    ASSERT_NE(down, nullptr);
    EXPECT_TRUE(down->isVisible());
    EXPECT_TRUE(drag->Arrow(TQuorGridLayoutZone::ZoneUp)->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), F->Grid.get()) << "the windows never take the focus";
    EXPECT_EQ(QApplication::activeWindow(), F->Grid.get());

    Button(false);
    EXPECT_EQ(F->Grid->DragDropState(), TQuorDragDropState::dragNone);
    EXPECT_EQ(Order(), QStringList({"name", "city", "id", "amount"}));
    // No tool window of the drag is left on screen.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget != F->Grid.get() && widget->isVisible()) {
            EXPECT_EQ(dynamic_cast<TQuorGridToolForm*>(widget), nullptr) << widget->metaObject()->className();
        }
    }
    EXPECT_EQ(QApplication::focusWidget(), F->Grid.get());
}

} // namespace
