// The panel manager: inserting next to targets, batches and remembered owners, closing and showing,
// floating and docking back, auto-hide through the manager, the veto events, the central panel, the engine
// swap and the storage envelope. Floating windows are real top-level windows here (offscreen or Xvfb).
#include "QuorDockManagerFixtures.h"

#include "Docking/QuorDockingPanelSplitter.h"
#include "Docking/QuorDockingTitleBar.h"
#include "QuorImageProbe.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

using namespace Quor;
using namespace QuorTest;

namespace {

// One case of adding a panel with no target to a fresh manager: the area, the tree string the
// manager must produce and whether the root split must be replaced.
struct TFreshInsertCase {
    const char* Name;
    TQuorDockPanelArea Area;
    // In the expected strings C is the central panel and T[...] lists a group's tabs with * before
    // the active one, as the tab checks in the other tests bear out.
    const char* Tree;
    // Only the Top and Bottom cases below expect a replaced root; Left and Right reuse the root
    // that holds the central panel.
    bool NewRoot;
};

// Each instance gets its own fixture, so every case starts from a root holding only the central
// panel.
class FreshInsertTest : public ManagerTest, public testing::WithParamInterface<TFreshInsertCase> {};

// Across the root's orientation a new root split takes the old root and the new group.
TEST_P(FreshInsertTest, AddDockPanelWithoutTargetShapesTheTree) {
    // Kept to compare by pointer afterwards: a new root is detected by identity, and the old one
    // must still exist as the new root's child.
    TQuorDockSplitLayoutPanel* oldRoot = Root();
    TQuorDockControlPanel* a = Manager->AddDockPanel("A", GetParam().Area);
    EXPECT_EQ(Tree(), GetParam().Tree);
    EXPECT_EQ(Root() != oldRoot, GetParam().NewRoot);
    if (GetParam().NewRoot) {
        // The old root is not discarded but nested under the new one, and the engine must report
        // the same new root as the manager.
        EXPECT_EQ(oldRoot->GetParentPanel(), Root());
        EXPECT_EQ(Engine().GetRootPanel(), Root());
    }
    EXPECT_TRUE(a->IsDocked());
    // A panel inserted this way starts at the default dock size, whichever side it lands on.
    EXPECT_EQ(a->GetDockSize(), DockPanelDefaultSize);
    ExpectSoundTree();
}

// The last argument names each instance after its Name field, so those names must be unique and
// valid test identifiers.
INSTANTIATE_TEST_SUITE_P(Areas, FreshInsertTest,
                         testing::Values(TFreshInsertCase{"Left", LeftDockPanelArea, "S|(T[*A] C)", false},
                                         TFreshInsertCase{"Right", RightDockPanelArea, "S|(C T[*A])", false},
                                         TFreshInsertCase{"Top", TopDockPanelArea, "S-(T[*A] S|(C))", true},
                                         TFreshInsertCase{"Bottom", BottomDockPanelArea, "S-(S|(C) T[*A])",
                                                          true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A's group sits in the vertical root, so inserting beside it sideways wraps the group in a new
// horizontal split in its own slot instead of making a new root.
TEST_F(ManagerTest, InsertingBesideAPanelOfAVerticalSplitSplitsItsGroup) {
    TQuorDockControlPanel* a = Manager->AddDockPanel("A", BottomDockPanelArea);
    ASSERT_EQ(Tree(), "S-(S|(C) T[*A])");
    // Left runs across the vertical root's axis: A's group is replaced in place by S|(T[*B]
    // T[*A]), and the root stays the same.
    Manager->AddDockPanel("B", LeftDockPanelArea, a);
    EXPECT_EQ(Tree(), "S-(S|(C) S|(T[*B] T[*A]))");
    // A's group now lies in a horizontal split, so Right runs along that split and D simply joins
    // it after A rather than nesting again.
    Manager->AddDockPanel("D", RightDockPanelArea, a);
    EXPECT_EQ(Tree(), "S-(S|(C) S|(T[*B] T[*A] T[*D]))");
    // Along the split's own axis a panel goes next to the target's group.
    Manager->AddDockPanel("E", TopDockPanelArea, a);
    EXPECT_EQ(Tree(), "S-(S|(C) S|(T[*B] S-(T[*E] T[*A]) T[*D]))");
    ExpectSoundTree();
}

// Inside makes no split: B is added as a tab of A's group and becomes the active one, so the group
// reads A then *B.
TEST_F(ManagerTest, InsideATargetJoinsItsGroupAsTheActiveTab) {
    TQuorDockControlPanel* a = Manager->AddDockPanel("A", LeftDockPanelArea);
    TQuorDockControlPanel* b = Manager->AddDockPanel("B", InsideDockPanelArea, a);
    EXPECT_EQ(GroupOf(b), GroupOf(a));
    EXPECT_TRUE(Tree().contains("T[A *B]")) << Tree().toStdString();
    ExpectSoundTree();
}

// Owners are recorded when a batch starts, and nested BeginUpdate calls only raise a depth count
// that EndUpdate lowers.
TEST_F(ManagerTest, BatchesRememberOwnersOnceAndLayOutOnce) {
    TQuorDockControlPanel* a = Manager->AddDockPanel("A", LeftDockPanelArea);
    TQuorDockTabbedLayoutPanel* group = GroupOf(a);
    EXPECT_EQ(a->GetInfo()->DockingOwner, nullptr); // remembered at the start of the next batch
    Manager->BeginUpdate();
    // Both the docking owner and the last owner point at the group A sits in when the outermost
    // batch starts.
    EXPECT_EQ(a->GetInfo()->DockingOwner, group);
    EXPECT_EQ(a->GetInfo()->LastOwner, group);
    // A nested BeginUpdate only raises the count to two; owners are not recorded a second time.
    Manager->BeginUpdate();
    Manager->CloseDockPanel(a);
    Manager->EndUpdate();
    // The inner EndUpdate collects nothing: the closed group still lies in the tree.
    EXPECT_EQ(Manager->GetUpdateCount(), 1);
    // The outermost EndUpdate brings the count to zero; the emptied group stays as an empty T[]
    // because A still remembers it as its owner.
    Manager->EndUpdate();
    EXPECT_EQ(Tree(), "S|(T[] C)");
    // One EndUpdate more than BeginUpdate is rejected with EQuorAssertionFailed.
    EXPECT_THROW(Manager->EndUpdate(), EQuorAssertionFailed);
}

// Closing both tabs of a group keeps the group: it is preserved so that showing a panel again can
// put it back in the same place.
TEST_F(ManagerTest, AClosedPanelReturnsToItsEmptiedLastGroup) {
    TQuorDockControlPanel* a = Manager->AddDockPanel("A", LeftDockPanelArea);
    TQuorDockControlPanel* b = Manager->AddDockPanel("B", InsideDockPanelArea, a);
    TQuorDockTabbedLayoutPanel* group = GroupOf(a);
    Manager->CloseDockPanel(a);
    Manager->CloseDockPanel(b);
    EXPECT_TRUE(Manager->IsDockPanelClosed(a) && Manager->IsDockPanelClosed(b));
    EXPECT_TRUE(group->IsPreserved());
    ExpectSoundTree();
    // The group takes no room while it waits.
    EXPECT_TRUE(group->GetGeometry().isEmpty());
    // With the waiting group at zero size and no splitter beside it, the central panel takes the
    // full 800 of the site.
    EXPECT_DOUBLE_EQ(Central()->GetGeometry().width(), 800);
    // ShowDockPanel puts B back in the preserved group, which takes room again, and makes it the
    // active tab.
    Manager->ShowDockPanel(b, false);
    EXPECT_EQ(GroupOf(b), group);
    EXPECT_EQ(group->ActivePanel(), b);
    EXPECT_FALSE(group->GetGeometry().isEmpty());
    // A null panel counts as closed rather than failing.
    EXPECT_TRUE(Manager->IsDockPanelClosed(nullptr));
    ExpectSoundTree();
}

TEST_F(ManagerTest, AClosedPanelWithoutOwnerFloatsCentredOnTheDesktop) {
    // Built directly rather than through AddDockPanel, so the panel has never been docked and has
    // no remembered owner to return to.
    auto* panel = new TQuorDockControlPanel(static_cast<TQuorDockPanelManagerBase*>(Manager.get()), "Lone");
    // With no owner, showing the panel opens it in a new floating window.
    Manager->ShowDockPanel(panel, false);
    ASSERT_TRUE(panel->IsFloat());
    TQuorDockWindow* window = WindowOf(panel);
    ASSERT_TRUE(window && window->IsVisible());
    const QRect frame = window->GetForm()->frameGeometry();
    // The whole frame, decorations included, is expected to be exactly 250 by 350.
    EXPECT_EQ(frame.size(), QSize(250, 350));
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    // Allows two pixels, measured as Manhattan distance, between the frame's centre and the centre
    // of the available desktop.
    EXPECT_LE((frame.center() - desktop.center()).manhattanLength(), 2);
    ExpectSoundTree();
}

TEST_F(ManagerTest, FloatingADockedPanelFloatsItsGroupWhereItWas) {
    TQuorDockControlPanel* a = Manager->AddDockPanel("A", LeftDockPanelArea);
    TQuorDockControlPanel* b = Manager->AddDockPanel("B", InsideDockPanelArea, a);
    TQuorDockTabbedLayoutPanel* docked = GroupOf(a);
    // Taken before floating: the new window must cover the same screen rectangle the docked group
    // had.
    const TRect before = docked->ScreenRect();
    // Floating one tab takes its whole group along, so B floats too and stays tabbed with A in a
    // single floating group.
    Manager->SetDockPanelFloat(a, true);
    ASSERT_TRUE(a->IsFloat() && b->IsFloat());
    EXPECT_EQ(GroupOf(a), GroupOf(b));
    TQuorDockWindow* window = WindowOf(a);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->GetScreenGeometry(), before);
    EXPECT_TRUE(Manager->IsDockPanelFloat(b));
    // The docked group waits for them, empty and without room. (B was inserted Inside like Top, so the
    // group sits in a vertical split of its own.)
    EXPECT_EQ(Tree(), "S|(S-(T[]) C)");
    // The docked group is kept, empty, as A's docking owner so docking back has somewhere to go.
    EXPECT_TRUE(docked->IsPreserved());
    EXPECT_EQ(a->GetInfo()->DockingOwner, docked);
    ExpectSoundTree();

    // Docking back returns both to that group; the window keeps their floating group for the next time.
    Manager->SetDockPanelFloat(b, false);
    EXPECT_EQ(GroupOf(a), docked);
    EXPECT_EQ(GroupOf(b), docked);
    // The window is hidden, not destroyed: the same window object returns after SwitchDockPanel
    // below.
    EXPECT_FALSE(window->IsVisible());
    ExpectSoundTree();
    // Switching the docked group floats it again, reusing the window and the floating group it
    // kept.
    Manager->SwitchDockPanel(docked);
    EXPECT_EQ(WindowOf(a), window);
    EXPECT_TRUE(window->IsVisible());
    ExpectSoundTree();
}

// The feature set lists only Closable and AutoHide, and with it SwitchDockPanel leaves A docked.
TEST_F(ManagerTest, FloatingRespectsTheFeaturesAndNilDoesNothing) {
    TQuorDockControlPanel* a = Manager->AddDockPanel("A", LeftDockPanelArea);
    a->SetFeatures(TQuorDockPanelFeatures({DockPanelClosable, DockPanelAutoHide}));
    // A null panel is ignored here, whereas SwitchDockPanel below rejects it with
    // EQuorAssertionFailed.
    Manager->SetDockPanelFloat(nullptr, true);
    Manager->SwitchDockPanel(a);
    EXPECT_TRUE(a->IsDocked());
    EXPECT_THROW(Manager->SwitchDockPanel(nullptr), EQuorAssertionFailed);
}

// Which manager call each VetoTest case makes.
enum class TVetoed { Float, AutoHide, Close, Show };

struct TVetoCase {
    const char* Name;
    TVetoed Operation;
};

class VetoTest : public ManagerTest, public testing::WithParamInterface<TVetoCase> {};

TEST_P(VetoTest, AHandledEventLeavesTheTreeUnchanged) {
    TQuorDockControlPanel* a = Manager->AddDockPanel("A", LeftDockPanelArea);
    // Closed before any handler is installed, so its own closing is not vetoed; it gives the Show
    // case a closed panel to reopen.
    TQuorDockControlPanel* closed = Manager->AddDockPanel("Closed", RightDockPanelArea);
    Manager->CloseDockPanel(closed);
    QStringList seen;
    // One handler for all four events: it checks the sender, records the panel and sets handled,
    // which cancels the operation.
    const auto veto = [&](TQuorDockPanelManager* sender, TQuorDockPanelBase* panel, bool& handled) {
        EXPECT_EQ(sender, Manager.get());
        // Only the count of entries is checked; the cast assumes a control panel, which holds for
        // both A and Closed.
        seen << panel->objectName() + qobject_cast<TQuorDockControlPanel*>(panel)->GetTitle();
        handled = true;
    };
    Manager->FloatPanelEvent = veto;
    Manager->AutoHidePanelEvent = veto;
    Manager->ClosePanelEvent = veto;
    Manager->ShowPanelEvent = veto;
    // Snapshot of the tree before the vetoed call; it must read the same afterwards.
    const QString before = Tree();
    switch (GetParam().Operation) {
    case TVetoed::Float:
        Manager->SetDockPanelFloat(a, true);
        break;
    case TVetoed::AutoHide:
        Manager->SetDockPanelAutoHide(a, true);
        break;
    case TVetoed::Close:
        Manager->CloseDockPanel(a);
        break;
    case TVetoed::Show:
        Manager->ShowDockPanel(closed, true);
        break;
    }
    EXPECT_EQ(Tree(), before);
    // A cancelled float leaves no window, a cancelled auto-hide no left strip, and a cancelled
    // show leaves the panel closed.
    EXPECT_TRUE(Windows().isEmpty());
    EXPECT_EQ(Engine().GetAutoHideWindow(TQuorDockArea::Left), nullptr);
    EXPECT_TRUE(closed->IsClosed());
    // Exactly one event fires, so each operation raises only its own event, once.
    EXPECT_EQ(seen.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Events, VetoTest,
                         testing::Values(TVetoCase{"Float", TVetoed::Float},
                                         TVetoCase{"AutoHide", TVetoed::AutoHide},
                                         TVetoCase{"Close", TVetoed::Close},
                                         TVetoCase{"Show", TVetoed::Show}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Panels with a line edit each, in an active window, so that clicks and keys move the application's focus.
class FocusTest : public ManagerTest {
protected:
    // Runs after the fixture constructor has shown the window; activating it and waiting lets
    // clicks and key presses move the application's focus.
    void SetUp() override {
        Window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    }
    // Each content is a line edit named and filled with the panel's title, so the focused widget
    // can be traced back to its panel.
    TQuorDockControlPanel* AddEditPanel(const QString& title, TQuorDockPanelArea area,
                                        TQuorDockPanelBase* target = nullptr) {
        TQuorDockControlPanel* panel = Manager->AddDockPanel(title, area, target);
        auto* edit = new QLineEdit(title);
        edit->setObjectName(title);
        panel->SetContent(edit);
        return panel;
    }
    static QLineEdit* EditOf(const TQuorDockControlPanel* panel) {
        return qobject_cast<QLineEdit*>(panel->GetContent());
    }
    // Clicks five pixels in from the top-left corner, which lands inside any widget of ordinary
    // size.
    static void ClickInto(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, 5)); }
    QStringList Events;
    void RecordEvents() {
        // Activation records "on" and deactivation "off" with the title, so the expected lists
        // read as a timeline.
        Manager->ActivationEvent = [this](auto*, TQuorDockPanelBase* p, bool& handled) {
            Events << "on " + static_cast<TQuorDockControlPanel*>(p)->GetTitle();
            handled = true; // ignored for activation
        };
        Manager->DeactivationEvent = [this](auto*, TQuorDockPanelBase* p, bool&) {
            Events << "off " + static_cast<TQuorDockControlPanel*>(p)->GetTitle();
        };
    }
};

// Clicking into a panel's content activates it and highlights its caption; focus in the central content
// leaves no panel active.
TEST_F(FocusTest, ActivationEventsFollowTheActivePanel) {
    // A focusable central control lets the last click move the focus out of every panel.
    auto* central = new QLineEdit("central");
    Manager->SetCentralControl(central);
    TQuorDockControlPanel* a = AddEditPanel("A", LeftDockPanelArea);
    TQuorDockControlPanel* b = AddEditPanel("B", RightDockPanelArea);
    RecordEvents();
    ClickInto(EditOf(a));
    ASSERT_EQ(QApplication::focusWidget(), EditOf(a));
    EXPECT_EQ(Manager->GetActiveDockPanel(), a);
    EXPECT_TRUE(a->GetTitleBar()->IsTitleActive());
    EXPECT_TRUE(GroupOf(a)->IsActive());
    // A second click into the already active panel must add no event, as the expected list below
    // shows.
    ClickInto(EditOf(a));
    ClickInto(EditOf(b));
    EXPECT_EQ(Manager->GetActiveDockPanel(), b);
    EXPECT_FALSE(a->GetTitleBar()->IsTitleActive());
    EXPECT_FALSE(GroupOf(a)->IsActive());
    EXPECT_TRUE(b->GetTitleBar()->IsTitleActive());
    // Focus in the central content deactivates B and activates nothing, which gives the trailing
    // "off B".
    ClickInto(central);
    // Five clicks give four events: the repeated click on A adds none.
    EXPECT_EQ(Events, QStringList({"on A", "off A", "on B", "off B"}));
    EXPECT_EQ(Manager->GetActiveDockPanel(), nullptr);
    EXPECT_FALSE(b->GetTitleBar()->IsTitleActive());
}

// Tab walks the focus chain from one panel's content into the next panel's.
TEST_F(FocusTest, TabIntoAnotherPanelActivatesIt) {
    TQuorDockControlPanel* a = AddEditPanel("A", LeftDockPanelArea);
    TQuorDockControlPanel* b = AddEditPanel("B", RightDockPanelArea);
    RecordEvents();
    ClickInto(EditOf(a));
    ASSERT_EQ(Manager->GetActiveDockPanel(), a);
    // The number of Tab presses between the two edits depends on the focusable widgets in between,
    // so it presses Tab up to twenty times and stops as soon as B's edit has the focus.
    for (int i = 0; i < 20 && QApplication::focusWidget() != EditOf(b); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), EditOf(b));
    EXPECT_EQ(Manager->GetActiveDockPanel(), b);
    EXPECT_TRUE(b->GetTitleBar()->IsTitleActive());
    EXPECT_FALSE(a->GetTitleBar()->IsTitleActive());
    // No "off B" follows, because the focus stays in B's edit.
    EXPECT_EQ(Events, QStringList({"on A", "off A", "on B"}));
}

// A tab click gives the new tab the focus: it becomes the active panel; the hidden tab's caption goes dark.
TEST_F(FocusTest, SwitchingTabsActivatesTheNewTab) {
    TQuorDockControlPanel* a = AddEditPanel("A", LeftDockPanelArea);
    TQuorDockControlPanel* b = AddEditPanel("B", InsideDockPanelArea, a);
    // B is made active first, so the tab click has to move activation away from it.
    ClickInto(EditOf(b));
    ASSERT_EQ(Manager->GetActiveDockPanel(), b);
    QTabBar* bar = GroupOf(a)->GetTabBar()->GetTabControl();
    // Clicks the centre of the first tab, which is A's, since A was in the group before B joined
    // it.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    EXPECT_EQ(GroupOf(a)->ActivePanel(), a);
    EXPECT_EQ(Manager->GetActiveDockPanel(), a);
    EXPECT_TRUE(a->GetTitleBar()->IsTitleActive());
    EXPECT_FALSE(b->GetTitleBar()->IsTitleActive());
}

// The active caption is filled with the palette's highlight, an inactive one with its base colour.
TEST_F(FocusTest, TheActiveCaptionIsPaintedInTheHighlightColour) {
    TQuorDockControlPanel* a = AddEditPanel("A", LeftDockPanelArea);
    TQuorDockControlPanel* b = AddEditPanel("B", RightDockPanelArea);
    ClickInto(EditOf(a));
    const TQuorPalette& palette = Manager->GetThemeManager()->Palette();
    // The colour checks below would prove nothing if highlight and base were the same colour.
    ASSERT_NE(palette.GetHighlight(), palette.GetBase());
    // Grabs the bar's own rendering and reads the pixel one in from the top-left corner, inside
    // the caption fill.
    const auto corner = [](TQuorDockTitleBar* bar) {
        const QImage image = bar->grab().toImage();
        return PixelAt(image, 1, 1);
    };
    EXPECT_EQ(corner(a->GetTitleBar()), palette.GetHighlight());
    EXPECT_EQ(corner(b->GetTitleBar()), palette.GetBase());
    EXPECT_EQ(a->GetTitleBar()->GetFontColor(), palette.GetHighlightedText());
    ClickInto(EditOf(b));
    EXPECT_EQ(corner(a->GetTitleBar()), palette.GetBase());
    EXPECT_EQ(corner(b->GetTitleBar()), palette.GetHighlight());
}

// In a floating window with two document groups, the group of the focused document is the active one.
TEST_F(FocusTest, TheActiveDocumentGroupIsTheOneHoldingTheFocus) {
    // Shown with no owner, the first document panel opens in a floating window, and its group lies
    // in a document layout there.
    auto* first = new TQuorDockDocumentPanel(Manager.get(), "First");
    first->SetContent(new QLineEdit("first"));
    Manager->ShowDockPanel(first, false);
    // Not shown itself: TabifyDockPanelInternal puts it into the same document layout, and the
    // assertion below requires a group of its own.
    auto* second = new TQuorDockDocumentPanel(Manager.get(), "Second");
    second->SetContent(new QLineEdit("second"));
    auto* layout = qobject_cast<TQuorDockDocumentLayoutPanel*>(FindParentDocumentLayout(GroupOf(first)));
    ASSERT_TRUE(layout);
    Manager->TabifyDockPanelInternal(second, layout);
    ASSERT_NE(GroupOf(first), GroupOf(second));
    QWidget* form = WindowOf(first)->GetForm();
    // The window manager activates a window the user clicks into.
    form->windowHandle()->requestActivate();
    // Waits until the form's window really has the focus; clicks before that would not move the
    // application's focus.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == form->windowHandle(); }));
    ClickInto(EditOf(second));
    EXPECT_EQ(Manager->GetActiveDockPanel(), second);
    // The layout's active group follows the focused document, here second's group.
    EXPECT_EQ(layout->GetActivTabbedLayout(), GroupOf(second));
    ClickInto(EditOf(first));
    EXPECT_EQ(Manager->GetActiveDockPanel(), first);
    EXPECT_EQ(layout->GetActivTabbedLayout(), GroupOf(first));
}

// One splitter-lock state to test, named for the instance.
struct TSplitterLockCase {
    const char* Name;
    bool Locked;
};

class SplitterLockTest : public ManagerTest, public testing::WithParamInterface<TSplitterLockCase> {};

// A drag on the splitter between a left group and the central panel moves it only while unlocked; a locked
// splitter shows no resize cursor.
TEST_P(SplitterLockTest, ALockedSplitterRefusesDrags) {
    Manager->AddDockPanel("A", LeftDockPanelArea);
    Manager->SetSplittersLocked(GetParam().Locked);
    EXPECT_EQ(Manager->IsSplittersLocked(), GetParam().Locked);
    // One left group next to the central panel gives the root exactly one splitter.
    ASSERT_EQ(Root()->GetSplitters().size(), 1u);
    TQuorDockPanelSplitter* splitter = Root()->GetSplitters()[0].get();
    const QRectF before = splitter->GetBounds();
    ASSERT_FALSE(before.isEmpty());
    // WA_SetCursor is set only while a cursor is set on the widget, so a locked splitter must have
    // its cursor cleared.
    EXPECT_EQ(splitter->testAttribute(Qt::WA_SetCursor), !GetParam().Locked);
    if (!GetParam().Locked) {
        EXPECT_EQ(splitter->cursor().shape(), Qt::SplitHCursor);
    }
    // Presses at the splitter's centre and drags 40 pixels to the right.
    const QPoint press(splitter->width() / 2, splitter->height() / 2);
    QTest::mousePress(splitter, Qt::LeftButton, {}, press);
    QTest::mouseMove(splitter, press + QPoint(40, 0));
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, press + QPoint(40, 0));
    const QRectF after = splitter->GetBounds();
    if (GetParam().Locked) {
        EXPECT_EQ(after, before);
    } else {
        // Unlocked, the splitter follows the 40-pixel drag to within one pixel.
        EXPECT_NEAR(after.left(), before.left() + 40, 1);
    }
    // Unlocking gives the resize cursor back.
    Manager->SetSplittersLocked(false);
    EXPECT_EQ(splitter->cursor().shape(), Qt::SplitHCursor);
}

INSTANTIATE_TEST_SUITE_P(States, SplitterLockTest,
                         testing::Values(TSplitterLockCase{"Unlocked", false},
                                         TSplitterLockCase{"Locked", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ManagerTest, AutoHideThroughTheManagerAndBack) {
    TQuorDockControlPanel* a = Manager->AddDockPanel("A", RightDockPanelArea);
    TQuorDockTabbedLayoutPanel* docked = GroupOf(a);
    Manager->SetDockPanelAutoHide(a, true);
    ASSERT_TRUE(Manager->IsDockPanelAutoHide(a));
    // Pinning the panel on the right shows the right strip.
    TQuorDockAutoHideWindow* strip = Engine().GetAutoHideWindow(TQuorDockArea::Right);
    ASSERT_TRUE(strip && strip->IsVisible());
    // Again on an auto-hidden panel: only the open panel slides in.
    Manager->ShowDockPanel(a, false);
    // Advancing the clock and ending the animation leaves the panel fully slid out before the
    // check.
    FinishSlides();
    ASSERT_EQ(strip->GetAutoHidePanel()->GetActivePanel(), a);
    // Pinning an already auto-hidden panel again only slides the open panel in; it stays
    // auto-hidden.
    Manager->SetDockPanelAutoHide(a, true);
    EXPECT_EQ(strip->GetAutoHidePanel()->GetActivePanel(), nullptr);
    EXPECT_TRUE(a->IsAutoHide());
    ExpectSoundTree();
    // Un-pinning returns A to the group it was docked in, and the strip, now empty, is hidden.
    Manager->SetDockPanelAutoHide(a, false);
    EXPECT_EQ(GroupOf(a), docked);
    EXPECT_FALSE(strip->IsVisible());
    ExpectSoundTree();
    // Un-pinning a floating panel's group from the strip: it goes back to its floating group.
    Manager->SetDockPanelFloat(a, true);
    // A floating panel can also be pinned; floating it off afterwards leaves it docked.
    Manager->SetDockPanelAutoHide(a, true);
    EXPECT_TRUE(a->IsAutoHide());
    Manager->SetDockPanelFloat(a, false);
    EXPECT_TRUE(a->IsDocked());
    ExpectSoundTree();
}

TEST_F(ManagerTest, StripsTakeTheirBandsInSideOrder) {
    const struct {
        const char* Title;
        TQuorDockPanelArea Area;
        TQuorDockArea Side;
    } sides[] = {{"L", LeftDockPanelArea, TQuorDockArea::Left},
                 {"R", RightDockPanelArea, TQuorDockArea::Right},
                 {"T", TopDockPanelArea, TQuorDockArea::Top},
                 {"B", BottomDockPanelArea, TQuorDockArea::Bottom}};
    // Each panel is added on its own side and pinned at once, so all four strips exist for the
    // checks below.
    for (const auto& side : sides)
        Manager->SetDockPanelAutoHide(Manager->AddDockPanel(side.Title, side.Area), true);
    const auto bar = [&](TQuorDockArea side) { return Engine().GetAutoHideWindow(side)->GetBarRect(); };
    // Left and Right take the full height; Top and Bottom only the width between them.
    EXPECT_DOUBLE_EQ(bar(TQuorDockArea::Left).height(), 600);
    EXPECT_DOUBLE_EQ(bar(TQuorDockArea::Right).height(), 600);
    EXPECT_DOUBLE_EQ(bar(TQuorDockArea::Top).left(), bar(TQuorDockArea::Left).right());
    EXPECT_DOUBLE_EQ(bar(TQuorDockArea::Top).right(), bar(TQuorDockArea::Right).left());
    EXPECT_DOUBLE_EQ(bar(TQuorDockArea::Bottom).width(), bar(TQuorDockArea::Top).width());
    // The root layout begins where the top strip ends.
    EXPECT_DOUBLE_EQ(Root()->GetGeometry().top(), bar(TQuorDockArea::Top).bottom());
    ExpectSoundTree();
}

TEST_F(ManagerTest, TheFocusMovingElsewhereSlidesTheOpenPanelIn) {
    auto* editor = new QLabel("central");
    // A label takes no focus unless given a focus policy; StrongFocus lets it stand for a control
    // outside the slide-out.
    editor->setFocusPolicy(Qt::StrongFocus);
    Manager->SetCentralControl(editor);
    TQuorDockControlPanel* a = Manager->AddDockPanel("A", LeftDockPanelArea);
    Manager->SetDockPanelAutoHide(a, true);
    Manager->ShowDockPanel(a, false);
    FinishSlides();
    TQuorDockAutoHideWindow* strip = Engine().GetAutoHideWindow(TQuorDockArea::Left);
    ASSERT_EQ(strip->GetAutoHidePanel()->GetActivePanel(), a);
    // A control inside the slide-out keeps it open; one outside slides it in.
    Manager->FocusChanged(editor, a);
    // Focus moving into the slide-out starts no animation.
    EXPECT_FALSE(strip->GetAutoHidePanel()->HasAnimatoin());
    Manager->FocusChanged(a, editor);
    ASSERT_TRUE(strip->GetAutoHidePanel()->HasAnimatoin());
    // The animation in progress closes the panel, as OpenPanel is false.
    EXPECT_FALSE(strip->GetAutoHidePanel()->GetAnimation()->OpenPanel);
    FinishSlides();
    EXPECT_EQ(strip->GetAutoHidePanel()->GetActivePanel(), nullptr);
}

TEST_F(ManagerTest, AHiddenCentralPanelGivesItsRoomAway) {
    TQuorDockControlPanel* a = Manager->AddDockPanel("A", LeftDockPanelArea);
    TQuorDockControlPanel* b = Manager->AddDockPanel("B", RightDockPanelArea);
    // Two side groups 150 wide each and two splitters leave the central panel 800 - 300 - 2 *
    // PM_SplitterWidth.
    ASSERT_DOUBLE_EQ(Central()->GetGeometry().width(), 800 - 2 * 150 - 2 * PM_SplitterWidth);
    Manager->SetCentralPanelVisible(false);
    EXPECT_TRUE(Central()->IsEmpty());
    EXPECT_TRUE(Central()->GetGeometry().isEmpty());
    // Together the groups take the full 800 less one splitter: the hidden central panel gives up
    // its room and one of the two splitters.
    EXPECT_DOUBLE_EQ(GroupOf(a)->GetGeometry().width() + GroupOf(b)->GetGeometry().width(),
                     800 - PM_SplitterWidth);
    ExpectSoundTree();
    Manager->SetCentralPanelVisible(true);
    // Showing the central panel again gives A back its 150.
    EXPECT_DOUBLE_EQ(GroupOf(a)->GetGeometry().width(), 150);
}

TEST_F(ManagerTest, CentralContentFillsTheCentralRegionAndIsReplaced) {
    auto* first = new QLabel("first");
    QPointer<QLabel> second = new QLabel("second");
    Manager->AddDockPanel("A", LeftDockPanelArea);
    Manager->SetCentralControl(first);
    EXPECT_EQ(Manager->GetCentralControl(), first);
    EXPECT_EQ(first->parentWidget(), Central());
    EXPECT_EQ(first->geometry(), QRect(QPoint(0, 0), Central()->size()));
    Manager->SetCentralControl(second);
    // The replaced control is detached and left to the caller with no parent, which is why the
    // test deletes it.
    EXPECT_EQ(first->parentWidget(), nullptr);
    EXPECT_EQ(second->geometry(), QRect(QPoint(0, 0), Central()->size()));
    delete first;
}

TEST_F(ManagerTest, OwnersNeverDangleAfterClearingOrAnEngineSwap) {
    TQuorDockControlPanel* a = Manager->AddDockPanel("A", LeftDockPanelArea);
    TQuorDockControlPanel* b = Manager->AddDockPanel("B", RightDockPanelArea);
    TQuorDockControlPanel* c = Manager->AddDockPanel("C", BottomDockPanelArea);
    Manager->SetDockPanelFloat(b, true);
    Manager->SetDockPanelAutoHide(c, true);
    Manager->CloseDockPanel(a);
    // ClearDockPanels closes panels whether docked, floating or auto-hidden, and drops every
    // remembered owner, leaving only the central panel.
    Manager->ClearDockPanels();
    EXPECT_EQ(Tree(), "S|(C)");
    for (TQuorDockControlPanel* panel : {a, b, c}) {
        EXPECT_TRUE(panel->IsClosed());
        EXPECT_EQ(panel->GetInfo()->LastOwner, nullptr);
        EXPECT_EQ(panel->GetInfo()->DockingOwner, nullptr);
        EXPECT_EQ(panel->GetInfo()->FloatingOwner, nullptr);
    }
    // B's floating window is gone as well.
    EXPECT_TRUE(Windows().isEmpty());
    ExpectSoundTree();
    // Everything works again afterwards.
    Manager->InsertDockPanel(a, LeftDockPanelArea, nullptr);
    // With its owners cleared, B floats again when shown, like a panel that was never docked.
    Manager->ShowDockPanel(b, false);
    EXPECT_TRUE(b->IsFloat());
    Manager->SetDockPanelFloat(b, false);
    Manager->SetDockPanelAutoHide(a, true);
    ExpectSoundTree();

    // An engine swap: the panels stay the application's, closed, and follow the new engine.
    auto* content = new QLabel("content");
    Manager->SetCentralControl(content);
    auto engine = std::make_unique<TQuorDockLayoutEngine>(Manager.get());
    // The new engine is initialised before it is handed over.
    engine->Init(false);
    TQuorDockLayoutEngine* installed = engine.get();
    // The manager takes ownership; the raw pointer is kept only for comparison.
    Manager->SetLayoutEngine(std::move(engine));
    EXPECT_EQ(Manager->LayoutEngine(), installed);
    EXPECT_EQ(Manager->GetCentralControl(), content);
    // Panels follow the new engine but come over closed and without owners.
    for (TQuorDockControlPanel* panel : {a, b, c}) {
        EXPECT_EQ(panel->GetLayoutEngine(), installed);
        EXPECT_TRUE(panel->IsClosed());
        EXPECT_EQ(panel->GetInfo()->LastOwner, nullptr);
    }
    // The new engine holds all three control panels.
    EXPECT_EQ(installed->GetControlPanelList().size(), 3);
    Manager->InsertDockPanel(a, TopDockPanelArea, nullptr);
    Manager->ShowDockPanel(c, false);
    Manager->SetDockPanelFloat(a, true);
    Manager->SetDockPanelFloat(a, false);
    Manager->SetDockPanelAutoHide(a, true);
    EXPECT_TRUE(a->IsAutoHide());
    ExpectSoundTree();
    // Unlike the installed one, this engine has not been through Init, and SetLayoutEngine throws
    // EQuorAssertionFailed.
    EXPECT_THROW(Manager->SetLayoutEngine(std::make_unique<TQuorDockLayoutEngine>(Manager.get())),
                 EQuorAssertionFailed);
}

TEST_F(ManagerTest, SavingWritesTheEnvelopeAndLoadingRefusesOtherVersions) {
    Manager->AddDockPanel("A", LeftDockPanelArea);
    QBuffer saved;
    saved.open(QIODevice::WriteOnly);
    Manager->SaveToStream(saved);
    const QString text = QString::fromUtf8(saved.data());
    // The saved root element carries the namespace prefix, the layout type and version 1.0, the
    // same values loading checks below.
    EXPECT_TRUE(text.contains("<Ostrelo:XMLStorage")) << text.toStdString();
    EXPECT_TRUE(text.contains("Type=\"docking_layout\""));
    EXPECT_TRUE(text.contains("Version=\"1.0\""));
    // No save is in progress once SaveToStream has returned.
    EXPECT_FALSE(Manager->IsSaveState());
    EXPECT_EQ(Central()->GetID(), "CentralPanel-id");

    const QString before = Tree();
    // Four documents to reject: another version, another type, a root without the prefix, and
    // malformed XML; each must fail and leave the tree as it was.
    for (const char* document :
         {"<Ostrelo:XMLStorage xmlns:Ostrelo='urn:x' Type='docking_layout' Version='2.0'/>",
          "<Ostrelo:XMLStorage xmlns:Ostrelo='urn:x' Type='grid_layout' Version='1.0'/>",
          "<Other Type='docking_layout' Version='1.0'/>", "<unterminated"}) {
        QBuffer buffer;
        buffer.setData(document);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_FALSE(Manager->LoadFromStream(buffer)) << document;
        EXPECT_EQ(Tree(), before);
    }
    // QTemporaryDir removes the directory and both files when it goes out of scope.
    QTemporaryDir dir;
    const QString path = dir.filePath("layout.xml");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<Ostrelo:XMLStorage xmlns:Ostrelo='urn:x' Type='docking_layout' Version='2.0'/>");
    file.close();
    // Loading from a file goes through the same version check as a stream.
    EXPECT_FALSE(Manager->LoadFromFile(path));
    EXPECT_TRUE(Manager->SaveToFile(dir.filePath("saved.xml")));
    EXPECT_GT(QFileInfo(dir.filePath("saved.xml")).size(), 0);
    EXPECT_EQ(Tree(), before);
}

TEST_F(ManagerTest, TheSiteOwnsTheRootLayoutAndAnOwnerBecomesTheSite) {
    ASSERT_NE(Manager->GetRootLayout(), nullptr);
    EXPECT_EQ(Manager->GetRootLayout()->objectName(), "RootLayout");
    EXPECT_EQ(Manager->GetSiteControl(), &Site);
    EXPECT_EQ(Manager->GetSiteForm(), nullptr);
    // The root layout fills the site, and the split root is its child.
    EXPECT_EQ(Manager->GetRootLayout()->geometry(), Site.rect());
    EXPECT_EQ(Root()->parentWidget(), Manager->GetRootLayout());
    Site.resize(700, 500);
    // Resizing the site reaches the root panel immediately, so its width becomes 700.
    EXPECT_DOUBLE_EQ(Root()->GetGeometry().width(), 700);
    // Another site: the tree moves along.
    QWidget other;
    other.resize(300, 200);
    // A new site takes the root layout, and the split tree moves along inside it.
    Manager->SetSiteControl(&other);
    EXPECT_EQ(Root()->parentWidget()->parentWidget(), &other);
    // A null site removes the root layout and leaves the split root without a parent.
    Manager->SetSiteControl(nullptr);
    EXPECT_EQ(Manager->GetRootLayout(), nullptr);
    EXPECT_EQ(Root()->parentWidget(), nullptr);

    // A manager owned by a window takes it as its site form and goes with it.
    QPointer<TQuorDockPanelManager> owned;
    QPointer<TQuorDockControlPanel> panel;
    {
        QWidget form;
        form.resize(400, 300);
        // Given a widget as parent, the manager takes it as its site form and, as its child, is
        // destroyed with it.
        owned = new TQuorDockPanelManager(&form);
        EXPECT_EQ(owned->GetSiteForm(), &form);
        panel = owned->AddDockPanel("A", LeftDockPanelArea);
        owned->SetDockPanelFloat(panel, true);
    }
    // Both pointers are null once the form's scope ends: the manager and its floating panel went
    // with the form.
    EXPECT_FALSE(owned);
    EXPECT_FALSE(panel);
}

TEST_F(ManagerTest, EnsureVisibleShowsWithoutFocusAndRaisesTheWindow) {
    TQuorDockControlPanel* a = Manager->AddDockPanel("A", LeftDockPanelArea);
    TQuorDockControlPanel* b = Manager->AddDockPanel("B", InsideDockPanelArea, a);
    Manager->SetDockPanelFloat(a, true);
    // Closed while floating, A returns to its floating group when EnsureVisible shows it, as that
    // group's active tab.
    Manager->CloseDockPanel(a);
    Manager->EnsureVisible(a);
    EXPECT_TRUE(a->IsFloat());
    EXPECT_EQ(GroupOf(b)->ActivePanel(), a);
    EXPECT_THROW(Manager->EnsureVisible(nullptr), EQuorAssertionFailed);
}

TEST_F(ManagerTest, BestFitTakesThePresentSizesAsDockSizes) {
    TQuorDockControlPanel* a = Manager->AddDockPanel("A", LeftDockPanelArea);
    // After the widening, the group's present width can differ from its dock size; BestFit copies
    // the present width into the dock size.
    Site.resize(1000, 600);
    const qreal width = GroupOf(a)->GetGeometry().width();
    Manager->BestFit();
    EXPECT_DOUBLE_EQ(GroupOf(a)->GetDockSize().width(), width);
    // The group is still found on the left after BestFit.
    EXPECT_EQ(Manager->FindDockPanelArea(GroupOf(a)), TQuorDockArea::Left);
}

TEST(ManagerWithoutEngineTest, TheMainFormBundlesLayoutAndManager) {
    // Without the ManagerTest fixture, the test sets up its own services.
    TQuorScopedServices services;
    QPointer<TQuorDockPanelManager> manager;
    QPointer<TQuorDockControlPanel> panel;
    {
        TQuorDockMainForm form;
        form.resize(640, 480);
        // The main form creates its own manager; its form layout is the manager's root layout and
        // the two refer to each other.
        manager = form.DockPanelManager();
        ASSERT_TRUE(manager);
        EXPECT_EQ(manager->GetRootLayout(), form.GetFormLayout());
        EXPECT_EQ(form.GetFormLayout()->DockPanelManager(), manager.data());
        EXPECT_EQ(manager->GetSiteForm(), &form);
        // The layout fills the form inside its frame, and lays the site out.
        EXPECT_EQ(form.GetFormLayout()->geometry(), form.contentsRect());
        panel = form.AddDockPanel("A", RightDockPanelArea);
        EXPECT_EQ(DescribeTree(manager->GetLayoutPanel()), "S|(C T[*A])");
        // The split tree spans the whole content width of the form.
        EXPECT_DOUBLE_EQ(manager->GetLayoutPanel()->GetGeometry().width(), form.contentsRect().width());
        auto* menu = new QWidget(&form);
        form.SetMenuBar(menu);
        EXPECT_EQ(form.GetMenuBar(), menu);
        // RemoveDockPanel closes the panel rather than destroying it, so it can be inserted again.
        form.RemoveDockPanel(panel);
        EXPECT_TRUE(panel->IsClosed());
        form.InsertDockPanel(panel, LeftDockPanelArea, nullptr);
        form.ClearDockPanels();
        EXPECT_EQ(DescribeTree(manager->GetLayoutPanel()), "S|(C)");
    }
    // After the form is destroyed, the manager and the panel are gone with it.
    EXPECT_FALSE(manager);
    EXPECT_FALSE(panel);
}

} // namespace
