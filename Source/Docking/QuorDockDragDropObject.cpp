/*
 * Runs docking drags. The dragged panel or group is first floated into a real window, which the
 * window-move loop carries. Each move comes back through MoveDrag, which clears the last target,
 * places guide windows, takes a target from a guide button or the nearest edge, and updates the
 * highlight preview. On release AcceptDrag tabifies, inserts beside the target, or leaves the
 * content floating at the frame; a cancelled drag restores the group it came from. The guides and
 * the preview are translucent click-through top-level windows owned by the drag object, and
 * StopDrag clears all drag state.
 */
#include "Docking/QuorDockDragDropObject.h"

#include "Base/QuorPainter.h"
#include "Base/QuorPlatformCalls.h"
#include "Base/QuorThemeManager.h"
#include "Docking/QuorDockCentralControl.h"
#include "Docking/QuorDockControlPanel.h"
#include "Docking/QuorDockPanelManager.h"
#include "Docking/QuorDockSplitLayoutPanel.h"
#include "Docking/QuorDockTabbedLayoutPanel.h"
#include "Docking/QuorDockTitleBar.h"
#include "Docking/QuorDockWindow.h"
#include "Docking/QuorDockingConst.h"
#include "Platform/QuorAssert.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdlib>
#include <functional>

QUOR_UNIT("Source/Docking/QuorDockingDragDropObject");

namespace Quor {

namespace {

// Width of the edge band that docks beside a panel or the dock site, logical units.
constexpr int DockZoneConst = 20;
// A content that cannot float docks at the nearest side wherever it is: every distance is within reach.
constexpr int UnboundedDockZone = 32000;
// Width of the preview's outline, logical units, and its colour.
constexpr int HighlightFrameWidth = 5;
constexpr TAlphaColor HighlightFrameColor = 0xFFD3D3D3;
constexpr qreal HighlightOpacity = 0.7;
// Room kept beside the tab of an attach preview, pixels.
constexpr int TabOffsetConst = 10;
// Movement of more than this many logical units (|dx| + |dy|) from a press starts a drag.
constexpr qreal DragThreshold = 4;
// Side of a guide button, logical units; the cross over a panel is three buttons wide and high.
constexpr int GuideButtonSize = 32;
// Room between a site edge guide and its edge, logical units.
constexpr int GuideEdgeMargin = 8;
constexpr qreal GuideOpacity = 0.9;
// The sides in the order of the site guides.
constexpr TQuorDockPanelArea GuideSides[4] = {LeftDockPanelArea, TopDockPanelArea, RightDockPanelArea,
                                              BottomDockPanelArea};
// A panel torn off by its tab is held this far inside the left and right edges of its caption, logical.
constexpr qreal TabDragCaptionInset = 8;

// Every control panel of the subtree whose class is exactly the control panel's: documents do not count.
QList<TQuorDockControlPanel*> PlainControlPanels(TQuorDockPanelBase* panel) {
    QList<TQuorDockControlPanel*> result;
    if (!panel)
        return result;
    // The cast relies on every panel found under the control panel class name being a
    // TQuorDockControlPanel.
    for (TQuorDockPanelBase* found : panel->FindPanels(ControlPanelClassName))
        result.append(static_cast<TQuorDockControlPanel*>(found));
    return result;
}

TQuorDockWindow* FloatingWindowOf(const TQuorDockPanelBase* panel) {
    // Nil for a nil panel, or when the panel's window is not a TQuorDockWindow.
    return panel ? dynamic_cast<TQuorDockWindow*>(panel->GetDockWindow()) : nullptr;
}

// The split or document layout that is the root of a floating window.
bool IsWindowRoot(const TQuorDockPanelBase* panel) {
    const TQuorDockWindow* window = FloatingWindowOf(panel);
    // Being inside a floating window is not enough: the panel must be that window's root and a
    // split.
    return window && window->GetLayoutPanel() == panel &&
           qobject_cast<const TQuorDockSplitLayoutPanel*>(panel);
}

QRect ToPixelQRect(const TRect& r) {
    // TRect holds Left/Top/Right/Bottom, while QRect is built from an origin and a size.
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

// A transparent image of a size with `paint` drawn on it.
QImage RenderTransparent(const QSize& size, const std::function<void(QPainter&)>& paint) {
    // Premultiplied ARGB filled with transparent, so pixels the paint leaves alone stay clear.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter);
    return image;
}

// Clears a translucent window and lets `paint` draw it in device pixels (outlines and rectangles are measured
// in them), given the device pixel ratio.
void PaintInDevicePixels(QWidget& window, const std::function<void(QPainter&, qreal dpr)>& paint) {
    QuorGuard([&] {
        QPainter painter(&window);
        const qreal dpr = window.devicePixelRatioF();
        // Source mode wipes what the window showed before, alpha included; normal blending then
        // resumes for the drawing.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(window.rect(), Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        // Scaling by 1/dpr lets the paint work in device pixels while the widget is measured in
        // logical ones.
        painter.scale(1 / dpr, 1 / dpr);
        paint(painter, dpr);
    });
}

} // namespace

// ---------------------------------------------------------------- TQuorDockHighlightWindow

TQuorDockHighlightWindow::TQuorDockHighlightWindow(TQuorDockDragDropObject* dragDropObject)
    : TQuorForm(nullptr)
    , FDragDropObject(dragDropObject) {
    // Click-through, never activated and always on top, so the pointer and focus stay with the
    // window being dragged.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    SetFrameThickness(0);
}

void TQuorDockHighlightWindow::SetTabPosition(TQuorDockTabPosition position) {
    FTabPosition = position;
    update();
}

void TQuorDockHighlightWindow::SetTabVisible(bool value) {
    FTabVisible = value;
    update();
}

void TQuorDockHighlightWindow::SetTabRect(const TRect& rect) {
    FTabRect = rect;
    update();
}

QImage TQuorDockHighlightWindow::Render(const QSize& size, float scale) const {
    // The same picture as the window, drawn into an image of a given pixel size and scale.
    return RenderTransparent(size, [&](QPainter& painter) { Paint(painter, size, scale); });
}

void TQuorDockHighlightWindow::paintEvent(QPaintEvent*) {
    PaintInDevicePixels(*this, [&](QPainter& painter, qreal dpr) {
        // The pixel size is the logical size times dpr, rounded.
        Paint(painter, QSize(int(Round(width() * dpr)), int(Round(height() * dpr))), float(dpr));
    });
}

// The body (and the tab below it in attach mode) in the highlight colour, the outline around both.
void TQuorDockHighlightWindow::Paint(QPainter& painter, const QSize& pixels, float scale) const {
    const int w = DPI_Scaled(HighlightFrameWidth, scale);
    const TRect c(0, 0, pixels.width(), pixels.height());
    const bool tab = FTabVisible && FTabPosition == BottomTabPosition;
    const int tw = FTabRect.Width();
    const int th = FTabRect.Height();
    const TQuorDockPanelManager* manager = FDragDropObject ? FDragDropObject->GetManager() : nullptr;
    const TAlphaColor highlight =
        manager && manager->GetThemeManager()
            ? manager->GetThemeManager()->Palette().GetColor(TQuorPalette::Highlight)
            : TQuorPalette().GetColor(TQuorPalette::Highlight);
    painter.setOpacity(HighlightOpacity);
    const QColor fill = QColor::fromRgba(highlight);
    // Example with frame width w = 6 on a 100x80 preview: without a tab the body is (6,6)-(94,74);
    // with a 20-high tab the body stops 20 above the bottom, at 60.
    TRect body(c.Left + w, c.Top + w, c.Right - w, c.Bottom - (tab ? th : w));
    painter.fillRect(ToPixelQRect(body), fill);
    // The tab sits under the body's left end: in the example with a 40-wide tab, a fill of 34x14
    // starting at (6,60).
    if (tab)
        painter.fillRect(QRect(body.Left, c.Bottom - th, tw - w, th - w), fill);
    QPen pen(QColor::fromRgba(HighlightFrameColor), w);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The outline is drawn half the pen width inside the edges, so the flat-capped stroke lies
    // within the window; with w = 6 it runs along (3,3)-(97,77).
    const int half = int(Round(w / 2.0));
    const TRect o(c.Left + half, c.Top + half, c.Right - half, c.Bottom - half);
    if (!tab) {
        painter.drawRect(QRectF(o.Left, o.Top, o.Width(), o.Height()));
        return;
    }
    // Body and tab outlined as one shape: down the left side, along the tab's bottom, up its right
    // side to the body's bottom, across, and up the right side.
    const QPolygonF outline({QPointF(o.Left, o.Top), QPointF(o.Left, o.Bottom),
                             QPointF(o.Left + tw, o.Bottom), QPointF(o.Left + tw, o.Bottom + w - th),
                             QPointF(o.Right, o.Bottom + w - th), QPointF(o.Right, o.Top)});
    painter.drawPolygon(outline);
}

// ---------------------------------------------------------------- TQuorDockGuideWindow

TQuorDockGuideWindow::TQuorDockGuideWindow(TQuorDockDragDropObject* dragDropObject,
                                           TQuorDockPanelBase* target, bool siteEdge)
    : TQuorForm(nullptr)
    , FDragDropObject(dragDropObject)
    , FTarget(target)
    , FSiteEdge(siteEdge) {
    // Same window settings as the preview: the guides must never take the pointer or focus from
    // the drag.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    SetFrameThickness(0);
}

void TQuorDockGuideWindow::Place(TQuorDockPanelAreas areas, const TPoint& centre, float scale) {
    FAreas = areas;
    FCell = ToPixel(GuideButtonSize, scale);
    // A panel guide is a 3x3 grid of cells around the centre; a site edge guide is a single cell.
    // Example: with a 32-pixel cell the cross is 96 square, and a centre at (500,300) puts it at
    // (452,252)-(548,348).
    const int side = FCell * (FSiteEdge ? 1 : 3);
    const TPoint topLeft(centre.X - side / 2, centre.Y - side / 2);
    SetScreenGeometry(TRect(topLeft.X, topLeft.Y, topLeft.X + side, topLeft.Y + side));
    update();
}

TRect TQuorDockGuideWindow::LocalButtonRect(TQuorDockPanelArea area) const {
    // Areas not in the set get an empty rect, which both the hit test and the painting skip.
    if (!FAreas.Contains(area))
        return TRect();
    // A site edge guide has one button filling its window, whatever side it stands for.
    if (FSiteEdge)
        return TRect(0, 0, FCell, FCell);
    // Inside keeps the middle cell; each side takes the cell next to the middle towards it.
    int column = 1, row = 1;
    switch (area) {
    case LeftDockPanelArea:
        column = 0;
        break;
    case RightDockPanelArea:
        column = 2;
        break;
    case TopDockPanelArea:
        row = 0;
        break;
    case BottomDockPanelArea:
        row = 2;
        break;
    case InsideDockPanelArea:
        break;
    }
    return TRect(column * FCell, row * FCell, (column + 1) * FCell, (row + 1) * FCell);
}

TRect TQuorDockGuideWindow::ButtonRect(TQuorDockPanelArea area) const {
    TRect r = LocalButtonRect(area);
    if (r.IsEmpty())
        return r;
    const TRect window = GetScreenGeometry();
    // The local cell is moved by the window's screen origin, so hit tests compare screen points.
    r.Offset(window.Left, window.Top);
    return r;
}

bool TQuorDockGuideWindow::AreaAt(const TPoint& point, TQuorDockPanelArea& area) const {
    // A hidden guide takes no hits.
    if (!isVisible())
        return false;
    for (TQuorDockPanelArea candidate : {LeftDockPanelArea, RightDockPanelArea, TopDockPanelArea,
                                         BottomDockPanelArea, InsideDockPanelArea}) {
        // At most one cell holds a point: the cells of the cross do not overlap, and a site guide
        // holds one area.
        if (ButtonRect(candidate).Contains(point)) {
            area = candidate;
            return true;
        }
    }
    return false;
}

void TQuorDockGuideWindow::SetHotArea(int area) {
    // -1 clears the hot button; a repaint happens only on a change.
    if (area == FHotArea)
        return;
    FHotArea = area;
    update();
}

QImage TQuorDockGuideWindow::Render(const QSize& size, float scale) const {
    return RenderTransparent(size, [&](QPainter& painter) { Paint(painter, scale); });
}

void TQuorDockGuideWindow::paintEvent(QPaintEvent*) {
    PaintInDevicePixels(*this, [&](QPainter& painter, qreal dpr) { Paint(painter, float(dpr)); });
}

// Each button: a square in the window colour with a highlight border and an arrow towards its side (a
// small tabbed page in the middle); the button under the pointer is filled with the highlight colour.
void TQuorDockGuideWindow::Paint(QPainter& painter, float scale) const {
    const TQuorDockPanelManager* manager = FDragDropObject ? FDragDropObject->GetManager() : nullptr;
    const TQuorPalette palette =
        manager && manager->GetThemeManager() ? manager->GetThemeManager()->Palette() : TQuorPalette();
    const QColor highlight = QColor::fromRgba(palette.GetColor(TQuorPalette::Highlight));
    const QColor window = QColor::fromRgba(palette.GetWindow());
    const QColor hotGlyph = QColor::fromRgba(palette.GetColor(TQuorPalette::HighlightedText));
    const int inset = DPI_Scaled(2, scale);
    // At least one pixel, even where scaling would round the border to zero.
    const int border = std::max(1, DPI_Scaled(1, scale));
    painter.setOpacity(GuideOpacity);
    painter.setRenderHint(QPainter::Antialiasing);
    for (TQuorDockPanelArea area : {LeftDockPanelArea, RightDockPanelArea, TopDockPanelArea,
                                    BottomDockPanelArea, InsideDockPanelArea}) {
        const TRect r = LocalButtonRect(area);
        if (r.IsEmpty())
            continue;
        const bool hot = FHotArea == int(area);
        const QRectF button(r.Left + inset, r.Top + inset, r.Width() - 2 * inset, r.Height() - 2 * inset);
        painter.setPen(QPen(highlight, border));
        painter.setBrush(hot ? highlight : window);
        painter.drawRoundedRect(button, inset * 2, inset * 2);
        const QColor glyph = hot ? hotGlyph : highlight;
        const QPointF c = button.center();
        // a is a quarter of the button's width; the glyphs span about 2a around the centre.
        const qreal a = button.width() / 4;
        painter.setPen(Qt::NoPen);
        painter.setBrush(glyph);
        if (area == InsideDockPanelArea) {
            // The Inside glyph is a page with a small tab on its upper left.
            painter.drawRect(QRectF(c.x() - a, c.y() - a * 0.6, a * 2, a * 1.6));
            painter.drawRect(QRectF(c.x() - a, c.y() - a, a, a * 0.4));
            continue;
        }
        // The arrow points at the side the drop takes.
        QPolygonF arrow;
        switch (area) {
        case LeftDockPanelArea:
            arrow << QPointF(c.x() - a, c.y()) << QPointF(c.x() + a * 0.6, c.y() - a)
                  << QPointF(c.x() + a * 0.6, c.y() + a);
            break;
        case RightDockPanelArea:
            arrow << QPointF(c.x() + a, c.y()) << QPointF(c.x() - a * 0.6, c.y() - a)
                  << QPointF(c.x() - a * 0.6, c.y() + a);
            break;
        case TopDockPanelArea:
            arrow << QPointF(c.x(), c.y() - a) << QPointF(c.x() - a, c.y() + a * 0.6)
                  << QPointF(c.x() + a, c.y() + a * 0.6);
            break;
        default:
            arrow << QPointF(c.x(), c.y() + a) << QPointF(c.x() - a, c.y() - a * 0.6)
                  << QPointF(c.x() + a, c.y() - a * 0.6);
            break;
        }
        painter.drawPolygon(arrow);
    }
}

// ---------------------------------------------------------------- TQuorDockDragDropObject

TQuorDockDragDropObject::TQuorDockDragDropObject(TQuorDockPanelManager* manager)
    : FManager(manager) {
    QUOR_ASSERT(manager);
}

TQuorDockDragDropObject::~TQuorDockDragDropObject() = default;

void TQuorDockDragDropObject::StartDrag() {
    // FStartDrag is what IsDragStart reports; the queued tab drag and the cancel handling in
    // ExecDrag both read it.
    FStartDrag = true;
    FLastRect = TRect();
    FArmedTabPanel = nullptr;
}

void TQuorDockDragDropObject::StopDrag() {
    // Every piece of drag state is reset and the preview and guide windows are destroyed, so the
    // next drag starts from nothing.
    FArmedTabPanel = nullptr;
    FDockPanel = nullptr;
    FStartDrag = false;
    FDragFrameRect = TRect();
    ClearTarget();
    FPhantomControl.reset();
    DestroyGuides();
    FGuideDiamondVisible = false;
}

void TQuorDockDragDropObject::ClearTarget() {
    FTargetPanel = nullptr;
    FAttach = false;
    FCenterDock = false;
    FSideDock = false;
}

void TQuorDockDragDropObject::RunDrag(TQuorDockPanelBase* subject, const QPointF& offset) {
    ExecDrag(subject, offset);
    // The drop is taken only if the drag is still started after the move loop; a cancel clears
    // FStartDrag inside ExecDrag, so nothing drops.
    if (IsDragStart())
        AcceptDrag();
    StopDrag();
}

bool TQuorDockDragDropObject::IsPastDragThreshold(const QPointF& delta, float scale) {
    // The scale multiplies both sides and cancels out: a move of 3 + 2 = 5 logical units passes at
    // any scale, while 2 + 2 = 4 does not.
    return (std::abs(delta.x()) + std::abs(delta.y())) * scale > DragThreshold * scale;
}

void TQuorDockDragDropObject::ArmTabDrag(TQuorDockControlPanel* panel, const QPointF& pressPos) {
    QUOR_ASSERT(panel);
    StartDrag();
    // Only the press is recorded here; the drag itself begins when PostArmedTabDrag's queued call
    // runs.
    FArmedTabPanel = panel;
    FArmedTabPos = pressPos;
}

void TQuorDockDragDropObject::PostArmedTabDrag() {
    TQuorDockControlPanel* panel = FArmedTabPanel;
    // Nothing is posted once the drag was stopped or the panel disarmed.
    if (!panel || !FStartDrag)
        return;
    // Queued on the panel: a panel that goes first takes the call with it.
    QMetaObject::invokeMethod(
        panel,
        [panel] {
            TQuorDockPanelManagerBase* manager = panel->DockManager();
            TQuorDockDragDropObject* drag = manager ? manager->GetDragDropObject() : nullptr;
            // The call goes ahead only while this same panel is still armed and the drag still
            // started, so a stopped or re-armed drag ignores it.
            if (drag && drag->IsDragStart() && drag->GetArmedTabPanel() == panel)
                QuorGuard([&] { drag->RunArmedTabDrag(panel); });
        },
        Qt::QueuedConnection);
}

// The panel alone goes. Its window appears where the panel was and is then carried so that its caption,
// at the pressed column, is under the cursor, as when a caption is dragged.
void TQuorDockDragDropObject::RunArmedTabDrag(TQuorDockControlPanel* panel) {
    const float scale = GetScaleFactorForControl(panel);
    const TRect rect = panel->ScreenRect();
    // Example at scale 1: a panel spanning x 100..300 pressed at x 50 is held at x 108, the clamp
    // range being 108..292; with a visible 24-high title bar it is held 12 below the panel's top.
    const qreal left = rect.Left / scale + TabDragCaptionInset;
    // max keeps the range valid for a panel narrower than two insets.
    const qreal right = std::max(left, rect.Right / scale - TabDragCaptionInset);
    const TQuorDockTitleBar* title = panel->GetTitleBar();
    const qreal captionMiddle = title && title->isVisible() ? title->height() / 2.0 : TabDragCaptionInset;
    const QPointF offset(std::clamp(FArmedTabPos.x(), left, right), rect.Top / scale + captionMiddle);
    // Cleared before the drag runs, so the queued check no longer matches this panel.
    FArmedTabPanel = nullptr;
    RunDrag(panel, offset);
}

float TQuorDockDragDropObject::DragScale() const {
    // The scale of the dragged content while there is one, else that of the main root.
    if (FDockPanel)
        return GetScaleFactorForControl(FDockPanel);
    return GetScaleFactorForControl(FManager->GetRootLayout());
}

TQuorDockPanelBase* TQuorDockDragDropObject::GetCentralPanel() const {
    return FManager->LayoutEngine()->GetCentralPanel();
}

// The subject is floated into a real window first (unless it already is one), then our window-move loop
// carries that window; every move of its form comes back through MoveDrag.
void TQuorDockDragDropObject::ExecDrag(TQuorDockPanelBase* panel, const QPointF& offset) {
    QUOR_ASSERT(panel);
    // Without the transparent mode a drag still moves a real window: that is the only mode there is.
    FUseAlphaDragDrop = true;
    const float scale = GetScaleFactorForControl(panel);
    TQuorDockWindow* window = nullptr;
    FOrigin = TDragOrigin();
    {
        const TQuorDockManagerBatch batch(FManager);
        // A panel that is already its floating window's root is carried as it is; anything else is
        // floated into a new window at its current screen rect.
        if (IsWindowRoot(panel)) {
            window = FloatingWindowOf(panel);
        } else {
            // Inside the batch: the owners the panels remember are the ones the batch has just taken.
            RememberOrigin(panel);
            window = FManager->AddDockWindow(panel, panel->ScreenRect());
        }
    }
    // If floating gave no window, or one with no root, the drag ends without moving anything.
    if (!window || !window->GetLayoutPanel()) {
        StopDrag();
        return;
    }
    // The grabbed point is where the drag frame is measured from, so the frame follows the window exactly.
    InitDrag(window->GetLayoutPanel(), ToPixelPoint(offset, scale), window->GetScreenGeometry());
    // Blocks in the window-move loop; false means the loop ended without a release.
    const bool released = TQuorCustomForm::StartDrag(window->GetForm(), RoundPoint(offset));
    if (!released && FStartDrag) {
        // Esc: the loop has put the window back; nothing is dropped, and what was docked docks again.
        FStartDrag = false;
        FPhantomControl.reset();
        RestoreOrigin();
    }
    // The remembered origin is kept only for the length of this drag.
    FOrigin = TDragOrigin();
}

void TQuorDockDragDropObject::RememberOrigin(TQuorDockPanelBase* panel) {
    auto* group = qobject_cast<TQuorDockTabbedLayoutPanel*>(panel);
    // The group is the dragged panel when that is tabbed, else its parent; an auto-hide group or a
    // parent that is not tabbed leaves the origin empty, so a cancel restores nothing.
    if (!group)
        group = qobject_cast<TQuorDockTabbedLayoutPanel*>(panel->GetParentPanel());
    if (!group || group->IsAutoHide())
        return;
    FOrigin.Group = group;
    FOrigin.Active = group->ActivePanel();
    for (TQuorDockPanelBase* child : group->Children()) {
        auto* tab = qobject_cast<TQuorDockControlPanel*>(child);
        if (!tab)
            continue;
        FOrigin.Tabs.append(tab);
        // The infos are copied by value, so what changes in a tab's info during the drag does not
        // reach them.
        FOrigin.Infos.append(*tab->GetInfo());
    }
}

// The tabs go back into their group in their old order (the ones that stayed are taken out and put in
// again behind those before them), with the same tab shown and the owners they remembered, so that the
// window the drag made is no one's owner and goes at the end of the batch.
void TQuorDockDragDropObject::RestoreOrigin() {
    TQuorDockTabbedLayoutPanel* group = FOrigin.Group;
    // Nothing to restore without a remembered group, or once there is no dragged panel.
    if (!group || !FDockPanel)
        return;
    const QList<TQuorDockControlPanel*> carried = GetControlPanels(FDockPanel);
    const TQuorDockManagerBatch batch(FManager);
    TQuorDockLayoutEngine* engine = FManager->LayoutEngine();
    for (qsizetype i = 0; i < FOrigin.Tabs.size(); ++i) {
        TQuorDockControlPanel* tab = FOrigin.Tabs[i];
        // Nil tabs are skipped. A tab is put back only if it stayed in the group or travels in the
        // dragged content; one that went elsewhere meanwhile stays there.
        if (!tab || (tab->GetParentPanel() != group && !carried.contains(tab)))
            continue;
        // Each tab is detached and then given the group as parent again, so it lands after the
        // tabs already restored and the old order is rebuilt.
        engine->DetachDockPanel(tab);
        tab->SetParentPanel(group);
        tab->GetInfo()->Assign(FOrigin.Infos[i]);
    }
    // The old active tab is shown again only if it is back in the group.
    if (FOrigin.Active && FOrigin.Active->GetParentPanel() == group)
        group->SetActivePanel(FOrigin.Active, false, true);
    // A hidden floating window that holds the group is shown again.
    if (auto* window = dynamic_cast<TQuorDockWindow*>(group->TopDockWindow()); window && !window->IsVisible())
        window->Show();
}

void TQuorDockDragDropObject::InitDrag(TQuorDockPanelBase* panel, const TPoint& point, const TRect& rect) {
    // A drag panel must not be set already: StopDrag has to run between two drags.
    QUOR_ASSERT(!FDockPanel && panel);
    FDockPanel = panel;
    FSnapPoint = point;
    FLastPos = point;
    FDragFrameRect = rect;
    ClearTarget();
    FAttachLast = false;
    FFloatable = true;
    FDockable = true;
    DestroyGuides();
    FGuideDiamondVisible = FManager->IsDockingGuidesShown();
    // Floatable and dockable hold only if every plain control panel allows them; one panel with no
    // allowed areas makes the whole content undockable. Documents are not looked at.
    for (TQuorDockControlPanel* control : PlainControlPanels(panel)) {
        const TQuorDockPanelFeatures features = control->GetFeatures();
        if (!features.Contains(DockPanelFloatable))
            FFloatable = false;
        if (!features.Contains(DockPanelDockable) || control->GetAllowedAreas().IsEmpty())
            FDockable = false;
    }
}

void TQuorDockDragDropObject::MoveDrag(const TPoint& point, TShiftState shift) {
    if (!FDockPanel)
        return;
    // The frame moves by the pointer's step since the last move, so it keeps its offset from the
    // grabbed point.
    FDragFrameRect.Offset(point.X - FLastPos.X, point.Y - FLastPos.Y);
    // Each move starts with no target; one is set again only if a guide or an edge takes the
    // point.
    ClearTarget();
    // Holding Ctrl, or content that cannot dock, means no guides and no target: the content just
    // floats.
    const bool docking = !shift.testFlag(TShiftStateFlag::ssCtrl) && FDockable;
    if (docking && FGuideDiamondVisible)
        UpdateGuides(point);
    else
        DestroyGuides();
    // A guide button under the pointer decides; elsewhere the edges do.
    if (docking && !(FGuideDiamondVisible && TakeGuideAt(point)))
        FindLayout(point);
    FLastPos = point;
    const bool previewShown = FPhantomControl && FPhantomControl->isVisible();
    UpdateRect(false);
    // The guides stay above a preview that has just appeared.
    if (!previewShown && FPhantomControl && FPhantomControl->isVisible())
        for (TQuorDockGuideWindow* guide : GetGuideWindows())
            guide->raise();
    // Zeroed after the first move. AcceptDrag refuses while it is non-zero, so a release before
    // any move drops nothing.
    FSnapPoint = TPoint(0, 0);
}

QList<TQuorDockGuideWindow*> TQuorDockDragDropObject::GetGuideWindows() const {
    QList<TQuorDockGuideWindow*> guides;
    // The panel guide comes first and then the site guides in GuideSides order; TakeGuideAt gives
    // a hit to the first of them.
    if (FPanelGuide)
        guides.append(FPanelGuide.get());
    for (const std::unique_ptr<TQuorDockGuideWindow>& guide : FSiteGuides)
        if (guide)
            guides.append(guide.get());
    return guides;
}

void TQuorDockDragDropObject::DestroyGuides() {
    FPanelGuide.reset();
    for (std::unique_ptr<TQuorDockGuideWindow>& guide : FSiteGuides)
        guide.reset();
}

TQuorDockPanelAreas TQuorDockDragDropObject::GuideAreasFor(TQuorDockPanelBase* target, bool siteEdge) {
    TQuorDockPanelAreas areas;
    // IsDockToAreaEnabled answers for the target as the edge test would; FTargetArea is not touched.
    for (TQuorDockPanelArea side : GuideSides)
        if (IsDockToAreaEnabled(target, side, false))
            areas = areas + TQuorDockPanelAreas{side};
    auto* tabbed = qobject_cast<TQuorDockTabbedLayoutPanel*>(target);
    // Inside is offered only on a tabbed target that supports tabbing and takes an append, never
    // on a site edge guide.
    if (!siteEdge && tabbed && IsLayoutPanelSupported(tabbed, TQuorDockLayoutPanel::Tabbed) &&
        IsAppendEnabled(tabbed))
        areas = areas + TQuorDockPanelAreas{InsideDockPanelArea};
    return areas;
}

// The cross goes over the group, the central panel or the floating window's root under the pointer; the
// main root has the edge guides instead, and a splitter gap has none.
void TQuorDockDragDropObject::UpdateGuides(const TPoint& point) {
    TQuorDockLayoutEngine* engine = FManager->LayoutEngine();
    TQuorDockSplitLayoutPanel* root = engine->GetRootPanel();
    const TQuorDockWindow* dragged = FloatingWindowOf(FDockPanel);
    TQuorDockPanelBase* target = nullptr;
    for (TQuorDockCustomWindow* custom : engine->GetWindowList()) {
        auto* window = dynamic_cast<TQuorDockWindow*>(custom);
        // The window being dragged is skipped, or the pointer would always find that window
        // itself.
        if (!window || window == dragged || !window->IsVisible() || !window->GetLayoutPanel())
            continue;
        if ((target = CandidateAt(window->GetLayoutPanel(), point)))
            break;
    }
    if (!target && root)
        target = CandidateAt(root, point);
    // The main root gets the edge guides instead of a cross, and a split that is not a window root
    // is what CandidateAt returns in the gap between its children.
    if (target == root || (qobject_cast<TQuorDockSplitLayoutPanel*>(target) && !IsWindowRoot(target)))
        target = nullptr;
    const TQuorDockPanelAreas areas = target ? GuideAreasFor(target, false) : TQuorDockPanelAreas();
    const float scale = DragScale();
    if (areas.IsEmpty()) {
        FPanelGuide.reset();
    } else {
        // A new cross window is made only when the target changes; otherwise the old one is moved.
        if (!FPanelGuide || FPanelGuide->GetTarget() != target)
            FPanelGuide = std::make_unique<TQuorDockGuideWindow>(this, target, false);
        const TRect r = target->ScreenRect();
        FPanelGuide->Place(areas, TPoint(r.Left + r.Width() / 2, r.Top + r.Height() / 2), scale);
        FPanelGuide->show();
    }
    const TQuorDockPanelAreas siteAreas =
        root && root->isVisible() ? GuideAreasFor(root, true) : TQuorDockPanelAreas();
    const TRect site = root ? root->ScreenRect() : TRect();
    // Each edge guide's centre lies the margin plus half a button in from its edge, so the button
    // starts a margin inside the site. Example with an 8-pixel margin and a 32-pixel button: the
    // centre is 24 in, and the button spans 8..40.
    const int reach = ToPixel(GuideEdgeMargin, scale) + ToPixel(GuideButtonSize, scale) / 2;
    const TPoint middle(site.Left + site.Width() / 2, site.Top + site.Height() / 2);
    for (int i = 0; i < 4; ++i) {
        const TQuorDockPanelArea side = GuideSides[i];
        std::unique_ptr<TQuorDockGuideWindow>& guide = FSiteGuides[i];
        // Sides the root refuses have no guide, and a guide made for one earlier is destroyed.
        if (!siteAreas.Contains(side)) {
            guide.reset();
            continue;
        }
        if (!guide)
            guide = std::make_unique<TQuorDockGuideWindow>(this, root, true);
        const TPoint centre = side == LeftDockPanelArea    ? TPoint(site.Left + reach, middle.Y)
                              : side == RightDockPanelArea ? TPoint(site.Right - reach, middle.Y)
                              : side == TopDockPanelArea   ? TPoint(middle.X, site.Top + reach)
                                                           : TPoint(middle.X, site.Bottom - reach);
        guide->Place(TQuorDockPanelAreas{side}, centre, scale);
        guide->show();
    }
}

bool TQuorDockDragDropObject::TakeGuideAt(const TPoint& point) {
    TQuorDockGuideWindow* hit = nullptr;
    // Only the first guide holding the point is hot; every other one is set to -1, so one button
    // lights at a time.
    TQuorDockPanelArea area = LeftDockPanelArea;
    for (TQuorDockGuideWindow* guide : GetGuideWindows()) {
        if (!hit && guide->AreaAt(point, area)) {
            hit = guide;
            guide->SetHotArea(int(area));
        } else {
            guide->SetHotArea(-1);
        }
    }
    // With no hit, or a guide without a target, the edge test runs instead.
    if (!hit || !hit->GetTarget())
        return false;
    TQuorDockPanelBase* target = hit->GetTarget();
    FTargetPanel = target;
    // Inside is a tab drop, and the preview covers the whole target.
    if (area == InsideDockPanelArea) {
        FAttach = true;
        FCenterDock = true;
        FContainerRect = target->ScreenRect();
        return true;
    }
    FTargetArea = area;
    FSideDock = true;
    // A side button gives the same preview rectangle as an edge drop on that side.
    CalculateDockRect(FDockPanel, area, FContainerRect, target);
    return true;
}

// Floating windows first (most recently activated first), then the main site.
bool TQuorDockDragDropObject::FindLayout(const TPoint& point) {
    TQuorDockLayoutEngine* engine = FManager->LayoutEngine();
    const TQuorDockWindow* dragged = FloatingWindowOf(FDockPanel);
    for (TQuorDockCustomWindow* custom : engine->GetWindowList()) {
        auto* window = dynamic_cast<TQuorDockWindow*>(custom);
        if (!window || window == dragged || !window->IsVisible() || !window->GetLayoutPanel())
            continue;
        // The first window that takes the point wins; the main site is tried only when none does.
        if (FindLayoutIn(window->GetLayoutPanel(), point))
            return true;
    }
    return engine->GetRootPanel() && FindLayoutIn(engine->GetRootPanel(), point);
}

TQuorDockPanelBase* TQuorDockDragDropObject::CandidateAt(TQuorDockPanelBase* root,
                                                         const TPoint& point) const {
    // The deepest visible panel under the point, first child first.
    if (!root->isVisible() || !root->ScreenRect().Contains(point))
        return nullptr;
    TQuorDockPanelBase* deepest = root;
    // The descent stops at a panel that is not a layout, or when no visible child holds the point.
    for (bool descended = true; descended;) {
        descended = false;
        const auto* layout = qobject_cast<TQuorDockLayoutPanel*>(deepest);
        if (!layout)
            break;
        for (TQuorDockPanelBase* child : layout->Children()) {
            if (child->isVisible() && child->ScreenRect().Contains(point)) {
                deepest = child;
                descended = true;
                break;
            }
        }
    }
    // The climb then ends at the nearest layout or central control, so a control panel under the
    // point gives the group around it.
    TQuorDockPanelBase* candidate = deepest;
    while (candidate && !qobject_cast<TQuorDockLayoutPanel*>(candidate) &&
           !qobject_cast<TQuorDockCentralControl*>(candidate))
        candidate = candidate->GetParentPanel();
    // When no ancestor qualifies, the root stands in.
    return candidate ? candidate : root;
}

bool TQuorDockDragDropObject::FindLayoutIn(TQuorDockPanelBase* root, const TPoint& point) {
    TQuorDockPanelBase* candidate = CandidateAt(root, point);
    if (!candidate)
        candidate = root;
    const TRect rect = candidate->ScreenRect();
    auto* tabbed = qobject_cast<TQuorDockTabbedLayoutPanel*>(candidate);
    // A tabbed group whose tab-drop zone holds the point takes the content as a tab; otherwise the
    // nearest side decides.
    if (tabbed && IsLayoutPanelSupported(tabbed, TQuorDockLayoutPanel::Tabbed) &&
        tabbed->CanDockInRect(rect, point) && IsAppendEnabled(candidate)) {
        FAttach = true;
        FTargetPanel = candidate;
        FContainerRect = rect;
        return true;
    }
    // candidate != root marks an inner panel: only the root is tested from outside its edges.
    if (CheckDock(rect, point, candidate != root, candidate)) {
        FTargetPanel = candidate;
        CalculateDockRect(FDockPanel, FTargetArea, FContainerRect, candidate);
        return true;
    }
    return false;
}

// The side of `rect` nearest to `point`: top, bottom, left, right in that order, an earlier side keeping a
// tie.
bool TQuorDockDragDropObject::CheckDock(const TRect& rect, const TPoint& point, bool inner,
                                        TQuorDockPanelBase* panel) {
    const float scale = DragScale();
    int zone = ToPixel(DockZoneConst, scale);
    double ratio = ToPixel(1, scale);
    // Content that cannot float docks at the nearest side of any inner panel it is over: the zone
    // becomes unbounded, and horizontal distances are weighted by height/width. Example: in a
    // 400x100 panel the weight is 0.25, so 80 from the left counts as 20.
    if (inner && !FFloatable) {
        if (rect.Width() > 1 && rect.Height() > 1)
            ratio = double(rect.Height()) / rect.Width();
        zone = UnboundedDockZone;
    }
    // A target of zero width or height takes nothing.
    if (rect.Width() == 0 || rect.Height() == 0)
        return false;
    if (inner) {
        if (!rect.Contains(point))
            return false;
    } else {
        // The root also takes points in a band of that width outside its edges.
        const int band = ToPixel(DockZoneConst, scale);
        const TRect outer(rect.Left - band, rect.Top - band, rect.Right + band, rect.Bottom + band);
        if (!outer.Contains(point))
            return false;
    }
    // Inside a panel every side's difference is zero or more; for the root the sign flips, so only
    // sides the point is on or beyond count.
    const int sign = inner ? 1 : -1;
    struct TSide {
        TQuorDockPanelArea Area;
        int Difference;
        double Weight;
    };
    const TSide sides[] = {{TopDockPanelArea, point.Y - rect.Top, 1},
                           {BottomDockPanelArea, rect.Bottom - point.Y, 1},
                           {LeftDockPanelArea, point.X - rect.Left, ratio},
                           {RightDockPanelArea, rect.Right - point.X, ratio}};
    // Example with a 20-pixel zone and weight 1: a point 5 from the top and 12 from the left docks
    // Top, and one 25 from every side docks nowhere.
    double best = zone;
    bool taken = false;
    for (const TSide& side : sides) {
        const double distance = std::abs(side.Difference) * side.Weight;
        // Strict < lets an earlier side keep a tie.
        if (distance < best && side.Difference * sign >= 0) {
            FTargetArea = side.Area;
            best = distance;
            taken = true;
        }
    }
    // Only the nearest side is tried: if the target refuses it, no other side is considered.
    return taken && IsDockToAreaEnabled(panel, FTargetArea, false);
}

void TQuorDockDragDropObject::CalculateDockRect(TQuorDockPanelBase* panel, TQuorDockPanelArea area,
                                                TRect& rect, TQuorDockPanelBase* target) {
    // Every early return leaves the rect empty, which UpdateRect takes as no preview.
    rect = TRect();
    TQuorDockSplitLayoutPanel* root = FManager->LayoutEngine()->GetRootPanel();
    if (!target)
        target = root;
    if (!target || !panel)
        return;
    const bool horizontal = area == LeftDockPanelArea || area == RightDockPanelArea;
    if (target != root && !IsWindowRoot(target)) {
        // A panel inside a tabbed group is measured as the group.
        if (IsLayoutPanelSupported(target->GetParentPanel(), TQuorDockLayoutPanel::Tabbed))
            target = target->GetParentPanel();
        // Where the drop goes (the manager's rule): beside the whole document area, unless documents come.
        if (TQuorDockPanelBase* documents = target->GetParentPanel();
            IsLayoutPanelSupported(documents, TQuorDockLayoutPanel::Document) &&
            documents->GetParentPanel() && PlainControlPanels(panel).size() == GetControlPanels(panel).size())
            target = documents;
        auto* parent = qobject_cast<TQuorDockSplitLayoutPanel*>(target->GetParentPanel());
        if (!parent)
            return;
        // Whether the parent's axis matches the drop's axis chooses between its two rectangle
        // calculations.
        if (parent->GetHorizontal() == horizontal)
            parent->CalculatePanelsRectSelf(panel, area, rect, target);
        else
            parent->CalculatePanelsRectChild(target, panel, rect, area);
        return;
    }
    // A window root or the main root measures the drop itself.
    if (auto* split = qobject_cast<TQuorDockSplitLayoutPanel*>(target))
        split->CalculatePanelsRectChild(target, panel, rect, area);
}

bool TQuorDockDragDropObject::IsDockToAreaEnabled(TQuorDockPanelBase* panel, TQuorDockPanelArea area,
                                                  bool center) const {
    TQuorDockPanelAreas allowed;
    for (TQuorDockControlPanel* control : PlainControlPanels(FDockPanel))
        allowed = allowed + control->GetAllowedAreas();
    // The allowed areas are the union over the dragged plain control panels; Inside in the union
    // lets any side pass this first test.
    if (!allowed.Contains(area) && !allowed.Contains(InsideDockPanelArea))
        return false;
    if (const auto* layout = qobject_cast<TQuorDockLayoutPanel*>(panel))
        return layout->CanDock(area, FDockPanel, center);
    // A target that is not a layout is accepted only if it is the central panel.
    return panel == GetCentralPanel();
}

bool TQuorDockDragDropObject::IsAppendEnabled(TQuorDockPanelBase* panel) const {
    if (const auto* layout = qobject_cast<TQuorDockLayoutPanel*>(panel))
        return layout->CanDock(InsideDockPanelArea, FDockPanel, false);
    // A target that is not a layout takes any tab drop.
    return true;
}

void TQuorDockDragDropObject::UpdateRect(bool) {
    // With full contents shown while dragging, floating content with no target needs no preview:
    // the moving window shows where it goes.
    if (FManager->IsDockPanelFullContentsWhileDraggingShown() && !FTargetPanel && FFloatable && !FAttach &&
        !FDragFrameRect.IsEmpty()) {
        FPhantomControl.reset();
        FLastRect = FDragFrameRect;
        // A window root reports its real window rect rather than the tracked frame.
        if (IsWindowRoot(FDockPanel))
            FLastRect = FDockPanel->ScreenRect();
        FAttachLast = false;
        return;
    }
    const TRect rect = FTargetPanel ? FContainerRect : TRect();
    FLastRect = rect;
    // Switching between a tab drop and a side drop remakes the preview, whose shape changes.
    if (FAttach != FAttachLast)
        FPhantomControl.reset();
    FAttachLast = FAttach;
    if (rect.IsEmpty()) {
        if (FPhantomControl)
            FPhantomControl->hide();
        return;
    }
    TRect tabRect;
    if (FAttach) {
        // Example: a default tab of 80x24 over a 60x30 target gives a 50x14 tab rect.
        const int tabW = std::min(FTabDefaultSize.width(), rect.Width() - TabOffsetConst);
        const int tabH = std::min(int(Round(rect.Height() / 2.0)), FTabDefaultSize.height());
        tabRect = TRect(0, 0, tabW, tabH - 1);
    }
    if (!FPhantomControl)
        FPhantomControl = std::make_unique<TQuorDockHighlightWindow>(this);
    TQuorDockHighlightWindow* preview = FPhantomControl.get();
    // The tab settings are refreshed only when the size changes or the preview was hidden.
    if (preview->GetScreenGeometry().Width() != rect.Width() ||
        preview->GetScreenGeometry().Height() != rect.Height() || !preview->isVisible()) {
        preview->SetTabPosition(BottomTabPosition);
        if (FAttach) {
            preview->SetTabVisible(true);
            preview->SetTabRect(tabRect);
        }
    }
    preview->SetScreenGeometry(rect);
    preview->show();
}

void TQuorDockDragDropObject::AcceptDrag() {
    // No drop without a dragged panel or before the first move.
    if (!FDockPanel || FSnapPoint != TPoint(0, 0))
        return;
    const TQuorDockManagerBatch batch(FManager);
    TQuorDockPanelBase* target = FTargetPanel;
    if (target && FAttach) {
        FManager->TabifyDockPanelInternal(FDockPanel, target);
    } else if (target) {
        // Inserted beside the target on the chosen side, and the target is then made visible.
        FManager->InsertDockPanelBefore(FDockPanel, FTargetArea, target);
        FManager->EnsureVisible(target);
    } else if (FFloatable) {
        // A window root is moved to the final frame; any other content is floated at it.
        if (TQuorDockWindow* window = FloatingWindowOf(FDockPanel); window && IsWindowRoot(FDockPanel))
            window->SetScreenGeometry(FDragFrameRect);
        else
            FManager->AddDockWindow(FDockPanel, FDragFrameRect);
    }
}

} // namespace Quor
