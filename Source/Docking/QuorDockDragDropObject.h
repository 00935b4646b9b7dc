#pragma once
// TQuorDockDragDropObject: drags panels to new places. The dragged panel (or its group) is first floated into
// a real window under the cursor; the window-move loop moves that window with the mouse, and at every move
// the controller looks for a place to dock: a tab strip or title bar to join as a tab (attach mode), or an
// edge of a panel or of the dock site to dock beside (edge mode). A translucent highlight window shows the
// place; the release docks there, or leaves the window floating where it was dropped. Esc drops nothing:
// a floating window goes back where the drag began, a docked panel or group back into its place.
//
// All rectangles and points are integer screen pixels.

#include "Docking/QuorDockControlPanelInfo.h"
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
class TQuorDockTabbedLayoutPanel;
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

// A drop guide: a frameless, input-transparent top-level window that never activates, showing buttons for
// the sides a drop may take (and the middle, to join as a tab). The guide over the target panel is a cross
// of up to five buttons; the dock site has one single-button guide inside each of its edges. While the
// pointer is over a button, that button decides where the drop goes.
class TQuorDockGuideWindow : public TQuorForm {
    Q_OBJECT

public:
    TQuorDockGuideWindow(TQuorDockDragDropObject* dragDropObject, TQuorDockPanelBase* target, bool siteEdge);

    // The panel the buttons dock beside (or into), and whether it is the dock site's root seen from an edge.
    TQuorDockPanelBase* GetTarget() const { return FTarget; }
    bool IsSiteEdge() const { return FSiteEdge; }
    // Shows the buttons of `areas` (Inside stands for the middle) centred at `centre`, screen pixels; a site
    // edge guide shows one button.
    void Place(TQuorDockPanelAreas areas, const TPoint& centre, float scale);
    TQuorDockPanelAreas GetAreas() const { return FAreas; }
    // The button under `point` (screen pixels).
    bool AreaAt(const TPoint& point, TQuorDockPanelArea& area) const;
    // The button's rectangle in screen pixels; empty when the guide does not show it.
    TRect ButtonRect(TQuorDockPanelArea area) const;
    void SetHotArea(int area);
    int GetHotArea() const { return FHotArea; }
    QImage Render(const QSize& size, float scale) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The button's rectangle in the window, pixels.
    TRect LocalButtonRect(TQuorDockPanelArea area) const;
    void Paint(QPainter& painter, float scale) const;

    TQuorDockDragDropObject* FDragDropObject;
    QPointer<TQuorDockPanelBase> FTarget;
    bool FSiteEdge;
    TQuorDockPanelAreas FAreas;
    int FCell = 0;
    // The button the pointer is over, a TQuorDockPanelArea, or -1.
    int FHotArea = -1;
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
    // The guides on screen during a drag in guide mode: the cross over the target panel first (when there
    // is one), then the site's edges.
    QList<TQuorDockGuideWindow*> GetGuideWindows() const;
    bool IsGuideMode() const { return FGuideDiamondVisible; }
    // A drop decided by a guide button: beside a panel or at an edge of the site (side dock), or into a
    // group (centre dock).
    bool IsSideDock() const { return FSideDock; }
    bool IsCenterDock() const { return FCenterDock; }

private:
    // Where a docked panel or group was before the drag floated it: its group, that group's tabs in order
    // with the one shown, and the owners each tab remembered. Esc puts it all back.
    struct TDragOrigin {
        QPointer<TQuorDockTabbedLayoutPanel> Group;
        QList<QPointer<TQuorDockControlPanel>> Tabs;
        QList<TQuorDockControlPanelInfo> Infos;
        QPointer<TQuorDockControlPanel> Active;
    };
    void RememberOrigin(TQuorDockPanelBase* panel);
    void RestoreOrigin();

    bool FindLayoutIn(TQuorDockPanelBase* root, const TPoint& point);
    float DragScale() const;
    void ClearTarget();
    void RunArmedTabDrag(TQuorDockControlPanel* panel);
    // The layout (or central control) under `point` in the tree of `root`; `root` itself when only the root
    // contains it, nil when not even the root does.
    TQuorDockPanelBase* CandidateAt(TQuorDockPanelBase* root, const TPoint& point) const;
    // Guide mode: shows the guides for the pointer at `point`; a button under it decides the target.
    void UpdateGuides(const TPoint& point);
    bool TakeGuideAt(const TPoint& point);
    TQuorDockPanelAreas GuideAreasFor(TQuorDockPanelBase* target, bool siteEdge);
    void DestroyGuides();

    TQuorDockPanelManager* FManager;
    QPointer<TQuorDockPanelBase> FDockPanel;
    QPointer<TQuorDockPanelBase> FTargetPanel;
    TQuorDockPanelArea FTargetArea = LeftDockPanelArea;
    std::unique_ptr<TQuorDockHighlightWindow> FPhantomControl;
    bool FStartDrag = false;
    bool FAttachLast = false;
    bool FAttach = false;
    // Drops decided by a guide button.
    bool FSideDock = false;
    bool FCenterDock = false;
    // Guide mode: the manager's option at drag start.
    bool FGuideDiamondVisible = false;
    std::unique_ptr<TQuorDockGuideWindow> FPanelGuide;
    std::unique_ptr<TQuorDockGuideWindow> FSiteGuides[4];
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
    TDragOrigin FOrigin;
};

} // namespace Quor
