#pragma once
// TQuorDockDocumentTabbedLayoutPanel: a group of documents. Its tab strip runs along the top and shows even
// for one document; the documents' own title bars are hidden while they are in it.

#include "Docking/QuorDockTabbedLayoutPanel.h"

namespace Quor {

class TQuorDockDocumentTabbedLayoutPanel : public TQuorDockTabbedLayoutPanel {
    Q_OBJECT

public:
    explicit TQuorDockDocumentTabbedLayoutPanel(TQuorDockLayoutEngineBase* layoutEngine);

    // Closes the document of that tab through the manager.
    void ClosePanel(int index);

    TQuorDockPanelTabBar* CreateTabBar() override;
    void UpdateTabBarGeometry() override;
    void SetChildrenGeometry(const QRectF& rect) override;
    bool IsTitleVisible() const override { return false; }
    bool IsTabsVisible() const override { return true; }
    bool CanDock(TQuorDockPanelArea area, TQuorDockPanelBase* dragPanel, bool center) const override;
    void RemoveChildPanel(TQuorDockPanelBase* panel) override;
    void UpdatePanel(bool activateChanged) override;

protected:
    TQuorDockLayoutPanel* CreateSameKind() const override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace Quor
