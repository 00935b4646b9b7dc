/*
 * Lays out the children of a split along one axis, with a splitter between each pair of non-empty
 * neighbours. Children keep a dock size and a working length: AdjustPanesLength turns dock sizes
 * into weights, fixed lengths and one stretch length, and WalkPanels turns those into rectangles.
 * SetGeometry and the drop previews (CalculatePanelsRectSelf and CalculatePanelsRectChild) share
 * that path. The preview path leaves dock sizes alone. FReplaceParent, FNext and FAfter steer
 * where the next insertion or removal lands. FRecalcLayout keeps splitters from being rebuilt in
 * the middle of a layout pass.
 */
#include "Docking/QuorDockSplitLayoutPanel.h"

#include "Docking/QuorDockLayoutEngineBase.h"
#include "Docking/QuorDockPanelManagerBase.h"
#include "Docking/QuorDockPanelSplitter.h"
#include "Docking/QuorDockingConst.h"
#include "Platform/QuorAssert.h"

#include <functional>

QUOR_UNIT("Source/Docking/QuorDockingLayoutPanel");

namespace Quor {

namespace {

bool IsCentralPanelVisible(const TQuorDockPanelManagerBase* manager) {
    // Without a manager, the central panel counts as visible.
    return !manager || manager->IsCentralPanelVisible();
}

// The length the walk gives a panel: a fixed length, nothing, or its weight's share of what is left.
qreal TakeLength(const TQuorDockPanelBase* panel, qreal& available, qreal& total) {
    // A negative length is fixed (stored negated). Zero gets nothing. A positive length is a
    // weight that consumes its share of both `available` and `total`. For example, with available
    // 300, total 150 and weights 100 and 50, the first gets 200, leaving 100 of weight 50, so the
    // second gets 100.
    const qreal length = panel->GetLength();
    if (length < 0)
        return -length;
    if (length == 0)
        return 0;
    const qreal share = total != 0 ? available * length / total : 0;
    available = qMax<qreal>(0, available - share);
    total -= length;
    return share;
}

// Walks `panels` along the axis of `rect`: each gets its length, the last one reaches the far edge, and a
// splitter band of PM_SplitterWidth follows every one but the last. Stops when `visit` answers false.
void WalkPanels(const TQuorDockPanelArray& panels, const QRectF& rect, bool horizontal, qreal available,
                qreal total, const std::function<bool(int, const QRectF&, const QRectF&)>& visit) {
    // `running` starts at the rectangle's near edge; each panel's band begins just past the
    // previous splitter.
    QRectF running = rect;
    for (int i = 0; i < panels.size(); ++i) {
        const qreal length = TakeLength(panels[i], available, total);
        const bool last = i == panels.size() - 1;
        QRectF splitter;
        if (horizontal) {
            running.setWidth(length);
            // The last panel absorbs any rounding or leftover, so the layout always reaches the
            // far edge.
            if (last)
                running.setRight(rect.right());
            // The splitter band sits right after the panel and is clipped to the rectangle, so a
            // panel at the edge yields a shorter or empty band.
            splitter = QRectF(running.right(), rect.top(), PM_SplitterWidth, rect.height()).intersected(rect);
        } else {
            running.setHeight(length);
            if (last)
                running.setBottom(rect.bottom());
            splitter =
                QRectF(rect.left(), running.bottom(), rect.width(), PM_SplitterWidth).intersected(rect);
        }
        // The last panel reports an empty splitter rectangle, since no bar follows it.
        if (!visit(i, running, last ? QRectF() : splitter))
            return;
        if (horizontal)
            running = QRectF(running.right() + PM_SplitterWidth, rect.top(), 0, rect.height());
        else
            running = QRectF(rect.left(), running.bottom() + PM_SplitterWidth, rect.width(), 0);
    }
}

} // namespace

TQuorDockSplitLayoutPanel::TQuorDockSplitLayoutPanel(TQuorDockLayoutEngineBase* layoutEngine)
    : TQuorDockLayoutPanel(layoutEngine) {}

TQuorDockSplitLayoutPanel::~TQuorDockSplitLayoutPanel() = default;

TQuorDockLayoutPanel* TQuorDockSplitLayoutPanel::CreateSameKind() const {
    // Only the kind and the engine are carried over; the new split starts without children.
    return new TQuorDockSplitLayoutPanel(GetLayoutEngine());
}

void TQuorDockSplitLayoutPanel::Init(TQuorDockPanelBase* panel, bool horizontal) {
    QUOR_ASSERT(panel);
    FHorizontal = horizontal;
    // The split takes over the dock size of the panel it is built around.
    SetDockSize(panel->GetDockSize());
    // With no next panel and `after` false, the insertion that SetParentPanel may cause goes to
    // the front.
    SetExtraInsertParam(nullptr, false);
    panel->SetParentPanel(this);
}

void TQuorDockSplitLayoutPanel::SetHorizontal(bool value) {
    if (value == FHorizontal)
        return;
    FHorizontal = value;
    UpdateSplitters();
}

void TQuorDockSplitLayoutPanel::SetExtraInsertParam(TQuorDockPanelBase* next, bool after) {
    FNext = next;
    FAfter = after;
}

void TQuorDockSplitLayoutPanel::InsertChildPanel(TQuorDockPanelBase* panel) {
    QUOR_ASSERT(panel && IndexOfChild(panel) == -1);
    // While a child is being handed up to this split, it goes to index 0, the place of the split
    // it replaces.
    if (FReplaceParent) {
        FChildPanelList.insert(0, panel);
    } else {
        // Places the panel relative to FNext. When FNext is not a child, "after" means the end and
        // "before" means the front.
        const int index = IndexOfChild(FNext);
        if (FAfter)
            FChildPanelList.insert(index == -1 ? GetChildCount() : index + 1, panel);
        else
            FChildPanelList.insert(index == -1 ? 0 : index, panel);
    }
    // An insertion without SetExtraInsertParam appends.
    FNext = nullptr;
    FAfter = true;
}

void TQuorDockSplitLayoutPanel::RemoveChildPanel(TQuorDockPanelBase* panel) {
    // During a hand-up, the one entry at index 0 is removed whatever `panel` is.
    if (FReplaceParent) {
        QUOR_ASSERT(!FChildPanelList.isEmpty());
        FChildPanelList.removeAt(0);
    } else {
        TQuorDockLayoutPanel::RemoveChildPanel(panel);
    }
    // A splitter must never name a panel that left.
    UpdateSplitters();
}

void TQuorDockSplitLayoutPanel::ReplacePanel(TQuorDockPanelBase* oldPanel, TQuorDockPanelBase* newPanel) {
    QUOR_ASSERT(oldPanel && newPanel && IndexOfChild(oldPanel) != -1);
    // The new panel joins the list first and is moved to the old panel's index before the old one
    // leaves, so it ends up exactly where the old one stood.
    newPanel->SetParentPanel(this);
    FChildPanelList.move(IndexOfChild(newPanel), IndexOfChild(oldPanel));
    oldPanel->SetParentPanel(nullptr);
    ChildLayoutChanged();
    newPanel->ParentLayoutChanged();
}

void TQuorDockSplitLayoutPanel::ReplaceChildToParent() {
    auto* parent = qobject_cast<TQuorDockSplitLayoutPanel*>(GetParentPanel());
    // Only a single-child split inside a parent that holds only this split may hand its child up.
    QUOR_ASSERT(parent && IsLayoutPanelSupported(parent, Split) && GetChildCount() == 1 &&
                parent->GetChildCount() == 1);
    TQuorDockPanelBase* child = FChildPanelList.first();
    // Detaching this split removes the parent's entry 0, and the child is then inserted at 0, so
    // the parent never holds both.
    parent->FReplaceParent = true;
    SetParentPanel(nullptr);
    child->SetParentPanel(parent);
    parent->FReplaceParent = false;
}

void TQuorDockSplitLayoutPanel::CollapseChainIntoParent() {
    auto* parent = qobject_cast<TQuorDockSplitLayoutPanel*>(GetParentPanel());
    QUOR_ASSERT(parent && IsLayoutPanelSupported(parent, Split) && GetChildCount() == 1 &&
                parent->GetChildCount() == 1);
    std::vector<TQuorDockSplitLayoutPanel*> chain{this};
    for (;;) {
        // The chain follows only splits of the supported kind that have exactly one child. For
        // example, this → S1 → S2 → panel P gives the chain [this, S1, S2] with P as the content.
        auto* next = qobject_cast<TQuorDockSplitLayoutPanel*>(chain.back()->FChildPanelList.first());
        if (!next || !IsLayoutPanelSupported(next, Split) || next->GetChildCount() != 1)
            break;
        chain.push_back(next);
    }
    // The content joins the parent beside this split, which then leaves: the content takes its place and
    // stays in the same window all the while.
    TQuorDockPanelBase* content = chain.back()->FChildPanelList.first();
    // The content goes right after this split in the parent, so it keeps this split's position
    // once the split leaves.
    parent->SetExtraInsertParam(this, true);
    content->SetParentPanel(parent);
    SetParentPanel(nullptr);
    // The emptied splits below this one hold only each other; they are unlinked in the model and destroyed
    // with this split as its widget children, so no widget of the chain changes its window once more.
    for (size_t i = 1; i < chain.size(); ++i) {
        chain[i - 1]->FChildPanelList.clear();
        chain[i]->ForgetParentPanel();
    }
}

bool TQuorDockSplitLayoutPanel::IsPanelBeforePosition(TQuorDockPanelBase* panel, int index) const {
    const int position = IndexOfChild(panel);
    // A panel that is not a child is never before any position.
    return position != -1 && position < index;
}

void TQuorDockSplitLayoutPanel::UpdateSplitters() {
    // Rebuilding is postponed during a layout pass and while the engine loads; the next
    // SetGeometry compares again and rebuilds then.
    if (FRecalcLayout || GetLayoutEngine()->IsLoading())
        return;
    // Splitters between the same neighbours stay where they are.
    if (SplittersMatch(NonEmptyChildren()))
        return;
    // When the list is cleared but two or more children remain, splitters are built only between
    // non-empty children. Neighbours across an empty child share one splitter.
    FSplitterList.clear();
    if (GetChildCount() < 2)
        return;
    TQuorDockPanelBase* previous = nullptr;
    for (TQuorDockPanelBase* child : FChildPanelList) {
        if (child->IsEmpty())
            continue;
        if (previous)
            FSplitterList.push_back(std::make_unique<TQuorDockPanelSplitter>(this, previous, child));
        previous = child;
    }
    // New splitters stay hidden with empty bounds until the next layout gives them a place.
    HideSplitters();
}

void TQuorDockSplitLayoutPanel::HideSplitters() {
    for (const auto& splitter : FSplitterList) {
        splitter->SetBounds(QRectF());
        splitter->hide();
    }
}

bool TQuorDockSplitLayoutPanel::SplittersMatch(const TQuorDockPanelArray& panels) const {
    // With fewer than two non-empty children, the list matches only when it holds no splitters.
    if (panels.size() < 2)
        return FSplitterList.empty();
    // Otherwise there must be one splitter per neighbouring pair, naming the same first and second
    // panel.
    if (FSplitterList.size() + 1 != size_t(panels.size()))
        return false;
    for (size_t i = 0; i < FSplitterList.size(); ++i)
        if (FSplitterList[i]->GetFirst() != panels[int(i)] ||
            FSplitterList[i]->GetSecond() != panels[int(i) + 1])
            return false;
    return true;
}

void TQuorDockSplitLayoutPanel::ChildLayoutChanged() {
    TQuorDockLayoutPanel::ChildLayoutChanged();
    UpdateSplitters();
}

void TQuorDockSplitLayoutPanel::AdjustSize() {
    QSizeF own = GetDockSize();
    // Only the length along the axis is copied from the geometry; the dock size across the axis
    // stays. Empty children keep their dock sizes.
    SetAxisLength(own, FHorizontal, AxisLength(GetGeometry().size(), FHorizontal));
    SetDockSize(own);
    for (TQuorDockPanelBase* child : FChildPanelList) {
        if (child->IsEmpty())
            continue;
        QSizeF size = child->GetDockSize();
        SetAxisLength(size, FHorizontal, AxisLength(child->GetGeometry().size(), FHorizontal));
        child->SetDockSize(size);
    }
}

bool TQuorDockSplitLayoutPanel::CanDock(TQuorDockPanelArea area, TQuorDockPanelBase* dragPanel,
                                        bool center) const {
    if (!TQuorDockLayoutPanel::CanDock(area, dragPanel, center))
        return false;
    // A drag holding panels of the DocumentPanelClassName class may dock only inside this split,
    // not at its sides.
    return area == InsideDockPanelArea || dragPanel->FindPanels(DocumentPanelClassName).isEmpty();
}

void TQuorDockSplitLayoutPanel::GetMinMaxData(TQuorDockMinMaxSize& minMaxSize) const {
    TQuorDockLayoutPanel::GetMinMaxData(minMaxSize);
    // Along the axis, the children's limits add up. Across it, the split needs the largest minimum
    // and allows the smallest maximum. For example, minimums of 50 and 80 along the axis give 130
    // plus one PM_SplitterWidth.
    const bool axis = FHorizontal;
    int count = 0;
    for (const TQuorDockPanelBase* child : FChildPanelList) {
        if (child->IsEmpty())
            continue;
        TQuorDockMinMaxSize c;
        child->GetMinMaxData(c);
        if (count++ == 0) {
            minMaxSize = c;
            continue;
        }
        minMaxSize.SetMinSize(axis, minMaxSize.GetMinSize(axis) + c.GetMinSize(axis));
        minMaxSize.SetMaxSize(axis, minMaxSize.GetMaxSize(axis) + c.GetMaxSize(axis));
        minMaxSize.SetMinSize(!axis, qMax(minMaxSize.GetMinSize(!axis), c.GetMinSize(!axis)));
        minMaxSize.SetMaxSize(!axis, qMin(minMaxSize.GetMaxSize(!axis), c.GetMaxSize(!axis)));
    }
    // With no non-empty child, the base class's limits stay as they are.
    if (count > 1) {
        const qreal splitters = (count - 1) * PM_SplitterWidth;
        minMaxSize.SetMinSize(axis, minMaxSize.GetMinSize(axis) + splitters);
        minMaxSize.SetMaxSize(axis, minMaxSize.GetMaxSize(axis) + splitters);
    }
}

// 1. Each panel's length starts as its dock size along the axis, clamped into its limits. The first panel
//    holding the central panel stretches (length 0) while the central panel is visible or its own dock
//    size is zero.
// 2. Available = extent - the splitters. 3. The stretch panel takes what the others leave.
// 4. Shares below a minimum or above a maximum are fixed (stored negated) and the walk starts again over
//    what is left; when even the fixed sizes do not fit, the last one fixed is shortened and the walk ends.
void TQuorDockSplitLayoutPanel::AdjustPanesLength(TQuorDockPanelManagerBase* manager,
                                                  TQuorDockPanelBase* centralPanel,
                                                  const TQuorDockPanelArray& panels, qreal& available,
                                                  qreal& total, bool apply, bool horizontal,
                                                  const QRectF& rect) {
    total = 0;
    TQuorDockPanelBase* stretch = nullptr;
    for (TQuorDockPanelBase* panel : panels) {
        TQuorDockMinMaxSize limits;
        panel->GetMinMaxData(limits);
        const qreal dock = AxisLength(panel->GetDockSize(), horizontal);
        // A dock size outside the limits is first clamped into them; the clamped length acts as
        // the panel's weight.
        qreal length = qMin(qMax(dock, limits.GetMinSize(horizontal)), limits.GetMaxSize(horizontal));
        // ContainsPanel gives -1 when the central panel is not inside; only the first panel
        // holding it can stretch.
        if (!stretch && centralPanel && panel->ContainsPanel(centralPanel) != -1 &&
            (IsCentralPanelVisible(manager) || dock == 0)) {
            stretch = panel;
            length = 0;
            if (apply)
                panel->SetDockSize(QSizeF(0, 0));
        }
        panel->SetLength(length);
        total += length;
    }
    // Each gap between neighbours costs one splitter width.
    available = AxisLength(rect.size(), horizontal) - (panels.size() - 1) * PM_SplitterWidth;
    // The stretch panel gets a length only when there is room beyond the others. Setting total to
    // available then makes every weight's share equal its length.
    if (stretch && available > total) {
        stretch->SetLength(available - total);
        if (apply) {
            QSizeF size = stretch->GetDockSize();
            SetAxisLength(size, horizontal, available - total);
            stretch->SetDockSize(size);
        }
        total = available;
    }
    if (available <= 0)
        return;
    bool fixedOne = true;
    // Each pass fixes at most one panel and restarts, skipping those already fixed, so the loop
    // ends within as many passes as there are panels. For example, with available 300 and weights
    // 100 and 200, a minimum of 150 fixes the first at 150; the second's share is then 150 × 200 /
    // 200 = 150, which fits.
    while (fixedOne) {
        fixedOne = false;
        for (TQuorDockPanelBase* panel : panels) {
            const qreal length = panel->GetLength();
            if (length < 0 || total == 0)
                continue;
            TQuorDockMinMaxSize limits;
            panel->GetMinMaxData(limits);
            const qreal share = available * length / total;
            if (share < limits.GetMinSize(horizontal))
                panel->SetLength(-limits.GetMinSize(horizontal));
            else if (share > limits.GetMaxSize(horizontal))
                panel->SetLength(-limits.GetMaxSize(horizontal));
            else
                continue;
            // GetLength is negative here, so this subtracts the fixed length from what remains to
            // share.
            available += panel->GetLength();
            total -= length;
            if (available < 0) {
                // The deficit comes off the panel just fixed. For example, with available 100,
                // weights 150 and 50 and a first minimum of 120, the first is fixed at 120,
                // available becomes -20, so the first is cut to 100 and the second gets 0.
                panel->SetLength(panel->GetLength() - available);
                available = 0;
                return;
            }
            fixedOne = true;
            break;
        }
    }
}

bool TQuorDockSplitLayoutPanel::CalculatePanelsRect(TQuorDockPanelManagerBase* manager,
                                                    TQuorDockPanelBase* centralPanel, bool horizontal,
                                                    const TQuorDockPanelArray& panels, QRectF& rect,
                                                    TQuorDockPanelBase* panel, const QRectF& area) {
    if (panels.isEmpty())
        return false;
    qreal available = 0, total = 0;
    // A dry run: `apply` false leaves dock sizes untouched, although the working lengths are
    // overwritten.
    AdjustPanesLength(manager, centralPanel, panels, available, total, false, horizontal, area);
    bool found = false;
    WalkPanels(panels, area, horizontal, available, total, [&](int i, const QRectF& r, const QRectF&) {
        if (panels[i] != panel)
            return true;
        rect = r;
        found = true;
        return false;
    });
    // False when `panel` is not among `panels`.
    return found;
}

bool TQuorDockSplitLayoutPanel::CalculatePanelsRectSelf(TQuorDockPanelBase* panel, TQuorDockPanelArea area,
                                                        TRect& screenRect, TQuorDockPanelBase* near) {
    TQuorDockPanelArray panels = NonEmptyChildren();
    // The dragged panel leaves its present place among the children before it is placed again for
    // the preview.
    panels.removeAll(panel);
    const int nearIndex = GetPanelIndex(panels, near);
    // Right and bottom drops go after `near`; the others go before it. When `near` is not a child,
    // the panel goes to the end or the front.
    const bool after = area == RightDockPanelArea || area == BottomDockPanelArea;
    if (nearIndex == -1)
        after ? panels.append(panel) : panels.prepend(panel);
    else
        panels.insert(after ? nearIndex + 1 : nearIndex, panel);
    QRectF rect;
    const QRectF local(QPointF(0, 0), GetGeometry().size());
    if (!CalculatePanelsRect(DockManager(), GetLayoutEngine()->GetCentralPanel(), FHorizontal, panels, rect,
                             panel, local))
        return false;
    screenRect = MapToScreenRect(this, rect);
    return true;
}

bool TQuorDockSplitLayoutPanel::CalculatePanelsRectChild(TQuorDockPanelBase* near, TQuorDockPanelBase* panel,
                                                         TRect& screenRect, TQuorDockPanelArea area) {
    QUOR_ASSERT(near && panel);
    const bool after = area == RightDockPanelArea || area == BottomDockPanelArea;
    // The area chooses both the axis and the order of a new two-panel split of `near`, laid out
    // within near's own rectangle and mapped from near's coordinates.
    const bool horizontal = area == LeftDockPanelArea || area == RightDockPanelArea;
    const TQuorDockPanelArray panels =
        after ? TQuorDockPanelArray{near, panel} : TQuorDockPanelArray{panel, near};
    QRectF rect;
    const QRectF local(QPointF(0, 0), near->GetGeometry().size());
    if (!CalculatePanelsRect(DockManager(), GetLayoutEngine()->GetCentralPanel(), horizontal, panels, rect,
                             panel, local))
        return false;
    screenRect = MapToScreenRect(near, rect);
    return true;
}

TQuorDockPanelArray TQuorDockSplitLayoutPanel::NonEmptyChildren() const {
    TQuorDockPanelArray result;
    for (TQuorDockPanelBase* child : FChildPanelList)
        if (!child->IsEmpty())
            result.append(child);
    return result;
}

void TQuorDockSplitLayoutPanel::SetGeometry(const QRectF& rect) {
    TQuorDockLayoutPanel::SetGeometry(rect);
    // An empty rectangle stops here, leaving the children's geometry as it was.
    if (rect.isEmpty())
        return;
    const TQuorDockPanelArray panels = NonEmptyChildren();
    // Empty children get empty geometry, so they take no room and no splitter.
    for (TQuorDockPanelBase* child : FChildPanelList)
        if (child->IsEmpty())
            child->SetGeometry(QRectF());
    if (!SplittersMatch(panels))
        UpdateSplitters();
    if (panels.isEmpty()) {
        HideSplitters();
        return;
    }
    // Reached only when a non-empty child exists, so a split with no content is never made visible
    // here.
    setVisible(true);
    const QRectF local(QPointF(0, 0), rect.size());
    if (panels.size() == 1) {
        HideSplitters();
        // A single child fills the whole local rectangle, and no splitter shows.
        panels.first()->SetGeometry(local);
        return;
    }
    UpdateSplittersAndPanelsLength(local, panels);
}

void TQuorDockSplitLayoutPanel::UpdateSplittersAndPanelsLength(const QRectF& rect,
                                                               const TQuorDockPanelArray& panels) {
    if (FRecalcLayout)
        return;
    // Children's SetGeometry may call back into ChildLayoutChanged; the flag makes UpdateSplitters
    // and a nested pass return early. The flag is cleared again if an exception passes through.
    FRecalcLayout = true;
    try {
        qreal available = 0, total = 0;
        AdjustPanesLength(DockManager(), GetLayoutEngine()->GetCentralPanel(), panels, available, total, true,
                          FHorizontal, rect);
        WalkPanels(panels, rect, FHorizontal, available, total,
                   [&](int i, const QRectF& panelRect, const QRectF& splitterRect) {
                       // Splitter i follows panel i. The index check covers the last panel and any
                       // list shorter than the pairs.
                       if (size_t(i) < FSplitterList.size()) {
                           FSplitterList[size_t(i)]->SetBounds(splitterRect);
                           FSplitterList[size_t(i)]->setVisible(true);
                       }
                       panels[i]->SetGeometry(panelRect);
                       return true;
                   });
    } catch (...) {
        FRecalcLayout = false;
        throw;
    }
    FRecalcLayout = false;
}

void TQuorDockSplitLayoutPanel::Assign(TQuorDockPanelBase* source, TQuorDockPanelMap* panelMap) {
    auto* split = qobject_cast<TQuorDockSplitLayoutPanel*>(source);
    // The source must be a split layout panel.
    QUOR_ASSERT(split);
    TQuorDockLayoutPanel::Assign(source, panelMap);
    FHorizontal = split->FHorizontal;
    // The base class's SetGeometry is called directly so that no layout pass runs before the
    // children are assigned.
    TQuorDockPanelBase::SetGeometry(split->GetGeometry());
    AssignChildren(split, panelMap);
}

} // namespace Quor
