/*
 * Runs the dragging of a column header or group-panel tab. A translucent image follows the
 * pointer, four rotated arrow forms mark the drop position, and a timer scrolls the header while
 * the pointer is near its edges. The Check…Target methods, one per kind of target, record either a
 * visual index or a group index and place the arrows. AcceptEvent applies whichever index was
 * recorded. EndEvent hides or ungroups the column when it was dropped outside the view or on a
 * field chooser. MoveEvent stores the last pointer position, which the auto-scroll timer reuses
 * because timeouts carry no position.
 */
#include "DataGrid/TableView/QuorGridColumnDrag.h"

#include "Base/QuorGraphicControl.h"
#include "Base/QuorPlatformCalls.h"
#include "DataGrid/TableView/QuorGridFieldChooser.h"
#include "DataGrid/TableView/QuorGridTableColumn.h"
#include "DataGrid/TableView/QuorGridTableGroupPanel.h"
#include "DataGrid/TableView/QuorGridTableView.h"
#include "DataGrid/TableView/QuorGridTableViewGraphic.h"
#include "DataGrid/View/QuorDataGrid.h"
#include "DataGrid/View/QuorGridHitInfo.h"
#include "Platform/QuorAssert.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

namespace Quor {

namespace {

// Positions in FArrows. BeginEvent fills every slot, and the Show/Check methods index them
// directly.
enum TArrowSlot { ArrowDown, ArrowUp, ArrowLeft, ArrowRight };

} // namespace

// --- Tool forms ---------------------------------------------------------------------------------------------

TQuorGridToolForm::TQuorGridToolForm()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                           Qt::WindowTransparentForInput) {
    // Along with the window flags, these keep the form out of focus and pointer handling, so
    // hit-testing under the dragged image reaches the grid.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
}

void TQuorGridToolForm::SetVisibleOnScreen(bool visible) {
    // setVisible is called only when the state actually changes.
    if (visible != isVisible())
        setVisible(visible);
}

void TQuorGridToolForm::MoveTo(int x, int y) {
    move(x, y);
}

void TQuorGridToolForm::SetSizeHint(const QSize& size) {
    resize(size);
}

TQuorGridDragColumnForm::TQuorGridDragColumnForm(const QImage& header)
    : FHeader(header) {
    // A grabbed image is sized in device pixels; dividing by the ratio gives the logical size. For
    // example, a 200×40 image at ratio 2 gives a 100×20 form. A ratio of zero or less is treated
    // as 1.
    const qreal ratio = header.devicePixelRatio() > 0 ? header.devicePixelRatio() : 1;
    SetSizeHint(QSize(int(header.width() / ratio), int(header.height() / ratio)));
}

void TQuorGridDragColumnForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setOpacity(Opacity);
    painter.drawImage(rect(), FHeader);
}

TQuorGridColumnArrowForm::TQuorGridColumnArrowForm(TQuorGridLayoutZone direction, QColor color, qreal scale)
    : FArrowDirection(direction) {
    // A downward arrow (head and stem) in the shade colour, turned toward its direction.
    const int size = std::max(ArrowSize, int(std::lround(ArrowSize * scale)));
    QImage arrow(size, size, QImage::Format_ARGB32_Premultiplied);
    arrow.fill(Qt::transparent);
    {
        QPainter p(&arrow);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        const qreal s = size;
        // Stem from 0.3 to 0.7 of the width down to 0.45 of the height, then a head spanning the
        // full width with its tip at the bottom centre.
        path.moveTo(s * 0.3, 0);
        path.lineTo(s * 0.7, 0);
        path.lineTo(s * 0.7, s * 0.45);
        path.lineTo(s, s * 0.45);
        path.lineTo(s * 0.5, s);
        path.lineTo(0, s * 0.45);
        path.lineTo(s * 0.3, s * 0.45);
        path.closeSubpath();
        p.fillPath(path, color);
    }
    // In Qt's y-down coordinates a positive rotation turns clockwise, so 90° moves the bottom tip
    // to the left and 270° moves it to the right. Down keeps 0°.
    int degrees = 0;
    switch (direction) {
    case TQuorGridLayoutZone::ZoneLeft:
        degrees = 90;
        break;
    case TQuorGridLayoutZone::ZoneRight:
        degrees = 270;
        break;
    case TQuorGridLayoutZone::ZoneUp:
        degrees = 180;
        break;
    default:
        break;
    }
    FArrowBitmap = arrow.transformed(QTransform().rotate(degrees));
    SetSizeHint(FArrowBitmap.size());
}

// Each case places the arrow so that its tip touches screenPoint. The default case is the
// right-pointing arrow, which sits to the left of the point.
void TQuorGridColumnArrowForm::PointAt(const QPoint& screenPoint) {
    const QSize size = FArrowBitmap.size();
    switch (FArrowDirection) {
    case TQuorGridLayoutZone::ZoneDown: // above the point, pointing down at it
        MoveTo(screenPoint.x() - size.width() / 2, screenPoint.y() - size.height());
        break;
    case TQuorGridLayoutZone::ZoneUp:
        MoveTo(screenPoint.x() - size.width() / 2, screenPoint.y());
        break;
    case TQuorGridLayoutZone::ZoneLeft: // right of the point, pointing left
        MoveTo(screenPoint.x(), screenPoint.y() - size.height() / 2);
        break;
    default:
        MoveTo(screenPoint.x() - size.width(), screenPoint.y() - size.height() / 2);
        break;
    }
}

void TQuorGridColumnArrowForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, FArrowBitmap);
}

// --- Drag object --------------------------------------------------------------------------------------------

TQuorGridTableDragColumnObject::TQuorGridTableDragColumnObject(TQuorGraphicPrimitive* source,
                                                               TQuorGridTableView* view,
                                                               TQuorGridTableColumnBase* column,
                                                               const TPoint& grabPoint)
    : TQuorDragDropObject(source)
    , FView(view)
    , FColumn(column)
    , FStartPos(grabPoint) {
    SetCursor(crArrow);
    SetAcceptedCursor(crArrow);
    QObject::connect(&FAutoScrollTimer, &QTimer::timeout, [this] { QuorGuard([this] { AutoScrollStep(); }); });
}

// The chooser is cleared only if it is still the view's field chooser.
TQuorGridTableDragColumnObject::~TQuorGridTableDragColumnObject() {
    if (FHighlightedChooser && FView->GetTableGraphic() &&
        FView->GetTableGraphic()->GetFieldChooser() == FHighlightedChooser)
        FHighlightedChooser->ShowDropTargetArea(false);
}

// Returns nullptr before BeginEvent has created the arrows.
const TQuorGridColumnArrowForm* TQuorGridTableDragColumnObject::Arrow(TQuorGridLayoutZone direction) const {
    for (const auto& arrow : FArrows)
        if (arrow && arrow->GetDirection() == direction)
            return arrow.get();
    return nullptr;
}

// Site coordinates are multiplied by the grid's scale factor. Dividing undoes that before mapping
// to the screen: at scale 1.5, site (150, 30) becomes widget point (100, 20).
QPoint TQuorGridTableDragColumnObject::ToScreen(const TPoint& site) const {
    const TQuorCustomDataGrid* grid = FView->GetGrid();
    const float scale = grid->GetScaleFactor();
    return grid->mapToGlobal(QPoint(int(site.X / scale), int(site.Y / scale)));
}

bool TQuorGridTableDragColumnObject::CanHide() const {
    return FView->CanHideColumn(FColumn);
}

// Every form is created here. ShowVerticalMarks and the Check methods dereference FArrows
// unchecked, so they rely on this having run first.
void TQuorGridTableDragColumnObject::BeginEvent() {
    TQuorDragDropObject::BeginEvent();
    // The image shows the source (the header, or a tab of the group panel) as it looks now.
    TQuorGraphicPrimitive* source = GetSource();
    TQuorCustomDataGrid* grid = FView->GetGrid();
    QImage image;
    if (source) {
        const float scale = grid->GetScaleFactor();
        const TPoint topLeft = source->MapToSite(TPoint());
        const QRect logical(int(topLeft.X / scale), int(topLeft.Y / scale), int(source->GetWidth() / scale),
                            int(source->GetHeight() / scale));
        image = grid->grab(logical).toImage();
    }
    FDragColumnForm = std::make_unique<TQuorGridDragColumnForm>(image);
    const QColor shade = QColor::fromRgba(grid->GetThemeManager().ShadeColor());
    const qreal scale = grid->GetScaleFactor();
    FArrows[ArrowDown] = std::make_unique<TQuorGridColumnArrowForm>(TQuorGridLayoutZone::ZoneDown, shade, scale);
    FArrows[ArrowUp] = std::make_unique<TQuorGridColumnArrowForm>(TQuorGridLayoutZone::ZoneUp, shade, scale);
    FArrows[ArrowLeft] = std::make_unique<TQuorGridColumnArrowForm>(TQuorGridLayoutZone::ZoneLeft, shade, scale);
    FArrows[ArrowRight] = std::make_unique<TQuorGridColumnArrowForm>(TQuorGridLayoutZone::ZoneRight, shade, scale);
    // Only the image shows at first; the arrows appear once a target check places them.
    FDragColumnForm->SetVisibleOnScreen(true);
}

void TQuorGridTableDragColumnObject::HideArrows() {
    for (const auto& arrow : FArrows)
        if (arrow)
            arrow->SetVisibleOnScreen(false);
}

void TQuorGridTableDragColumnObject::ShowVerticalMarks(int siteX, int siteTop, int siteBottom) {
    FArrows[ArrowDown]->PointAt(ToScreen(TPoint(siteX, siteTop)));
    FArrows[ArrowUp]->PointAt(ToScreen(TPoint(siteX, siteBottom)));
    FArrows[ArrowDown]->SetVisibleOnScreen(true);
    FArrows[ArrowUp]->SetVisibleOnScreen(true);
    FArrows[ArrowLeft]->SetVisibleOnScreen(false);
    FArrows[ArrowRight]->SetVisibleOnScreen(false);
}

void TQuorGridTableDragColumnObject::MoveEvent(const TPoint& pos) {
    TQuorDragDropObject::MoveEvent(pos);
    if (FDragColumnForm) {
        const TQuorCustomDataGrid* grid = FView->GetGrid();
        const float scale = grid->GetScaleFactor();
        const QPoint screen = ToScreen(pos);
        // Keeps the grab offset, so the image stays where it was under the pointer when the drag
        // began.
        FDragColumnForm->MoveTo(screen.x() - int(FStartPos.X / scale), screen.y() - int(FStartPos.Y / scale));
    }
    // Without a target, the indices from an earlier target are cleared so AcceptEvent cannot apply
    // them.
    if (!GetTarget()) {
        FSourceVisualIndex = -1;
        FSourceGroupIndex = -1;
        HideArrows();
    }
    // The field chooser under the pointer shows that it takes the column.
    TQuorGridFieldChooserPrimitive* chooser = FieldChooserAt(pos);
    if (FHighlightedChooser && FHighlightedChooser != chooser)
        FHighlightedChooser->ShowDropTargetArea(false);
    if (chooser)
        chooser->ShowDropTargetArea(true);
    FHighlightedChooser = chooser;
    // Outside the view, or on the field chooser, a drop hides the column.
    const TQuorCustomDataGrid* grid = FView->GetGrid();
    const float scale = grid->GetScaleFactor();
    const bool outside = !grid->rect().contains(QPoint(int(pos.X / scale), int(pos.Y / scale)));
    // Hiding needs both a hide-drop location and CanHide. EndEvent reads this flag.
    FHideColumnFlag = (outside || chooser) && CanHide();
    if (FHideColumnFlag)
        PlatformFMXSetCursor(crNo);
    // AutoScrollStep reuses this position on each timer tick.
    FLastPos = pos;
    UpdateAutoScroll(pos);
}

TQuorGridFieldChooserPrimitive* TQuorGridTableDragColumnObject::FieldChooserAt(const TPoint& pos) const {
    const TQuorCustomDataGrid* grid = FView->GetGrid();
    // Walks from the primitive under the point up through its parents, so a point on any child of
    // the chooser still finds it.
    for (TQuorGraphicPrimitive* gp = grid->HitTestGP(pos); gp; gp = gp->ParentGP())
        if (gp->GetID() == int(TQuorGridHitInfo::hitFieldChooser))
            return dynamic_cast<TQuorGridFieldChooserPrimitive*>(gp);
    return nullptr;
}

// Returns a signed depth into the auto-scroll band: negative at the left edge, positive at the
// right, and 0 outside the band or when auto-scroll is off or there is no visible horizontal bar.
// For example, with left at 100, a pointer at x = 100 gives -1 and one at x = 105 gives -6.
int TQuorGridTableDragColumnObject::AutoScrollDistance(const TPoint& pos) const {
    const TQuorGridTableViewGraphic* root = FView->GetTableGraphic();
    if (!root || !FView->GetOptions().GetColumnsAutoScroll())
        return 0;
    const TQuorGraphicPrimitive* bar = root->ScrollHorGP();
    if (!bar || !bar->GetVisibility())
        return 0;
    const TQuorGridTableHeaderGraphic* header = root->GetHeader();
    const int headerLeft = header->MapToSite(TPoint()).X;
    const int left = headerLeft + std::max(0, header->GetLeftFixedIndent());
    const int right = headerLeft + header->GetWidth() - std::max(0, header->GetRightFixedIndent());
    if (pos.X < left || pos.X > right)
        return 0;
    // +1 keeps a pointer right on the edge inside the zone.
    if (pos.X - left < AutoScrollZone)
        return -(pos.X - left + 1);
    if (right - pos.X < AutoScrollZone)
        return right - pos.X + 1;
    return 0;
}

void TQuorGridTableDragColumnObject::UpdateAutoScroll(const TPoint& pos) {
    if (AutoScrollDistance(pos) == 0) {
        FAutoScrollTimer.stop();
        return;
    }
    // The timer starts with its initial delay only when it is not already running, so moving
    // within the band does not restart the delay.
    if (!FAutoScrollTimer.isActive())
        FAutoScrollTimer.start(AutoScrollDelayMs);
}

void TQuorGridTableDragColumnObject::AutoScrollStep() {
    const int distance = AutoScrollDistance(FLastPos);
    if (distance == 0) {
        FAutoScrollTimer.stop();
        return;
    }
    // After the first timeout the timer restarts at the shorter tick interval.
    FAutoScrollTimer.start(AutoScrollTickMs);
    // Nearer the edge means a bigger step: distance ±1 gives 8, ±9 gives 7 and ±17 gives 6.
    const int step = int(8 - (std::abs(distance) - 1) / 8.0);
    TQuorGridTableViewGraphic* root = FView->GetTableGraphic();
    root->SetHorizontalScroll(root->GetHorizontalScroll() + (distance < 0 ? -step : step));
    // Qt has no scroll-left or scroll-right pointer; the horizontal sizing one says the same.
    PlatformFMXSetCursor(crSizeWE);
    // Handles the move again at the same position, so the target and marks follow the columns that
    // just scrolled.
    FView->GetGrid()->MoveDragDropObject(FLastPos, this);
}

bool TQuorGridTableDragColumnObject::CheckDropFieldChooserTarget(TQuorGridFieldChooserPrimitive* chooser,
                                                                 const TPoint& local) {
    FSourceGroupIndex = -1;
    FSourceVisualIndex = -1;
    const TPoint site = chooser->MapToSite(local);
    // Panels 0 and 1 are both searched; a missing panel is skipped.
    for (int p = 0; p < 2; ++p) {
        const TQuorGridFieldChooserPanel* panel = chooser->GetPanel(p);
        if (!panel)
            continue;
        for (TQuorGridTableGroupPanelColumnGraphic* entry : panel->ShownEntries()) {
            const TPoint at = entry->MapToSite(TPoint());
            const TRect r(at.X, at.Y, at.X + entry->GetWidth(), at.Y + entry->GetHeight());
            if (site.X < r.Left || site.X >= r.Right || site.Y < r.Top || site.Y >= r.Bottom)
                continue;
            const bool lower = site.Y >= (r.Top + r.Bottom) / 2;
            int index = FView->GetColumnVisualIndex(entry->GetColumn()) + (lower ? 1 : 0);
            const int own = FView->GetColumnVisualIndex(FColumn);
            // The column leaves its own slot first. With own = 2 and a drop below the entry at 5,
            // the index is 6, then 5.
            if (own >= 0 && own < index)
                --index;
            FSourceVisualIndex = index;
            // A line across the entry's top or bottom edge, marked from both ends.
            const int y = lower ? r.Bottom : r.Top;
            // The right-pointing arrow sits at the line's left end and the left-pointing one at
            // its right end.
            FArrows[ArrowRight]->PointAt(ToScreen(TPoint(r.Left, y)));
            FArrows[ArrowLeft]->PointAt(ToScreen(TPoint(r.Right, y)));
            FArrows[ArrowRight]->SetVisibleOnScreen(true);
            FArrows[ArrowLeft]->SetVisibleOnScreen(true);
            FArrows[ArrowDown]->SetVisibleOnScreen(false);
            FArrows[ArrowUp]->SetVisibleOnScreen(false);
            return true;
        }
    }
    // Between entries or with none: the chooser still takes the column (it hides when dropped).
    HideArrows();
    // With no entry hit there is no visual index, so the drop is accepted only as a hide.
    return CanHide();
}

bool TQuorGridTableDragColumnObject::CheckDropColumnTarget(TQuorGridTableColumnBase* target, const TPoint& local) {
    FSourceGroupIndex = -1;
    FSourceVisualIndex = -1;
    TQuorGridColumnPrimitive* header = target ? target->GetGPrimitive() : nullptr;
    // A column can only be dropped among columns of the same fixed kind.
    if (!header || target->GetFixedKind() != FColumn->GetFixedKind())
        return false;
    const int width = header->GetWidth();
    TQuorGridLayoutZone zone = TQuorGridLayoutZone::ZoneUndefined;
    // A point at or left of the middle inserts before the target, and a point past it inserts
    // after. Points outside 0..width match no zone.
    if (local.X >= 0 && local.X <= width / 2)
        zone = TQuorGridLayoutZone::ZoneLeft;
    else if (local.X > width / 2 && local.X <= width)
        zone = TQuorGridLayoutZone::ZoneRight;
    if (zone == TQuorGridLayoutZone::ZoneUndefined)
        return false;
    const int columnIndex = FView->GetColumnVisualIndex(FColumn);
    int index = FView->GetColumnVisualIndex(target) + (zone == TQuorGridLayoutZone::ZoneRight ? 1 : 0);
    // Moving right, the column leaves its own place first.
    if (columnIndex >= 0 && columnIndex < index)
        --index;
    const bool visible = FView->IsColumnVisible(FColumn);
    const auto* table = dynamic_cast<const TQuorGridTableColumn*>(FColumn);
    const bool grouped = table && table->GetGroupIndex() >= 0;
    // A drop on itself, or at its own index while visible and ungrouped, would change nothing. A
    // hidden or grouped column dropped in place is still accepted, because AcceptEvent shows it or
    // ungroups it.
    if (target == FColumn || (index == columnIndex && visible && !grouped))
        return false;
    FSourceVisualIndex = index;
    // The marks at the target's edge, kept inside the scrolling area for scrolling columns.
    const TQuorGridTableHeaderGraphic* headerLine = FView->GetTableGraphic()->GetHeader();
    const TPoint origin = header->MapToSite(TPoint());
    int x = origin.X + (zone == TQuorGridLayoutZone::ZoneRight ? width : 0);
    if (target->GetFixedKind() == TQuorGridColumnFixedKind::FixedNone) {
        const int headerLeft = headerLine->MapToSite(TPoint()).X;
        // The upper bound goes through std::max so it never falls below the lower bound, which
        // std::clamp requires, even when the fixed indents exceed the header width.
        x = std::clamp(x, headerLeft + headerLine->GetLeftFixedIndent(),
                       std::max(headerLeft + headerLine->GetLeftFixedIndent(),
                                headerLeft + headerLine->GetWidth() - headerLine->GetRightFixedIndent()));
    }
    ShowVerticalMarks(x, origin.Y, origin.Y + header->GetHeight());
    return true;
}

bool TQuorGridTableDragColumnObject::CheckDropHeaderTarget(TQuorGridTableGroupPanelGraphic* panel,
                                                           const TPoint& local) {
    FSourceGroupIndex = -1;
    FSourceVisualIndex = -1;
    auto* table = dynamic_cast<TQuorGridTableColumn*>(FColumn);
    if (!table || !FView->GetOptions().GetGroupingEnabled() || !table->GetGroupingEnabled())
        return false;
    const std::vector<TQuorGridTableGroupPanelColumnGraphic*>& tabs = panel->GetTabs();
    // With no tabs the target is 0. Otherwise it is the index of the last tab whose left edge,
    // minus the gap, is at or left of the pointer, plus one when the pointer is past that tab's
    // middle. It stays -1 when the pointer is left of every tab.
    int target = tabs.empty() ? 0 : -1;
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const TRect r = tabs[i]->GetRect();
        if (r.Left - TQuorGridTableGroupPanelGraphic::TabGap <= local.X)
            target = int(i) + (local.X > (r.Left + r.Right) / 2 ? 1 : 0);
    }
    const int current = table->GetGroupIndex();
    // A drop just before or just after the column's own tab leaves the order unchanged. For
    // example, current 1 with target 1 or 2 is refused.
    if (target == -1 || (current >= 0 && (current == target || current + 1 == target)))
        return false;
    FSourceGroupIndex = target;
    // The marks between the tabs: before the target's tab, or after the last one.
    TRect mark;
    if (target < int(tabs.size())) {
        const TRect r = tabs[std::size_t(target)]->GetRect();
        // Only the Left, Top and Bottom of mark are read below.
        mark = TRect(r.Left - TQuorGridTableGroupPanelGraphic::TabGap / 2, r.Top, 0, r.Bottom);
    } else if (!tabs.empty()) {
        const TRect r = tabs.back()->GetRect();
        mark = TRect(r.Right + TQuorGridTableGroupPanelGraphic::TabGap / 2, r.Top, 0, r.Bottom);
    } else {
        mark = TRect(TQuorGridTableGroupPanelGraphic::TabGap, TQuorGridTableGroupPanelGraphic::Margin, 0,
                     panel->GetHeight() - TQuorGridTableGroupPanelGraphic::Margin);
    }
    const TPoint top = panel->MapToSite(TPoint(mark.Left, mark.Top));
    const TPoint bottom = panel->MapToSite(TPoint(mark.Left, mark.Bottom));
    ShowVerticalMarks(top.X, top.Y, bottom.Y);
    return true;
}

void TQuorGridTableDragColumnObject::AcceptEvent() {
    auto* table = dynamic_cast<TQuorGridTableColumn*>(FColumn);
    TQuorGridViewUpdate update(*FView);
    // Moving to a visual index also shows a column that was hidden.
    if (FSourceVisualIndex >= 0) {
        FView->SetColumnVisualIndex(FColumn, FSourceVisualIndex);
        FColumn->SetVisible(true);
    }
    if (!table)
        return;
    if (FSourceGroupIndex < 0) {
        // A grouped column dropped among the headers leaves the grouping.
        if (FSourceVisualIndex >= 0 && table->GetGroupIndex() >= 0)
            table->SetGroupIndex(-1);
        return;
    }
    if (FView->GetOptions().GetColumnHidingOnGroupingEnabled() && table->GetHidingOnGroupingEnabled())
        table->SetVisible(false);
    const int current = table->GetGroupIndex();
    // Moving to a later group position, the column's own slot goes away first: current 0 with
    // target 2 becomes 1.
    table->SetGroupIndex(current >= 0 && current < FSourceGroupIndex ? FSourceGroupIndex - 1 : FSourceGroupIndex);
}

void TQuorGridTableDragColumnObject::EndEvent() {
    FAutoScrollTimer.stop();
    HideArrows();
    if (FDragColumnForm)
        FDragColumnForm->SetVisibleOnScreen(false);
    // Captured before the pointer is cleared, because the hide test below needs it.
    const bool onChooser = FHighlightedChooser != nullptr;
    if (FHighlightedChooser) {
        FHighlightedChooser->ShowDropTargetArea(false);
        FHighlightedChooser = nullptr;
    }
    // Hides only when there was no target or the target was a field chooser; any other target
    // already handled the drop.
    if (FHideColumnFlag && (!GetTarget() || onChooser)) {
        auto* table = dynamic_cast<TQuorGridTableColumn*>(FColumn);
        // A tab dragged out of the view ungroups its column; a header hides it.
        if (table && table->GetGroupIndex() >= 0 && dynamic_cast<TQuorGridTableGroupPanelColumnGraphic*>(GetSource()))
            table->SetGroupIndex(-1);
        else
            FColumn->SetVisible(false);
    }
    TQuorDragDropObject::EndEvent();
}

} // namespace Quor
