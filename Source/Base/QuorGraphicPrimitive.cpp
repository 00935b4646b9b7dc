/*
 * Implements a tree of light-weight visual elements that a graphic control hosts. Constructing a
 * primitive links it into its parent's child list. Destroying it unlinks it, deletes its subtree
 * and notifies the host. Geometry setters change the rectangle and fire ResizeEvent, which also
 * clears the pending-update flag that Update() uses to skip repeated invalidations. Coordinate
 * mapping walks up the ancestors, adding content origins and scroll offsets unless an axis is
 * fixed. Painting and hit testing recurse down from the call the host makes, where each level
 * builds a child frame and clip: painting collects entries into a map keyed by z-index, and hit
 * testing keeps the topmost visible, non-transparent primitive.
 */
#include "Base/QuorGraphicPrimitive.h"

#include "Base/QuorDragDrop.h"
#include "Base/QuorGeometry.h"
#include "Base/QuorGraphicControl.h"
#include "Base/QuorPainter.h"
#include "Platform/QuorAssert.h"

#include <QWidget>

#include <algorithm>
#include <cxxabi.h>
#include <typeinfo>

QUOR_UNIT("Source/Base/QuorGraphics")

namespace Quor {

namespace {
// Reserved only when a parent's child list has no capacity yet, so small lists do not reallocate
// on each of their first appends.
constexpr size_t InitialChildCapacity = 5;
} // namespace

// ---------------------------------------------------------------- TQuorGraphicMask

TQuorGraphicMask::TQuorGraphicMask(TQuorGraphicPrimitive* owner, const TRect& r)
    : FOwner(owner)
    , FRect(r) {
    // Masking is stored as a flag on each child, so a new mask starts by unmarking every current
    // child of the owner.
    Clear();
}

void TQuorGraphicMask::Clear() {
    // Only current children are touched; children added later keep their own flag, which starts
    // false.
    for (TQuorGraphicPrimitive* child : FOwner->FChildrenGP)
        child->FMasked = false;
}

void TQuorGraphicMask::AddGP(TQuorGraphicPrimitive* gp) {
    // The mask keeps no list. ChildClip applies the mask rectangle to a child only when this flag
    // is set and the child's parent has a mask object.
    gp->FMasked = true;
}
void TQuorGraphicMask::RemoveGP(TQuorGraphicPrimitive* gp) {
    gp->FMasked = false;
}
bool TQuorGraphicMask::IsGPMasked(const TQuorGraphicPrimitive* gp) const {
    return gp->FMasked;
}

// ---------------------------------------------------------------- construction and tree

TQuorGraphicPrimitive::TQuorGraphicPrimitive(TQuorGraphicControl* control,
                                             TQuorGraphicPrimitive* parentPrimitive) {
    // FParent is still null here, so SetParentGP only appends this to the parent's list; a nil
    // parent leaves a root.
    SetParentGP(parentPrimitive);
    FGraphicControl = control;
}

// A nil parent yields a nil control, which the destructor reports.
TQuorGraphicPrimitive::TQuorGraphicPrimitive(TQuorGraphicPrimitive* parentPrimitive)
    : TQuorGraphicPrimitive(parentPrimitive ? parentPrimitive->FGraphicControl : nullptr, parentPrimitive) {}

TQuorGraphicPrimitive::~TQuorGraphicPrimitive() {
    // Detaching first means the parent's list no longer holds this. DeleteChildren then destroys
    // each child, which detaches itself from this list, before the host is told.
    DetachFromParent();
    DeleteChildren();
    if (FGraphicControl) {
        FGraphicControl->DeleteGPNotify(this);
    } else {
        // A destructor must not throw: report the broken precondition and finish the cleanup.
        ReportException(EQuorAssertionFailed(QuorUnitPath, __LINE__));
    }
}

void TQuorGraphicPrimitive::DetachFromParent() noexcept {
    if (!FParent)
        return;
    auto& siblings = FParent->FChildrenGP;
    // Linear search; only the first match is erased.
    if (const auto it = std::find(siblings.begin(), siblings.end(), this); it != siblings.end())
        siblings.erase(it);
    else // an owner took it off the list: SetParentGP's check, reported since a destructor is on the path
        ReportException(EQuorAssertionFailed(QuorUnitPath, __LINE__));
    // Cleared even when the entry was missing, so a second call returns at once.
    FParent = nullptr;
}

QString TQuorGraphicPrimitive::ClassName() const {
    // The name is demangled with the Itanium ABI call from cxxabi.h; the malloc'd buffer is
    // released by std::free through the unique_ptr.
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    // A nonzero status means demangling failed, and the mangled name is used as is.
    QString name = QString::fromLatin1(status == 0 ? demangled.get() : mangled);
    // Keeps the text after the last colon, e.g. "Quor::TQuorHeader" gives "TQuorHeader". With no
    // colon, lastIndexOf gives -1, so the whole name is kept.
    return name.mid(name.lastIndexOf(':') + 1);
}

void TQuorGraphicPrimitive::SetParentGP(TQuorGraphicPrimitive* parent) {
    // Reparenting to the same parent is a no-op, so the primitive keeps its place in the sibling
    // order.
    if (parent == FParent)
        return;
    // Both lists are checked before either changes: a failed check leaves the tree as it was.
    std::vector<TQuorGraphicPrimitive*>::iterator inOld;
    if (FParent) {
        auto& siblings = FParent->FChildrenGP;
        inOld = std::find(siblings.begin(), siblings.end(), this);
        QUOR_ASSERT(inOld != siblings.end());
    }
    if (parent) {
        const auto& children = parent->FChildrenGP;
        QUOR_ASSERT(std::find(children.begin(), children.end(), this) == children.end());
    }
    if (FParent)
        FParent->FChildrenGP.erase(inOld);
    if (parent) {
        auto& children = parent->FChildrenGP;
        if (children.capacity() == 0)
            children.reserve(InitialChildCapacity);
        // Appended last, so the primitive comes after its existing siblings in paint and hit-test
        // order.
        children.push_back(this);
    }
    // FGraphicControl is not changed by reparenting.
    FParent = parent;
}

void TQuorGraphicPrimitive::DeleteChildren() {
    // Each child removes itself from the list as it is destroyed.
    while (!FChildrenGP.empty())
        delete FChildrenGP.front();
    // shrink_to_fit is a non-binding request to give back the list's storage.
    FChildrenGP.shrink_to_fit();
}

// ---------------------------------------------------------------- geometry

void TQuorGraphicPrimitive::SetRect(const TRect& r) {
    // An unchanged rectangle fires no ResizeEvent.
    if (r == FRect)
        return;
    FRect = r;
    // The default ResizeEvent clears FUpdating, so the next Update() invalidates again.
    ResizeEvent(FRect);
}

void TQuorGraphicPrimitive::SetLeft(int left) {
    if (left == FRect.Left)
        return;
    FRect.SetLocation(left, FRect.Top);
    ResizeEvent(FRect);
}

void TQuorGraphicPrimitive::SetTop(int top) {
    if (top == FRect.Top)
        return;
    FRect.SetLocation(FRect.Left, top);
    ResizeEvent(FRect);
}

void TQuorGraphicPrimitive::SetWidth(int width) {
    if (width == FRect.Width())
        return;
    FRect.SetWidth(width);
    ResizeEvent(FRect);
}

void TQuorGraphicPrimitive::SetHeight(int height) {
    if (height == FRect.Height())
        return;
    FRect.SetHeight(height);
    ResizeEvent(FRect);
}

TRect TQuorGraphicPrimitive::BoundedRect() const {
    // Local coordinates, left/top/right/bottom. Example: 100×40 with all borders 1 gives
    // (1,1,99,39).
    return {FBorderLeft, FBorderTop, GetWidth() - FBorderRight, GetHeight() - FBorderBottom};
}

void TQuorGraphicPrimitive::SetBorder(int width) {
    SetBorder(width, width, width, width);
}

void TQuorGraphicPrimitive::SetBorder(int left, int right, int top, int bottom) {
    FBorderLeft = left;
    FBorderRight = right;
    FBorderTop = top;
    FBorderBottom = bottom;
}

void TQuorGraphicPrimitive::SetBorderBrush(const TBrush& brush, TStrokeDash dash) {
    FBorderBrush = brush;
    FBorderDash = dash;
}

// ---------------------------------------------------------------- flags and host state

void TQuorGraphicPrimitive::SetVisibility(bool visible) {
    FVisibility = visible;
    // Does not invalidate by itself, but lets the next Update() get through even if one was
    // already pending.
    FUpdating = false;
}

int TQuorGraphicPrimitive::ZIndex() const {
    // A zero or negative explicit value, like 0, inherits. Example: parent set to 3, child and
    // grandchild at 0 give 4 and 5. A root with 0 gives 0.
    if (FZIndex > 0 || !FParent)
        return FZIndex;
    return FParent->ZIndex() + 1;
}

TQuorGraphicMask* TQuorGraphicPrimitive::GetMaskObject() {
    // Created on first use, with a rectangle sized to the primitive at that moment; later resizes
    // do not change it. Building the mask unmarks all current children.
    if (!FGraphicMask)
        FGraphicMask = std::make_unique<TQuorGraphicMask>(this, TRect(0, 0, GetWidth(), GetHeight()));
    return FGraphicMask.get();
}

bool TQuorGraphicPrimitive::IsMouseOver() const {
    return FGraphicControl && FGraphicControl->GetOverGP() == this;
}

bool TQuorGraphicPrimitive::IsMouseOverRecursive() const {
    if (!FGraphicControl)
        return false;
    // Walks from the hovered primitive up through its parents, so this is true for the hovered
    // primitive and for each of its ancestors.
    for (const TQuorGraphicPrimitive* gp = FGraphicControl->GetOverGP(); gp; gp = gp->FParent)
        if (gp == this)
            return true;
    return false;
}

bool TQuorGraphicPrimitive::IsDragging() const {
    if (!FGraphicControl)
        return false;
    const TQuorDragDropObject* drag = FGraphicControl->GetDragDropObject();
    // True only while this primitive is the source of the current drag and the host reports the
    // drag as active.
    return drag && drag->GetSource() == this &&
           FGraphicControl->DragDropState() == TQuorDragDropState::dragActive;
}

void TQuorGraphicPrimitive::SetFocus() {
    if (FGraphicControl)
        FGraphicControl->SetFocusGP(this, 0);
}

TQuorEffects* TQuorGraphicPrimitive::GetEffects() const {
    return FGraphicControl ? FGraphicControl->GetEffects() : nullptr;
}

bool TQuorGraphicPrimitive::CheckClickEvent(const TPoint&, TMouseButton button, TShiftState shift) const {
    return FGraphicControl && FGraphicControl->DragDropState() != TQuorDragDropState::dragActive &&
           button == TMouseButton::mbLeft && !shift.testFlag(ssDouble) && IsMouseOver();
}

// ---------------------------------------------------------------- coordinate mapping

TPoint TQuorGraphicPrimitive::OwnScroll() const {
    // Non-scrollable primitives contribute no scroll.
    return IsScrollable() ? TPoint(GetScrollX(), GetScrollY()) : TPoint();
}

TPoint TQuorGraphicPrimitive::SiteOffset() const {
    // Each ancestor adds its content origin and takes away its scroll offsets, except on an axis in which
    // the primitive below it is fixed.
    TPoint sum;
    // The loop stops at the root, so every ancestor, root included, adds its rectangle origin.
    // Example: parent at (10,20), border 1, scrollable, scrolled (0,30), child not fixed: sum =
    // (11,21)+(0,-30) = (11,-9).
    for (const TQuorGraphicPrimitive* node = this; node->FParent; node = node->FParent) {
        const TQuorGraphicPrimitive* q = node->FParent;
        sum.Offset(q->FRect.Left + q->FBorderLeft, q->FRect.Top + q->FBorderTop);
        if (q->IsScrollable())
            sum.Offset(node->FFixedState.X ? 0 : -q->GetScrollX(),
                       node->FFixedState.Y ? 0 : -q->GetScrollY());
    }
    return sum;
}

TPoint TQuorGraphicPrimitive::MapToSite(const TPoint& point) const {
    // The point is relative to this primitive's outer top-left. Continuing the example with FRect
    // at (5,5): point (2,3) maps to (5,5)+(2,3)+(11,-9) = (18,-1).
    return FRect.TopLeft() + point + SiteOffset();
}
TPoint TQuorGraphicPrimitive::MapFromSite(const TPoint& point) const {
    return point - FRect.TopLeft() - SiteOffset();
}
TPoint TQuorGraphicPrimitive::MapViewportToSite(const TPoint& point) const {
    // Takes a point in this primitive's scrolled content, so its own scroll is subtracted.
    return MapToSite(point) - OwnScroll();
}
TPoint TQuorGraphicPrimitive::MapViewportFromSite(const TPoint& point) const {
    return point - SiteOffset() + OwnScroll();
}

TRect TQuorGraphicPrimitive::TranslateToSiteRect(const TRect& r) const {
    // The rectangle is in parent content space, as FRect is. It is shifted by this primitive's own
    // scroll and then by its ancestors' offsets.
    TRect result = r;
    const TPoint scroll = OwnScroll();
    result.Offset(-scroll.X, -scroll.Y);
    result.Offset(SiteOffset());
    return result;
}

TRect TQuorGraphicPrimitive::TranslateFromSiteRect(const TRect& r) const {
    TRect result = r;
    const TPoint offset = SiteOffset();
    result.Offset(-offset.X, -offset.Y);
    result.Offset(OwnScroll());
    return result;
}

TPoint TQuorGraphicPrimitive::LocalPointFromSite(const TPoint& sitePos) const {
    // Works out to MapFromSite(sitePos) plus OwnScroll().
    return sitePos - TranslateToSiteRect(FRect).TopLeft();
}

TPoint TQuorGraphicPrimitive::MapToGlobal(const TPoint& point) const {
    // Without a host, the site point is returned as the global point.
    return FGraphicControl ? FGraphicControl->SiteToGlobal(MapToSite(point)) : point;
}

TPoint TQuorGraphicPrimitive::MapViewportToGlobal(const TPoint& point) const {
    return FGraphicControl ? FGraphicControl->SiteToGlobal(MapViewportToSite(point)) : point;
}

TPoint TQuorGraphicPrimitive::MapFromGlobal(const TPoint& point) const {
    return MapFromSite(FGraphicControl ? FGraphicControl->GlobalToSite(point) : point);
}

TPoint TQuorGraphicPrimitive::MapViewportFromGlobal(const TPoint& point) const {
    return MapViewportFromSite(FGraphicControl ? FGraphicControl->GlobalToSite(point) : point);
}

// ---------------------------------------------------------------- invalidation

void TQuorGraphicPrimitive::Update(const TRect& r) {
    if (FGraphicControl)
        FGraphicControl->Update(TRect(MapToSite(r.TopLeft()), r.Width(), r.Height()));
}

void TQuorGraphicPrimitive::Update() {
    // In this file, FUpdating is cleared only by ResizeEvent and SetVisibility; until then,
    // repeated calls return here.
    if (FUpdating)
        return;
    FUpdating = true;
    Update(TRect(0, 0, GetWidth(), GetHeight()));
}

void TQuorGraphicPrimitive::UpdateLayout() {
    // Iterates a copy, so a child's layout may change this list without breaking the loop.
    for (TQuorGraphicPrimitive* child : std::vector<TQuorGraphicPrimitive*>(FChildrenGP))
        child->UpdateLayout();
}

// ---------------------------------------------------------------- default events

void TQuorGraphicPrimitive::PaintEvent(TQuorPainter&) {}
void TQuorGraphicPrimitive::ResizeEvent(const TRect&) {
    // Overrides that skip this base call keep the pending flag set.
    FUpdating = false;
}
void TQuorGraphicPrimitive::WheelEvent(const TPoint&, TShiftState, int, bool&) {}
void TQuorGraphicPrimitive::MouseMoveEvent(const TPoint&, TShiftState) {}
void TQuorGraphicPrimitive::MousePressEvent(const TPoint&, TMouseButton, TShiftState) {}
void TQuorGraphicPrimitive::MouseReleaseEvent(const TPoint&, TMouseButton, TShiftState) {}
void TQuorGraphicPrimitive::MouseDoubleClickEvent(const TPoint&, TMouseButton, TShiftState) {}
void TQuorGraphicPrimitive::MouseOverEvent(const TPoint&) {}
void TQuorGraphicPrimitive::KeyPressEvent(quint16&, QChar&, TShiftState) {}
void TQuorGraphicPrimitive::KeyReleaseEvent(quint16&, QChar&, TShiftState) {}
bool TQuorGraphicPrimitive::StartDragDropEvent(const TPoint&) {
    return false;
}
bool TQuorGraphicPrimitive::CheckDragDropEvent(const TPoint&, TQuorDragDropObject*) {
    return false;
}
TQuorDragDropObject* TQuorGraphicPrimitive::CreateDragDropObject(const TPoint&) {
    return nullptr;
}

void TQuorGraphicPrimitive::AcceptDragDropEvent(const TPoint&, TQuorDragDropObject* dragDropObject) {
    QUOR_ASSERT(dragDropObject);
}

void TQuorGraphicPrimitive::ShowContextMenuEvent(const TPoint& screenPos, const TPoint& localPos) {
    // Climbs until an override handles the menu; at the root, nothing happens.
    if (FParent)
        FParent->ShowContextMenuEvent(screenPos, localPos);
}

void TQuorGraphicPrimitive::StyleChanged() {
    // Iterates a copy for the same reason as UpdateLayout.
    for (TQuorGraphicPrimitive* child : std::vector<TQuorGraphicPrimitive*>(FChildrenGP))
        child->StyleChanged();
}

void TQuorGraphicPrimitive::DrawBorder(TQuorPainter& painter) {
    // Passing the full bounds as clip means no side is cut away.
    const TRect bounds(0, 0, GetWidth(), GetHeight());
    DrawBorderPrimitive(painter, FBorderBrush, FBorderDash, bounds, bounds, FBorderLeft, FBorderRight,
                        FBorderTop, FBorderBottom);
}

void TQuorGraphicPrimitive::DrawBorderPrimitive(TQuorPainter& painter, const TBrush& brush,
                                                TStrokeDash strokeDash, const TRect& rect, const TRect& clip,
                                                int borderLeft, int borderRight, int borderTop,
                                                int borderBottom) {
    // rt and bt are the exclusive right and bottom edges, derived from width and height.
    const int l = rect.Left, t = rect.Top, rt = rect.Left + rect.Width(), bt = rect.Top + rect.Height();
    struct TSide {
        int Width;
        TQuorLine Line;
    };
    // A line of width w covers the w pixels starting at its coordinate (the painter shifts by half a pen).
    const TSide sides[] = {
        {borderLeft, TQuorLine(l, t, l, bt - borderLeft)},
        {borderRight, TQuorLine(rt - borderRight, t, rt - borderRight, bt - borderRight)},
        {borderTop, TQuorLine(l, t, rt - borderTop, t)},
        {borderBottom, TQuorLine(l, bt - borderBottom, rt - borderBottom, bt - borderBottom)},
    };
    // The pen brush and dash are set once, on the first side that is drawn, so a border with
    // nothing to draw leaves the painter's pen untouched.
    bool penSet = false;
    for (const TSide& side : sides) {
        if (side.Width <= 0)
            continue;
        TQuorLine line = side.Line;
        // The copy is clipped against clip; a side wholly outside it is skipped.
        if (!intersect_line(line, clip))
            continue;
        if (!penSet) {
            TStrokeBrush pen = painter.Stroke();
            pen.AssignBrush(brush);
            painter.SetPenBrush(pen);
            painter.SetPenDash(strokeDash);
            penSet = true;
        }
        painter.SetPenThickness(side.Width);
        painter.DrawLine(line);
    }
}

// ---------------------------------------------------------------- paint collection and hit testing

TQuorGraphicPrimitive::TChildFrame TQuorGraphicPrimitive::ChildFrame(const TRect& outer) const {
    // outer is this primitive's rectangle in site space. Example: outer (0,0,200,100), borders 1,
    // visible vertical bar 12 wide, no horizontal bar: Content = (1,1,187,99).
    TChildFrame frame;
    if (IsScrollable()) {
        frame.ScrollX = GetScrollX();
        frame.ScrollY = GetScrollY();
        const TQuorGraphicPrimitive* vbar = ScrollBarVerGP();
        const TQuorGraphicPrimitive* hbar = ScrollBarHorGP();
        // A hidden scroll bar reserves no strip.
        frame.VBar = vbar && vbar->FVisibility ? vbar->GetWidth() : 0;
        frame.HBar = hbar && hbar->FVisibility ? hbar->GetHeight() : 0;
    }
    frame.Content = TRect(outer.Left + FBorderLeft, outer.Top + FBorderTop,
                          outer.Right - FBorderRight - frame.VBar, outer.Bottom - FBorderBottom - frame.HBar);
    return frame;
}

TRect TQuorGraphicPrimitive::ChildClip(const TQuorGraphicPrimitive* child, const TChildFrame& frame,
                                       const TRect& visible, int gx, int gy) const {
    TRect clip = visible;
    if (child->FMasked && FGraphicMask) {
        TRect mask = FGraphicMask->GetRect();
        // The mask is in the owner's content space; adding the border and the owner's site origin
        // brings it to site space.
        mask.Offset(FBorderLeft + gx, FBorderTop + gy);
        clip = TRect::Intersect(clip, mask);
    }
    TRect box = frame.Content;
    // The scroll bars paint into the strips reserved for them.
    if (IsScrollable() && child == ScrollBarVerGP())
        box.Right += frame.VBar;
    if (IsScrollable() && child == ScrollBarHorGP())
        box.Bottom += frame.HBar;
    return TRect::Intersect(box, clip);
}

void TQuorGraphicPrimitive::ExecutePaint(int gx, int gy, int parentScrollX, int parentScrollY, double opacity,
                                         const TRect& parentRect, TQuorPaintOrder& paintOrder) {
    if (!FVisibility)
        return;
    TRect r = FRect;
    // r becomes the outer rectangle in site space; gx and gy are the parent's content origin.
    r.Offset(gx - parentScrollX, gy - parentScrollY);
    const TRect visible = TRect::Intersect(parentRect, r);
    if (visible.IsEmpty())
        return;
    // GX and GY equal r's top-left. Opacity multiplies down the tree: 0.5 under 0.5 gives 0.25.
    const TQuorGraphicPaintData data{this, FOpacity * opacity, gx - parentScrollX + FRect.Left,
                                     gy - parentScrollY + FRect.Top, visible};
    // Within one z-index, entries follow tree order, with each parent ahead of its children.
    paintOrder[ZIndex()].push_back(data);
    // The primitive itself is still collected when its children are not drawn.
    if (!FChildrenDrawable)
        return;
    const TChildFrame frame = ChildFrame(r);
    for (TQuorGraphicPrimitive* child : FChildrenGP) {
        if (!child->FVisibility)
            continue;
        const TRect clip = ChildClip(child, frame, visible, data.GX, data.GY);
        if (clip.IsEmpty())
            continue;
        // A child fixed on an axis gets no scroll on that axis, so it stays put while its siblings
        // scroll.
        child->ExecutePaint(data.GX + FBorderLeft, data.GY + FBorderTop,
                            child->FFixedState.X ? 0 : frame.ScrollX,
                            child->FFixedState.Y ? 0 : frame.ScrollY, data.Opacity, clip, paintOrder);
    }
}

TQuorGraphicPrimitive* TQuorGraphicPrimitive::HitTest(const TPoint& point, int gx, int gy, int parentScrollX,
                                                      int parentScrollY, const TRect& parentRect,
                                                      int& zIndex) {
    TRect r = FRect;
    r.Offset(gx - parentScrollX, gy - parentScrollY);
    const TRect visible = TRect::Intersect(parentRect, r);
    // A transparent primitive returns at once, so nothing in its subtree can be hit either.
    if (!FVisibility || FTransparent || !visible.Contains(point))
        return nullptr;
    TQuorGraphicPrimitive* result = nullptr;
    const int own = ZIndex();
    // zIndex carries the best value found so far. Using >= lets a later or deeper primitive win a
    // tie.
    if (own >= zIndex) {
        result = this;
        zIndex = own;
    }
    const int originX = gx - parentScrollX + FRect.Left;
    const int originY = gy - parentScrollY + FRect.Top;
    const TChildFrame frame = ChildFrame(r);
    for (TQuorGraphicPrimitive* child : FChildrenGP) {
        if (!child->FVisibility)
            continue;
        const TRect clip = ChildClip(child, frame, visible, originX, originY);
        if (clip.IsEmpty())
            continue;
        // A child returns non-null only when it or a descendant met the running zIndex, so a later
        // sibling must reach the value earlier ones set.
        if (TQuorGraphicPrimitive* hit = child->HitTest(
                point, originX + FBorderLeft, originY + FBorderTop, child->FFixedState.X ? 0 : frame.ScrollX,
                child->FFixedState.Y ? 0 : frame.ScrollY, clip, zIndex))
            result = hit;
    }
    return result;
}

} // namespace Quor
