#pragma once
// A panel manager in a site control, for the tests of the manager, its windows and the main form.

#include "QuorDockTestFixtures.h"

#include "Docking/QuorDockingMainForm.h"
#include "Docking/QuorDockingMainFormLayout.h"
#include "Docking/QuorDockingPanelManager.h"
#include "Platform/QuorServiceDoubles.h"

#include <memory>

namespace QuorTest {

class ManagerTest : public testing::Test {
protected:
    ManagerTest() {
        Window.resize(800, 600);
        Site.resize(800, 600);
        // Shown, so that resizing the site reaches the root layout at once.
        Window.show();
        Manager = std::make_unique<TQuorDockPanelManager>();
        Manager->SetSiteControl(&Site);
    }

    TQuorDockLayoutEngine& Engine() const { return *Manager->LayoutEngine(); }
    TQuorDockSplitLayoutPanel* Root() const { return Manager->GetLayoutPanel(); }
    TQuorDockPanelBase* Central() const { return Engine().GetCentralPanel(); }
    QString Tree() const { return DescribeTree(Root()); }
    static TQuorDockTabbedLayoutPanel* GroupOf(const TQuorDockPanelBase* panel) {
        return qobject_cast<TQuorDockTabbedLayoutPanel*>(panel->GetParentPanel());
    }
    TQuorDockWindow* WindowOf(const TQuorDockPanelBase* panel) const {
        return dynamic_cast<TQuorDockWindow*>(panel->TopDockWindow());
    }
    QList<TQuorDockWindow*> Windows() const {
        QList<TQuorDockWindow*> windows;
        for (TQuorDockCustomWindow* window : Engine().GetWindowList())
            if (auto* floating = dynamic_cast<TQuorDockWindow*>(window))
                windows.append(floating);
        return windows;
    }
    void ExpectSoundTree() const {
        const QStringList problems = CheckDockTree(Engine());
        EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString() << "\n" << Tree().toStdString();
    }
    // Every slide in progress ends.
    void FinishSlides() {
        Services.Clock().Advance(AutoHideAnimationDuration);
        for (TQuorDockArea side : DockAreas)
            if (TQuorDockAutoHideWindow* window = Engine().GetAutoHideWindow(side))
                window->GetAutoHidePanel()->AnimationTimeout();
    }

    TQuorScopedServices Services;
    // Declared before the manager so that they go after it. The site is a control in a window.
    QWidget Window;
    QWidget& Site = *new QWidget(&Window);
    std::unique_ptr<TQuorDockPanelManager> Manager;
};

} // namespace QuorTest
