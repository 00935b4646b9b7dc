/*
 * Draws the table view's per-row graphic primitives and turns their mouse, key and focus events
 * into grid actions. A cell primitive loads its text from the column's data binding, either
 * directly or through an editor that it creates on first use and keeps for its lifetime. It lays
 * out and animates the column's buttons, fades in from a snapshot, and forwards input to its
 * embedded widget only while that widget is the view's active editor. Row-level primitives draw
 * the data row background, group indents, group rows with their branch button, the row-indicator
 * strip with its pin and quick-select parts, and the new-row line. Most of them reach the view,
 * its options and the theme through the virtual row they were built with, so they read the row's
 * current state each time they paint.
 */
#include "DataGrid/TableView/QuorGridTableRowGraphics.h"

#include "Base/QuorEffects.h"
#include "Base/QuorGraphicControl.h"
#include "Base/QuorPainter.h"
#include "DataGrid/Model/QuorGridModelDataBinding.h"
#include "DataGrid/TableView/QuorGridTableSelectionDrag.h"
#include "DataGrid/TableView/QuorGridTableView.h"
#include "DataGrid/TableView/QuorGridTableViewGraphic.h"
#include "DataGrid/TableView/QuorGridVirtualRowsLayout.h"
#include "DataGrid/View/QuorDataGrid.h"
#include "DataGrid/View/QuorGridCellMouseClickHandler.h"
#include "DataGrid/View/QuorGridEventArgs.h"

#include <QCheckBox>
#include <qdrawutil.h>
#include <QPixmap>
#include <QStyleOption>
#include <QStyle>

#include <algorithm>

namespace Quor {

namespace {

// Cell text margin in unzoomed pixels. Text painting scales it by the zoom factor;
// PlaceEditorWidget adds it unscaled beside a left- or right-aligned check box.
constexpr int CellTextMargin = 4;

// The theme manager is reached through the view's grid, so the view must already belong to a grid
// when any primitive paints.
TQuorGridThemeManager& Theme(const TQuorGridTableView* view) {
    return view->GetGrid()->GetThemeManager();
}


} // namespace

// A solid dash fills the rectangle itself. Any other dash strokes one line along the rectangle's
// long side, with a pen as thick as the short side. For example, a 100×1 rectangle gives a 1-pixel
// horizontal line from (Left, Top) to (Right, Top). A square counts as horizontal.
void DrawGridLine(TQuorPainter& painter, const TQuorGridTableView* view, const TRect& line) {
    const TQuorGridViewOptions& options = view->GetOptions();
    if (options.GetGridLineStrokeDash() == TStrokeDash::Solid) {
        painter.FillRect(line, Theme(view).GetGridLineBrush());
        return;
    }
    TStrokeBrush pen = painter.Stroke();
    pen.AssignBrush(Theme(view).GetGridLineBrush());
    painter.SetPenBrush(pen);
    painter.SetPenDash(options.GetGridLineStrokeDash());
    // When the width is the larger side (or equal), the thickness is the height; otherwise it is
    // the width. Either way the thickness is the shorter side.
    painter.SetPenThickness(std::max(line.Width(), line.Height()) == line.Width() ? line.Height() : line.Width());
    if (line.Width() >= line.Height())
        painter.DrawLine(TPoint(line.Left, line.Top), TPoint(line.Right, line.Top));
    else
        painter.DrawLine(TPoint(line.Left, line.Top), TPoint(line.Left, line.Bottom));
}

namespace {

// Cell-based selection policies. Under these, a selected cell draws its own decoration.
bool IsCellPolicy(TQuorGridSelectionPolicy policy) {
    return policy == TQuorGridSelectionPolicy::CellSelection || policy == TQuorGridSelectionPolicy::MultiCellSelection;
}

// Row-based selection policies. Under these, the data row primitive draws the decoration across
// the whole row.
bool IsRowPolicy(TQuorGridSelectionPolicy policy) {
    return policy == TQuorGridSelectionPolicy::RowSelection || policy == TQuorGridSelectionPolicy::MultiRowSelection;
}

// The theme's selection decoration stretched over a rectangle, its 2-pixel borders kept.
void DrawSelectionDecoration(TQuorPainter& painter, const TQuorGridTableView* view, const TRect& r, bool over) {
    // Nothing is drawn when the painter has no platform canvas, the theme has no bitmap, or the
    // rectangle is empty. The empty case occurs when the data row finds no visible cell.
    // qDrawBorderPixmap keeps the bitmap's 2-pixel frame at its size and stretches the middle.
    // toAlignedRect rounds the converted rectangle outward to whole pixels.
    QPainter* canvas = painter.PlatformCanvas();
    const TQuorGridThemeManager& theme = Theme(view);
    const QImage& bitmap = over ? theme.SelectedDecorOverBitmap() : theme.SelectedDecorBitmap();
    if (!canvas || bitmap.isNull() || r.Width() <= 0 || r.Height() <= 0)
        return;
    constexpr int Border = 2;
    qDrawBorderPixmap(canvas, painter.FromPixelRect(r).toAlignedRect(), QMargins(Border, Border, Border, Border),
                      QPixmap::fromImage(bitmap));
}

} // namespace

// --- Cell ---------------------------------------------------------------------------------------------------

TQuorGridTableCellGraphic::TQuorGridTableCellGraphic(TQuorGraphicPrimitive* parent, TQuorGridTableVirtualRow* row,
                                                     TQuorGridTableColumnBase* column)
    : TQuorEmbedGraphicPrimitive(parent)
    , FRow(row)
    , FColumn(column)
    , FEditorSite(std::make_unique<TQuorGridEditorSite>(this)) {
    // The hit-test ID lets the view tell that a point lies on a cell. The editor site made in the
    // initializer list belongs to this cell and is handed to every editor the cell creates.
    SetID(int(TQuorGridHitInfo::hitCell));
}

// Going through ResetEditor makes the view hide the editor if it is active and fires
// OnEditorDestroy before the editor object is freed.
TQuorGridTableCellGraphic::~TQuorGridTableCellGraphic() {
    ResetEditor();
}

// Hit-testing reports the column's index in the view.
int TQuorGridTableCellGraphic::HitColumnIndex() const {
    return FColumn->GetIndex();
}

// Null for a virtual row that shows no grid row.
TQuorGridRow* TQuorGridTableCellGraphic::HitRow() const {
    return FRow->GetGridRow();
}

// Creates the editor lazily and then returns the same one on every call. It returns null when the
// view has no repository for this column or the repository creates no editor, in which case
// PaintCell draws FText. Edit mode is switched off before AttachEditorWidget, so that call does
// not reload data in the middle of creation. FDirty makes the next paint load the value through
// the new editor. OnEditorCreate fires last, so the handler sees a fully set-up editor.
TQuorGridEditorAbstract* TQuorGridTableCellGraphic::GetEditor() {
    if (FEditor)
        return FEditor.get();
    TQuorGridTableView* view = FRow->GetView();
    TQuorGridEditorRepositoryAbstract* repository = view->GetEditorRepository(FColumn);
    if (!repository)
        return nullptr;
    FEditor = repository->CreateEditor();
    if (!FEditor)
        return nullptr;
    FEditor->InitEditor(repository, FEditorSite.get());
    FEditor->SetEditMode(false);
    AttachEditorWidget();
    FDirty = true;
    if (view->OnEditorCreate)
        view->OnEditorCreate(view, FEditor.get());
    return FEditor.get();
}

// Order matters here. The view hides the editor while it is still alive, the widget leaves the
// cell before edit mode ends, and OnEditorDestroy sees the editor before it is freed. FDirty then
// makes the next paint show the binding's display text. Calling this without an editor does
// nothing.
void TQuorGridTableCellGraphic::ResetEditor() {
    if (!FEditor)
        return;
    TQuorGridTableView* view = FRow->GetView();
    if (view->ActiveEditor() == FEditor.get())
        view->HideEditor();
    DetachEditorWidget();
    if (FEditor->IsEditMode())
        FEditor->SetEditMode(false);
    if (view->OnEditorDestroy)
        view->OnEditorDestroy(view, FEditor.get());
    FEditor.reset();
    FDirty = true;
}

// Taking the foreign widget away stops the embedded control from being shown or placed with this
// cell.
void TQuorGridTableCellGraphic::DetachEditorWidget() {
    SetForeignWidget(nullptr);
}

// Sets the editor's cell widget as the embedded widget, or null when there is no editor or the
// editor has none. It then places it horizontally within the cell.
void TQuorGridTableCellGraphic::AttachEditorWidget() {
    // A control shown for editing starts with the cell's value, not with the next paint's.
    if (FEditor && FEditor->IsEditMode() && FDirty)
        LoadData();
    SetForeignWidget(FEditor ? FEditor->GetCellWidget() : nullptr);
    PlaceEditorWidget();
}

// Only the left margin changes here; the widget keeps the cell's top, right and bottom. It starts
// at FLayoutRect.Left, and a check box is moved further by its alignment. With 100 free pixels and
// a 13-pixel indicator at scale 1, the indicator counts as 15. Centred gives left += 42,
// right-justified gives left += 100 - 15 - 4 = 81, and any other alignment gives left += 4.
// Negative offsets are clamped to 0.
void TQuorGridTableCellGraphic::PlaceEditorWidget() {
    QWidget* widget = GetWidget();
    if (!widget || !FEditor)
        return;
    // A control narrower than the cell (the check box's indicator) sits where the repository aligns it.
    int left = FLayoutRect.Left;
    // Room from the layout start to the cell's right edge, in the same coordinates as FLayoutRect.
    const int free = BoundedRect().Width() - FLayoutRect.Left;
    if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        const float scale = GraphicControl() ? GraphicControl()->GetScaleFactor() : 1.0f;
        // The style's indicator width scaled by the control's scale factor, plus 2 pixels. The
        // scale is 1 when the primitive has no graphic control.
        const int indicator = int(Round(box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) * scale)) + 2;
        const TAlignment alignment = FEditor->GetEditorRepository()->GetAlignment();
        if (alignment == TAlignment::taCenter)
            left += std::max(0, (free - indicator) / 2);
        else if (alignment == TAlignment::taRightJustify)
            left += std::max(0, free - indicator - CellTextMargin);
        else
            left += CellTextMargin;
    }
    SetMargins(left, 0, 0, 0);
}

// Giving focus makes this cell the keyboard's primitive and then focuses the embedded widget, if
// any. Taking focus away hands it to the view's root graphic rather than leaving it on the cell.
void TQuorGridTableCellGraphic::FocusCell(bool focus) {
    if (focus) {
        // The focused cell is already the keyboard's primitive: its editor's control is told of the focus.
        if (GraphicControl() && GraphicControl()->GetFocusedGP() == this)
            FocusInEvent();
        else
            SetFocus();
        if (QWidget* widget = GetWidget())
            widget->setFocus();
        return;
    }
    if (TQuorGraphicPrimitive* root = FRow->GetView()->GetViewGraphic())
        root->SetFocus();
}

// All three must hold: an editor exists, it is in edit mode, and it is the view's active editor.
// Only then do input handlers go to the embedded widget; a cell whose editor is merely open in
// browse mode does not count.
bool TQuorGridTableCellGraphic::IsEditedHere() const {
    return FEditor && FEditor->IsEditMode() && FRow->GetView()->ActiveEditor() == FEditor.get();
}

// False for a virtual row without a grid row, because the controller is asked only about real
// rows.
bool TQuorGridTableCellGraphic::IsFocusedCell() const {
    const TQuorGridRow* row = FRow->GetGridRow();
    return row && FRow->GetView()->GetModelController().IsCellFocused(row, FColumn->GetIndex());
}

// FDirty and FText are cleared first, so an early return for a missing row or binding leaves the
// cell with empty text and no pending reload. GetEditor may create the editor here. A negative
// model row skips the binding read and leaves value default-constructed. After the text, every
// child button is offered to OnCellButtonStateChange, which decides its enabled state.
void TQuorGridTableCellGraphic::LoadData() {
    FDirty = false;
    FText.clear();
    const TQuorGridRow* row = FRow->GetGridRow();
    TQuorGridModelDataBinding* binding = FColumn->GetDataBinding();
    if (!row || !binding)
        return;
    const int modelRow = row->GetModelRowIndex();
    TQuorGridEditorAbstract* editor = GetEditor();
    // An edited cell takes the edit-role value, unless the user's change is still to be posted.
    const bool editing = editor && editor->IsEditMode();
    Variant value;
    if (modelRow >= 0)
        binding->GetValue(modelRow, editing ? binding->GetEditRole() : binding->GetDisplayRole(), value);
    if (editor) {
        // A context the user has modified during editing is kept, so a reload does not overwrite
        // an unposted change. In that case the text still comes from the editor's own context
        // value.
        if (!editing || !editor->IsContextModified())
            editor->UpdateContext(value);
        FText = editor->GetEditorRepository()->ValueToText(editor->GetContextValue());
    } else {
        FText = value.DisplayText();
    }
    TQuorGridTableView* view = FRow->GetView();
    if (view->OnCellButtonStateChange)
        for (TQuorGraphicPrimitive* child : ChildrenGP())
            if (auto* button = dynamic_cast<TQuorGridTableCellButtonGraphic*>(child)) {
                // The event arguments take a non-const row, hence the cast. Each button is
                // reported with its own index and this cell's column.
                TQuorGridCellButtonEventArgs args(const_cast<TQuorGridRow*>(row), button->GetIndex(),
                                                  FColumn->GetIndex());
                view->OnCellButtonStateChange(view, args);
                button->SetEnabled(args.IsEnadled());
            }
}

// The widget is placed again because PlaceEditorWidget measures from FLayoutRect.Left. The right
// border is as wide as the grid line when vertical lines are drawn, and 0 otherwise.
void TQuorGridTableCellGraphic::SetLayoutRect(const TRect& r) {
    FLayoutRect = r;
    PlaceEditorWidget();
    const TQuorGridTableView* view = FRow->GetView();
    const TQuorGridLinesStyle lines = view->GetOptions().GetGridLines();
    SetBorderRight(DrawsVerticalLines(lines) ? view->GetOptions().GetGridLineWidth() : 0);
    // The vertical grid line is the cell's right border.
    SetBorderBrush(Theme(view).GetGridLineBrush(), view->GetOptions().GetGridLineStrokeDash());
}

// Keeps the button children in step with the column's button list and lays them out. The existing
// buttons are compared to the column's infos by pointer, in order. Any difference in count or
// identity deletes them all and recreates them with their indices. A column that is not a
// TQuorGridTableColumn has no buttons, so any existing ones are removed.
void TQuorGridTableCellGraphic::UpdateButtons() {
    auto* column = dynamic_cast<TQuorGridTableColumn*>(FColumn);
    std::vector<TQuorGridTableCellButtonGraphic*> buttons;
    for (TQuorGraphicPrimitive* child : ChildrenGP())
        if (auto* button = dynamic_cast<TQuorGridTableCellButtonGraphic*>(child))
            buttons.push_back(button);
    const int count = column ? column->GetButtonCount() : 0;
    // Recreate when the column's list changed.
    bool same = int(buttons.size()) == count;
    // Stops at the first position whose info pointer differs.
    for (int i = 0; same && i < count; ++i)
        same = buttons[std::size_t(i)]->GetInfo() == column->GetButton(i);
    if (!same) {
        for (TQuorGridTableCellButtonGraphic* button : buttons)
            delete button;
        buttons.clear();
        for (int i = 0; i < count; ++i)
            buttons.push_back(new TQuorGridTableCellButtonGraphic(this, column->GetButton(i), i));
    }
    // Left-positioned buttons are packed rightward from the layout start. Right-positioned ones
    // are packed leftward from inside the right border, in list order.
    const int height = GetHeight();
    int left = FLayoutRect.Left;
    int right = GetWidth() - BorderRight();
    bool moving = false;
    for (TQuorGridTableCellButtonGraphic* button : buttons) {
        const TQuorGridCellButtonInfo* info = button->GetInfo();
        const bool focused = FRow->GetView()->GetModelController().IsCellFocused(FRow->GetGridRow(), FColumn->GetIndex());
        bool shown = true;
        bool fluent = false;
        // Fixed buttons are always shown. Mouse-over buttons are shown while the pointer is over
        // the cell or a child. Focus buttons are shown while this cell is focused. The fluent
        // kinds animate their width instead of jumping to it.
        switch (info->Policy) {
        case TQuorGridCellButtonActivatePolicy::FluentFixedPolicy:
            fluent = true;
            break;
        case TQuorGridCellButtonActivatePolicy::MouseOverPolicy:
        case TQuorGridCellButtonActivatePolicy::FluentMouseOverPolicy:
            shown = IsMouseOverRecursive();
            fluent = info->Policy == TQuorGridCellButtonActivatePolicy::FluentMouseOverPolicy;
            break;
        case TQuorGridCellButtonActivatePolicy::FocusPolicy:
        case TQuorGridCellButtonActivatePolicy::FluentFocusPolicy:
            shown = focused;
            fluent = info->Policy == TQuorGridCellButtonActivatePolicy::FluentFocusPolicy;
            break;
        default:
            break;
        }
        const int target = shown ? info->GetButtonWidth() : 0;
        int width = target;
        if (fluent && button->GetShownWidth() != target) {
            // Each call moves the shown width at most FluentStep toward the target. For example,
            // shown 0 and target 20 move by min(FluentStep, 20), so a button appears over several
            // timer ticks. A step that would overshoot is cut to the remaining distance.
            const int step = std::min(FluentStep, std::abs(target - button->GetShownWidth()));
            width = button->GetShownWidth() + (target > button->GetShownWidth() ? step : -step);
            // True if any button is still short of its target after this step. The timer keeps
            // running until none is.
            moving = moving || width != target;
        }
        button->SetShownWidth(width);
        button->SetVisibility(width > 0);
        // A zero-width button is hidden and takes no room, so the buttons after it close up.
        if (width <= 0)
            continue;
        if (info->Position == TQuorGridCellButtonPosition::LeftPosition) {
            button->SetRect(TRect(left, 0, left + width, height));
            left += width;
        } else {
            button->SetRect(TRect(right - width, 0, right, height));
            right -= width;
        }
    }
    // The timer is created once, fires every millisecond, and on each tick lays the buttons out
    // again and repaints the cell. It is owned by the cell, so it goes away with it. It stops on
    // the first pass where no button moved.
    if (moving) {
        if (!FActivateButtonsTimer) {
            FActivateButtonsTimer = std::make_unique<QTimer>();
            FActivateButtonsTimer->setInterval(1);
            QObject::connect(FActivateButtonsTimer.get(), &QTimer::timeout, [this] {
                UpdateButtons();
                Update();
            });
        }
        if (!FActivateButtonsTimer->isActive())
            FActivateButtonsTimer->start();
    } else if (FActivateButtonsTimer) {
        FActivateButtonsTimer->stop();
    }
}

// True only while the button animation timer exists and is running.
bool TQuorGridTableCellGraphic::IsAnimatingButtons() const {
    return FActivateButtonsTimer && FActivateButtonsTimer->isActive();
}

// No fade starts without an effects host or while this cell hosts the active editor, because an
// open control is never drawn from a snapshot. Any running effect for this cell is stopped first,
// so only one fade runs at a time.
void TQuorGridTableCellGraphic::StartFadeIn() {
    TQuorEffects* effects = GetEffects();
    if (!effects || IsEditedHere())
        return;
    effects->StopEffect(this);
    auto effect = std::make_unique<TQuorSmoothEffect>();
    effect->Intialize(this);
    effect->StartEffect(FadeInMs); // the snapshot comes with the first paint
    effects->Run(std::move(effect));
}

// True only while an effect registered for this cell is active.
bool TQuorGridTableCellGraphic::IsFadingIn() const {
    const TQuorEffects* effects = GetEffects();
    const TQuorSmoothEffect* effect = effects ? effects->FindEffect(this) : nullptr;
    return effect && effect->IsActive();
}

// The image is at least 1×1, even for an empty cell, and starts transparent. It carries the
// painter's scale as its device pixel ratio. It is drawn with PaintCell rather than PaintEvent, so
// taking a snapshot never re-enters the fade logic.
QImage TQuorGridTableCellGraphic::Snapshot(float scale) {
    QImage image(std::max(1, GetWidth()), std::max(1, GetHeight()), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    TQuorPainter painter(&image, 1.0f);
    PaintCell(painter);
    return image;
}

// During an active fade, the first paint captures the snapshot at the painter's scale. After that
// the effect draws the buffer at its current opacity. Below full opacity that is all that appears;
// at full opacity the live cell is painted on top. A cell being edited here always paints live.
void TQuorGridTableCellGraphic::PaintEvent(TQuorPainter& painter) {
    TQuorEffects* effects = GetEffects();
    TQuorSmoothEffect* effect = effects ? effects->FindEffect(this) : nullptr;
    if (effect && effect->IsActive() && !IsEditedHere()) {
        if (!effect->PaintBuffer())
            effect->SetPaintBuffer(Snapshot(painter.GetScaleFactor()));
        double opacity = 0;
        effect->PaintToCurrent(painter, opacity);
        if (opacity < 1)
            return;
    }
    PaintCell(painter);
}

void TQuorGridTableCellGraphic::PaintCell(TQuorPainter& painter) {
    const TQuorGridTableView* view = FRow->GetView();
    const TQuorGridRow* row = FRow->GetGridRow();
    if (FDirty)
        LoadData();
    const TRect bounds = BoundedRect();
    TRect content(bounds.Left + FLayoutRect.Left, bounds.Top, bounds.Right, bounds.Bottom);
    TQuorGridCellStyleOption option = view->InitCellStyleOption(TQuorGridCell(row, FColumn->GetIndex()), content);
    const bool selected = option.State.testFlag(TQuorStyleStateFlag::State_Selected);
    const TQuorPalette& palette = option.Palette;
    const bool dataRow = FRow->GetType() == TQuorGridTableVirtualRowType::Data;
    const TQuorGridTableViewOptions& viewOptions = view->GetOptions();
    // A decorated selection is light: its cells keep the plain text colour.
    const bool rowDecorated = viewOptions.GetDecorateSelection() && IsRowPolicy(viewOptions.GetSelectionPolicy()) &&
                              row && view->GetModelController().IsRowSelected(row);
    const bool cellDecorated =
        selected && viewOptions.GetDecorateSelection() && IsCellPolicy(viewOptions.GetSelectionPolicy());
    if (rowDecorated || cellDecorated)
        option.State.setFlag(TQuorStyleStateFlag::State_Selected, false);
    // Exactly one background is chosen, in this order: cell decoration, none (the row primitive
    // already drew it), highlight, alternate colour for plain data rows only, or base unless the
    // background is transparent.
    if (cellDecorated)
        DrawSelectionDecoration(painter, view, content, IsMouseOverRecursive());
    else if (rowDecorated)
        ; // the data row under the cells draws the row's decoration
    else if (selected)
        painter.FillRect(content, palette.GetColor(TQuorPalette::Highlight));
    else if (option.AlternateRow && dataRow)
        painter.FillRect(content, palette.GetColor(TQuorPalette::AlternateBase));
    else if (!view->GetOptions().GetTransparentBackground())
        painter.FillRect(content, palette.GetColor(TQuorPalette::Base));
    // A check box that is not being edited is drawn as a bare style indicator, centred vertically
    // in the widget's area. With an area 24 pixels high and a 13-pixel indicator, it starts 5
    // pixels below the top. A painter without a platform canvas falls through to the next case.
    auto* box = qobject_cast<QCheckBox*>(GetWidget());
    if (box && !IsEditedHere() && painter.PlatformCanvas()) {
        // A check box at rest is drawn as the style draws its indicator: the same look as the control,
        // without rendering a widget per cell and frame.
        QStyleOptionButton indicator;
        indicator.initFrom(box);
        const QRect area = painter.FromPixelRect(WidgetRect()).toAlignedRect();
        const int side = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box);
        indicator.rect = QRect(area.left(), area.top() + (area.height() - side) / 2, side, side);
        indicator.state = (box->isChecked() ? QStyle::State_On : QStyle::State_Off) |
                          (box->isEnabled() ? QStyle::State_Enabled : QStyle::State_None);
        box->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &indicator, painter.PlatformCanvas(), box);
    } else if (GetWidget()) {
        // The embedded control paints itself (an open editor).
        TQuorEmbedGraphicPrimitive::PaintEvent(painter);
    } else if (FEditor) {
        // The editor draws the value itself. The alternate-row background is signalled to it
        // through State_On.
        TQuorGridEditorStyleOption editorOption;
        editorOption.Rect = content;
        editorOption.Font = option.Font;
        editorOption.Alignment = FEditor->GetEditorRepository()->GetAlignment();
        editorOption.VerticalAlignment = FEditor->GetEditorRepository()->GetVerticalAlignment();
        editorOption.State = option.State;
        if (option.AlternateRow && dataRow)
            editorOption.State |= TQuorStyleStateFlag::State_On;
        editorOption.Palette = &option.Palette;
        // Editors draw inside their cell, however long their text.
        painter.Save();
        painter.IntersectClipRect(content);
        FEditor->PaintEvent(painter, editorOption);
        painter.Restore();
    } else if (!FText.isEmpty()) {
        // A column without an editor (its values cannot be edited) shows its display text.
        const int margin = int(Round(CellTextMargin * view->GetOptions().GetZoomFactor()));
        TRect text(content.Left + margin, content.Top, content.Right - margin, content.Bottom);
        painter.SetFont(option.Font);
        // Selected here is the style's state before decoration cleared it, so highlighted text is
        // chosen only for a plain, undecorated selection.
        painter.SetTextColor(palette.GetColor(selected && !rowDecorated && !cellDecorated ? TQuorPalette::HighlightedText
                                                                                          : TQuorPalette::Text));
        painter.DrawText(text, FText, false, 0, FColumn->GetTextAlignment(), TVerticalAlignment::taVerticalCenter,
                         TTextTrimming::Character);
    }
    const bool focused = option.State.testFlag(TQuorStyleStateFlag::State_HasFocus);
    // The frame is drawn only while the grid widget has keyboard focus and no editor is open. It
    // is pulled in by one pixel on the right and bottom, so the 1-pixel pen stays inside the
    // content.
    if (focused && view->GetGrid()->hasFocus() && !view->IsEditing()) {
        const TRect frame(content.Left, content.Top, content.Right - 1, content.Bottom - 1);
        painter.SetPenThickness(1);
        painter.DrawRect(frame, palette.GetColor(selected ? TQuorPalette::HighlightedText : TQuorPalette::Text));
    }
}

// While editing here, the press belongs to the embedded control. Otherwise only left and right
// presses on a real grid row are handled. The view creates a click handler for this row and
// column, and the handler receives the press with its Ctrl state.
void TQuorGridTableCellGraphic::MousePressEvent(const TPoint& point, TMouseButton button, TShiftState shift) {
    if (IsEditedHere()) {
        TQuorEmbedGraphicPrimitive::MousePressEvent(point, button, shift);
        return;
    }
    if (button != TMouseButton::mbLeft && button != TMouseButton::mbRight)
        return;
    TQuorGridTableView* view = FRow->GetView();
    const TQuorGridRow* row = FRow->GetGridRow();
    if (!row)
        return;
    // Records whether this cell already had focus when the press arrived.
    FPressedFocused = IsFocusedCell();
    // Taken before the focus moves: the rows are laid out again, and this primitive may show another row.
    const TPoint site = MapToSite(point);
    TQuorGridCellMouseClickHandler* click = view->CreateClickHandler(row, FColumn->GetIndex());
    click->MousePress(button, shift.testFlag(ssCtrl), shift);
    if (button != TMouseButton::mbLeft)
        return;
    // A control that eats mouse events (the check box) gets the press that started it. A press that moved
    // the focus here started the editor in the focused row's own cell, not in this one: that cell takes the
    // press, and the release with it.
    TQuorGridTableCellGraphic* edited =
        view->GetTableGraphic()->GetRowsLayout().GetEditCellPrimitive(FColumn->GetIndex());
    if (!edited || !edited->IsEditedHere() || !edited->GetWidget())
        return;
    const TQuorGridEditorRepositoryAbstract* repository = edited->FEditor->GetEditorRepository();
    if (!(NormalizeActivationPolicy(repository->GetEditorActivationPolicy()) & eaEatingMouseEvents))
        return;
    // Making the edited cell the pressed primitive sends the matching release to it rather than to
    // this one.
    if (edited != this && GraphicControl())
        GraphicControl()->SetPressedGP(edited);
    // The point is converted through site coordinates taken before the press was handled, because
    // the row under this primitive may have changed since.
    edited->TQuorEmbedGraphicPrimitive::MousePressEvent(edited->LocalPointFromSite(site), button, shift);
}

// No drag starts from a cell whose editor is open, or from a virtual row without a grid row.
bool TQuorGridTableCellGraphic::StartDragDropEvent(const TPoint& /*point*/) {
    return !IsEditedHere() && FRow->GetGridRow() != nullptr;
}

// When dragging is enabled, a cell drag is tried first. If it starts, the caller receives
// ownership; if it does not, the unique_ptr frees it. In every other case the gesture becomes a
// block selection from this row and column. A row index of -1 is passed when there is no grid row.
TQuorDragDropObject* TQuorGridTableCellGraphic::CreateDragDropObject(const TPoint& point) {
    TQuorGridTableView* view = FRow->GetView();
    if (view->GetOptions().GetDragEnabled()) {
        auto drag = std::make_unique<TQuorGridCellDragObject>(view, this, point);
        if (drag->StartDrag())
            return drag.release();
    }
    // The press that starts the drag focuses this cell's row: the block is anchored there.
    const TQuorGridRow* row = FRow->GetGridRow();
    return new TQuorGridTableSelectionObject(view, this, row ? row->GetRowIndex() : -1, FColumn->GetIndex(), point);
}

void TQuorGridTableCellGraphic::MouseReleaseEvent(const TPoint& point, TMouseButton button, TShiftState shift) {
    TQuorGridTableView* view = FRow->GetView();
    TQuorGridCellMouseClickHandler* click = view->GetClickHandler();
    // The released button is replaced by mbMiddle when the handler is told.
    if (GetWidget() && IsEditedHere()) {
        TQuorEmbedGraphicPrimitive::MouseReleaseEvent(point, button, shift);
        // The click that opened the editor still ends in the click events.
        if (click)
            click->MouseRelease(TMouseButton::mbMiddle);
        return;
    }
    if (!click)
        return;
    // A release away from the pressed cell (a drag) is no click on it. The focused row is drawn by its own
    // primitives, so the pointer may now be over another primitive showing the same cell.
    const auto* over = dynamic_cast<const TQuorGridTableCellGraphic*>(GraphicControl()->GetOverGP());
    // The release counts as a click only when the pointer is over a cell primitive for the same
    // column whose grid row is the one the click handler was created for. Compared this way,
    // another primitive drawing the same cell still qualifies.
    const bool overPressedCell = over && over->FColumn == FColumn && over->FRow->GetGridRow() &&
                                 over->FRow->GetGridRow() == click->GetRow();
    const bool dragging = GraphicControl()->DragDropState() == TQuorDragDropState::dragActive;
    // A release that is not over the pressed cell, ends an active drag or carries the double-click
    // flag resets the pending click instead of completing it.
    if (!overPressedCell || dragging || shift.testFlag(ssDouble)) {
        click->ResetClick();
        return;
    }
    click->MouseRelease(button);
}

void TQuorGridTableCellGraphic::MouseDoubleClickEvent(const TPoint& point, TMouseButton button, TShiftState shift) {
    if (IsEditedHere()) {
        TQuorEmbedGraphicPrimitive::MouseDoubleClickEvent(point, button, shift);
        if (TQuorGridCellMouseClickHandler* click = FRow->GetView()->GetClickHandler())
            click->MouseDblClick(TMouseButton::mbMiddle, false); // counted, nothing more: the editor has it
        return;
    }
    TQuorGridTableView* view = FRow->GetView();
    TQuorGridCellMouseClickHandler* click = view->GetClickHandler();
    // Without a pending click handler, or while any editor is open in the view, a double click
    // does nothing here.
    if (!click || view->IsEditing())
        return;
    click->MouseDblClick(button, shift.testFlag(ssCtrl));
}

// Button layout is redone on hover only when the cell has children, so that mouse-over buttons can
// appear.
void TQuorGridTableCellGraphic::MouseOverEvent(const TPoint& point) {
    TQuorEmbedGraphicPrimitive::MouseOverEvent(point);
    if (ChildrenCount() > 0)
        UpdateButtons();
    // The editor reacts to the pointer in browse mode (a hyperlink's hand cursor).
    if (FEditor)
        FEditor->MouseOverEvent(point);
}

// Keys reach the embedded control only while this cell is editing; otherwise this primitive
// ignores them.
void TQuorGridTableCellGraphic::KeyPressEvent(quint16& key, QChar& keyChar, TShiftState shift) {
    if (IsEditedHere())
        TQuorEmbedGraphicPrimitive::KeyPressEvent(key, keyChar, shift);
}

void TQuorGridTableCellGraphic::KeyReleaseEvent(quint16& key, QChar& keyChar, TShiftState shift) {
    if (IsEditedHere())
        TQuorEmbedGraphicPrimitive::KeyReleaseEvent(key, keyChar, shift);
}

// Returns false unless this cell is editing, so shortcuts are overridden only for an open editor's
// control.
bool TQuorGridTableCellGraphic::ShortcutOverrideEvent(quint16 key, QChar keyChar, TShiftState shift) {
    return IsEditedHere() && TQuorEmbedGraphicPrimitive::ShortcutOverrideEvent(key, keyChar, shift);
}

// Focus changes are forwarded to the embedded control only while it is editing here.
void TQuorGridTableCellGraphic::FocusInEvent() {
    if (IsEditedHere())
        TQuorEmbedGraphicPrimitive::FocusInEvent();
}

void TQuorGridTableCellGraphic::FocusOutEvent() {
    if (IsEditedHere())
        TQuorEmbedGraphicPrimitive::FocusOutEvent();
}

// The editor is asked to refresh from its repository after the base class has applied the style
// change.
void TQuorGridTableCellGraphic::StyleChanged() {
    TQuorEmbedGraphicPrimitive::StyleChanged();
    if (FEditor)
        FEditor->RepositoryUpdated();
}

// Leaving the cell lays the buttons out again, which retracts mouse-over buttons; the editor is
// told as well.
void TQuorGridTableCellGraphic::MouseOutEvent() {
    TQuorEmbedGraphicPrimitive::MouseOutEvent();
    if (ChildrenCount() > 0)
        UpdateButtons();
    if (FEditor)
        FEditor->MouseOutEvent();
}

// --- Editor site -----------------------------------------------------------------------------------------------

void TQuorGridEditorSite::Update(bool fullyViewUpdate) {
    // A full update repaints the view's root graphic; otherwise only the owning cell is repainted.
    if (fullyViewUpdate) {
        if (TQuorGraphicPrimitive* root = FCellGP->GetVirtualRow()->GetView()->GetViewGraphic())
            root->Update();
        return;
    }
    FCellGP->Update();
}

// The binding of the column the owning cell shows.
TQuorGridModelDataBinding* TQuorGridEditorSite::GetDataBinding() const {
    return FCellGP->GetColumn()->GetDataBinding();
}

// A null index when the cell's virtual row shows no grid row.
TModelIndex TQuorGridEditorSite::GetModelIndex() const {
    const TQuorGridRow* row = FCellGP->GetVirtualRow()->GetGridRow();
    return row ? TQuorGridCell(row, FCellGP->GetColumn()->GetIndex()).GetModelIndex() : TModelIndex::Null();
}

// The owning cell's bounded rectangle.
TRect TQuorGridEditorSite::GetGeometry() const {
    return FCellGP->BoundedRect();
}

// The tooltip appears 2 pixels below the cell's bottom-left corner, mapped to global coordinates
// for the grid widget.
void TQuorGridEditorSite::ShowHint(const QString& text) {
    const TQuorGridTableView* view = FCellGP->GetVirtualRow()->GetView();
    const TPoint point = FCellGP->MapToGlobal(TPoint(0, FCellGP->GetHeight() + 2));
    view->GetGrid()->ShowTooltip(QPoint(point.X, point.Y), text);
}

// --- Cell button ---------------------------------------------------------------------------------------------

TQuorGridTableCellButtonGraphic::TQuorGridTableCellButtonGraphic(TQuorGridTableCellGraphic* cell,
                                                                 const TQuorGridCellButtonInfo* info, int index)
    : TQuorGraphicPrimitive(cell)
    , FCell(cell)
    , FInfo(info)
    , FIndex(index) {
    // The hit-test ID marks a point as lying on a cell button rather than on the cell.
    SetID(int(TQuorGridHitInfo::hitCellButton));
}

// Delegates to the cell, so a hit on a button reports the cell's column.
int TQuorGridTableCellButtonGraphic::HitColumnIndex() const {
    return FCell->HitColumnIndex();
}

// Delegates to the cell, so a hit on a button reports the cell's row.
TQuorGridRow* TQuorGridTableCellButtonGraphic::HitRow() const {
    return FCell->HitRow();
}

// The button is drawn as a filled, 1-pixel framed box, with an icon and then any title text over
// it. Every kind except IconButton takes a theme icon from the table below. That table is indexed
// by the kind's integer value, so its order has to follow the enum.
void TQuorGridTableCellButtonGraphic::PaintEvent(TQuorPainter& painter) {
    const TRect r = BoundedRect();
    const TQuorGridTableView* view = FCell->GetVirtualRow()->GetView();
    const TQuorPalette& palette = view->GetOptions().GetCellPalette();
    painter.FillRect(r, palette.GetColor(IsMouseOver() ? TQuorPalette::Midlight : TQuorPalette::Button));
    painter.SetPenThickness(1);
    painter.DrawRect(TRect(r.Left, r.Top, r.Right - 1, r.Bottom - 1), palette.GetColor(TQuorPalette::Mid));
    QImage icon = FInfo->Icon;
    if (FInfo->Kind != TQuorGridCellButtonKind::IconButton) {
        static constexpr TQuorThemeManager::IconKind kinds[] = {
            TQuorThemeManager::ChoiceButtonIcon, TQuorThemeManager::SelectButtonIcon,
            TQuorThemeManager::ClearButtonIcon, TQuorThemeManager::TextButtonIcon};
        // The icon side is half the shorter side. A 20×16 button gets an 8-pixel icon, placed 6
        // pixels in from the left and 4 from the top.
        const int side = int(Round(0.5 * std::min(r.Width(), r.Height())));
        icon = Theme(view).GetIcon(kinds[int(FInfo->Kind)], TSize{side, side});
    }
    if (!icon.isNull()) {
        const int side = int(Round(0.5 * std::min(r.Width(), r.Height())));
        const TRect target(r.Left + (r.Width() - side) / 2, r.Top + (r.Height() - side) / 2,
                           r.Left + (r.Width() - side) / 2 + side, r.Top + (r.Height() - side) / 2 + side);
        // A disabled button's icon is drawn at 40% opacity. The opacity is reset afterwards, so
        // the text and later primitives are not faded.
        painter.SetOpacity(FEnabled ? 1.0f : 0.4f);
        painter.DrawBitmap(target, icon, false);
        painter.SetOpacity(1.0f);
    }
    if (!FInfo->TitleText.isEmpty()) {
        painter.SetFont(view->ZoomedCellFont());
        painter.SetTextColor(palette.GetColor(TQuorPalette::ButtonText));
        painter.DrawText(r, FInfo->TitleText, false, 0, TAlignment::taCenter, TVerticalAlignment::taVerticalCenter,
                         TTextTrimming::Character);
    }
}

// A disabled button ignores clicks. Otherwise, once the base class accepts the release as a click,
// OnCellButtonClick receives the button's index with the cell's row and column.
void TQuorGridTableCellButtonGraphic::MouseReleaseEvent(const TPoint& point, TMouseButton button,
                                                        TShiftState shift) {
    if (!FEnabled || !CheckClickEvent(point, button, shift))
        return;
    TQuorGridTableView* view = FCell->GetVirtualRow()->GetView();
    if (view->OnCellButtonClick) {
        TQuorGridCellButtonClickEventArgs args(FIndex, FCell->HitRow(), FCell->GetColumn());
        view->OnCellButtonClick(view, args);
    }
}

// --- Data row ------------------------------------------------------------------------------------------------

TQuorGridTableDataRowGraphic::TQuorGridTableDataRowGraphic(TQuorGraphicPrimitive* parent,
                                                           TQuorGridTableVirtualRow* row)
    : TQuorScrollableGraphicPrimitive(parent)
    , FRow(row) {
    // The Z order keeps the row background beneath the cells drawn over it.
    SetZIndex(ZIndex);
}

// The base colour is filled first, unless the background is transparent. A selected row under a
// decorated row policy then gets the decoration. Last comes the horizontal grid line, which leaves
// a gap of background colour below it for 2D lines.
void TQuorGridTableDataRowGraphic::PaintEvent(TQuorPainter& painter) {
    const TQuorGridTableView* view = FRow->GetView();
    const TQuorGridTableViewOptions& options = view->GetOptions();
    const TQuorGridLinesStyle lines = options.GetGridLines();
    const TRect r(0, 0, GetWidth(), GetHeight());
    if (!options.GetTransparentBackground())
        painter.FillRect(r, options.GetCellPalette().GetColor(TQuorPalette::Base));
    const TQuorGridRow* row = FRow->GetGridRow();
    if (row && options.GetDecorateSelection() && IsRowPolicy(options.GetSelectionPolicy()) &&
        view->GetModelController().IsRowSelected(row)) {
        // From the cells' start (right of the group indent) to the right end, above a 2D line.
        int left = r.Right;
        for (const TQuorGraphicPrimitive* child : ChildrenGP())
            if (const auto* cell = dynamic_cast<const TQuorGridTableCellGraphic*>(child); cell && cell->GetVisibility())
                left = std::min(left, cell->GetRect().Left + cell->GetLayoutRect().Left);
        const int stop = Is2D(lines) ? options.GetGridLineWidth() + 1 : 0;
        DrawSelectionDecoration(painter, view, TRect(left, 0, r.Right, r.Bottom - stop), IsMouseOverRecursive());
    }
    if (!DrawsHorizontalLines(lines))
        return;
    const int width = options.GetGridLineWidth();
    // With a row height of 24 and a line width of 1, the line covers 23 to 24. For 2D lines it
    // moves to 21 to 22, and 22 to 24 is filled with the background colour.
    int bottom = r.Bottom - width;
    if (Is2D(lines))
        bottom -= width + 1;
    // The row starts right of the group indent, whose own primitive draws the indent's blocks and lines.
    DrawGridLine(painter, view, TRect(0, bottom, r.Right, bottom + width));
    if (Is2D(lines))
        painter.FillRect(TRect(0, bottom + width, r.Right, r.Bottom), options.GetBackgroundColor());
}

// --- Group indent --------------------------------------------------------------------------------------------

TQuorGridTableGroupIndentGraphic::TQuorGridTableGroupIndentGraphic(TQuorGraphicPrimitive* parent,
                                                                   TQuorGridTableVirtualRow* row)
    : TQuorGraphicPrimitive(parent)
    , FRow(row) {
    SetZIndex(60);
}

// One block per full indent width, coloured by the group palette of that level. Any leftover
// partial width is not painted.
void TQuorGridTableGroupIndentGraphic::PaintEvent(TQuorPainter& painter) {
    TQuorGridTableView* view = FRow->GetView();
    TQuorGridTableViewOptions& options = view->GetOptions();
    const TQuorGridLinesStyle lines = options.GetGridLines();
    const int blocks = GetWidth() / TQuorGridTableView::GroupIndentWidth;
    const TQuorGridRow* row = FRow->GetGridRow();
    int bottom = GetHeight();
    // On the last data row with horizontal lines, the blocks stop one line width short of the
    // bottom.
    if (row && row->GetType() == TQuorGridRowType::DataRow && row->IsLast() && DrawsHorizontalLines(lines))
        bottom -= options.GetGridLineWidth();
    for (int i = 0; i < blocks; ++i) {
        const int left = i * TQuorGridTableView::GroupIndentWidth;
        const TRect block(left, 0, left + TQuorGridTableView::GroupIndentWidth, bottom);
        painter.FillRect(block, options.GetGroupPalette(i).GetColor(TQuorPalette::Dark));
        // Each block's vertical line sits at its left edge and runs the full height, even where
        // the block is shortened.
        if (DrawsVerticalLines(lines))
            DrawGridLine(painter, view, TRect(left, 0, left + options.GetGridLineWidth(), GetHeight()));
    }
}

// --- Group row -----------------------------------------------------------------------------------------------

TQuorGridTableGroupBranchButton::TQuorGridTableGroupBranchButton(TQuorGraphicPrimitive* parent,
                                                                 TQuorGridTableVirtualRow* row)
    : TQuorGraphicPrimitive(parent)
    , FRow(row) {
    // Its own hit-test ID lets a click on the box be told apart from a click on the group row.
    SetID(int(TQuorGridHitInfo::hitGroupBranchButton));
    SetZIndex(ZIndex);
}

TQuorGridRow* TQuorGridTableGroupBranchButton::HitRow() const {
    return FRow->GetGridRow();
}

// A square box as large as the shorter side, centred in the rectangle, with a horizontal bar
// always and a vertical bar while the row is collapsed. Both bars stop 2 pixels inside the box. A
// virtual row without a grid row shows only the minus.
void TQuorGridTableGroupBranchButton::PaintEvent(TQuorPainter& painter) {
    const TQuorGridRow* row = FRow->GetGridRow();
    const TRect r = BoundedRect();
    const TQuorGridTableView* view = FRow->GetView();
    const TAlphaColor color = view->GetOptions().GetGroupRowStyle() == TQuorGridGroupRowStyle::GroupMicrosoftOutlook
                                  ? TQuorGridTableGroupRowGraphic::OutlookTextColor
                                  : view->GetOptions().GetCellPalette().GetColor(TQuorPalette::BrightText);
    // A small box with a minus (expanded) or a plus (collapsed).
    const int side = std::min(r.Width(), r.Height());
    const TRect box(r.Left + (r.Width() - side) / 2, r.Top + (r.Height() - side) / 2,
                    r.Left + (r.Width() - side) / 2 + side, r.Top + (r.Height() - side) / 2 + side);
    painter.SetPenThickness(1);
    painter.DrawRect(TRect(box.Left, box.Top, box.Right - 1, box.Bottom - 1), color);
    const int midY = box.Top + side / 2;
    const int midX = box.Left + side / 2;
    painter.FillRect(TRect(box.Left + 2, midY, box.Right - 2, midY + 1), color);
    if (row && !row->IsExpanded())
        painter.FillRect(TRect(midX, box.Top + 2, midX + 1, box.Bottom - 2), color);
}

// A confirmed click flips the group row between expanded and collapsed.
void TQuorGridTableGroupBranchButton::MouseReleaseEvent(const TPoint& point, TMouseButton button,
                                                        TShiftState shift) {
    if (!CheckClickEvent(point, button, shift))
        return;
    if (TQuorGridRow* row = FRow->GetGridRow())
        row->SetExpanded(!row->IsExpanded());
}

// The branch button is created as a child in the initializer list and is positioned by
// LayoutButton.
TQuorGridTableGroupRowGraphic::TQuorGridTableGroupRowGraphic(TQuorGraphicPrimitive* parent,
                                                             TQuorGridTableVirtualRow* row)
    : TQuorGraphicPrimitive(parent)
    , FRow(row)
    , FBranchButton(new TQuorGridTableGroupBranchButton(this, row)) {
    SetID(int(TQuorGridHitInfo::hitGroupRow));
    SetZIndex(ZIndex);
}

TQuorGridRow* TQuorGridTableGroupRowGraphic::HitRow() const {
    return FRow->GetGridRow();
}

// The zoomed button is centred horizontally within one unzoomed indent width, and vertically in
// the row. With an indent width of 20 and a zoomed size of 11, it starts 4 pixels from the left.
void TQuorGridTableGroupRowGraphic::LayoutButton() {
    const float zoom = FRow->GetView()->GetOptions().GetZoomFactor();
    const int size = int(Round(TQuorGridTableGroupBranchButton::Size * zoom));
    const int left = (TQuorGridTableView::GroupIndentWidth - size) / 2;
    const int top = (GetHeight() - size) / 2;
    FBranchButton->SetRect(TRect(left, top, left + size, top + size));
}

int TQuorGridTableGroupRowGraphic::GetTextLeft() const {
    // The caption starts 5 zoomed pixels to the right of the branch button, so LayoutButton must
    // run first.
    return FBranchButton->GetRect().Right + int(Round(5 * FRow->GetView()->GetOptions().GetZoomFactor()));
}

QString TQuorGridTableGroupRowGraphic::GetText() const {
    const TQuorGridRow* row = FRow->GetGridRow();
    // Shown when the virtual row has no grid row behind it.
    if (!row)
        return QStringLiteral("Empty");
    return FRow->GetView()->GetGroupRowCaption(*row);
}

void TQuorGridTableGroupRowGraphic::PaintEvent(TQuorPainter& painter) {
    TQuorGridTableView* view = FRow->GetView();
    TQuorGridTableViewOptions& options = view->GetOptions();
    const TQuorGridRow* row = FRow->GetGridRow();
    // A negative level is clamped to 0 before it selects the group palette.
    const int level = std::max(0, FRow->GetLevel());
    const bool outlook = options.GetGroupRowStyle() == TQuorGridGroupRowStyle::GroupMicrosoftOutlook;
    // Selection is checked on the row's cell at column -1.
    const bool selected = row && view->GetModelController().IsCellSelected(TQuorGridCell(row, -1));
    const TQuorPalette& palette = options.GetGroupPalette(level);
    const TRect r(0, 0, GetWidth(), GetHeight());
    TAlphaColor background = palette.GetColor(TQuorPalette::Dark);
    TAlphaColor text = palette.GetColor(TQuorPalette::BrightText);
    const bool decorate = selected && options.GetDecorateSelection();
    // Selection colours take precedence over the Outlook style's fixed colours.
    if (selected) {
        background = palette.GetColor(TQuorPalette::Highlight);
        text = palette.GetColor(TQuorPalette::HighlightedText);
    } else if (outlook) {
        background = 0xFFFFFFFF;
        text = OutlookTextColor;
    }
    if (decorate)
        DrawSelectionDecoration(painter, view, r, IsMouseOverRecursive());
    else
        painter.FillRect(r, background);
    const int lineWidth = DrawsHorizontalLines(options.GetGridLines()) ? options.GetGridLineWidth() : 0;
    const int textLeft = GetTextLeft();
    // The text area ends above the horizontal line so the caption is centred in the row's own
    // space.
    const int textTop = outlook ? 13 + 3 : 0;
    painter.SetFont(view->ZoomedFont(options.GetGroupRowFont()));
    painter.SetTextColor(text);
    painter.DrawText(TRect(textLeft, textTop, r.Right, r.Bottom - lineWidth), GetText(), false, 0,
                     TAlignment::taLeftJustify, TVerticalAlignment::taVerticalCenter, TTextTrimming::Character);
    if (lineWidth > 0) {
        // The Outlook style draws its own full-width line, one pixel taller than the line width.
        // Otherwise the grid line starts after the first indent width when the group is expanded,
        // and at 0 when it is collapsed.
        if (outlook) {
            painter.FillRect(TRect(0, r.Bottom - lineWidth - 1, r.Right, r.Bottom), OutlookLineColor);
        } else {
            const int left = row && row->IsExpanded() ? TQuorGridTableView::GroupIndentWidth : 0;
            DrawGridLine(painter, view, TRect(left, r.Bottom - lineWidth, r.Right, r.Bottom));
        }
    }
    const bool focused = row && view->GetModelController().IsRowFocused(row);
    // The focus frame is drawn only while the grid widget has focus and selection is not
    // decorated. It stays above the bottom line.
    if (focused && view->GetGrid()->hasFocus() && !options.GetDecorateSelection()) {
        painter.SetPenThickness(1);
        painter.DrawRect(TRect(r.Left, r.Top, r.Right - 1, r.Bottom - 1 - lineWidth),
                         selected ? palette.GetColor(TQuorPalette::HighlightedText)
                                  : palette.GetColor(TQuorPalette::BrightText));
    }
}

// The base class handles the press first; then the row is focused with the mouse-press activation
// reason.
void TQuorGridTableGroupRowGraphic::MousePressEvent(const TPoint& point, TMouseButton button, TShiftState shift) {
    TQuorGraphicPrimitive::MousePressEvent(point, button, shift);
    if (const TQuorGridRow* row = FRow->GetGridRow())
        FRow->GetView()->SetFocusedRowIndex(row->GetRowIndex(), shift, eaActivateByMousePress);
}

// A drag can start only from a group row that shows a grid row.
bool TQuorGridTableGroupRowGraphic::StartDragDropEvent(const TPoint& /*point*/) {
    return FRow->GetGridRow() != nullptr;
}

// Dragging from a group row starts a block selection anchored at its row, with column -1.
TQuorDragDropObject* TQuorGridTableGroupRowGraphic::CreateDragDropObject(const TPoint& point) {
    const TQuorGridRow* row = FRow->GetGridRow();
    return new TQuorGridTableSelectionObject(FRow->GetView(), this, row ? row->GetRowIndex() : -1, -1, point);
}

// --- Quick row button ----------------------------------------------------------------------------------------

TQuorGridTableQuickRowButtonGraphic::TQuorGridTableQuickRowButtonGraphic(TQuorGraphicPrimitive* parent,
                                                                         TQuorGridTableVirtualRow* row)
    : TQuorGraphicPrimitive(parent)
    , FRow(row)
    , FFrozenButtonGP(new TQuorGridTableQuickRowFrozenButtonGraphic(this, row))
    , FQuickSelectGP(new TQuorGridTableQuickSelectButtonPrimitive(this, row)) {
    // Both parts stay hidden until LayoutParts decides which ones the options and row type allow.
    FFrozenButtonGP->SetVisibility(false);
    FQuickSelectGP->SetVisibility(false);
}

// Each enabled part gets a zoomed square, vertically centred, placed left to right after a zoomed
// margin. With a margin of 2 and a hint of 12 at zoom 1, the pin covers 2 to 14 and the
// quick-select box covers 16 to 28. On rows other than data or frozen data, an enabled part is
// hidden but still keeps its space.
void TQuorGridTableQuickRowButtonGraphic::LayoutParts() {
    const TQuorGridTableViewOptions& options = FRow->GetView()->GetOptions();
    const float zoom = options.GetZoomFactor();
    const int margin = int(Round(TQuorGridMetrics::HeaderMargin * zoom));
    const TQuorGridTableVirtualRowType type = FRow->GetType();
    const bool dataRow = type == TQuorGridTableVirtualRowType::Data || type == TQuorGridTableVirtualRowType::FrozenData;
    int x = margin;
    const auto place = [&](TQuorGraphicPrimitive* part, int hint, bool visible) {
        const int side = int(Round(hint * zoom));
        const int top = (GetHeight() - side) / 2;
        part->SetRect(TRect(x, top, x + side, top + side));
        part->SetVisibility(visible);
        x += side + margin;
    };
    if (options.GetRowFrozenButtonVisible())
        place(FFrozenButtonGP, TQuorGridTableQuickRowFrozenButtonGraphic::HintSize, dataRow);
    else
        FFrozenButtonGP->SetVisibility(false);
    if (options.GetRowsQuickSelection())
        place(FQuickSelectGP, TQuorGridTableQuickSelectButtonPrimitive::HintSize, dataRow);
    else
        FQuickSelectGP->SetVisibility(false);
}

void TQuorGridTableQuickRowButtonGraphic::PaintEvent(TQuorPainter& painter) {
    TQuorGridTableView* view = FRow->GetView();
    const TQuorGridTableViewOptions& options = view->GetOptions();
    const TRect r(0, 0, GetWidth(), GetHeight());
    // The strip has header shading with a 1-pixel line on its right and bottom edges.
    painter.FillRect(r, Theme(view).GetGridHeaderBrush());
    painter.FillRect(TRect(r.Right - 1, 0, r.Right, r.Bottom), options.GetGridLineColor());
    painter.FillRect(TRect(0, r.Bottom - 1, r.Right, r.Bottom), options.GetGridLineColor());
    const TQuorGridRow* row = FRow->GetGridRow();
    const bool newRow = FRow->GetType() == TQuorGridTableVirtualRowType::NewData;
    // The indicator is shown on the new-data row, and on the focused row unless the new row is
    // being edited.
    const bool focused = row && view->GetModelController().IsRowFocused(row) && !view->IsNewRowEditing();
    if (!newRow && !focused)
        return;
    const float zoom = options.GetZoomFactor();
    const int margin = int(Round(TQuorGridMetrics::HeaderMargin * zoom));
    const int side = int(Round(IndicatorSize * zoom));
    // The indicator tells the editing state: focused, editing, changed and valid, changed and not yet valid.
    TQuorThemeManager::IconKind kind = TQuorThemeManager::FocusRowIndicatorIcon;
    // With an active editor the icon shows editing. Once the context is modified, it shows whether
    // the value validates.
    if (const TQuorGridEditorAbstract* editor = view->ActiveEditor()) {
        kind = TQuorThemeManager::FocusRowEditIcon;
        if (editor->IsContextModified())
            kind = editor->IsValidated() ? TQuorThemeManager::FocusRowEditValidIcon
                                         : TQuorThemeManager::FocusRowEditModifyIcon;
    }
    const QImage& icon = Theme(view).GetIcon(kind, TSize{side, side});
    // Right-aligned in what the visible parts leave of the strip.
    int left = margin;
    // The icon goes right of the last visible part, right-aligned against the margin. It is
    // skipped when the remaining room is narrower than the icon.
    for (const TQuorGraphicPrimitive* part : {static_cast<TQuorGraphicPrimitive*>(FFrozenButtonGP),
                                              static_cast<TQuorGraphicPrimitive*>(FQuickSelectGP)})
        if (part->GetVisibility())
            left = part->GetRect().Right + margin;
    const int right = r.Right - margin;
    if (right - left < side)
        return;
    // Centred in the strip's height less the margin.
    const int top = (r.Height() - margin - side) / 2;
    painter.DrawBitmap(TRect(right - side, top, right, top + side), icon, false);
}

void TQuorGridTableQuickRowButtonGraphic::MousePressEvent(const TPoint& point, TMouseButton button,
                                                          TShiftState shift) {
    TQuorGraphicPrimitive::MousePressEvent(point, button, shift);
    // Only a single left press focuses the row; a double click does not refocus it.
    if (button != TMouseButton::mbLeft || shift.testFlag(ssDouble))
        return;
    if (const TQuorGridRow* row = FRow->GetGridRow())
        FRow->GetView()->SetFocusedRowIndex(row->GetRowIndex(), shift);
}

// Repaints on entry so the pin and indicator can follow the pointer.
void TQuorGridTableQuickRowButtonGraphic::MouseOverEvent(const TPoint& point) {
    TQuorGraphicPrimitive::MouseOverEvent(point);
    Update();
}

// Repaints on exit for the same reason as on entry.
void TQuorGridTableQuickRowButtonGraphic::MouseOutEvent() {
    TQuorGraphicPrimitive::MouseOutEvent();
    Update();
}

TQuorGridTableQuickRowFrozenButtonGraphic::TQuorGridTableQuickRowFrozenButtonGraphic(TQuorGraphicPrimitive* parent,
                                                                                     TQuorGridTableVirtualRow* row)
    : TQuorGraphicPrimitive(parent)
    , FRow(row) {}

// Pressed shading is drawn only while the left button is held down over the pin. The pin icon
// shows always on frozen rows, and on other rows only while the pointer is anywhere over the
// strip. A hover frame is added on top.
void TQuorGridTableQuickRowFrozenButtonGraphic::PaintEvent(TQuorPainter& painter) {
    const TRect r(0, 0, GetWidth(), GetHeight());
    const bool hovered = IsMouseOver();
    if (IsLeftButtonPressed() && hovered)
        painter.FillRect(r, PressedColor);
    const bool frozen = FRow->GetType() == TQuorGridTableVirtualRowType::FrozenData;
    const bool overStrip = ParentGP() && ParentGP()->IsMouseOverRecursive();
    if (frozen || overStrip) {
        const TQuorGridTableView* view = FRow->GetView();
        const int side = int(Round(IconSize * view->GetOptions().GetZoomFactor()));
        const QImage& icon = Theme(view).GetIcon(
            frozen ? TQuorThemeManager::FrozenPinOnIcon : TQuorThemeManager::FrozenPinOffIcon, TSize{side, side});
        const TRect target((r.Width() - side) / 2, (r.Height() - side) / 2, (r.Width() - side) / 2 + side,
                           (r.Height() - side) / 2 + side);
        painter.DrawBitmap(target, icon, false);
    }
    if (hovered) {
        painter.SetPenThickness(1);
        painter.DrawRect(TRect(0, 0, r.Right - 1, r.Bottom - 1), HoverFrameColor);
    }
}

// A confirmed click freezes a data row and unfreezes a frozen one. Other row types and rows
// without a grid row are left alone.
void TQuorGridTableQuickRowFrozenButtonGraphic::MouseReleaseEvent(const TPoint& point, TMouseButton button,
                                                                  TShiftState shift) {
    TQuorGraphicPrimitive::MouseReleaseEvent(point, button, shift);
    if (!CheckClickEvent(point, button, shift))
        return;
    TQuorGridRow* row = FRow->GetGridRow();
    if (!row)
        return;
    if (FRow->GetType() == TQuorGridTableVirtualRowType::Data)
        row->SetFrozen(true);
    else if (FRow->GetType() == TQuorGridTableVirtualRowType::FrozenData)
        row->SetFrozen(false);
}

// The parent strip is repainted because whether the pin shows depends on hover over the whole
// strip.
void TQuorGridTableQuickRowFrozenButtonGraphic::MouseOverEvent(const TPoint& point) {
    TQuorGraphicPrimitive::MouseOverEvent(point);
    if (ParentGP())
        ParentGP()->Update();
}

// Repaints the parent strip on exit as well, so the pin can disappear.
void TQuorGridTableQuickRowFrozenButtonGraphic::MouseOutEvent() {
    TQuorGraphicPrimitive::MouseOutEvent();
    if (ParentGP())
        ParentGP()->Update();
}

// The per-row form takes its view from the row.
TQuorGridTableQuickSelectButtonPrimitive::TQuorGridTableQuickSelectButtonPrimitive(
    TQuorGraphicPrimitive* parent, TQuorGridTableVirtualRow* row)
    : TQuorGraphicPrimitive(parent)
    , FRow(row)
    , FView(row->GetView()) {}

// The view-level form is built with the view and no row. It acts as the select-all box and stays
// fixed on both axes while the view scrolls.
TQuorGridTableQuickSelectButtonPrimitive::TQuorGridTableQuickSelectButtonPrimitive(
    TQuorGraphicPrimitive* parent, TQuorGridTableView* view)
    : TQuorGraphicPrimitive(parent)
    , FView(view) {
    SetFixedGPX(this, true);
    SetFixedGPY(this, true);
}

// The select-all box reflects the controller's all-selected state. A row box is checked when the
// row's cell in the view's first column is selected, which is false without a grid row.
bool TQuorGridTableQuickSelectButtonPrimitive::IsChecked() const {
    const TQuorGridModelController& controller = FView->GetModelController();
    if (!FRow)
        return controller.IsAllSelected();
    const TQuorGridRow* row = FRow->GetGridRow();
    return row && controller.IsCellSelected(TQuorGridCell(row, FView->GetFirstColumnIndex()));
}

// When checked, the fill is inset by a quarter of the width, at least 3 pixels. A 12-pixel box is
// filled from 3 to 9.
void TQuorGridTableQuickSelectButtonPrimitive::PaintEvent(TQuorPainter& painter) {
    const TQuorGridTableView* view = FView;
    const TQuorPalette& palette = view->GetOptions().GetCellPalette();
    const TRect r(0, 0, GetWidth(), GetHeight());
    painter.FillRect(r, palette.GetColor(TQuorPalette::Base));
    painter.SetPenThickness(1);
    painter.DrawRect(TRect(0, 0, r.Right - 1, r.Bottom - 1), palette.GetColor(TQuorPalette::Mid));
    if (!IsChecked())
        return;
    const int inset = std::max(3, r.Width() / 4);
    painter.FillRect(TRect(inset, inset, r.Right - inset, r.Bottom - inset), palette.GetColor(TQuorPalette::Highlight));
}

// A confirmed click toggles the selection. The select-all form selects every row, or deselects all
// when everything is already selected, and then repaints the rows and itself.
void TQuorGridTableQuickSelectButtonPrimitive::MouseReleaseEvent(const TPoint& point, TMouseButton button,
                                                                 TShiftState shift) {
    TQuorGraphicPrimitive::MouseReleaseEvent(point, button, shift);
    if (!CheckClickEvent(point, button, shift))
        return;
    TQuorGridTableView* view = FView;
    if (!FRow) {
        // Every row, or none once every row is.
        if (IsChecked())
            view->DeselectAll();
        else
            view->SelectAll();
        view->GetTableGraphic()->RepaintRows();
        Update();
        return;
    }
    const TQuorGridRow* row = FRow->GetGridRow();
    if (!row)
        return;
    // The whole row: every visible column; under a single-selection policy, this row alone.
    TQuorGridSelectionOperation operation = IsChecked() ? sopUnselect : sopSelect;
    // Under a single-selection policy, the previous selection is cleared, so this row is left
    // alone.
    if (!view->GetOptions().IsMultiSelect())
        operation |= sopClear;
    // The range covers this one row, from the last to the first visible column index.
    view->SelectRange(row->GetRowIndex(), row->GetRowIndex(), operation, view->GetLastColumnIndex(),
                      view->GetFirstColumnIndex());
    view->GetTableGraphic()->RepaintRows();
}

// --- New row line --------------------------------------------------------------------------------------------

TQuorGridNewRowGraphic::TQuorGridNewRowGraphic(TQuorGraphicPrimitive* parent, TQuorGridTableView* view)
    : TQuorGraphicPrimitive(parent)
    , FView(view) {
    // Stays in place on both axes while the view scrolls, above the rows by its Z order.
    SetZIndex(ZIndex);
    SetFixedGPX(this, true);
    SetFixedGPY(this, true);
}

// Header shading with a bottom grid line, and the options' new-row text centred in shade colour
// within TextMargin on every side.
void TQuorGridNewRowGraphic::PaintEvent(TQuorPainter& painter) {
    const TQuorGridViewOptions& options = FView->GetOptions();
    const TRect r(0, 0, GetWidth(), GetHeight());
    painter.FillRect(r, Theme(FView).GetGridHeaderBrush());
    DrawGridLine(painter, FView, TRect(0, r.Bottom - 1, r.Right, r.Bottom));
    const int margin = TextMargin;
    painter.SetFont(FView->ZoomedFont(options.GetCellFont()));
    painter.SetTextColor(Theme(FView).ShadeColor());
    painter.DrawText(TRect(r.Left + margin, r.Top + margin, r.Right - margin, r.Bottom - margin),
                     options.GetNewRowText(), false, 0, TAlignment::taCenter, TVerticalAlignment::taVerticalCenter,
                     TTextTrimming::Character);
}

// A confirmed click opens the view's new-row editor.
void TQuorGridNewRowGraphic::MouseReleaseEvent(const TPoint& point, TMouseButton button, TShiftState shift) {
    if (!CheckClickEvent(point, button, shift))
        return;
    FView->ShowNewRowEditor();
}

TQuorGridNewRowDelimeterGraphic::TQuorGridNewRowDelimeterGraphic(TQuorGraphicPrimitive* parent,
                                                                 TQuorGridTableView* view)
    : TQuorGraphicPrimitive(parent)
    , FView(view) {
    // It uses the new-row line's Z order and is pinned on both axes the same way, so it stays with
    // that line.
    SetZIndex(TQuorGridNewRowGraphic::ZIndex);
    SetFixedGPX(this, true);
    SetFixedGPY(this, true);
}

// The whole rectangle is filled with the grid line colour.
void TQuorGridNewRowDelimeterGraphic::PaintEvent(TQuorPainter& painter) {
    painter.FillRect(TRect(0, 0, GetWidth(), GetHeight()), FView->GetOptions().GetGridLineColor());
}

} // namespace Quor
