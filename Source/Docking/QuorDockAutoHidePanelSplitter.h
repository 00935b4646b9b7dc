#pragma once
// The splitter on the inner edge of an auto-hide slide-out. It works in the coordinates of the main root
// split and sets the open panel's dock width (or height).

#include "Docking/QuorDockSplitterBase.h"

namespace Quor {

class TQuorDockAutoHideLayoutPanel;

class TQuorDockAutoHidePanelSplitter : public TQuorDockSplitterBase {
    Q_OBJECT

public:
    explicit TQuorDockAutoHidePanelSplitter(TQuorDockAutoHideLayoutPanel* layoutPanel);

    TQuorDockPanelBase* GetRelativePanel() const override;
    bool IsHorizontal() const override;
    bool CalcAllowedRect(QRectF& allowed, QRectF& united) override;
    void DoReposition(const QRectF& rect, const QRectF& united) override;

private:
    TQuorDockAutoHideLayoutPanel* AutoHideLayout() const;
};

} // namespace Quor
