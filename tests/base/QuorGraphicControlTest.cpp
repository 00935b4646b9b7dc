// The host widget driven by synthetic Qt events: mouse routing, the drag state machine, hover, wheel, keys,
// Tab, focus, the lost-release check, context menus, drags from outside and broken preconditions.
#include "QuorPrimitiveFixtures.h"

#include "Platform/QuorServiceDoubles.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Quor;
using namespace QuorTest;

namespace {

// Lays out a 200 by 100 host beside a line edit in one window. The root and two probe children log
// every event they receive into Log. A covers (10,10)-(60,60) and B covers (100,10)-(150,60) in
// site pixels, so the helpers below divide by the device pixel ratio to get logical event
// positions. Log is cleared after setup, so each test sees only its own events.
class HostTest : public testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QHBoxLayout(&Window);
        layout->setContentsMargins(0, 0, 0, 0);
        Host = new TCountingHost;
        Host->setFixedSize(200, 100);
        layout->addWidget(Host);
        // The line edit is the next focus target, which the Tab test needs.
        Other = new QLineEdit;
        layout->addWidget(Other);
        Window.show();
        // Focus and key events go to the active window, so this window is activated first.
        QApplication::setActiveWindow(&Window);
        Scale = Host->devicePixelRatioF();
        auto root = std::make_unique<TProbePrimitive>(Host, "Root", 0xFFFFFFFF, &Log);
        Root = root.get();
        // The host takes the root, and the test keeps a raw pointer for its checks.
        Host->SetRoot(std::move(root));
        A = Add("A", {10, 10, 60, 60});
        B = Add("B", {100, 10, 150, 60});
        Log.clear();
    }

    TProbePrimitive* Add(const QString& name, const TRect& r) {
        auto* child = new TProbePrimitive(Root, name, 0xFF808080, &Log);
        child->SetRect(r);
        return child;
    }

    // Site pixels to the widget's logical coordinates; the fake mouse follows every event.
    QPointF At(int x, int y) {
        // At scale 2, site pixel (20, 30) becomes logical (10, 15).
        const QPointF logical(x / Scale, y / Scale);
        Services.Mouse().SetMousePos(Host->mapToGlobal(logical));
        return logical;
    }
    void Press(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        // The fake left button is down only for a left press, which is the state the lost-release
        // check reads.
        Services.Mouse().SetLeftButtonDown(button == Qt::LeftButton);
        SendMouse(Host, QEvent::MouseButtonPress, At(x, y), button, button);
    }
    void Move(int x, int y, Qt::MouseButtons buttons = Qt::LeftButton) {
        SendMouse(Host, QEvent::MouseMove, At(x, y), Qt::NoButton, buttons);
    }
    void Release(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        // The button state goes up before the event is sent, as it would for a real release.
        Services.Mouse().SetLeftButtonDown(false);
        SendMouse(Host, QEvent::MouseButtonRelease, At(x, y), button, Qt::NoButton);
    }
    void Key(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, qtKey, modifiers);
        // The event goes to whatever holds focus, so the host gets it only while focused.
        QApplication::sendEvent(QApplication::focusWidget(), &press);
    }
    QStringList LogOf(const QString& name) const { return Log.filter(QRegularExpression("^" + name + ":")); }
    TProbeDragObject* MakeDrag(TQuorGraphicPrimitive* source, bool immediate = false) {
        return new TProbeDragObject(source, &Log, immediate);
    }
    bool FocusHost() {
        Host->setFocus();
        return Host->hasFocus();
    }

    TQuorScopedServices Services;
    QStringList Log;
    QWidget Window;
    TCountingHost* Host = nullptr;
    QLineEdit* Other = nullptr;
    TProbePrimitive* Root = nullptr;
    TProbePrimitive* A = nullptr;
    TProbePrimitive* B = nullptr;
    qreal Scale = 1;
};

} // namespace

// A starts at (10,10), so the site press (20,30) arrives as (10,20) and the release (25,35) as
// (15,25). Both pressed markers clear on release.
TEST_F(HostTest, ClickIsPressAndReleaseInLocalPixels) {
    Press(20, 30);
    EXPECT_EQ(Host->PressedGP(), A);
    EXPECT_TRUE(A->IsLeftButtonPressed());
    Release(25, 35);
    EXPECT_EQ(LogOf("A"), QStringList({"A:Press(10,20)", "A:Release(15,25)"}));
    EXPECT_EQ(Host->PressedGP(), nullptr);
    EXPECT_FALSE(A->IsLeftButtonPressed());
}

TEST_F(HostTest, DragBelowTheThresholdNeverStarts) {
    A->DragFactory = [this](TQuorGraphicPrimitive* source) { return MakeDrag(source); };
    // The threshold is in logical units; here it is scaled and rounded to site pixels.
    const int threshold = int(std::lround(TQuorGraphicControl::DragThreshold * Scale));
    Press(20, 20);
    EXPECT_EQ(Host->DragDropState(), TQuorDragDropState::dragPreparing);
    Move(20 + threshold - 2, 21); // Manhattan distance threshold - 1
    EXPECT_EQ(Host->DragDropState(), TQuorDragDropState::dragPreparing);
    Release(20 + threshold - 2, 21);
    // Below the threshold, the release ends the preparation and the drag object never begins.
    EXPECT_EQ(Host->DragDropState(), TQuorDragDropState::dragNone);
    // Press, no moves, release; the object is freed without its end event. Stopping the drag then brings
    // hover and the cursor up to date at the mouse position.
    const QString at = QString("(%1,11)").arg(10 + threshold - 2);
    // The local X is 20 + threshold - 2 - 10.
    EXPECT_EQ(Log.filter(QRegularExpression("^(A|Drag):")),
              QStringList({"A:Press(10,10)", "A:Release" + at, "Drag:Freed", "A:Over", "A:Move" + at}));
}

TEST_F(HostTest, DragStartsAtTheThresholdAndDropsOnAnAcceptingTarget) {
    A->DragFactory = [this](TQuorGraphicPrimitive* source) { return MakeDrag(source); };
    B->AcceptsDrop = true;
    const int threshold = int(std::lround(TQuorGraphicControl::DragThreshold * Scale));
    Press(20, 20);
    Move(20 + threshold - 1, 21); // Manhattan distance == threshold
    EXPECT_EQ(Host->DragDropState(), TQuorDragDropState::dragActive);
    EXPECT_TRUE(A->IsDragging());
    EXPECT_EQ(Services.Cursor().GetCursor(), crNo);
    Move(120, 30);
    EXPECT_EQ(Host->GetDragDropObject()->GetTarget(), B);
    EXPECT_EQ(Services.Cursor().GetCursor(), crArrow);
    Release(120, 30);
    // B accepts the drop before the object is told Accept. Then the source ends its drag, the
    // object ends and is freed, and hover catches up: (120,30) is (20,20) inside B.
    EXPECT_EQ(Log.filter(QRegularExpression("^(A|B|Drag):")),
              QStringList({"A:Press(10,10)", "A:BeginDrag", "Drag:Begin", "A:Release(110,20)", "B:Drop",
                           "Drag:Accept", "A:EndDrag", "Drag:End", "Drag:Freed", "B:Over", "B:Move(20,20)"}));
    EXPECT_EQ(Host->DragDropState(), TQuorDragDropState::dragNone);
    EXPECT_EQ(Host->GetDragDropObject(), nullptr);
    EXPECT_EQ(Services.Cursor().GetCursor(), crArrow);
}

// An immediate object is active on the press itself, with no move past the threshold.
TEST_F(HostTest, ImmediateDragStartsOnThePressAndCanBeRefused) {
    A->DragFactory = [this](TQuorGraphicPrimitive* source) { return MakeDrag(source, true); };
    Press(20, 20);
    EXPECT_EQ(Host->DragDropState(), TQuorDragDropState::dragActive);
    Move(120, 30); // B does not accept
    EXPECT_EQ(Host->GetDragDropObject()->GetTarget(), nullptr);
    EXPECT_EQ(Services.Cursor().GetCursor(), crNo);
    // With no accepting target the release drops nothing, but the drag still ends.
    Release(120, 30);
    EXPECT_FALSE(Log.contains("B:Drop"));
    EXPECT_FALSE(Log.contains("Drag:Accept"));
    EXPECT_TRUE(Log.contains("Drag:End"));
}

// While the button is down, moving over B updates the hovered primitive without Out or Over
// events. The moves keep going to A in A's coordinates: 120 - 10 = 110 and 20 - 10 = 10.
TEST_F(HostTest, HoverIsSilentWhilePressedUntilGeometryChanges) {
    Move(20, 20, Qt::NoButton);
    Press(20, 20);
    Move(120, 20);
    EXPECT_EQ(Host->GetOverGP(), B);
    EXPECT_FALSE(Log.contains("A:Out"));
    EXPECT_FALSE(Log.contains("B:Over"));
    EXPECT_TRUE(Log.contains("A:Move(110,10)")); // the pressed primitive gets the moves
    // B moves away while the button is still down: the forced update reports hover changes at once.
    B->SetRect(TRect(150, 60, 160, 70));
    // After the move, B no longer covers (120,20); that point now falls on Root.
    Host->GeometryChanged();
    EXPECT_EQ(Host->GetOverGP(), Root);
    EXPECT_EQ(Log.mid(Log.size() - 2), QStringList({"B:Out", "Root:Over"}));
}

// A does not handle the wheel, so the event goes on to Root, which does, and the event is
// accepted.
TEST_F(HostTest, WheelBubblesToTheFirstPrimitiveThatHandlesIt) {
    Root->HandlesWheel = true;
    At(20, 20);
    QWheelEvent wheel(At(20, 20), Host->mapToGlobal(At(20, 20)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Host, &wheel);
    EXPECT_EQ(Log, QStringList({"A:Wheel(120)", "Root:Wheel(120)"}));
    EXPECT_TRUE(wheel.isAccepted());
}

// The fake pointer position is over B, but the wheel goes by the event's own position.
TEST_F(HostTest, WheelGoesToThePrimitiveUnderTheEventsPoint) {
    At(120, 20); // the last known pointer is over B...
    const QPointF overA(20 / Scale, 20 / Scale);
    QWheelEvent wheel(overA, Host->mapToGlobal(overA), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Host, &wheel);
    EXPECT_EQ(Log, QStringList({"A:Wheel(-120)", "Root:Wheel(-120)"})) << "...the wheel turned over A";
}

// Down is logged as key 40. Once A clears the key it stops there, and Root never sees it.
TEST_F(HostTest, KeysBubbleUntilAPrimitiveClearsThem) {
    ASSERT_TRUE(FocusHost());
    Host->SetFocusGP(A, 0);
    Log.clear();
    Key(Qt::Key_Down);
    EXPECT_EQ(Log, QStringList({"A:Key(40)", "Root:Key(40)"}));
    Log.clear();
    A->ClearsKey = vk::Down;
    Key(Qt::Key_Down);
    EXPECT_EQ(Log, QStringList({"A:Key(40)"}));
}

// Tab is offered to the focused primitive first, and clearing it keeps focus in the host.
TEST_F(HostTest, TabReachesTheFocusedPrimitiveBeforeFocusMoves) {
    ASSERT_TRUE(FocusHost());
    Host->SetFocusGP(A, 0);
    A->ClearsKey = vk::Tab;
    Log.clear();
    Key(Qt::Key_Tab);
    EXPECT_EQ(Log, QStringList({"A:Key(9)"}));
    EXPECT_TRUE(Host->hasFocus()); // cleared: focus stays

    // This value is not Tab, so A no longer clears the key.
    A->ClearsKey = 0xFFFF;
    Log.clear();
    Key(Qt::Key_Tab);
    EXPECT_EQ(Log.first(), "A:Key(9)");
    EXPECT_TRUE(Other->hasFocus()); // not cleared: the platform moves focus on
}

// When focus leaves the widget, the focused primitive is dropped but stays the active one. When
// focus comes back it is restored, and each change is logged on B.
TEST_F(HostTest, FocusReturnsToTheSamePrimitive) {
    ASSERT_TRUE(FocusHost());
    Host->SetFocusGP(B, 0);
    EXPECT_EQ(Host->GetFocusedGP(), B);
    Other->setFocus();
    EXPECT_EQ(Host->GetFocusedGP(), nullptr);
    EXPECT_EQ(Host->GetActiveGP(), B);
    Host->setFocus();
    EXPECT_EQ(Host->GetFocusedGP(), B);
    EXPECT_EQ(LogOf("B"), QStringList({"B:FocusIn", "B:FocusOut", "B:FocusIn"}));
}

TEST_F(HostTest, DestroyingTheHoveredAndPressedPrimitiveClearsTheHost) {
    Move(20, 20, Qt::NoButton);
    Press(20, 20);
    ASSERT_EQ(Host->GetOverGP(), A);
    ASSERT_EQ(Host->PressedGP(), A);
    Host->SetFocusGP(A, 0);
    // The host is not focused in this test, so whether A holds the focus is recorded rather than
    // assumed.
    const bool hadFocus = Host->GetFocusedGP() == A;
    // Deleting A must clear every reference the host holds to it: hover, press and focus.
    delete A;
    EXPECT_EQ(Host->GetOverGP(), nullptr);
    EXPECT_EQ(Host->PressedGP(), nullptr);
    // The keyboard stays with the host: its root takes the focus the primitive had.
    EXPECT_EQ(Host->GetFocusedGP(), hadFocus ? Root : nullptr);
    EXPECT_EQ(Host->GetActiveGP(), Root);
    QEvent leave(QEvent::Leave);
    // The Leave and the Release after the deletion must not reach A, so no Out is logged for it.
    QApplication::sendEvent(Host, &leave);
    Release(20, 20);
    EXPECT_TRUE(LogOf("A").filter("Out").isEmpty());
}

// The host must not touch A after its release handler deletes it; Root is left with B alone.
TEST_F(HostTest, ReleaseDestroyingThePressedPrimitiveIsSafe) {
    A->OnRelease = [this] { delete A; };
    Press(20, 20);
    Release(20, 20);
    EXPECT_EQ(Host->PressedGP(), nullptr);
    EXPECT_EQ(Root->ChildrenCount(), 1);
}

// The release comes with no event. The host's periodic check sees the left button up and delivers
// the release itself, at A's local (10,10). The loop waits up to two seconds for it.
TEST_F(HostTest, LostReleaseIsDetectedFromTheButtonState) {
    Press(20, 20);
    Services.Mouse().SetLeftButtonDown(false); // released outside any window: no event arrives
    QElapsedTimer timer;
    timer.start();
    while (!Log.contains("A:Release(10,10)") && timer.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(Log.contains("A:Release(10,10)"));
    EXPECT_EQ(Host->PressedGP(), nullptr);
}

TEST_F(HostTest, HeldRightOrMiddleButtonIsNotTakenForALostLeftRelease) {
    // The left button is physically up all along, as it is while another button is held.
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        A->ReleasedButtons.clear();
        Press(20, 20, button);
        // The check is called directly here as well as by its timer, and neither may end a right
        // or middle press.
        Host->CheckPressedState();
        QElapsedTimer timer; // let the lost-release check run a few times, if it runs at all
        timer.start();
        // Five check intervals give the timer several chances to fire.
        while (timer.elapsed() < 5 * TQuorGraphicControl::PressedCheckInterval)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(Host->PressedGP(), A) << button;
        EXPECT_TRUE(A->ReleasedButtons.empty()) << button;
        Release(20, 20, button);
        const TMouseButton expected =
            button == Qt::RightButton ? TMouseButton::mbRight : TMouseButton::mbMiddle;
        // The real release arrives once, with the matching button kind.
        EXPECT_EQ(A->ReleasedButtons, std::vector<TMouseButton>({expected})) << button;
        EXPECT_EQ(Host->PressedGP(), nullptr) << button;
    }
}

// The double-click event marks A and logs the ssDouble shift, and the following release clears the
// mark. CheckClickEvent refuses a click that carries ssDouble and accepts a plain one.
TEST_F(HostTest, DoubleClickCarriesTheDoubleFlag) {
    Move(20, 20, Qt::NoButton);
    Press(20, 20);
    Release(20, 20);
    SendMouse(Host, QEvent::MouseButtonDblClick, At(20, 20), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(A->IsLeftButtonDblClicked());
    EXPECT_TRUE(Log.contains("A:DoubleClick+ssDouble"));
    Release(20, 20);
    EXPECT_FALSE(A->IsLeftButtonDblClicked());
    EXPECT_FALSE(A->CheckClickEvent(TPoint(), TMouseButton::mbLeft, TShiftState(ssDouble)));
    EXPECT_TRUE(A->CheckClickEvent(TPoint(), TMouseButton::mbLeft, {}));
}

// Site (30,40) lies in A. A logs first, Root after it, and the event is accepted.
TEST_F(HostTest, ContextMenuGoesToTheHitPrimitiveAndItsAncestors) {
    const QPointF pos = At(30, 40);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos.toPoint(), Host->mapToGlobal(pos.toPoint()));
    QApplication::sendEvent(Host, &event);
    EXPECT_TRUE(event.isAccepted());
    ASSERT_EQ(Log.size(), 2);
    EXPECT_TRUE(Log[0].startsWith("A:ContextMenu("));
    EXPECT_TRUE(Log[1].startsWith("Root:ContextMenu("));
}

// Entering creates a native drag object that wraps the event's mime data and makes the drag
// active. Moves are accepted only over a primitive that accepts drops: A is refused and B taken.
// The drop reaches B and clears the object, and an enter followed by a leave clears it as well.
TEST_F(HostTest, DragsFromOutsideReachTheTarget) {
    B->AcceptsDrop = true;
    QMimeData data;
    data.setText("row 7");
    QDragEnterEvent enter(At(120, 20).toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(Host, &enter);
    EXPECT_TRUE(enter.isAccepted());
    ASSERT_NE(Host->GetDragDropObject(), nullptr);
    auto* native = dynamic_cast<TQuorNativeDragObject*>(Host->GetDragDropObject());
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->GetMimeData(), &data);
    EXPECT_EQ(Host->DragDropState(), TQuorDragDropState::dragActive);

    QDragMoveEvent overA(At(20, 20).toPoint(), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Host, &overA);
    EXPECT_FALSE(overA.isAccepted());
    QDragMoveEvent overB(At(120, 20).toPoint(), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Host, &overB);
    EXPECT_TRUE(overB.isAccepted());

    QDropEvent drop(At(120, 20), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Host, &drop);
    EXPECT_TRUE(Log.contains("B:Drop"));
    EXPECT_EQ(Host->GetDragDropObject(), nullptr);
    EXPECT_EQ(Host->DragDropState(), TQuorDragDropState::dragNone);

    QDragEnterEvent again(At(20, 20).toPoint(), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Host, &again);
    QDragLeaveEvent leave;
    QApplication::sendEvent(Host, &leave);
    EXPECT_EQ(Host->GetDragDropObject(), nullptr);
}

// With the root hidden the press hits nothing. The host reports this through the dialog service as
// an assertion instead of throwing, and the release adds no second report. Once the root is
// visible again, clicks reach A and no new reports come.
TEST_F(HostTest, BrokenPreconditionsAreReportedAndTheHostKeepsWorking) {
    Root->SetVisibility(false); // nothing can be hit any more
    Press(20, 20);
    ASSERT_EQ(Services.Dialogs().Exceptions().size(), 1);
    EXPECT_TRUE(Services.Dialogs().Exceptions().first().startsWith(
        "Assertion failure (Source/Base/QuorGraphics, line "));
    Release(20, 20);
    Root->SetVisibility(true);
    Press(20, 20);
    Release(20, 20);
    EXPECT_TRUE(Log.contains("A:Release(10,10)"));
    EXPECT_EQ(Services.Dialogs().Exceptions().size(), 1);
}

TEST_F(HostTest, PrimitiveDestroyedWithoutAHostIsReportedNotThrown) {
    // The cast picks the constructor that takes a host, here a null one.
    auto* orphan = new TProbePrimitive(static_cast<TQuorGraphicControl*>(nullptr), "Orphan", 0, &Log);
    // The destructor reports its broken precondition and does not throw.
    EXPECT_NO_THROW(delete orphan);
    ASSERT_EQ(Services.Dialogs().Exceptions().size(), 1);
    EXPECT_TRUE(Services.Dialogs().Exceptions().first().startsWith("Assertion failure"));
}

TEST_F(HostTest, PrimitiveMissingFromItsParentsListIsReportedWhenDestroyed) {
    auto& siblings = Root->ChildrenGP();
    // With B already off its parent's list, destroying it reports once and leaves the list as it
    // was, and B's old area then hits Root.
    siblings.erase(std::find(siblings.begin(), siblings.end(), B)); // an owner took it off the list
    delete B;                                                       // must not throw out of a destructor
    ASSERT_EQ(Services.Dialogs().Exceptions().size(), 1);
    EXPECT_TRUE(Services.Dialogs().Exceptions().first().startsWith(
        "Assertion failure (Source/Base/QuorGraphics, line "));
    EXPECT_EQ(Root->ChildrenGP(), std::vector<TQuorGraphicPrimitive*>({A}));
    EXPECT_EQ(Host->HitTestGP(TPoint(120, 20)), Root);
}

// TCountingHost records invalidations. The first grab is left out of the count; after clearing, a
// second paint with update-on-resize must schedule nothing.
TEST_F(HostTest, PaintingWithUpdateOnResizeSchedulesNoFurtherPaint) {
    Host->SetUpdateOnResize(true);
    Host->grab();
    Host->Invalidated.clear();
    Host->grab();
    EXPECT_TRUE(Host->Invalidated.empty()) << Host->Invalidated.size();

    // A resize realigns the root and repaints it.
    Host->setFixedSize(240, 100);
    // The root covers the whole resized widget, in pixels.
    EXPECT_EQ(Root->GetRect(), ToPixelRect(QRectF(0, 0, 240, 100), float(Scale)));
    EXPECT_FALSE(Host->Invalidated.empty());
}

// Painting keeps the stale rect, while the screen-change event realigns the root to the widget's
// full 200 by 100 logical area, in pixels.
TEST_F(HostTest, AScreenChangeRealignsTheRoot) {
    // Stale geometry, as after moving to a screen of another scale; painting leaves it alone.
    Root->SetRect(TRect(0, 0, 7, 7));
    Host->grab();
    EXPECT_EQ(Root->GetRect(), TRect(0, 0, 7, 7));
    QEvent screenChange(QEvent::ScreenChangeInternal);
    QApplication::sendEvent(Host, &screenChange);
    EXPECT_EQ(Root->GetRect(), ToPixelRect(QRectF(0, 0, 200, 100), float(Scale)));
}
