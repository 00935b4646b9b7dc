// Window-level services without a display: frame sections, drag-object cursors, pop-up flags, deferred
// deletion and the nested message loop.
#include "Base/QuorGraphics.h"
#include "Platform/QuorAssert.h"
#include "Platform/QuorServiceDoubles.h"

#include "QuorTestPrinters.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Quor;

// Each point is turned into screen pixels with the form's scale before the hit test. A QRectF made
// from the frame geometry has right() = left + width, so right(0) and bottom(0) lie just past the
// window and hit nothing, like left(-1). With a 30-pixel title bar, a point 10 units below the top
// is title bar in the middle, but one unit from the left edge it is the left section: the border
// wins there.
TEST(FormsTest, FrameSectionsOfAFramelessForm) {
    TQuorCustomForm form(nullptr, true);
    form.setGeometry(100, 50, 400, 300);
    const float scale = form.GetScaleFactor();
    // Mouse positions come in logical screen units; the sections are asked for in screen pixels. The points
    // lie one logical unit inside an edge of the window as the window system has it.
    const QRectF window = form.frameGeometry();
    const auto left = [&](qreal dx) { return window.left() + dx; };
    const auto right = [&](qreal dx) { return window.right() + dx; };
    const auto top = [&](qreal dy) { return window.top() + dy; };
    const auto bottom = [&](qreal dy) { return window.bottom() + dy; };
    const qreal midX = window.center().x(), midY = window.center().y();
    using S = TQuorFormFrameSection;
    // One hit-test probe: a point, the title bar height to set before testing it, and the section
    // expected.
    struct Case {
        QPointF Point; // logical screen position
        int TitleBar;  // pixels
        S Expected;
    };
    const Case cases[] = {
        {{left(1), midY}, 0, S::LeftSection},      {{left(1), top(1)}, 0, S::TopLeftSection},
        {{midX, top(1)}, 0, S::TopSection},        {{right(-1), top(1)}, 0, S::TopRightSection},
        {{right(-1), midY}, 0, S::RightSection},   {{right(-1), bottom(-1)}, 0, S::BottomRightSection},
        {{midX, bottom(-1)}, 0, S::BottomSection}, {{left(1), bottom(-1)}, 0, S::BottomLeftSection},
        {{midX, midY}, 0, S::NoSection},           {{midX, top(10)}, 30, S::TitleBarArea},
        {{left(1), top(10)}, 30, S::LeftSection},  {{right(0), midY}, 0, S::NoSection},
        {{midX, bottom(0)}, 0, S::NoSection},      {{left(-1), midY}, 0, S::NoSection},
    };
    for (const Case& c : cases) {
        // Set on every case, since the height stays on the form from one case to the next.
        form.SetTitleBarHeight(c.TitleBar);
        EXPECT_EQ(form.CheckFrameSection(ToPixelPoint(c.Point, scale)), c.Expected)
            << c.Point.x() << "," << c.Point.y();
    }
    // In frameless mode the content is inset 5 on each side. Turning the native frame back on
    // drops the frameless flag and the inset together.
    EXPECT_EQ(form.contentsMargins(), QMargins(5, 5, 5, 5)); // content leaves the resize border free
    form.SetNativeFrameless(false);
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(form.contentsMargins(), QMargins());
}

// TRect holds right and bottom, so the 400 by 300 window at (100, 50) reads as (100, 50, 500,
// 350), each coordinate scaled and rounded to pixels. Setting pixel bounds divides back: 320 - 120
// gives a 200-wide frame at (120, 60).
TEST(FormsTest, ScreenGeometryIsInScreenPixels) {
    TQuorCustomForm form(nullptr, true);
    form.setGeometry(100, 50, 400, 300);
    const float scale = form.GetScaleFactor();
    const auto px = [&](int logical) { return int(Round(logical * scale)); };
    EXPECT_EQ(form.GetScreenGeometry(), TRect(px(100), px(50), px(500), px(350)));
    form.SetScreenGeometry(TRect(px(120), px(60), px(320), px(260)));
    EXPECT_EQ(form.frameGeometry(), QRect(120, 60, 200, 200));
    EXPECT_EQ(form.GetScreenGeometry(), TRect(px(120), px(60), px(320), px(260)));
}

// A null form is refused with an assertion, which surfaces here as EQuorAssertionFailed.
TEST(FormsTest, StartDragWithoutAFormIsAnAssertion) {
    EXPECT_THROW(TQuorCustomForm::StartDrag(nullptr, TPoint()), EQuorAssertionFailed);
}

// The cursor is crNo while no target is set and crArrow once one is, and the history keeps every
// setting: two crNo without a target, then two crArrow with one. After EndEvent and a pass of the
// event loop, the window that was active when the drag began is active again, even though the
// second window was activated mid-drag.
TEST(DragObjectTest, CursorFollowsAcceptanceAndTheActiveWindowReturns) {
    TQuorScopedServices services;
    QWidget first;
    QWidget second;
    first.show();
    second.show();
    QApplication::setActiveWindow(&first);
    ASSERT_EQ(QApplication::activeWindow(), &first);

    TQuorDragDropObject drag(nullptr);
    drag.BeginEvent();
    EXPECT_EQ(services.Cursor().GetCursor(), crNo);
    QApplication::setActiveWindow(&second);
    drag.MoveEvent(TPoint(1, 1));
    EXPECT_EQ(services.Cursor().GetCursor(), crNo);
    EXPECT_THROW(drag.AcceptEvent(), EQuorAssertionFailed); // nothing accepts yet

    TQuorGraphicControl host;
    TQuorGraphicPrimitive target(&host, nullptr);
    drag.SetTarget(&target);
    drag.MoveEvent(TPoint(2, 2));
    EXPECT_EQ(services.Cursor().GetCursor(), crArrow);
    EXPECT_NO_THROW(drag.AcceptEvent());
    drag.EndEvent();
    QCoreApplication::processEvents();
    EXPECT_EQ(services.Cursor().History(), QList<TCursor>({crNo, crNo, crArrow, crArrow}));
    EXPECT_EQ(QApplication::activeWindow(), &first);
    // Locals are destroyed in reverse order, so target and host go before drag; clearing the
    // target first leaves the drag holding no pointer to them.
    drag.SetTarget(nullptr);
}

// A pop-up is a tool window kept on top that shows without activation, and Popup puts its top-left
// corner at the given point.
TEST(PopupTest, PopupsAreToolWindowsThatDoNotTakeFocus) {
    TQuorPopup popup;
    EXPECT_TRUE(popup.windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(popup.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(popup.testAttribute(Qt::WA_ShowWithoutActivating));
    popup.resize(50, 20);
    popup.Popup(QPoint(30, 40));
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.pos(), QPoint(30, 40));
    popup.ClosePopup();
    EXPECT_FALSE(popup.isVisible());

    QWidget window;
    SetPopupFormWin(&window); // no native window yet: nothing happens
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::Tool));
    window.show();
    // Once shown, the window has its native window and gets the tool and stay-on-top flags while
    // staying visible.
    SetPopupFormWin(&window);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.isVisible());
}

namespace {
// Counts its own destruction in a counter outside it, so the test can see the deletion after the
// object is gone.
struct TCounted {
    explicit TCounted(int* deleted)
        : Deleted(deleted) {}
    ~TCounted() { ++*Deleted; }
    int* Deleted;
};
} // namespace

TEST(DeleteManagerTest, ObjectsQueuedTwiceAreFreedOnceAtIdle) {
    int deleted = 0;
    auto* object = new TCounted(&deleted);
    PlatformFMXDeleteLater(object);
    // Queuing the same object a second time keeps one entry, so it is destroyed only once.
    PlatformFMXDeleteLater(object);
    EXPECT_EQ(TDeleteManager::GetInstance().PendingCount(), 1);
    EXPECT_EQ(deleted, 0);
    QCoreApplication::processEvents(); // blocks briefly at the end: the idle moment
    // A zero timer gives WaitForMoreEvents something to wake for, so the call returns after the
    // idle moment instead of blocking.
    QTimer::singleShot(0, [] {});
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(TDeleteManager::GetInstance().PendingCount(), 0);

    PlatformFMXDeleteLater(new TCounted(&deleted));
    TDeleteManager::UnInitialize(); // frees what still waits
    EXPECT_EQ(deleted, 2);
}

namespace {
// Quits on its third step. Every other step posts a zero timer, so Run has an event to wake for
// and steps again.
class TCountingLoop : public TQuorMessageLoop {
public:
    int Steps = 0;
    int QuitAfter = 3;

protected:
    void ProcessStep() override {
        if (++Steps == QuitAfter)
            Quit();
        else
            QTimer::singleShot(0, [] {}); // keep events coming
    }
};
} // namespace

TEST(MessageLoopTest, QuitFromAStepEndsRunAfterThatStep) {
    TCountingLoop loop;
    QTimer::singleShot(0, [] {});
    loop.Run();
    // Quit called inside a step ends Run once that step returns, so no fourth step follows.
    EXPECT_EQ(loop.Steps, 3);
    EXPECT_FALSE(loop.IsRunning());
}

TEST(MessageLoopTest, QuitWakesALoopThatWaitsForEvents) {
    // This loop feeds itself no events: Run sleeps until the timer's Quit wakes it.
    struct TIdleLoop : TQuorMessageLoop {
        int Steps = 0;
        void ProcessStep() override { ++Steps; }
    } loop;
    QTimer::singleShot(20, [&] { loop.Quit(); });
    loop.Run();
    EXPECT_FALSE(loop.IsRunning());
    // Nothing else arrives, so there are at most two steps: the first wake and the timer that
    // quits.
    EXPECT_LE(loop.Steps, 2);
}
