// Floating windows and title bars: the window's own title bar against the groups' ones, hiding an emptied
// window, documents in a window, styles reaching the window, the focus staying with the main form, resizing
// from the frame, the title bar's buttons and the caption double click. Built into the offscreen program
// and into the one that runs under Xvfb.
#include "QuorDockManagerFixtures.h"

#include "Base/QuorStyleResources.h"
#include "Docking/QuorDockingTitleBar.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

using namespace Quor;
using namespace QuorTest;

namespace {

class DockWindowTest : public ManagerTest {
protected:
    TQuorDockWindow* Float(TQuorDockControlPanel* panel) {
        Manager->SetDockPanelFloat(panel, true);
        return WindowOf(panel);
    }
    static bool OwnTitleBarShown(const TQuorDockWindow* window) { return !window->GetTitleBar()->isHidden(); }
    static void DoubleClick(QWidget* widget) {
        const QPointF local(widget->width() / 3.0, widget->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonDblClick, local, widget->mapToGlobal(local), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
    }
};

TEST_F(DockWindowTest, OneGroupShowsItsOwnTitleASecondGroupTheWindowsTitleBar) {
    Manager->SetWindowTitle("Tools");
    TQuorDockControlPanel* a = Manager->AddDockPanel("A", LeftDockPanelArea);
    TQuorDockWindow* window = Float(a);
    ASSERT_TRUE(window && window->IsVisible());
    EXPECT_EQ(DescribeTree(window->GetLayoutPanel()), "S|(T[*A])");
    EXPECT_FALSE(OwnTitleBarShown(window));
    EXPECT_TRUE(a->GetLayout()->IsTitleBarVisible());
    EXPECT_EQ(window->GetTitle(), "A");
    EXPECT_EQ(window->SelectedPanel(), a);
    EXPECT_TRUE(window->GetWindowLayout()->GetTitleRect().isEmpty());

    TQuorDockControlPanel* b = Manager->AddDockPanel("B", RightDockPanelArea, a);
    EXPECT_EQ(DescribeTree(window->GetLayoutPanel()), "S|(T[*A] T[*B])");
    EXPECT_TRUE(b->IsFloat());
    EXPECT_TRUE(OwnTitleBarShown(window));
    EXPECT_EQ(window->GetTitle(), "Tools");
    EXPECT_EQ(window->SelectedPanel(), nullptr);
    // The window's title bar takes its band above the tree.
    const QRectF band = window->GetWindowLayout()->GetTitleRect();
    EXPECT_DOUBLE_EQ(band.height(), window->GetTitleBar()->GetDefaultSize().height());
    EXPECT_DOUBLE_EQ(window->GetLayoutPanel()->GetGeometry().top(), band.bottom());
    // Across the window root's orientation a new root split takes the old one.
    Manager->AddDockPanel("C", BottomDockPanelArea, window->GetLayoutPanel());
    EXPECT_EQ(DescribeTree(window->GetLayoutPanel()), "S-(S|(T[*A] T[*B]) T[*C])");
    ExpectSoundTree();

    // Back to one group: the window's title bar goes again.
    Manager->CloseDockPanel(b);
    Manager->CloseDockPanel(Manager->LayoutEngine()->GetControlPanelList().last());
    EXPECT_FALSE(OwnTitleBarShown(window));
    EXPECT_EQ(window->GetTitle(), "A");
    ExpectSoundTree();
}

TEST_F(DockWindowTest, AWindowWhoseLastPanelClosesHidesAndComesBack) {
    TQuorDockControlPanel* a = Manager->AddDockPanel("A", LeftDockPanelArea);
    TQuorDockWindow* window = Float(a);
    TQuorDockTabbedLayoutPanel* group = GroupOf(a);
    Manager->CloseDockPanel(a);
    EXPECT_FALSE(window->IsVisible());
    EXPECT_TRUE(Windows().contains(window));
    EXPECT_EQ(a->GetInfo()->LastOwner, group);
    ExpectSoundTree();
    Manager->ShowDockPanel(a, false);
    EXPECT_TRUE(window->IsVisible());
    EXPECT_EQ(GroupOf(a), group);
    ExpectSoundTree();
    // Docked elsewhere, the panel still remembers its floating group: the window waits, hidden, and takes
    // the panel again when it floats.
    Manager->SetDockPanelFloat(a, false);
    EXPECT_TRUE(a->IsDocked());
    EXPECT_FALSE(window->IsVisible());
    EXPECT_TRUE(Windows().contains(window));
    Manager->SwitchDockPanel(a);
    EXPECT_EQ(WindowOf(a), window);
    EXPECT_TRUE(window->IsVisible());
    ExpectSoundTree();
}

TEST_F(DockWindowTest, TheCloseButtonOfTheWindowClosesItsClosablePanels) {
    TQuorDockControlPanel* a = Manager->AddDockPanel("A", LeftDockPanelArea);
    TQuorDockWindow* window = Float(a);
    TQuorDockControlPanel* b = Manager->AddDockPanel("B", RightDockPanelArea, a);
    b->SetFeatures(TQuorDockPanelFeatures({DockPanelFloatable, DockPanelDockable}));
    ASSERT_TRUE(window->GetTitleBar()->IsCloseButtonVisible());
    window->GetTitleBar()->GetCloseButton()->click();
    EXPECT_TRUE(a->IsClosed());
    EXPECT_TRUE(b->IsFloat());
    EXPECT_TRUE(window->IsVisible());
}

// A window made for a document, with a control panel docked beside the document inside it: closing the
// document leaves the panel showing in the window, and the empty document area takes no room. Once no
// panel remembers the document's group any more, the document layout goes with it.
TEST_F(DockWindowTest, AWindowKeepsShowingThePanelsBesideItsClosedDocument) {
    auto* document = new TQuorDockDocumentPanel(Manager.get(), "Doc");
    TQuorDockWindow* window = Manager->AddDockWindow(document, TRect(100, 100, 600, 400));
    TQuorDockControlPanel* tool = Manager->AddDockPanel("Tool", RightDockPanelArea, window->GetLayoutPanel());
    ASSERT_EQ(WindowOf(tool), window);
    EXPECT_EQ(DescribeTree(window->GetLayoutPanel()), "S|(D(T[*Doc]) T[*Tool])");

    Manager->CloseDockPanel(document);
    EXPECT_TRUE(document->IsClosed());
    EXPECT_TRUE(tool->IsFloat());
    EXPECT_TRUE(window->IsVisible());
    EXPECT_TRUE(tool->isVisible());
    // The document's group stays, remembered and empty, and gives the panel the whole window.
    EXPECT_EQ(DescribeTree(window->GetLayoutPanel()), "S|(D(T[]) T[*Tool])");
    EXPECT_EQ(GroupOf(tool)->GetGeometry(), window->GetLayoutPanel()->GetGeometry().translated(
                                                -window->GetLayoutPanel()->GetGeometry().topLeft()));
    ExpectSoundTree();

    // Shown again, the document returns to its place in the window.
    Manager->ShowDockPanel(document, false);
    EXPECT_EQ(WindowOf(document), window);
    EXPECT_EQ(DescribeTree(window->GetLayoutPanel()), "S|(D(T[*Doc]) T[*Tool])");
    ExpectSoundTree();

    // Floated into a window of its own, the document remembers its new group from the next change on (here
    // closing it there), which collects the old group and the document layout that held it.
    TQuorDockWindow* own = Manager->AddDockWindow(document, TRect(700, 100, 1000, 400));
    EXPECT_TRUE(window->IsVisible());
    EXPECT_NE(own, window);
    ExpectSoundTree();
    Manager->CloseDockPanel(document);
    EXPECT_EQ(DescribeTree(window->GetLayoutPanel()), "S|(T[*Tool])");
    EXPECT_TRUE(window->IsVisible());
    EXPECT_FALSE(own->IsVisible());
    ExpectSoundTree();

    // With its last panel closed the window hides, holding no panel.
    Manager->CloseDockPanel(tool);
    EXPECT_FALSE(window->IsVisible());
    ExpectSoundTree();
}

TEST_F(DockWindowTest, ADocumentFloatsInADocumentLayoutWithTabsOnTop) {
    auto* document = new TQuorDockDocumentPanel(Manager.get(), "Doc");
    EXPECT_EQ(document->GetAllowedAreas(), TQuorDockPanelAreas({InsideDockPanelArea}));
    for (TQuorDockPanelArea area :
         {LeftDockPanelArea, RightDockPanelArea, TopDockPanelArea, BottomDockPanelArea})
        EXPECT_FALSE(document->IsAreaAllowed(area));
    Manager->ShowDockPanel(document, false);
    TQuorDockWindow* window = WindowOf(document);
    ASSERT_TRUE(window);
    EXPECT_EQ(DescribeTree(window->GetLayoutPanel()), "S|(D(T[*Doc]))");
    auto* group = qobject_cast<TQuorDockDocumentTabbedLayoutPanel*>(GroupOf(document));
    ASSERT_TRUE(group);
    // One document: the strip shows at the top, the document below it without its own title bar.
    EXPECT_TRUE(group->IsTabsVisible());
    EXPECT_FALSE(group->IsTitleVisible());
    EXPECT_FALSE(group->GetTabBar()->isHidden());
    EXPECT_EQ(group->GetTabBar()->geometry().top(), 0);
    EXPECT_EQ(document->geometry().top(), group->GetTabBar()->geometry().bottom() + 1);
    EXPECT_FALSE(document->GetLayout()->IsTitleBarVisible());
    EXPECT_TRUE(OwnTitleBarShown(window));
    ExpectSoundTree();

    // Two more documents join the layout as groups of their own; a document's tab is closed from its group.
    auto* second = new TQuorDockDocumentPanel(Manager.get(), "Second");
    auto* third = new TQuorDockDocumentPanel(Manager.get(), "Third");
    TQuorDockPanelBase* layout = FindParentDocumentLayout(group);
    ASSERT_TRUE(layout);
    Manager->TabifyDockPanelInternal(second, layout);
    Manager->TabifyDockPanelInternal(third, group);
    EXPECT_EQ(DescribeTree(window->GetLayoutPanel()), "S|(D(T[Doc *Third] T[*Second]))");
    group->ClosePanel(1);
    EXPECT_TRUE(third->IsClosed());
    EXPECT_TRUE(third->GetLayout()->IsTitleBarVisible());
    ExpectSoundTree();
}

struct TDocumentDockCase {
    const char* Name;
    int Group; // 0 or 1 of two document groups side by side
    TQuorDockPanelArea Area;
    bool Documents;
    bool Allowed;
};

class DocumentDockTest : public DockWindowTest, public testing::WithParamInterface<TDocumentDockCase> {};

// Document groups take drops on their outer sides and between each other, documents only as tabs.
TEST_P(DocumentDockTest, DocumentGroupsAcceptTheirTable) {
    auto* first = new TQuorDockDocumentPanel(Manager.get(), "First");
    Manager->ShowDockPanel(first, false);
    auto* second = new TQuorDockDocumentPanel(Manager.get(), "Second");
    Manager->TabifyDockPanelInternal(second, FindParentDocumentLayout(GroupOf(first)));
    TQuorDockControlPanel* dragged = GetParam().Documents
                                         ? new TQuorDockDocumentPanel(Manager.get(), "Dragged")
                                         : new TQuorDockControlPanel(Manager.get(), "Dragged");
    const TQuorDockTabbedLayoutPanel* group = GroupOf(GetParam().Group == 0 ? first : second);
    EXPECT_EQ(group->CanDock(GetParam().Area, dragged, false), GetParam().Allowed);
    delete dragged;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentDockTest,
    testing::Values(TDocumentDockCase{"FirstLeft", 0, LeftDockPanelArea, false, true},
                    TDocumentDockCase{"FirstRight", 0, RightDockPanelArea, false, false},
                    TDocumentDockCase{"SecondRight", 1, RightDockPanelArea, false, true},
                    TDocumentDockCase{"SecondLeft", 1, LeftDockPanelArea, false, false},
                    TDocumentDockCase{"FirstTop", 0, TopDockPanelArea, false, true},
                    TDocumentDockCase{"InsideControl", 0, InsideDockPanelArea, false, true},
                    TDocumentDockCase{"InsideDocument", 1, InsideDockPanelArea, true, true},
                    TDocumentDockCase{"SideDocument", 0, LeftDockPanelArea, true, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(DockWindowTest, AStyleOfTheMainFormReachesTheFloatingWindows) {
    TQuorDockWindow* window = Float(Manager->AddDockPanel("A", LeftDockPanelArea));
    std::shared_ptr<const TQuorStyleBook> book =
        TQuorStyleBook::LoadFromData("<stylebook name='dark'/>", {}, nullptr);
    TQuorStyleManager& styles = TQuorStyleManager::Instance();
    styles.SetStyleBook(&Window, book);
    EXPECT_EQ(styles.WindowStyleBook(window->GetForm()), book);
    // A window floated later takes it as well.
    TQuorDockWindow* later = Float(Manager->AddDockPanel("B", RightDockPanelArea));
    EXPECT_EQ(styles.WindowStyleBook(later->GetForm()), book);
    styles.SetStyleBook(&Window, nullptr);
    EXPECT_EQ(styles.WindowStyleBook(window->GetForm()), nullptr);
}

TEST_F(DockWindowTest, FloatingNeverTakesTheFocusFromTheMainForm) {
    if (QGuiApplication::platformName() == "offscreen")
        GTEST_SKIP() << "the offscreen platform activates every window it shows; this runs under Xvfb";
    auto* editor = new QLineEdit;
    Manager->SetCentralControl(editor);
    Window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    editor->setFocus();
    ASSERT_TRUE(editor->hasFocus());
    TQuorDockControlPanel* a = Manager->AddDockPanel("A", LeftDockPanelArea);
    TQuorDockWindow* window = Float(a);
    Manager->ShowDockPanel(Manager->AddDockPanel("B", InsideDockPanelArea, a), false);
    QTest::qWait(50);
    EXPECT_TRUE(window->IsVisible());
    EXPECT_EQ(QApplication::activeWindow(), &Window);
    EXPECT_TRUE(editor->hasFocus());
    // The window is transient for the main form when the platform has native windows for both.
    if (window->GetForm()->windowHandle() && Window.windowHandle()) {
        EXPECT_EQ(window->GetForm()->windowHandle()->transientParent(), Window.windowHandle());
    }
}

TEST_F(DockWindowTest, AFloatingWindowResizesFromItsFrame) {
    TQuorDockWindow* window = Float(Manager->AddDockPanel("A", LeftDockPanelArea));
    TQuorDockWindowForm* form = window->GetForm();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    const QRect before = form->geometry();
    const int frame = form->FrameThickness();
    ASSERT_GT(frame, 0);
    // The frame is the form's own: the window layout keeps clear of it.
    EXPECT_EQ(window->GetWindowLayout()->geometry(), form->contentsRect());
    // The resize band is `frame` screen pixels deep: press in its middle, whatever the scale.
    const int inset = qMax(1, int(frame / 2.0 / form->GetScaleFactor() + 0.5));
    const QPoint edge(form->width() - inset, form->height() / 2);
    QTest::mousePress(form, Qt::LeftButton, Qt::NoModifier, edge);
    QTest::mouseMove(form, edge + QPoint(40, 0));
    QTest::mouseRelease(form, Qt::LeftButton, Qt::NoModifier, edge + QPoint(40, 0));
    EXPECT_EQ(form->geometry().width(), before.width() + 40);
    // The tree follows the new size.
    EXPECT_DOUBLE_EQ(window->GetLayoutPanel()->GetGeometry().width(), form->contentsRect().width());
}

struct TButtonCase {
    const char* Name;
    TQuorDockPanelFeatures Features;
    int PinSlot; // 0: rightmost
    bool Menu;
};

class TitleBarButtonTest : public DockWindowTest, public testing::WithParamInterface<TButtonCase> {};

// From the right: close, pin, (float,) menu; 15 x 15 each, 2 apart, 2 from the edge.
TEST_P(TitleBarButtonTest, ThePinTakesTheRightmostFreeSlot) {
    TQuorDockControlPanel* a = Manager->AddDockPanel("A", LeftDockPanelArea);
    a->SetFeatures(GetParam().Features);
    TQuorDockTitleBar* titleBar = a->GetTitleBar();
    const QRectF area(0, 0, 200, 21);
    QRectF pin;
    ASSERT_TRUE(titleBar->GetButtonRect(area, pin, TQuorDockTitleBarButton::AutohideButton));
    EXPECT_EQ(pin.size(), QSizeF(15, 15));
    EXPECT_DOUBLE_EQ(pin.right(), area.right() - 2 - GetParam().PinSlot * (15 + 2));
    EXPECT_DOUBLE_EQ(pin.center().y(), area.center().y());
    EXPECT_EQ(titleBar->IsMenuButtonVisible(), GetParam().Menu);
    QRectF text;
    ASSERT_TRUE(titleBar->GetButtonRect(area, text, TQuorDockTitleBarButton::Text));
    EXPECT_LE(text.right(), pin.left() - 2 - (GetParam().Menu ? 17 : 0));
}

INSTANTIATE_TEST_SUITE_P(
    Features, TitleBarButtonTest,
    testing::Values(
        TButtonCase{"All", DefaultDockPanelFeatures, 1, true},
        TButtonCase{"NoMenu", TQuorDockPanelFeatures({DockPanelClosable, DockPanelAutoHide}), 1, false},
        TButtonCase{"NoClose", TQuorDockPanelFeatures({DockPanelAutoHide, DockPanelMenuButton}), 0, true},
        TButtonCase{"PinOnly", TQuorDockPanelFeatures({DockPanelAutoHide}), 0, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(DockWindowTest, ACaptionDoubleClickSwitchesWhenThePanelAllowsIt) {
    TQuorDockControlPanel* a = Manager->AddDockPanel("A", LeftDockPanelArea);
    DoubleClick(a->GetTitleBar());
    ASSERT_TRUE(a->IsFloat());
    DoubleClick(a->GetTitleBar());
    EXPECT_TRUE(a->IsDocked());
    a->SetFeatures(DefaultDockPanelFeatures * TQuorDockPanelFeatures::FromMask(
                                                  quint16(~(1u << DockPanelFloatableByCaptionDoubleClick))));
    DoubleClick(a->GetTitleBar());
    EXPECT_TRUE(a->IsDocked());
    ExpectSoundTree();
}

} // namespace
