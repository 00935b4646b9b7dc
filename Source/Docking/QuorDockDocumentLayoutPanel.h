#pragma once
// TQuorDockDocumentLayoutPanel: a split of document groups (document tabbed layouts), tabs on top. In the
// main dock site it stands for the central panel; in a floating window it holds the floated documents.

#include "Docking/QuorDockSplitLayoutPanel.h"

namespace Quor {

class TQuorDockDocumentTabbedLayoutPanel;

class TQuorDockDocumentLayoutPanel : public TQuorDockSplitLayoutPanel {
    Q_OBJECT

public:
    explicit TQuorDockDocumentLayoutPanel(TQuorDockLayoutEngineBase* layoutEngine);

    TQuorDockTabPosition GetTabPosition() const { return FTabPosition; }
    // The layout-panel rule: no child takes room.
    bool IsSplitEmpty() const;
    // The document group holding the manager's active document, else the first document group.
    TQuorDockDocumentTabbedLayoutPanel* GetActivTabbedLayout() const;

    Kind GetLayoutType() const override { return Document; }
    bool CanDock(TQuorDockPanelArea area, TQuorDockPanelBase* dragPanel, bool center) const override;
    bool IsEmpty() const override;

protected:
    TQuorDockLayoutPanel* CreateSameKind() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    TQuorDockTabPosition FTabPosition = TopTabPosition;
};

// `layout` itself when it is a document layout, else its nearest document layout ancestor, else nil.
TQuorDockDocumentLayoutPanel* FindParentDocumentLayout(TQuorDockPanelBase* layout);

} // namespace Quor
