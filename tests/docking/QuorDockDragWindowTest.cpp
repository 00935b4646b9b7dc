// Real drags under Xvfb, driven by synthetic mouse events: a panel torn off by its title bar past the
// threshold, carried by our move loop over the left edge of the site or over another group's title bar, and
// dropped there; Esc mid-drag (a docked panel goes back into its place); the arrangement replaced from a key
// mid-drag. Pictures of the preview in edge and attach mode over the main window.
#include "QuorDockManagerFixtures.h"
#include "QuorImageProbe.h"

#include "Docking/QuorDockTabBar.h"
#include "Docking/QuorDockingDragDropObject.h"
#include "Docking/QuorDockingTitleBar.h"

#include "QuorTimedSteps.h"

#include <QBuffer>
#include <QKeyEvent>
#include <QTabBar>

#include <QPainter>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Quor;
using namespace QuorTest;

namespace {

class DragWindowTest : public ManagerTest {
protected:
    DragWindowTest() {
        Window.move(100, 80);
        A = Manager->AddDockPanel("A", LeftDockPanelArea);
        B = Manager->AddDockPanel("B", RightDockPanelArea);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Window));
    }

    void MoveMouse(const QPoint& global) {
        Services.Mouse().SetMousePos(global);
        QWidget* under = QWidget::mouseGrabber() ? QWidget::mouseGrabber() : &Window;
        QTest::mouseMove(under, under->mapFromGlobal(global));
    }
    // Presses on the caption of `panel`, moves a little (no drag yet), then crosses the threshold; the steps
    // run from a timer inside the move loop, which returns after the last one.
    void DragCaption(TQuorDockControlPanel* panel, const QList<std::function<void()>>& steps) {
        TQuorDockTitleBar* title = panel->GetTitleBar();
        const QPoint press = title->mapToGlobal(QPoint(20, title->height() / 2));
        Services.Mouse().SetMousePos(press);
        Services.Mouse().SetLeftButtonDown(true);
        QTest::mousePress(title, Qt::LeftButton, Qt::NoModifier, title->mapFromGlobal(press));
        MoveMouse(press + QPoint(2, 1));
        WindowsBeforeThreshold = int(Windows().size());
        RunSteps(steps, [&] { MoveMouse(press + QPoint(30, 40)); });
    }
    // Runs `steps` from a timer, 40 ms apart, while the move loop carries a window.
    static void RunSteps(const QList<std::function<void()>>& steps, const std::function<void()>& enterLoop) {
        Quor::Test::RunStepsDuringLoop(steps, enterLoop);
    }
    static QTabBar* TabsOf(const TQuorDockControlPanel* panel) {
        return GroupOf(panel)->GetTabBar()->GetTabControl();
    }
    // The screen point in the middle of the tab of `panel`.
    static QPoint TabCentre(const TQuorDockControlPanel* panel) {
        QTabBar* tabs = TabsOf(panel);
        return tabs->mapToGlobal(tabs->tabRect(GroupOf(panel)->IndexOfChild(panel)).center());
    }
    // Presses on the tab of `panel`, moves a little (no drag yet), then moves by `away`; a drag that starts
    // runs from the event loop right after that move, with `steps` inside its move loop.
    void DragTab(TQuorDockControlPanel* panel, const QPoint& away,
                 const QList<std::function<void()>>& steps = {}) {
        QTabBar* tabs = TabsOf(panel);
        const QPoint press = TabCentre(panel);
        Services.Mouse().SetMousePos(press);
        Services.Mouse().SetLeftButtonDown(true);
        QTest::mousePress(tabs, Qt::LeftButton, Qt::NoModifier, tabs->mapFromGlobal(press));
        MoveMouse(press + QPoint(2, 1));
        WindowsBeforeThreshold = int(Windows().size());
        RunSteps(steps, [&] {
            MoveMouse(press + away);
            QCoreApplication::processEvents();
        });
    }
    void Release(const QPoint& global) {
        Services.Mouse().SetLeftButtonDown(false);
        QWidget* under = QWidget::mouseGrabber() ? QWidget::mouseGrabber() : &Window;
        QTest::mouseRelease(under, Qt::LeftButton, Qt::NoModifier, under->mapFromGlobal(global));
    }
    // The main window with the preview drawn where it stands on the screen, as a compositor shows it.
    QImage PictureWithPreview() {
        QImage image = Window.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const TQuorDockHighlightWindow* preview = Manager->GetDragDropObject()->GetHighlightWindow();
        if (!preview)
            return image;
        const qreal dpr = image.devicePixelRatio();
        const QPoint at = preview->geometry().topLeft() - Window.geometry().topLeft();
        QImage overlay =
            preview->Render(QSize(int(preview->width() * dpr), int(preview->height() * dpr)), float(dpr));
        // Painted in device pixels: drawn at the picture's ratio, it covers the preview's logical size.
        overlay.setDevicePixelRatio(dpr);
        QPainter painter(&image);
        painter.drawImage(QPointF(at), overlay);
        return image;
    }

    TQuorDockControlPanel* A = nullptr;
    TQuorDockControlPanel* B = nullptr;
    int WindowsBeforeThreshold = -1;
};

TEST_F(DragWindowTest, TearOffByTheCaptionAndDockAtTheLeftEdgeOfTheSite) {
    const QPoint edge = Manager->GetRootLayout()->mapToGlobal(QPoint(-5, 300));
    bool windowUnderCursor = false;
    TRect previewRect, container;
    bool previewShown = false;
    QColor body;
    DragCaption(B, {[&] {
                        TQuorDockWindow* torn = WindowOf(B);
                        windowUnderCursor = torn && torn->GetForm()->frameGeometry().contains(
                                                        Services.Mouse().GetMousePos().toPoint());
                        MoveMouse(edge);
                    },
                    [&] {
                        TQuorDockDragDropObject* drag = Manager->GetDragDropObject();
                        const TQuorDockHighlightWindow* preview = drag->GetHighlightWindow();
                        previewShown = preview && preview->isVisible();
                        container = drag->GetContainerRect();
                        if (preview) {
                            previewRect = preview->GetScreenGeometry();
                            const QImage image = preview->Render(preview->size(), 1);
                            body = image.pixelColor(image.width() / 2, image.height() / 2);
                        }
                        SavePicture(PictureWithPreview(), "dock-drag-edge.png");
                    },
                    [&] { Release(edge); }});
    EXPECT_EQ(WindowsBeforeThreshold, 0);
    EXPECT_TRUE(windowUnderCursor);
    EXPECT_TRUE(previewShown);
    EXPECT_EQ(previewRect, container);
    EXPECT_FALSE(container.IsEmpty());
    // The body is the highlight colour at 0.7 opacity.
    EXPECT_NEAR(body.alphaF(), 0.7, 0.02);
    EXPECT_TRUE(B->IsDocked());
    EXPECT_EQ(Root()->GetChild(0), GroupOf(B)) << Tree().toStdString();
    EXPECT_TRUE(Windows().isEmpty() || !Windows().first()->IsVisible());
    ExpectSoundTree();
}

TEST_F(DragWindowTest, DropOnAnotherGroupsCaptionAttachesAsATab) {
    TQuorDockTitleBar* target = B->GetTitleBar();
    const QPoint over = target->mapToGlobal(QPoint(30, target->height() / 2));
    bool attach = false;
    DragCaption(A, {[&] { MoveMouse(over); },
                    [&] {
                        attach = Manager->GetDragDropObject()->IsAttach();
                        SavePicture(PictureWithPreview(), "dock-drag-attach.png");
                    },
                    [&] { Release(over); }});
    EXPECT_TRUE(attach);
    EXPECT_EQ(GroupOf(A), GroupOf(B));
    ExpectSoundTree();
}

// A window that already floated goes back where the drag began; nothing is dropped.
TEST_F(DragWindowTest, EscMidDragOfAFloatingWindowPutsTheWindowBack) {
    Manager->SetDockPanelFloat(B, true);
    TQuorDockWindow* window = WindowOf(B);
    ASSERT_TRUE(window);
    QCoreApplication::processEvents();
    const QRect before = window->GetForm()->frameGeometry();
    const QPoint edge = Manager->GetRootLayout()->mapToGlobal(QPoint(-5, 300));
    bool moved = false;
    // The caption of a window's only group carries the window from the press on.
    TQuorDockTitleBar* title = B->GetTitleBar();
    const QPoint press = title->mapToGlobal(QPoint(20, title->height() / 2));
    Services.Mouse().SetMousePos(press);
    Services.Mouse().SetLeftButtonDown(true);
    RunSteps({[&] {
                  MoveMouse(edge);
                  moved = window->GetForm()->frameGeometry() != before;
              },
              [&] { QTest::keyClick(window->GetForm(), Qt::Key_Escape); }},
             [&] { QTest::mousePress(title, Qt::LeftButton, Qt::NoModifier, title->mapFromGlobal(press)); });
    Services.Mouse().SetLeftButtonDown(false);
    EXPECT_TRUE(moved);
    EXPECT_EQ(WindowOf(B), window);
    EXPECT_EQ(window->GetForm()->frameGeometry(), before);
    EXPECT_TRUE(window->IsVisible());
    EXPECT_EQ(Manager->GetDragDropObject()->GetHighlightWindow(), nullptr);
    EXPECT_FALSE(Manager->GetDragDropObject()->IsDragStart());
    ExpectSoundTree();
}

// Two groups of two: A and D at the left, B and C at the right (D and C selected).
class TabDragTest : public DragWindowTest {
protected:
    TabDragTest() {
        D = Manager->AddDockPanel("D", InsideDockPanelArea, A);
        C = Manager->AddDockPanel("C", InsideDockPanelArea, B);
        QCoreApplication::processEvents();
    }

    TQuorDockControlPanel* C = nullptr;
    TQuorDockControlPanel* D = nullptr;
};

// Esc while a docked panel or group is carried puts it back where it was: the same group, the same order
// of tabs, the same tab shown, no window left behind, and the owners the panels remembered.
TEST_F(TabDragTest, EscMidDragPutsADockedPanelBackInItsPlace) {
    struct Case {
        const char* Name;
        TQuorDockControlPanel* Selected; // the tab shown in its group before the drag
        std::function<void(const std::function<void()>& esc)> Drag;
    };
    const QPoint edge = Manager->GetRootLayout()->mapToGlobal(QPoint(-5, 300));
    const Case cases[] = {
        {"the group B C by its caption", C,
         [&](const std::function<void()>& esc) {
             DragCaption(C, {[&] { MoveMouse(edge); }, esc});
         }},
        {"the last tab C", C,
         [&](const std::function<void()>& esc) {
             DragTab(C, QPoint(-30, -60), {[&] { MoveMouse(edge); }, esc});
         }},
        {"the first tab A", A,
         [&](const std::function<void()>& esc) {
             DragTab(A, QPoint(30, -60), {[&] { MoveMouse(edge); }, esc});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GroupOf(c.Selected)->SetActivePanel(c.Selected, false, true);
        QCoreApplication::processEvents();
        // Any change has the panels remember the groups they are in: those are the owners to keep.
        Manager->BeginUpdate();
        Manager->EndUpdate();
        const QString before = Tree();
        QStringList owners;
        for (TQuorDockControlPanel* panel : {A, B, C, D})
            owners << DescribeTree(panel->GetInfo()->DockingOwner) + " " +
                          DescribeTree(panel->GetInfo()->FloatingOwner);
        bool floated = false;
        c.Drag([&] {
            floated = Windows().size() == 1 && Windows().first()->IsVisible();
            QTest::keyClick(Windows().first()->GetForm(), Qt::Key_Escape);
        });
        Services.Mouse().SetLeftButtonDown(false);
        QCoreApplication::processEvents();
        EXPECT_TRUE(floated);
        EXPECT_EQ(Tree().toStdString(), before.toStdString());
        EXPECT_TRUE(A->IsDocked() && B->IsDocked() && C->IsDocked() && D->IsDocked());
        EXPECT_TRUE(Windows().isEmpty());
        QStringList after;
        for (TQuorDockControlPanel* panel : {A, B, C, D})
            after << DescribeTree(panel->GetInfo()->DockingOwner) + " " +
                         DescribeTree(panel->GetInfo()->FloatingOwner);
        EXPECT_EQ(after, owners);
        EXPECT_EQ(Manager->GetDragDropObject()->GetHighlightWindow(), nullptr);
        EXPECT_FALSE(Manager->GetDragDropObject()->IsDragStart());
        ExpectSoundTree();
    }
}

// A tab of a floating window's group, carried off and brought back by Esc, returns to that window.
TEST_F(TabDragTest, EscPutsATabBackIntoItsFloatingWindow) {
    Manager->SetDockPanelFloat(C, true);
    TQuorDockWindow* window = WindowOf(C);
    ASSERT_TRUE(window);
    ASSERT_EQ(GroupOf(B), GroupOf(C));
    QCoreApplication::processEvents();
    const QString before = DescribeTree(window->GetLayoutPanel());
    const QPoint open = Window.geometry().bottomRight() + QPoint(120, 60);
    DragTab(C, QPoint(-30, -60),
            {[&] { MoveMouse(open); }, [&] { QTest::keyClick(WindowOf(C)->GetForm(), Qt::Key_Escape); }});
    Services.Mouse().SetLeftButtonDown(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(WindowOf(C), window);
    EXPECT_EQ(DescribeTree(window->GetLayoutPanel()).toStdString(), before.toStdString());
    EXPECT_TRUE(window->IsVisible());
    EXPECT_EQ(Windows().size(), 1);
    ExpectSoundTree();
}

// The application replaces the arrangement from a key pressed while a tab is carried (its shortcut for
// loading a layout, or for starting afresh): the drag ends and the carried window goes with the old
// arrangement, without the move loop touching it again.
class ReplaceMidDragTest : public TabDragTest {
protected:
    // Presses F5 on the main form mid-drag; the application's key handler runs `replace`.
    void DragAndPressKey(const std::function<void()>& replace) {
        TKeyHandler handler(Qt::Key_F5, replace);
        qApp->installEventFilter(&handler);
        const QPoint open = Window.geometry().bottomRight() + QPoint(120, 60);
        DragTab(C, QPoint(-30, -60),
                {[&] { MoveMouse(open); }, [&] { QTest::keyClick(&Window, Qt::Key_F5); },
                 [&] { Release(open); }});
        qApp->removeEventFilter(&handler);
        Services.Mouse().SetLeftButtonDown(false);
        QCoreApplication::processEvents();
        EXPECT_EQ(handler.Count, 1);
        EXPECT_FALSE(Manager->GetDragDropObject()->IsDragStart());
        EXPECT_EQ(Manager->GetDragDropObject()->GetHighlightWindow(), nullptr);
        EXPECT_EQ(Manager->GetDragDropObject()->GetDockPanel(), nullptr);
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    }

    class TKeyHandler : public QObject {
    public:
        TKeyHandler(int key, std::function<void()> action)
            : FKey(key)
            , FAction(std::move(action)) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != FKey)
                return false;
            ++Count;
            FAction();
            return true;
        }
        int Count = 0;

    private:
        int FKey;
        std::function<void()> FAction;
    };
};

TEST_F(ReplaceMidDragTest, LoadingALayoutEndsTheDrag) {
    QBuffer saved;
    saved.open(QIODevice::ReadWrite);
    Manager->SaveToStream(saved);
    const QString before = QString(Tree()).remove('*');
    bool loaded = false;
    DragAndPressKey([&] {
        saved.seek(0);
        loaded = Manager->LoadFromStream(saved);
    });
    EXPECT_TRUE(loaded) << Manager->GetLastError().toStdString();
    EXPECT_EQ(QString(Tree()).remove('*').toStdString(), before.toStdString());
    EXPECT_TRUE(C->IsDocked());
    EXPECT_EQ(GroupOf(C), GroupOf(B));
    EXPECT_TRUE(Windows().isEmpty());
    ExpectSoundTree();
}

TEST_F(ReplaceMidDragTest, ClearingThePanelsEndsTheDrag) {
    DragAndPressKey([&] { Manager->ClearDockPanels(); });
    for (TQuorDockControlPanel* panel : {A, B, C, D})
        EXPECT_TRUE(panel->IsClosed()) << panel->GetTitle().toStdString();
    EXPECT_EQ(Tree(), "S|(C)");
    EXPECT_TRUE(Windows().isEmpty());
    ExpectSoundTree();
}

TEST_F(TabDragTest, TearOffBySelectedTabAndDropOnAnotherTabStripAttachesAsATab) {
    ASSERT_EQ(GroupOf(C)->ActivePanel(), C);
    const QPoint strip = TabCentre(A);
    bool windowUnderCursor = false;
    bool attach = false;
    TQuorDockPanelBase* target = nullptr;
    DragTab(C, QPoint(-30, -60),
            {[&] {
                 TQuorDockWindow* torn = WindowOf(C);
                 windowUnderCursor = torn && torn->GetForm()->frameGeometry().contains(
                                                 Services.Mouse().GetMousePos().toPoint());
                 MoveMouse(strip);
             },
             [&] {
                 attach = Manager->GetDragDropObject()->IsAttach();
                 target = Manager->GetDragDropObject()->GetTargetPanel();
                 SavePicture(PictureWithPreview(), "dock-drag-tab-attach.png");
             },
             [&] { Release(strip); }});
    EXPECT_EQ(WindowsBeforeThreshold, 0);
    EXPECT_TRUE(windowUnderCursor);
    EXPECT_TRUE(attach);
    EXPECT_EQ(target, GroupOf(A));
    EXPECT_TRUE(C->IsDocked());
    EXPECT_EQ(GroupOf(C), GroupOf(A));
    EXPECT_EQ(Tree(), "S|(S-(T[A D *C]) C S-(T[*B]))");
    EXPECT_FALSE(Manager->GetDragDropObject()->IsDragStart());
    EXPECT_EQ(Manager->GetDragDropObject()->GetArmedTabPanel(), nullptr);
    ExpectSoundTree();
}

TEST_F(TabDragTest, TearOffByTabAndDropInTheOpenFloats) {
    const QPoint open = Window.geometry().bottomRight() + QPoint(120, 60);
    DragTab(C, QPoint(-30, -60), {[&] { MoveMouse(open); }, [&] { Release(open); }});
    EXPECT_TRUE(C->IsFloat());
    ASSERT_NE(WindowOf(C), nullptr);
    EXPECT_TRUE(WindowOf(C)->GetForm()->frameGeometry().contains(open));
    EXPECT_EQ(GroupOf(B)->GetChildCount(), 1);
    ExpectSoundTree();
}

// Presses that never become a drag leave every panel where it was and no window behind.
TEST_F(TabDragTest, PressesThatStartNoDrag) {
    struct Case {
        const char* Name;
        std::function<TQuorDockControlPanel*()> Pressed;
        QPoint Away;
        std::function<void()> Check;
    };
    const Case cases[] = {
        {"an unselected tab only selects", [this] { return B; }, QPoint(30, -60),
         [this] { EXPECT_EQ(GroupOf(B)->ActivePanel(), B); }},
        {"a panel that may not float stays",
         [this] {
             C->SetFeatures(TQuorDockPanelFeatures({DockPanelClosable, DockPanelDockable}));
             return C;
         },
         QPoint(30, -60), [] {}},
        {"four units are no drag", [this] { return C; }, QPoint(3, 1), [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString before = Tree();
        TQuorDockControlPanel* pressed = c.Pressed();
        const QPoint press = TabCentre(pressed);
        DragTab(pressed, c.Away);
        Release(press + c.Away);
        QCoreApplication::processEvents();
        EXPECT_TRUE(Windows().isEmpty());
        EXPECT_TRUE(pressed->IsDocked());
        EXPECT_EQ(QString(Tree()).remove('*'), QString(before).remove('*'));
        EXPECT_FALSE(Manager->GetDragDropObject()->IsDragStart());
        c.Check();
        // The next case starts from C selected again.
        GroupOf(C)->SetActivePanel(C, false, true);
    }
}

} // namespace
