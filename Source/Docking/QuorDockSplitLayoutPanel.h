#pragma once
// TQuorDockSplitLayoutPanel: children side by side (horizontal) or one above the other, with a 5-unit
// splitter between each pair of neighbouring children that take room. The length is shared by the dock
// sizes, the children's minimum and maximum sizes and the room the central panel claims.

#include "Docking/QuorDockLayoutPanel.h"

#include <QPointer>

#include <memory>
#include <vector>

namespace Quor {

class TQuorDockPanelSplitter;

class TQuorDockSplitLayoutPanel : public TQuorDockLayoutPanel {
    Q_OBJECT

public:
    explicit TQuorDockSplitLayoutPanel(TQuorDockLayoutEngineBase* layoutEngine);
    ~TQuorDockSplitLayoutPanel() override;

    // Makes `panel` the first child and takes the orientation and the panel's dock size.
    void Init(TQuorDockPanelBase* panel, bool horizontal);
    bool GetHorizontal() const { return FHorizontal; }
    void SetHorizontal(bool value);
    // Where the next inserted child goes: after (or before) `next`; consumed by that insertion.
    void SetExtraInsertParam(TQuorDockPanelBase* next, bool after);
    void ReplacePanel(TQuorDockPanelBase* oldPanel, TQuorDockPanelBase* newPanel);
    // Moves this split's only child into its parent split, whose only child this split is.
    void ReplaceChildToParent();
    // The same for a whole chain of splits of one child each, starting at this split (the only child of its
    // parent split): the content at the chain's bottom moves up once, in place of this split, and the splits
    // below this one go with it when it is destroyed. Level by level the content would move once per split.
    void CollapseChainIntoParent();
    bool IsPanelBeforePosition(TQuorDockPanelBase* panel, int index) const;
    void UpdateSplitters();
    const std::vector<std::unique_ptr<TQuorDockPanelSplitter>>& GetSplitters() const { return FSplitterList; }
    // Every non-empty child takes its present length as its dock size, and so does the split.
    void AdjustSize();

    // Preview rectangles for a drop (screen pixels): `panel` laid out with this split's children near `near`
    // (Self), or beside `near` inside its own rectangle (Child).
    bool CalculatePanelsRectSelf(TQuorDockPanelBase* panel, TQuorDockPanelArea area, TRect& screenRect,
                                 TQuorDockPanelBase* near);
    bool CalculatePanelsRectChild(TQuorDockPanelBase* near, TQuorDockPanelBase* panel, TRect& screenRect,
                                  TQuorDockPanelArea area);
    // The rectangle `panel` gets when `panels` are laid out in `area`; false when it is not among them.
    static bool CalculatePanelsRect(TQuorDockPanelManagerBase* manager, TQuorDockPanelBase* centralPanel,
                                    bool horizontal, const TQuorDockPanelArray& panels, QRectF& rect,
                                    TQuorDockPanelBase* panel, const QRectF& area);
    // Shares the length of `rect` along the axis among `panels`; see the source for the rules. Leaves each
    // panel's result in its scratch length: negative for a fixed length, positive for a weight.
    static void AdjustPanesLength(TQuorDockPanelManagerBase* manager, TQuorDockPanelBase* centralPanel,
                                  const TQuorDockPanelArray& panels, qreal& available, qreal& total,
                                  bool apply, bool horizontal, const QRectF& rect);
    void UpdateSplittersAndPanelsLength(const QRectF& rect, const TQuorDockPanelArray& panels);

    Kind GetLayoutType() const override { return Split; }
    bool CanDock(TQuorDockPanelArea area, TQuorDockPanelBase* dragPanel, bool center) const override;
    void InsertChildPanel(TQuorDockPanelBase* panel) override;
    void RemoveChildPanel(TQuorDockPanelBase* panel) override;
    void ChildLayoutChanged() override;
    void GetMinMaxData(TQuorDockMinMaxSize& minMaxSize) const override;
    void SetGeometry(const QRectF& rect) override;
    void Assign(TQuorDockPanelBase* source, TQuorDockPanelMap* panelMap) override;

protected:
    TQuorDockLayoutPanel* CreateSameKind() const override;

private:
    TQuorDockPanelArray NonEmptyChildren() const;
    bool SplittersMatch(const TQuorDockPanelArray& panels) const;
    void HideSplitters();

    std::vector<std::unique_ptr<TQuorDockPanelSplitter>> FSplitterList;
    bool FRecalcLayout = false;
    bool FHorizontal = true;
    QPointer<TQuorDockPanelBase> FNext;
    bool FAfter = true;
    bool FReplaceParent = false;
};

} // namespace Quor
