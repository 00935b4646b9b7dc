#pragma once
// Layout panels: the inner nodes of a dock tree. TQuorDockLayoutPanelBase lets splitters and windows name a
// layout without knowing its kind; TQuorDockLayoutPanel keeps the children in display order.

#include "Docking/QuorDockPanelBase.h"

namespace Quor {

class TQuorDockLayoutPanelBase : public TQuorDockPanelBase {
    Q_OBJECT

public:
    using TQuorDockPanelBase::TQuorDockPanelBase;
};

class TQuorDockLayoutPanel : public TQuorDockLayoutPanelBase {
    Q_OBJECT

public:
    // Ordinals are stored in layouts.
    enum Kind { Split, Tabbed, AutoHide, Document };

    explicit TQuorDockLayoutPanel(TQuorDockLayoutEngineBase* layoutEngine);
    ~TQuorDockLayoutPanel() override;

    virtual Kind GetLayoutType() const = 0;
    // Whether the dragged content may be dropped at `area` of this layout: some control panel of it must
    // allow the area.
    virtual bool CanDock(TQuorDockPanelArea area, TQuorDockPanelBase* dragPanel, bool center) const;

    int GetChildCount() const { return int(FChildPanelList.size()); }
    TQuorDockPanelBase* GetChild(int index) const { return FChildPanelList.at(index); }
    const QList<TQuorDockPanelBase*>& Children() const { return FChildPanelList; }
    // Lets go of the children in the model only, for a tree the engine destroys whole: no widget moves out
    // of its window first.
    void ForgetChildren();
    int IndexOfChild(const TQuorDockPanelBase* panel) const;

    // Append and remove; the kinds add their own rules.
    void InsertChildPanel(TQuorDockPanelBase* panel) override;
    void RemoveChildPanel(TQuorDockPanelBase* panel) override;
    bool IsEmpty() const override;
    bool IsAutoHide() const override;
    TQuorDockPanelArray FindPanels(const QString& className) override;
    int ContainsPanel(const TQuorDockPanelBase* panel) const override;
    void ParentLayoutChanged() override;
    void ChildLayoutChanged() override;
    TQuorDockPanelBase* Clone(TQuorDockPanelMap* panelMap) override;

protected:
    // A new, empty layout of the same class for the same engine.
    virtual TQuorDockLayoutPanel* CreateSameKind() const = 0;
    // Moves the source's control panels into this layout and clones its layout children. Empty children are
    // skipped unless a map is given.
    void AssignChildren(TQuorDockLayoutPanel* source, TQuorDockPanelMap* panelMap);

    QList<TQuorDockPanelBase*> FChildPanelList;
};

// Whether `panel` is a layout panel of that kind; every kind test of the docking units goes through it.
bool IsLayoutPanelSupported(const TQuorDockPanelBase* panel, TQuorDockLayoutPanel::Kind kind);
// Every control panel of the subtree (document panels included), in tree order.
QList<class TQuorDockControlPanel*> GetControlPanels(TQuorDockPanelBase* panel);

} // namespace Quor
