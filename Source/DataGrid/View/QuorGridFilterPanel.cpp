/*
 * Lays out and paints the grid's filter panel: a band along the bottom of the view's content that
 * shows the current condition, an active checkbox, pin and close buttons, and a status line of row
 * and condition counts. ReadFilter pulls the panel's state from the view's filter and model
 * controller, and clicks and toggles flow back into the filter, the view and its options. The
 * history pop-up builds one push button per history entry, rebuilds them on every history change,
 * and sits just above the panel. When auto-hide is on, TQuorGridFilterPanelSlide places the panel
 * for each layout and drives a timer that slides it between a thin strip and its full height.
 */
#include "DataGrid/View/QuorGridFilterPanel.h"

#include "Base/QuorGraphicControl.h"
#include "Base/QuorPainter.h"
#include "Base/QuorPainterPath.h"
#include "Base/QuorStyledControls.h"
#include "Base/QuorText.h"
#include "DataGrid/Model/QuorGridFilter.h"
#include "DataGrid/Model/QuorGridModelController.h"
#include "DataGrid/View/QuorDataGrid.h"
#include "DataGrid/View/QuorGridViewBase.h"
#include "DataGrid/View/QuorGridViewPrimitiveBase.h"
#include "Platform/QuorAssert.h"
#include "Platform/QuorServices.h"

#include <QCheckBox>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace Quor {

namespace {

// Dereferences GetGrid() without a check, so callers need a view that is attached to a grid.
TQuorThemeManager& Theme(const TQuorGridViewBase* view) {
    return view->GetGrid()->GetThemeManager();
}

// The root's content: without the strips its scroll bars take.
TRect RootContent(const TQuorGraphicPrimitive* root) {
    // A scrollable root is asked through its own class for BoundedRect; any other root answers
    // through the base class.
    const auto* scrollable = dynamic_cast<const TQuorScrollableGraphicPrimitive*>(root);
    return scrollable ? scrollable->BoundedRect() : root->BoundedRect();
}

QFont HostFont(const TQuorGraphicPrimitive* primitive) {
    // A primitive with no host control falls back to a default-constructed QFont.
    return primitive->GraphicControl() ? primitive->GraphicControl()->font() : QFont();
}

// The pop-up's outline: a rounded rectangle with a pointer in the middle of its bottom edge.
QPainterPath PopupOutline(const QRectF& r, qreal pointerHeight) {
    QPainterPath body;
    // The body is shortened by pointerHeight so that the pointer fits inside r, with its tip
    // landing exactly on r.bottom().
    const QRectF box(r.left(), r.top(), r.width(), r.height() - pointerHeight);
    body.addRoundedRect(box, 5, 5);
    QPainterPath pointer;
    const qreal centre = box.center().x();
    // The pointer's base is 15 units wide and starts half a unit inside the body's bottom edge, so
    // the two shapes overlap before they are joined.
    pointer.moveTo(centre - 7.5, box.bottom() - 0.5);
    pointer.lineTo(centre, r.bottom());
    pointer.lineTo(centre + 7.5, box.bottom() - 0.5);
    pointer.closeSubpath();
    // Uniting the body and pointer gives a single outline, so the stroke drawn in PaintBackground
    // has no line between them.
    return body.united(pointer);
}

} // namespace

// --- History pop-up -----------------------------------------------------------------------------------------

const QString TQuorGridFilterHistoryPopupPrimitive::Title = QStringLiteral("Filter History");

TQuorGridFilterHistoryPopupPrimitive::TQuorGridFilterHistoryPopupPrimitive(TQuorGraphicPrimitive* root,
                                                                           TQuorGridViewBase* view)
    : TQuorGridWinShadowedPrimitive(root)
    , FView(view)
    , FHistory(&view->GetFilter().GetHistory())
    , FCloseButton(new TQuorGridCloseButtonPrimitive(this)) {
    // The close button only hides the pop-up; the pop-up and its items stay alive.
    FCloseButton->OnClick = [this](TQuorGridShadeButtonPrimitive*) { SetWinVisible(false); };
    // OnChange is a single callback slot, so assigning it here replaces any earlier handler. Every
    // history change then rebuilds the buttons, and the destructor clears the slot so the history
    // never calls into a destroyed pop-up.
    FHistory->OnChange = [this](TQuorGridFilterHistory*) { Rebuild(); };
    Rebuild();
}

TQuorGridFilterHistoryPopupPrimitive::~TQuorGridFilterHistoryPopupPrimitive() {
    FHistory->OnChange = nullptr;
}

// Discards every item button and creates one per history entry, in history order, each labelled
// with the filter's presentation of that condition. The size hint is recomputed here because this
// is the only place the item set changes.
void TQuorGridFilterHistoryPopupPrimitive::Rebuild() {
    for (TQuorGridPushButtonPrimitive* item : FItems)
        delete item;
    FItems.clear();
    TQuorGridFilter& filter = FView->GetFilter();
    int widest = 0;
    int height = 0;
    for (int i = 0; i < FHistory->GetCount(); ++i) {
        auto* item = new TQuorGridPushButtonPrimitive(this);
        QString text;
        filter.GetPresentation(FHistory->GetCondition(i), text);
        item->SetText(text);
        // Each button captures its index i. Rebuilding on every history change keeps those indexes
        // in step with the history.
        item->OnClick = [this, i](TQuorGridShadeButtonPrimitive*) { SelectEntry(i); };
        const TSize hint = item->SizeHint();
        widest = std::max(widest, hint.cx);
        height += hint.cy;
        FItems.push_back(item);
    }
    // Example: with Margin 4, a close button 16 wide, a title 80 wide and a widest item of 120,
    // the header is 16 + 80 + 8 = 104, so the width is 8 + max(104, 120) = 128. The height is one
    // title band, plus the items' heights, plus a second title band.
    const int titleWidth = PlatformGetTextWidth(Title, HostFont(this));
    const int header = FCloseButton->SizeHint().cx + titleWidth + 2 * Margin;
    FSizeHint = TSize(2 * Margin + std::max(header, widest), TitleHeight + height + TitleHeight);
    // Only a visible pop-up lays out its new items at once; a hidden one is not laid out here.
    if (GetVisibility())
        ResizeEvent(GetRect());
}

// Choosing an entry makes it the history's current condition, closes the pop-up and asks the view
// to show the filter panel.
void TQuorGridFilterHistoryPopupPrimitive::SelectEntry(int index) {
    FHistory->SetCurrentIndex(index);
    SetWinVisible(false);
    FView->ShowFilterPanel();
}

void TQuorGridFilterHistoryPopupPrimitive::Place(const TRect& rootContent, int filterPanelHeight,
                                                 int filterPanelWidth) {
    // The width is the size hint clamped to the panel's width less 14 and to MaxWidth. For
    // example, a hint of 400 in a panel 300 wide with MaxWidth 500 gives min(400, 286) = 286. A
    // panel narrower than 14 yields a negative value, which is clamped to 0 below.
    const int width = std::min(FSizeHint.cx, std::min(filterPanelWidth - 14, MaxWidth));
    const int x = rootContent.Left + 7;
    // The pop-up's bottom edge ends up 14 above the point filterPanelHeight up from the content's
    // bottom, and its left edge is 7 in from the content's left.
    const int y = (rootContent.Bottom - filterPanelHeight) - FSizeHint.cy - 14;
    SetRect(TRect(x, y, x + std::max(0, width), y + FSizeHint.cy));
}

// Puts the close button in the top-right corner, inset by Margin. The items then stack downward
// from TitleHeight, each at its hinted height and followed by ItemSpacing, and each spans the
// width less both margins.
void TQuorGridFilterHistoryPopupPrimitive::ResizeEvent(const TRect& rect) {
    TQuorGridWinShadowedPrimitive::ResizeEvent(rect);
    const TSize close = FCloseButton->SizeHint();
    FCloseButton->SetRect(TRect(GetWidth() - close.cx - Margin, Margin, GetWidth() - Margin, Margin + close.cy));
    int y = TitleHeight;
    for (TQuorGridPushButtonPrimitive* item : FItems) {
        const int h = item->SizeHint().cy;
        item->SetRect(TRect(Margin, y, GetWidth() - Margin, y + h));
        y += h + ItemSpacing;
    }
}

void TQuorGridFilterHistoryPopupPrimitive::PaintBackground(TQuorPainter& painter) {
    QPainter* canvas = painter.PlatformCanvas();
    // Without the platform QPainter nothing is drawn, not even the title.
    if (!canvas)
        return;
    const TQuorPalette& shade = Theme(FView).ShadePalette();
    // Insetting by half a pixel on every side centres the 1-pixel stroke on pixel centres inside
    // the bounds.
    const QRectF bounds = painter.FromPixelRect(TRect(0, 0, GetWidth(), GetHeight())).adjusted(0.5, 0.5, -0.5, -0.5);
    // PointerHeight is in pixels and is divided by the scale factor to match the units of the
    // bounds from FromPixelRect.
    const QPainterPath outline = PopupOutline(bounds, PointerHeight / painter.GetScaleFactor());
    canvas->save();
    canvas->setRenderHint(QPainter::Antialiasing);
    // Filling with black first means a translucent window brush shows over black rather than over
    // whatever lies behind the pop-up.
    canvas->fillPath(outline, Qt::black);
    const TBrush& background = Theme(FView).GetWindowBackgroundBrush();
    canvas->fillPath(outline, QColor::fromRgba(background.Color()));
    canvas->setPen(QPen(QColor::fromRgba(shade.GetWindowText()), 1));
    canvas->drawPath(outline);
    canvas->restore();
    QFont title = HostFont(this);
    title.setBold(true);
    painter.SetFont(title);
    painter.SetTextColor(ReadableTextColor(shade.GetLight(), shade.GetWindowText(), background.Color()));
    // The title's right edge stops at the close button's left edge, but never left of Margin, so
    // the title never runs under the button.
    painter.DrawText(TRect(Margin, 0, std::max(Margin, FCloseButton->GetLeft()), TitleHeight), Title, false, 0,
                     TAlignment::taLeftJustify, TVerticalAlignment::taVerticalCenter, TTextTrimming::Character);
}

// --- Filter panel -------------------------------------------------------------------------------------------

const QString TQuorGridFilterPanelPrimitive::StatusFormat =
    QStringLiteral("Quantity %1  Filtered %2   Conditions %3   ");

TQuorGridFilterPanelPrimitive::TQuorGridFilterPanelPrimitive(TQuorGraphicPrimitive* root, TQuorGridViewBase* view,
                                                             int headerZIndex)
    : TQuorGraphicPrimitive(root)
    , FView(view)
    , FActiveCheckBox(new TQuorGridCheckBoxPrimitive(this))
    , FTextButton(new TQuorGridShadeButtonPrimitive(this))
    , FAutoHideButton(new TQuorGridPinButtonPrimitive(this, view))
    , FCloseButton(new TQuorGridCloseButtonPrimitive(this))
    , FHistoryPopup(new TQuorGridFilterHistoryPopupPrimitive(root, view)) {
    // The panel is stacked ZIndexAboveHeader above the header's z-index, and further down the
    // history pop-up is stacked HistoryZIndexAboveHeader above it.
    SetZIndex(headerZIndex + ZIndexAboveHeader);
    FTextButton->SetAutoRise(true);
    FTextButton->SetSubButton(true);
    FAutoHideButton->SetSubButton(true);
    FCloseButton->SetSubButton(true);
    FTextButton->OnClick = [this](TQuorGridShadeButtonPrimitive*) {
        SetHistoryWindowVisible(!IsHistoryWindowVisible());
    };
    FCloseButton->OnClick = [this](TQuorGridShadeButtonPrimitive*) { CloseFilterClicked(); };
    FAutoHideButton->OnClick = [this](TQuorGridShadeButtonPrimitive*) { AutoHideClicked(); };
    // The QCheckBox itself is the connection's context object, so Qt drops the connection when
    // that widget is destroyed. The handler runs inside QuorGuard.
    QObject::connect(FActiveCheckBox->CheckBox(), &QCheckBox::toggled, FActiveCheckBox->CheckBox(),
                     [this] { QuorGuard([this] { CheckFilterActive(); }); });
    FHistoryPopup->SetZIndex(headerZIndex + HistoryZIndexAboveHeader);
    SetFixedGPX(FHistoryPopup, true);
    SetFixedGPY(FHistoryPopup, true);
    // The pop-up starts hidden; the text button toggles it.
    FHistoryPopup->SetWinVisible(false);
}

void TQuorGridFilterPanelPrimitive::SetFilterText(const QString& text) {
    // Identical text returns early, which skips the relayout and repaint.
    if (text == FTextButton->GetText())
        return;
    FTextButton->SetText(text);
    // The button is as wide as its text within the room: a new text needs its own width even when the panel
    // keeps its size (and so gets no resize).
    LayoutPanel();
    Update();
}

void TQuorGridFilterPanelPrimitive::SetFilterChecked(bool checked) {
    // The blocker suppresses the toggled signal, so mirroring the filter's state here does not
    // reach CheckFilterActive and write back into the filter.
    const QSignalBlocker block(FActiveCheckBox->CheckBox());
    FActiveCheckBox->SetChecked(checked);
}

void TQuorGridFilterPanelPrimitive::SetFilterStatus(int rowCount, int filteredRowCount, int conditionCount) {
    // Example: 120 rows, 37 filtered and 2 conditions give "Quantity 120  Filtered 37   Conditions
    // 2   ".
    FStatusText = StatusFormat.arg(unsigned(rowCount)).arg(unsigned(filteredRowCount)).arg(unsigned(conditionCount));
    Update();
}

// Refreshes the whole panel from the filter and the model controller. The text setter returns
// early on equal text and the checkbox setter blocks its signal, so a refresh never feeds back
// into the filter.
void TQuorGridFilterPanelPrimitive::ReadFilter() {
    TQuorGridFilter& filter = FView->GetFilter();
    QString text;
    filter.GetPresentation(filter.GetCondition(), text);
    SetFilterText(text);
    SetFilterChecked(filter.IsActive());
    const TQuorGridModelController& controller = FView->GetModelController();
    SetFilterStatus(controller.GetPureRowCount(), controller.GetRecordCount(), filter.GetConditionCount());
}

void TQuorGridFilterPanelPrimitive::SetHistoryWindowVisible(bool visible) {
    FHistoryPopup->SetWinVisible(visible);
    if (visible && ParentGP()) {
        // Updating the parent's layout first lets Place work from the panel's current height and
        // width.
        ParentGP()->UpdateLayout();
        FHistoryPopup->Place(RootContent(ParentGP()), GetHeight(), GetWidth());
    }
    if (ParentGP())
        ParentGP()->Update();
}

bool TQuorGridFilterPanelPrimitive::IsHistoryWindowVisible() const {
    return FHistoryPopup->GetVisibility();
}

// Returns the groups header font at 90%. A set point size is scaled directly; otherwise the pixel
// size is rounded and kept at least 1. For example, 10 pt becomes 9 pt and 11 px becomes
// lround(9.9) = 10 px.
QFont TQuorGridFilterPanelPrimitive::StatusFont() const {
    QFont font = FView->GetOptions().GetGroupsHeaderTextFont();
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 0.9);
    else if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * 0.9))));
    return font;
}

TSize TQuorGridFilterPanelPrimitive::SizeHint() const {
    const int fixed = FView->GetOptions().GetFilterPanelHeight();
    if (fixed > 0)
        return {0, fixed};
    const float scale = GraphicControl() ? GraphicControl()->GetScaleFactor() : 1.0f;
    const QFontMetricsF metrics(StatusFont());
    return {0, FTextButton->SizeHint().cy + 3 * Spacing + int(std::ceil(metrics.height() * scale))};
}

void TQuorGridFilterPanelPrimitive::ResizeEvent(const TRect& rect) {
    TQuorGraphicPrimitive::ResizeEvent(rect);
    LayoutPanel();
}

// Only the top band, two spacings plus the button's height, holds controls; the status line below
// it is painted by PaintEvent. The pin and the checkbox go left to right, each vertically centred
// and followed by a spacing. Close sits at the right edge, and the text button is centred in the
// room that remains.
void TQuorGridFilterPanelPrimitive::LayoutPanel() {
    constexpr int S = Spacing;
    const int buttonHeight = FTextButton->SizeHint().cy;
    TRect r(S, 0, GetWidth(), GetHeight() - S);
    r.Bottom = r.Top + 2 * S + buttonHeight;
    auto centredAtLeft = [&r](TQuorGraphicPrimitive* primitive, const TSize& size) {
        const int top = r.Top + (r.Height() - size.cy) / 2;
        primitive->SetRect(TRect(r.Left, top, r.Left + size.cx, top + size.cy));
        r.Left += size.cx + S;
    };
    centredAtLeft(FAutoHideButton, FAutoHideButton->SizeHint());
    centredAtLeft(FActiveCheckBox, FActiveCheckBox->SizeHint());
    const TSize close = FCloseButton->SizeHint();
    const int closeTop = r.Top + (r.Height() - close.cy) / 2;
    FCloseButton->SetRect(TRect(r.Right - close.cx, closeTop, r.Right, closeTop + close.cy));
    // Two spacings are kept free between the text button's room and the close button.
    r.Right -= close.cx + 2 * S;
    const TSize hint = FTextButton->SizeHint();
    // Room narrower than the hint narrows the button, and negative room gives it a width of 0.
    const int width = std::max(0, std::min(hint.cx, r.Width()));
    const int left = r.Left + (r.Width() - width) / 2;
    const int top = r.Top + (r.Height() - hint.cy) / 2;
    FTextButton->SetRect(TRect(left, top, left + width, top + hint.cy));
    // An open pop-up is placed again so that it follows the panel's new size.
    if (IsHistoryWindowVisible() && ParentGP())
        FHistoryPopup->Place(RootContent(ParentGP()), GetHeight(), GetWidth());
}

void TQuorGridFilterPanelPrimitive::PaintEvent(TQuorPainter& painter) {
    constexpr int S = Spacing;
    const TRect bounds(0, 0, GetWidth(), GetHeight());
    // The platform style's status bar is drawn first, and the theme's header brush is filled over
    // it.
    if (QPainter* canvas = painter.PlatformCanvas(); canvas && GraphicControl()) {
        canvas->save();
        PaintStyledElement(*canvas, *GraphicControl(), QStringLiteral("statusbarstyle"),
                           painter.FromPixelRect(bounds).toAlignedRect(), QStyle::State_Enabled);
        canvas->restore();
    }
    const TBrush& brush = Theme(FView).GetGridHeaderBrush();
    painter.FillRect(bounds, brush);
    painter.SetFont(StatusFont());
    // The default white text is meant for a dark panel; on a light or textured one it takes a grey.
    TAlphaColor text = FView->GetOptions().GetGroupsHeaderTextColor();
    const QColor fill = QColor::fromRgba(brush.Color());
    // Only a solid, non-transparent fill with lightness at most 0.6 counts as dark. Lightness 0.3
    // keeps the default text colour, while 0.8 or a non-solid brush switches to
    // LightPanelTextColor; a text colour set by the user is always kept.
    const bool darkFill = brush.Kind() == TBrushKind::Solid && fill.alpha() > 0 && fill.lightnessF() <= 0.6;
    if (text == TQuorGridViewOptions::DefaultGroupsHeaderTextColor && !darkFill)
        text = LightPanelTextColor;
    painter.SetTextColor(text);
    // The status text fills the band below the controls, right-aligned and inset by one spacing.
    const TRect area(S, FTextButton->SizeHint().cy + 2 * S, bounds.Right - S, bounds.Bottom - S);
    painter.DrawText(area, FStatusText, false, 0, TAlignment::taRightJustify, TVerticalAlignment::taVerticalCenter,
                     TTextTrimming::Character);
}

// Entering the panel asks the view root to slide the panel out, and MouseOutEvent asks it to hide
// the panel again; both are ignored when the parent is not a view root.
void TQuorGridFilterPanelPrimitive::MouseOverEvent(const TPoint& point) {
    TQuorGraphicPrimitive::MouseOverEvent(point);
    if (auto* root = dynamic_cast<TQuorGridViewPrimitiveBase*>(ParentGP()))
        root->ActivateFilterPanel();
}

void TQuorGridFilterPanelPrimitive::MouseOutEvent() {
    if (auto* root = dynamic_cast<TQuorGridViewPrimitiveBase*>(ParentGP()))
        root->HideFilterPanel();
}

// Runs when the checkbox toggles. It returns early when the filter already agrees with the
// checkbox; otherwise the change happens inside a TQuorGridViewUpdate scope.
void TQuorGridFilterPanelPrimitive::CheckFilterActive() {
    TQuorGridFilter& filter = FView->GetFilter();
    const bool checked = FActiveCheckBox->IsChecked();
    if (checked == filter.IsActive())
        return;
    TQuorGridViewUpdate update(*FView);
    filter.SetActive(checked);
}

// Hiding the panel, clearing the filter and deactivating it all happen in one TQuorGridViewUpdate
// scope. The root's slide is told to hide only after that scope has closed.
void TQuorGridFilterPanelPrimitive::CloseFilterClicked() {
    TQuorGraphicPrimitive* root = ParentGP();
    {
        TQuorGridViewUpdate update(*FView);
        FView->HideFilterPanel();
        FView->GetFilter().Clear();
        FView->GetFilter().SetActive(false);
    }
    if (auto* viewRoot = dynamic_cast<TQuorGridViewPrimitiveBase*>(root))
        viewRoot->HideFilterPanel();
}

void TQuorGridFilterPanelPrimitive::AutoHideClicked() {
    TQuorGridViewOptions& options = FView->GetOptions();
    // Only flips the option; the slide notices the change the next time Place runs.
    options.SetFilterPanelAutoHide(!options.GetFilterPanelAutoHide());
}

// --- Slide --------------------------------------------------------------------------------------------------

TQuorGridFilterPanelSlide::TQuorGridFilterPanelSlide(TQuorGridViewBase* view, TQuorGridFilterPanelPrimitive* panel)
    : FView(view)
    , FPanel(panel)
    , FFilterPanelShowing(!view->GetOptions().GetFilterPanelAutoHide())
    , FAutoHide(view->GetOptions().GetFilterPanelAutoHide()) {
    // The timer repeats, but Step stops it on entry and restarts it only while a slide is in
    // progress.
    FFilterPeerTimeout.setSingleShot(false);
    QObject::connect(&FFilterPeerTimeout, &QTimer::timeout, [this] { QuorGuard([this] { Step(); }); });
}

bool TQuorGridFilterPanelSlide::AutoHide() const {
    // Read from the options on every call, unlike FAutoHide, which caches the value Place last saw
    // so that a switch can be detected.
    return FView->GetOptions().GetFilterPanelAutoHide();
}

// Returns the height reserved at the content's bottom: 0 when hidden, StripHeight with auto-hide,
// and the full height otherwise. The panel always gets its full height, so with auto-hide all but
// the strip hangs below the content's bottom until a slide lifts it.
int TQuorGridFilterPanelSlide::Place(const TRect& content) {
    const bool shown = FView->IsFilterPanelVisible();
    FPanel->SetVisibility(shown);
    if (!shown) {
        FPanel->GetHistoryPopup()->SetWinVisible(false);
        // A hidden panel collapses to zero height at the content's bottom, and its pop-up is
        // closed.
        FFilterTop = content.Bottom;
        FPanel->SetRect(TRect(content.Left, FFilterTop, content.Right, FFilterTop));
        return 0;
    }
    FPanel->ReadFilter();
    if (AutoHide() != FAutoHide) {
        // Auto-hide switched: a panel under the pointer (its pin was just clicked) stays out until the pointer
        // leaves; otherwise it rests at once.
        FAutoHide = AutoHide();
        FFilterPeerTimeout.stop();
        FFilterPanelShowing = !FAutoHide || FPanel->IsMouseOverRecursive();
        FFilterEffectDuration = ShowMs;
        // Backdating the start by ShowMs + 1 makes the elapsed time exceed the duration, so the
        // next Step jumps straight to the resting position.
        FStartFilterEffect = Services().Clock().MonotonicMs() - ShowMs - 1; // a slide already over
    }
    const int height = FPanel->SizeHint().cy;
    const int strip = AutoHide() ? StripHeight : height;
    FFilterTop = content.Bottom - strip;
    FPanel->SetRect(TRect(content.Left, FFilterTop, content.Right, FFilterTop + height));
    // The SetRect above resets the panel to its strip position, so Step reapplies the current
    // slide offset.
    if (AutoHide() && (FFilterPanelShowing || FFilterPeerTimeout.isActive()))
        Step();
    return strip;
}

// An unset FStartFilterEffect while the timer runs means the timer is only the delay before a
// hide. A set value means a slide is in progress.
void TQuorGridFilterPanelSlide::ActivateFilterPanel() {
    if (!AutoHide() || FFilterPanelShowing)
        return;
    FFilterPanelShowing = true;
    if (FFilterPeerTimeout.isActive() && !FStartFilterEffect) {
        // A hide was still waiting: the panel never moved, so it just stays out.
        FStartFilterEffect = Services().Clock().MonotonicMs();
        FFilterPeerTimeout.stop();
        return;
    }
    // A running slide keeps its start time; with the timer idle, Step stamps a fresh start on its
    // first tick.
    if (!FFilterPeerTimeout.isActive())
        FStartFilterEffect.reset();
    FFilterEffectDuration = ShowMs;
    FFilterPeerTimeout.start(TickMs);
}

// A hide waits HideDelayMs before it begins. If a slide is already running, the timer just drops
// back to ticking and the slide continues with the hide's direction and duration.
void TQuorGridFilterPanelSlide::HideFilterPanel() {
    if (!AutoHide() || !FFilterPanelShowing)
        return;
    FFilterPanelShowing = false;
    FFilterEffectDuration = HideMs;
    if (FFilterPeerTimeout.isActive()) {
        FFilterPeerTimeout.setInterval(TickMs);
        return;
    }
    // The unset start marks the pending timer as a delay, which is how ActivateFilterPanel tells a
    // delay from a slide.
    FStartFilterEffect.reset();
    FFilterPeerTimeout.start(HideDelayMs);
}

// Sets the top from the time since FStartFilterEffect: covered = elapsed / duration × travel,
// rounded, where travel is the height less StripHeight. For example, travel 40, duration 200 and
// elapsed 50 give covered 10. A show puts the top at FFilterTop − 10, and a hide at FFilterTop +
// 10 − 40.
void TQuorGridFilterPanelSlide::Step() {
    FFilterPeerTimeout.stop();
    if (!AutoHide())
        return;
    const qint64 now = Services().Clock().MonotonicMs();
    if (!FStartFilterEffect)
        FStartFilterEffect = now;
    const int travel = FPanel->GetHeight() - StripHeight;
    const qint64 elapsed = now - *FStartFilterEffect;
    const TRect before = FPanel->GetRect();
    int top;
    if (elapsed <= FFilterEffectDuration && FFilterEffectDuration > 0) {
        // The timer restarts only while the slide is under way. Once it is over, the panel takes
        // its resting position and the timer stays stopped.
        FFilterPeerTimeout.start(TickMs);
        const int covered = int(std::lround(double(elapsed) / FFilterEffectDuration * travel));
        top = FFilterPanelShowing ? FFilterTop - covered : FFilterTop + covered - travel;
    } else {
        top = FFilterPanelShowing ? FFilterTop - travel : FFilterTop;
    }
    FPanel->SetRect(TRect(before.Left, top, before.Right, top + before.Height()));
    // Repainting the union of the old and new rectangles covers both the area the panel left and
    // the area it now occupies.
    if (TQuorGraphicPrimitive* root = FPanel->ParentGP())
        root->Update(TRect::Union(before, FPanel->GetRect()));
}

} // namespace Quor
