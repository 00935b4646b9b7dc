#pragma once
// TQuorDockPanelBase: a node of a dock tree. Leaves are control panels and the central panel; inner nodes are
// layout panels. Every change of the tree goes through SetParentPanel.
//
// Geometry is kept in logical units as given (QRectF) and only the widget itself is placed on whole units,
// so the layout arithmetic stays exact whatever the screen's scale.

#include "Docking/QuorDockTypes.h"
#include "Platform/QuorTypes.h"

#include <QHash>
#include <QRectF>
#include <QWidget>

namespace Quor {

class TQuorDockLayoutEngineBase;
class TQuorDockPanelManagerBase;
class TQuorDockWindowBase;

class TQuorDockPanelBase;
// Source panel -> its copy, filled by Clone.
using TQuorDockPanelMap = QHash<TQuorDockPanelBase*, TQuorDockPanelBase*>;

class TQuorDockPanelBase : public QWidget {
    Q_OBJECT

public:
    explicit TQuorDockPanelBase(TQuorDockLayoutEngineBase* layoutEngine);
    ~TQuorDockPanelBase() override;

    virtual void InsertChildPanel(TQuorDockPanelBase* panel);
    virtual void RemoveChildPanel(TQuorDockPanelBase* panel);
    // Panels of this subtree whose class name is exactly `className`.
    virtual TQuorDockPanelArray FindPanels(const QString& className);
    virtual void FocusChanged() {}
    virtual void ChildLayoutChanged() {}
    virtual void ParentLayoutChanged() {}
    virtual TQuorDockPanelBase* Clone(TQuorDockPanelMap* panelMap);
    virtual void Assign(TQuorDockPanelBase* source, TQuorDockPanelMap* panelMap);
    virtual bool IsEmpty() const { return false; }
    virtual bool IsAutoHide() const { return false; }
    // -1: not in this subtree; 1: this panel; a layout answers the index of the child holding it.
    virtual int ContainsPanel(const TQuorDockPanelBase* panel) const;
    virtual void SetParentPanel(TQuorDockPanelBase* panel);
    virtual void GetMinMaxData(TQuorDockMinMaxSize& minMaxSize) const;
    virtual void UpdatePanel(bool activateChanged);
    virtual void SetGeometry(const QRectF& rect);

    QRectF GetGeometry() const { return FGeometry; }
    // The bounds in screen pixels: the scale-converted global top-left and size.
    TRect ScreenRect() const;
    QSizeF GetDefaultSize() const { return FDockSize; }
    QSizeF GetDockSize() const { return FDockSize; }
    void SetDockSize(const QSizeF& size) { FDockSize = size; }
    // Scratch length of the split layout's length distribution.
    qreal GetLength() const { return FLength; }
    void SetLength(qreal value) { FLength = value; }

    QString GetID() const { return FID; }
    void SetID(const QString& id) { FID = id; }
    // The class name without namespace, as FindPanels compares it.
    QString GetClassName() const;

    TQuorDockPanelBase* GetParentPanel() const { return FParentPanel; }
    TQuorDockWindowBase* GetDockWindow() const { return FDockWindow; }
    void SetDockWindow(TQuorDockWindowBase* window) { FDockWindow = window; }
    TQuorDockLayoutEngineBase* GetLayoutEngine() const { return FLayoutEngine; }
    // Only for an engine swap: the engine adopting the panel has put it in its lists.
    void SetLayoutEngine(TQuorDockLayoutEngineBase* layoutEngine) { FLayoutEngine = layoutEngine; }
    TQuorDockPanelManagerBase* DockManager() const;
    // The first dock window met walking up from this panel, nil when none.
    TQuorDockWindowBase* TopDockWindow() const;

    // The panel's own visibility, which outlives re-parenting (a plain QWidget is hidden by setParent).
    bool IsVisible() const { return FVisible; }
    void setVisible(bool visible) override;
    // Gives the widget another parent widget and keeps its own visibility.
    void SetPlatformParent(QWidget* parent);

    // Clears the parent in the model only, for a panel whose parent let it go in the same step and that is
    // destroyed with it (or is destroyed by the engine anyway): its widget stays where it is.
    void ForgetParentPanel() { FParentPanel = nullptr; }

protected:
    // Tells the engine of a new or departing panel; the constructors and destructors of the kinds that are
    // registered call them.
    void Register();
    void Unregister() noexcept;

private:
    TQuorDockLayoutEngineBase* FLayoutEngine;
    TQuorDockPanelBase* FParentPanel = nullptr;
    TQuorDockWindowBase* FDockWindow = nullptr;
    QSizeF FDockSize;
    qreal FLength = 0;
    QString FID;
    QRectF FGeometry;
    bool FVisible = true;
};

// The position of `panel` in the array, -1 when absent.
int GetPanelIndex(const TQuorDockPanelArray& panels, const TQuorDockPanelBase* panel);
// The control's rectangle in screen pixels; empty for nil.
TRect MapToScreenRect(const QWidget* control);
// A rectangle in the control's coordinates, in screen pixels.
TRect MapToScreenRect(const QWidget* control, const QRectF& local);
// Areas are not mirrored for right-to-left layouts.
inline TQuorDockPanelArea RTLPosition(TQuorDockPanelArea area) {
    return area;
}

} // namespace Quor
