#pragma once
// TQuorDockCentralControl: the region the docked panels surround. It holds the application's main content
// and takes whatever room the docked groups leave; while the manager hides it, it is empty and takes none.

#include "Docking/QuorDockPanelBase.h"

#include <QPointer>

namespace Quor {

class TQuorDockCentralControl : public TQuorDockPanelBase {
    Q_OBJECT

public:
    explicit TQuorDockCentralControl(TQuorDockLayoutEngineBase* layoutEngine);

    QWidget* GetContent() const { return FContent; }
    // The old content is let go; the new one fills the central region.
    void SetContent(QWidget* control);
    void UpdateLayout();

    void SetGeometry(const QRectF& rect) override;
    bool IsEmpty() const override;
    // While visible, at least the manager's minimum client size.
    void GetMinMaxData(TQuorDockMinMaxSize& minMaxSize) const override;
    TQuorDockPanelBase* Clone(TQuorDockPanelMap* panelMap) override;
    void Assign(TQuorDockPanelBase* source, TQuorDockPanelMap* panelMap) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> FContent;
};

} // namespace Quor
