#pragma once
// TQuorDockAutoHideLayoutPanel: the groups of one side collapsed to tabs. At most one panel is slid out at a
// time; sliding out and in takes 100 ms, timed by the injectable clock and driven by a 1 ms timer.

#include "Docking/QuorDockLayoutPanel.h"

#include <QPointer>
#include <QTimer>

#include <memory>

namespace Quor {

class TQuorDockAutoHidePanelSplitter;
class TQuorDockControlPanel;
class TQuorDockTabbedLayoutPanel;

class TQuorDockAutoHideLayoutPanel : public TQuorDockLayoutPanel {
    Q_OBJECT

public:
    struct TAnimation {
        qint64 Time = 0; // start, in the clock's monotonic milliseconds
        bool OpenPanel = true;
        int Duration = 0;
        QRectF Rect; // the bounds fully slid out
    };

    explicit TQuorDockAutoHideLayoutPanel(TQuorDockLayoutEngineBase* layoutEngine);
    ~TQuorDockAutoHideLayoutPanel() override;

    // The side of the auto-hide window this layout is the root of; None otherwise.
    TQuorDockArea GetDockArea() const;
    // The panel slid out, nil when none.
    TQuorDockControlPanel* GetActivePanel() const;
    // Slides `panel` out after sliding in every open panel of every side.
    void ShowActivePanel(TQuorDockControlPanel* panel, bool focus);
    void CloseActivePanel(bool animated);
    void StartAnimation(bool open);
    void StopAnimation();
    const TAnimation* GetAnimation() const { return FAnimation.get(); }
    bool HasAnimatoin() const { return FAnimation != nullptr; }
    // One step of the slide; the timer calls it.
    void AnimationTimeout();
    void SetGeometryAnimated(const QRectF& rect);
    void CalcMinMaxInfo(TQuorDockMinMaxSize& minMax, bool hasSplitter) const;
    // Moving a floating window's group in is not used by this library.
    void SetCollapseWindow(TQuorDockTabbedLayoutPanel* tabbed);
    void DoRebuildTabs();
    TQuorDockAutoHidePanelSplitter* GetSplitter() const { return FSplitter; }
    QTimer* GetAnimationTimer() const { return FAnimationTimer; }

    Kind GetLayoutType() const override { return AutoHide; }
    bool IsAutoHide() const override { return true; }
    void InsertChildPanel(TQuorDockPanelBase* panel) override;
    void RemoveChildPanel(TQuorDockPanelBase* panel) override;
    void ChildLayoutChanged() override;
    void GetMinMaxData(TQuorDockMinMaxSize& minMaxSize) const override;
    void SetGeometry(const QRectF& rect) override;
    void Assign(TQuorDockPanelBase* source, TQuorDockPanelMap* panelMap) override;

protected:
    TQuorDockLayoutPanel* CreateSameKind() const override;
    // The slide-out lies over the dock site: it paints the whole of its rectangle, so nothing of the panels
    // beneath shows through the open panel's content.
    void paintEvent(QPaintEvent* event) override;

private:
    TQuorDockTabbedLayoutPanel* OpenGroup() const;

    unsigned FItemsLength = 0;
    bool FCollapseWindow = false;
    QPointer<TQuorDockControlPanel> FActivePanel;
    QTimer* FAnimationTimer;
    std::unique_ptr<TAnimation> FAnimation;
    TQuorDockAutoHidePanelSplitter* FSplitter;
};

} // namespace Quor
