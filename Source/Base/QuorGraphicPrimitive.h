#pragma once
// TQuorGraphicPrimitive: the light-weight visual element every header, row, cell and panel is built from.
// A primitive is not a widget: one TQuorGraphicControl owns the root of a tree of primitives and paints,
// hit-tests and routes input for the whole tree. Geometry is in integer device pixels; FRect is relative
// to the parent's content origin (its top-left moved by its left/top borders and by its scroll offsets).
//
// Ownership: a primitive owns its children. Children are created with `new TChild(parent)`, which appends
// them to the parent's list; deleting a primitive deletes its subtree. The host owns the root.

#include "Platform/QuorBrush.h"
#include "Platform/QuorInput.h"
#include "Platform/QuorTypes.h"

#include <map>
#include <memory>
#include <vector>

namespace Quor {

class TQuorDragDropObject;
class TQuorEffects;
class TQuorGraphicControl;
class TQuorGraphicMask;
class TQuorGraphicPrimitive;
class TQuorPainter;

struct TQuorFixedState {
    bool X = false;
    bool Y = false;
};

// One entry of the paint order built in each paint pass.
struct TQuorGraphicPaintData {
    TQuorGraphicPrimitive* GP = nullptr;
    double Opacity = 1;
    int GX = 0; // site-space origin of the primitive's outer rectangle
    int GY = 0;
    TRect Clip; // site-space visible part
};

// Entries by effective z-index; painted in ascending key order, each list in the order it was appended.
using TQuorPaintOrder = std::map<int, std::vector<TQuorGraphicPaintData>>;

// A clip rectangle (in the owner's content space) that applies to the owner's children marked as masked.
class TQuorGraphicMask {
public:
    TQuorGraphicMask(TQuorGraphicPrimitive* owner, const TRect& r);

    void Clear();
    const TRect& GetRect() const { return FRect; }
    void setRect(const TRect& r) { FRect = r; }
    void AddGP(TQuorGraphicPrimitive* gp);
    void RemoveGP(TQuorGraphicPrimitive* gp);
    bool IsGPMasked(const TQuorGraphicPrimitive* gp) const;

private:
    TQuorGraphicPrimitive* FOwner; // not owned
    TRect FRect;
};

class TQuorGraphicPrimitive {
public:
    // A nil parent makes a root.
    TQuorGraphicPrimitive(TQuorGraphicControl* control, TQuorGraphicPrimitive* parentPrimitive);
    // A child hosted by its parent's control.
    explicit TQuorGraphicPrimitive(TQuorGraphicPrimitive* parentPrimitive);
    virtual ~TQuorGraphicPrimitive();
    TQuorGraphicPrimitive(const TQuorGraphicPrimitive&) = delete;
    TQuorGraphicPrimitive& operator=(const TQuorGraphicPrimitive&) = delete;

    // --- tree
    TQuorGraphicControl* GraphicControl() const { return FGraphicControl; }
    // The run-time class name without namespace, as persisted layouts and diagnostics name primitives.
    QString ClassName() const;
    void SetParentGP(TQuorGraphicPrimitive* parent);
    TQuorGraphicPrimitive* ParentGP() const { return FParent; }
    // Children in paint order. Owners may reorder the list.
    std::vector<TQuorGraphicPrimitive*>& ChildrenGP() { return FChildrenGP; }
    const std::vector<TQuorGraphicPrimitive*>& ChildrenGP() const { return FChildrenGP; }
    int ChildrenCount() const { return int(FChildrenGP.size()); }
    void DeleteChildren();
    int GetID() const { return FID; }
    void SetID(int id) { FID = id; }

    // --- geometry (pixels, parent content space)
    const TRect& GetRect() const { return FRect; }
    void SetRect(const TRect& r);
    void SetLeft(int left);
    void SetTop(int top);
    void SetWidth(int width);
    void SetHeight(int height);
    int GetLeft() const { return FRect.Left; }
    int GetTop() const { return FRect.Top; }
    int GetWidth() const { return FRect.Width(); }
    int GetHeight() const { return FRect.Height(); }
    // The content rectangle in local coordinates.
    TRect BoundedRect() const;

    // --- borders (changes do not invalidate; callers call Update)
    int BorderLeft() const { return FBorderLeft; }
    int BorderRight() const { return FBorderRight; }
    int BorderTop() const { return FBorderTop; }
    int BorderBottom() const { return FBorderBottom; }
    void SetBorder(int width);
    void SetBorder(int left, int right, int top, int bottom);
    void SetBorderLeft(int width) { FBorderLeft = width; }
    void SetBorderRight(int width) { FBorderRight = width; }
    void SetBorderTop(int width) { FBorderTop = width; }
    void SetBorderBottom(int width) { FBorderBottom = width; }
    TAlphaColor BorderColor() const { return FBorderBrush.Color(); }
    void SetBorderColor(TAlphaColor color) { FBorderBrush.SetColor(color); }
    const TBrush& GetBorderBrush() const { return FBorderBrush; }
    void SetBorderBrush(const TBrush& brush, TStrokeDash dash);
    TStrokeDash GetBorderDash() const { return FBorderDash; }
    void SetBorderDash(TStrokeDash dash) { FBorderDash = dash; }

    // --- appearance and behaviour flags
    bool GetVisibility() const { return FVisibility; }
    void SetVisibility(bool visible);
    double GetOpacity() const { return FOpacity; }
    void SetOpacity(double value) { FOpacity = value; }
    // Explicit values above 0 start a new layer; 0 inherits the parent's layer + 1.
    int ZIndex() const;
    void SetZIndex(int zIndex) { FZIndex = zIndex; }
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool transparent) { FTransparent = transparent; }
    void SetCursor(TCursor cursor) { FCursor = cursor; }
    bool IsChildrenDrawable() const { return FChildrenDrawable; }
    void SetChildrenDrawable(bool drawable) { FChildrenDrawable = drawable; }
    void LayoutChanged() { FLayoutChanged = true; }
    bool IsLayoutChanged() const { return FLayoutChanged; }
    void ClearLayoutChanged() { FLayoutChanged = false; }
    static void SetFixedGPX(TQuorGraphicPrimitive* primitive, bool value) {
        primitive->FFixedState.X = value;
    }
    static void SetFixedGPY(TQuorGraphicPrimitive* primitive, bool value) {
        primitive->FFixedState.Y = value;
    }
    static bool IsGPFixedX(const TQuorGraphicPrimitive* primitive) { return primitive->FFixedState.X; }
    static bool IsGPFixedY(const TQuorGraphicPrimitive* primitive) { return primitive->FFixedState.Y; }
    TQuorGraphicMask* GetMaskObject();

    // --- state tied to the host
    bool IsMouseOver() const;
    bool IsMouseOverRecursive() const;
    bool IsLeftButtonPressed() const { return FIsLeftButtonPressed; }
    bool IsLeftButtonDblClicked() const { return FIsLeftButtonDblClicked; }
    bool IsDragging() const;
    bool IsUpdating() const { return FUpdating; }
    void SetFocus();
    TQuorEffects* GetEffects() const;
    // True for a plain left click: no active drag, no double click, and the mouse is over this primitive.
    bool CheckClickEvent(const TPoint& point, TMouseButton button, TShiftState shift) const;

    // --- coordinate mapping (site space = host pixels)
    TPoint MapToSite(const TPoint& point) const;
    TPoint MapFromSite(const TPoint& point) const;
    TPoint MapViewportToSite(const TPoint& point) const;
    TPoint MapViewportFromSite(const TPoint& point) const;
    TPoint MapToGlobal(const TPoint& point) const;
    TPoint MapFromGlobal(const TPoint& point) const;
    TPoint MapViewportToGlobal(const TPoint& point) const;
    TPoint MapViewportFromGlobal(const TPoint& point) const;
    TRect TranslateToSiteRect(const TRect& r) const;
    TRect TranslateFromSiteRect(const TRect& r) const;
    // The point as this primitive's events receive it: relative to its outer top-left, plus its own
    // scroll offsets when it scrolls.
    TPoint LocalPointFromSite(const TPoint& sitePos) const;

    // --- virtual operations
    virtual TRect ViewRect() const { return FRect; }
    virtual TCursor GetCursor() const { return FCursor; }
    // Invalidates a rectangle in local coordinates.
    virtual void Update(const TRect& r);
    // Invalidates the whole primitive, at most once between two paints.
    virtual void Update();
    virtual void UpdateLayout();
    virtual bool IsScrollable() const { return false; }
    virtual TSize SizeHint() const { return {50, 10}; }
    virtual void PaintEvent(TQuorPainter& painter);
    virtual void ResizeEvent(const TRect& rect);
    virtual void WheelEvent(const TPoint& point, TShiftState shift, int wheelDelta, bool& handled);
    virtual void FocusInEvent() {}
    virtual void FocusOutEvent() {}
    virtual void MouseMoveEvent(const TPoint& point, TShiftState shift);
    virtual void MousePressEvent(const TPoint& point, TMouseButton button, TShiftState shift);
    virtual void MouseReleaseEvent(const TPoint& point, TMouseButton button, TShiftState shift);
    virtual void MouseDoubleClickEvent(const TPoint& point, TMouseButton button, TShiftState shift);
    virtual void MouseOverEvent(const TPoint& point);
    virtual void MouseOutEvent() {}
    virtual void KeyPressEvent(quint16& key, QChar& keyChar, TShiftState shift);
    virtual void KeyReleaseEvent(quint16& key, QChar& keyChar, TShiftState shift);
    // Asked before a key press reaches the host: true when this primitive handles the key itself, so that
    // no shortcut of the window takes it. Asked of the focused primitive and then of its ancestors.
    virtual bool ShortcutOverrideEvent(quint16 /*key*/, QChar /*keyChar*/, TShiftState /*shift*/) { return false; }
    virtual bool StartDragDropEvent(const TPoint& point);
    virtual void BeginDragDropEvent() {}
    virtual bool CheckDragDropEvent(const TPoint& point, TQuorDragDropObject* dragDropObject);
    virtual void AcceptDragDropEvent(const TPoint& point, TQuorDragDropObject* dragDropObject);
    virtual void EndDragDropEvent() {}
    // Forwards to the parent by default, so the nearest ancestor that shows a menu does.
    virtual void ShowContextMenuEvent(const TPoint& screenPos, const TPoint& localPos);
    virtual void StyleChanged();
    virtual void DrawBorder(TQuorPainter& painter);
    virtual TQuorDragDropObject* CreateDragDropObject(const TPoint& point);
    virtual bool ClipNeeded() const { return false; }

    // Scrolling hooks used by painting, hit testing and mapping; scrollable primitives override them.
    virtual int GetScrollX() const { return 0; }
    virtual int GetScrollY() const { return 0; }
    virtual const TQuorGraphicPrimitive* ScrollBarVerGP() const { return nullptr; }
    virtual const TQuorGraphicPrimitive* ScrollBarHorGP() const { return nullptr; }

    // --- painting and hit testing, called by the host
    void ExecutePaint(int gx, int gy, int parentScrollX, int parentScrollY, double opacity,
                      const TRect& parentRect, TQuorPaintOrder& paintOrder);
    TQuorGraphicPrimitive* HitTest(const TPoint& point, int gx, int gy, int parentScrollX, int parentScrollY,
                                   const TRect& parentRect, int& zIndex);
    static void DrawBorderPrimitive(TQuorPainter& painter, const TBrush& brush, TStrokeDash strokeDash,
                                    const TRect& rect, const TRect& clip, int borderLeft, int borderRight,
                                    int borderTop, int borderBottom);

private:
    friend class TQuorGraphicControl;
    friend class TQuorGraphicMask;

    // What a parent contributes to the geometry of its children in one paint or hit-test pass.
    struct TChildFrame {
        TRect Content;
        int ScrollX = 0;
        int ScrollY = 0;
        int VBar = 0;
        int HBar = 0;
    };
    TChildFrame ChildFrame(const TRect& outer) const;
    // Leaves the parent's child list on destruction; reports instead of throwing.
    void DetachFromParent() noexcept;
    // The clip a visible child gets within this primitive, or an empty rectangle.
    TRect ChildClip(const TQuorGraphicPrimitive* child, const TChildFrame& frame, const TRect& visible,
                    int gx, int gy) const;
    // Sum of the offsets the ancestors contribute when mapping this primitive's parent space to site space.
    TPoint SiteOffset() const;
    TPoint OwnScroll() const;

    bool FVisibility = true;
    double FOpacity = 1;
    TCursor FCursor = crArrow;
    bool FIsLeftButtonPressed = false;
    bool FIsLeftButtonDblClicked = false;
    std::unique_ptr<TQuorGraphicMask> FGraphicMask;
    bool FTransparent = false;
    int FZIndex = 0;
    bool FLayoutChanged = false;
    TQuorFixedState FFixedState;
    bool FMasked = false;
    bool FChildrenDrawable = true;
    bool FUpdating = false;
    TQuorGraphicControl* FGraphicControl = nullptr;  // not owned
    std::vector<TQuorGraphicPrimitive*> FChildrenGP; // owned, see the header comment
    TQuorGraphicPrimitive* FParent = nullptr;        // not owned
    int FID = 0;
    TRect FRect;
    TBrush FBorderBrush{TBrushKind::Solid, TAlphaColors::Black};
    TStrokeDash FBorderDash = TStrokeDash::Solid;
    int FBorderLeft = 0;
    int FBorderRight = 0;
    int FBorderTop = 0;
    int FBorderBottom = 0;
};

} // namespace Quor
