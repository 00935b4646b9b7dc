#pragma once
// The splitter between two neighbouring panels of a split layout. Dragging it moves room from one to the
// other; their dock sizes keep their sum.

#include "Docking/QuorDockSplitterBase.h"

#include <QPointer>

namespace Quor {

class TQuorDockSplitLayoutPanel;

class TQuorDockPanelSplitter : public TQuorDockSplitterBase {
    Q_OBJECT

public:
    TQuorDockPanelSplitter(TQuorDockSplitLayoutPanel* layoutPanel, TQuorDockPanelBase* first,
                           TQuorDockPanelBase* second);

    TQuorDockPanelBase* GetFirst() const { return FFirst; }
    TQuorDockPanelBase* GetSecond() const { return FSecond; }

    bool IsHorizontal() const override;
    bool CalcAllowedRect(QRectF& allowed, QRectF& united) override;
    void DoReposition(const QRectF& rect, const QRectF& united) override;

protected:
    // The split takes its present sizes as dock sizes before the drag starts.
    void Pressed() override;

private:
    TQuorDockSplitLayoutPanel* Split() const;

    QPointer<TQuorDockPanelBase> FFirst;
    QPointer<TQuorDockPanelBase> FSecond;
};

} // namespace Quor
