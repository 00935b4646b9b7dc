#pragma once
// Small helpers shared by the docking test files.

#include "QuorDockTestManager.h"
#include "QuorTestPrinters.h"

#include "Docking/QuorDockingDocumentPanel.h"
#include "Docking/QuorDockingLayoutPanel.h"
#include "Docking/QuorDockingWindow.h"
#include "Platform/QuorAssert.h"

#include <gtest/gtest.h>

namespace QuorTest {

// A floating window as far as the engine is concerned: registered in its window list, hidden and let go of
// its root the way a floating window does when its tree empties.
class TTestFloatingWindow : public Quor::TQuorDockCustomWindow {
public:
    explicit TTestFloatingWindow(Quor::TQuorDockLayoutEngine* engine)
        : TQuorDockCustomWindow(engine) {
        engine->AddDockWindow(this);
    }
    void Show() override { Visible = true; }
    void Hide() override { Visible = false; }
    void DoRaise() override {}
    bool IsVisible() const override { return Visible; }
    void CheckToFinalize() override {
        ++FinalizeCount;
        Quor::TQuorDockLayoutPanel* root = GetLayoutPanel();
        if (!root || !root->IsEmpty())
            return;
        Hide();
        if (root->GetChildCount() == 0)
            SetLayoutPanel(nullptr);
    }
    // Puts `panel` in a new group under a new root split of this window.
    void Float(Quor::TQuorDockControlPanel* panel) {
        auto* tabbed = new Quor::TQuorDockTabbedLayoutPanel(GetLayoutEngine());
        tabbed->Init(panel);
        auto* split = new Quor::TQuorDockSplitLayoutPanel(GetLayoutEngine());
        SetLayoutPanel(split);
        split->Init(tabbed, true);
        Show();
    }

    bool Visible = false;
    int FinalizeCount = 0;
};

// A manager and its engine; panels are added with the manager's rules.
class DockTest : public testing::Test {
protected:
    TTestDockManager Manager;

    TQuorDockTabbedLayoutPanel* GroupOf(const TQuorDockPanelBase* panel) const {
        return qobject_cast<TQuorDockTabbedLayoutPanel*>(panel->GetParentPanel());
    }
    QString Tree() const { return DescribeTree(Manager.Root()); }
    void ExpectSoundTree() const {
        const QStringList problems = CheckDockTree(Manager);
        EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString() << "\n" << Tree().toStdString();
    }
};

// The scale the test program runs at (QT_SCALE_FACTOR), 1 without one.
inline qreal RunScale() {
    const QByteArray value = qgetenv("QT_SCALE_FACTOR");
    return value.isEmpty() ? 1.0 : value.toDouble();
}

} // namespace QuorTest
