#pragma once
// TQuorDockDragDropObject: drags panels to new places. The dragged panel (or its group) is first floated into
// a real window under the cursor; the window-move loop moves that window with the mouse, and at every move
// the controller looks for a place to dock: a tab strip or title bar to join as a tab (attach mode), or an
// edge of a panel or of the dock site to dock beside (edge mode). A translucent highlight window shows the
// place; the release docks there, or leaves the window floating where it was dropped. Esc puts the window
// back where the drag began and drops nothing.
//
// All rectangles and points are integer screen pixels.

#include "Docking/QuorDockTypes.h"
#include "Docking/QuorForm.h"
#include "Platform/QuorInput.h"
#include "Platform/QuorTypes.h"

#include <QPointF>
#include <QPointer>

#include <memory>

namespace Quor {

class TQuorDockControlPanel;
class TQuorDockDragDropObject;
class TQuorDockPanelBase;
class TQuorDockPanelManager;

// The preview: a frameless, input-transparent top-level window that never activates, painted at opacity 0.7
// in the highlight colour with a light outline, and in attach mode with a tab notch at the bottom.
class TQuorDockHighlightWindow : public TQuorForm {
    Q_OBJECT

public:
    explicit TQuorDockHighlightWindow(TQuorDockDragDropObject* dragDropObject);

    TQuorDockTabPosition GetTabPosition() const { return FTabPosition; }
    void SetTabPosition(TQuorDockTabPosition position);
    bool IsTabVisible() const { return FTabVisible; }
    void SetTabVisible(bool value);
    TRect GetTabRect() const { return FTabRect; }
    void SetTabRect(const TRect& rect);
    // The preview as it is painted, `size` device pixels, for pictures and pixel checks.
    QImage Render(const QSize& size, float scale) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Paint(QPainter& painter, const QSize& pixels, float scale) const;

    TQuorDockDragDropObject* FDragDropObject;
    bool FTabVisible = false;
    TQuorDockTabPosition FTabPosition = TopTabPosition;
    TRect FTabRect;
};

class TQuorDockDragDropObject {
public:
    explicit TQuorDockDragDropObject(TQuorDockPanelManager* manager);
    ~TQuorDockDragDropObject();
    TQuorDockDragDropObject(const TQuorDockDragDropObject&) = delete;
    TQuorDockDragDropObject& operator=(const TQuorDockDragDropObject&) = delete;

    // Arms a drag (mouse down).
    void StartDrag();
    // Runs a drag of `panel` to the end. `offset` is the screen point (logical) taken hold of; it stays under
    // the cursor.
    void ExecDrag(TQuorDockPanelBase* panel, const QPointF& offset);
    void InitDrag(TQuorDockPanelBase* panel, const TPoint& point, const TRect& rect);
    void MoveDrag(const TPoint& point, TShiftState shift);
    void AcceptDrag();
    void StopDrag();
    bool IsDragStart() const { return FStartDrag; }
    // ExecDrag, then AcceptDrag when the drag was not cancelled, then StopDrag: one whole drag.
    void RunDrag(TQuorDockPanelBase* subject, const QPointF& offset);
    // Whether a movement by `delta` (logical units) from the press starts a drag at `scale`.
    static bool IsPastDragThreshold(const QPointF& delta, float scale);

    // A press on the selected tab of `panel` at the screen point `pressPos` (logical) arms a drag. The
    // controller keeps the press, not the tab: the drag rebuilds the tab strip and frees its items.
    void ArmTabDrag(TQuorDockControlPanel* panel, const QPointF& pressPos);
    TQuorDockControlPanel* GetArmedTabPanel() const { return FArmedTabPanel; }
    QPointF GetArmedTabPos() const { return FArmedTabPos; }
    // The armed tab drag is run from the event loop, after the handler of the move that passed the
    // threshold has returned; a release before then, or a press elsewhere, disarms it.
    void PostArmedTabDrag();

    bool FindLayout(const TPoint& point);
    bool CheckDock(const TRect& rect, const TPoint& point, bool inner, TQuorDockPanelBase* panel);
    void CalculateDockRect(TQuorDockPanelBase* panel, TQuorDockPanelArea area, TRect& rect,
                           TQuorDockPanelBase* target);
    bool IsDockToAreaEnabled(TQuorDockPanelBase* panel, TQuorDockPanelArea area, bool center) const;
    bool IsAppendEnabled(TQuorDockPanelBase* panel) const;
    void UpdateRect(bool final);
    TQuorDockPanelBase* GetCentralPanel() const;

    TQuorDockPanelManager* GetManager() const { return FManager; }
    TQuorDockPanelBase* GetDockPanel() const { return FDockPanel; }
    TQuorDockPanelBase* GetTargetPanel() const { return FTargetPanel; }
    TQuorDockPanelArea GetTargetArea() const { return FTargetArea; }
    bool IsAttach() const { return FAttach; }
    bool IsFloatable() const { return FFloatable; }
    bool IsDockable() const { return FDockable; }
    TRect GetContainerRect() const { return FContainerRect; }
    TRect GetDragFrameRect() const { return FDragFrameRect; }
    TRect GetLastRect() const { return FLastRect; }
    TQuorDockHighlightWindow* GetHighlightWindow() const { return FPhantomControl.get(); }
    QSize GetTabDefaultSize() const { return FTabDefaultSize; }

private:
    bool FindLayoutIn(TQuorDockPanelBase* root, const TPoint& point);
    float DragScale() const;
    void ClearTarget();
    void RunArmedTabDrag(TQuorDockControlPanel* panel);

    TQuorDockPanelManager* FManager;
    QPointer<TQuorDockPanelBase> FDockPanel;
    QPointer<TQuorDockPanelBase> FTargetPanel;
    TQuorDockPanelArea FTargetArea = LeftDockPanelArea;
    std::unique_ptr<TQuorDockHighlightWindow> FPhantomControl;
    bool FStartDrag = false;
    bool FAttachLast = false;
    bool FAttach = false;
    // Reserved drop modes of guide controls; they stay False.
    bool FSideDock = false;
    bool FCenterDock = false;
    bool FFloatable = true;
    bool FDockable = true;
    bool FUseAlphaDragDrop = true;
    QSize FTabDefaultSize{80, 24};
    TRect FDragFrameRect;
    TRect FContainerRect;
    TRect FLastRect;
    TPoint FLastPos;
    TPoint FSnapPoint;
    QPointer<TQuorDockControlPanel> FArmedTabPanel;
    QPointF FArmedTabPos;
};

} // namespace Quor
