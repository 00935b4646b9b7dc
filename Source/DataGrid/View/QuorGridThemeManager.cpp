/*
 * Extends the base theme manager for a grid. Icon requests try the base manager first, then the
 * grid's compiled-in resources by a name per icon kind. Setting the shade palette or background
 * forwards to the base manager and then asks the root view to lay out again. The three brush
 * getters prefer a brush that the root view's options store explicitly, and fall back to the
 * style's brush. Every view lookup accepts a nil grid or a grid without a root view, and then uses
 * the base behaviour.
 */
#include "DataGrid/View/QuorGridThemeManager.h"

#include "Base/QuorResources.h"
#include "DataGrid/View/QuorDataGrid.h"
#include "DataGrid/View/QuorGridViewBase.h"

// The resources of a static library are only linked in when something refers to them.
static void InitGridResources() {
    // This runs on every bitmap request, before the resource lookup.
    Q_INIT_RESOURCE(grid);
}

namespace Quor {

QImage TQuorGridThemeManager::CreateGridBitmap(const QString& name) {
    InitGridResources();
    // A missing name raises EResNotFound, so callers that may lack an icon check the name first,
    // as CreateBitmap does.
    return CreateResourceBitmap(QLatin1String(ResourcePrefix), name);
}

// Each grid icon kind maps to one resource name. Kinds not listed fall through to the empty
// string, which CreateBitmap reads as "no grid icon".
QString TQuorGridThemeManager::IconResourceName(IconKind kind) {
    switch (kind) {
    case QuickButtonIcon:
        return QStringLiteral("grid_quickbutton_png");
    case FocusRowIndicatorIcon:
        return QStringLiteral("grid_focusrowselect_png");
    case FilterToolButtonIcon:
        return QStringLiteral("grid_filter_png");
    case FilterToolButtonBoldIcon:
        return QStringLiteral("grid_filter_over_png");
    case ColumnMenuToolButtonIcon:
        return QStringLiteral("grid_menu_button_icon_png");
    case SortIndicatorASCIcon:
        return QStringLiteral("grid_sort_indicator_asc_png");
    case SortIndicatorDESCIcon:
        return QStringLiteral("grid_sort_indicator_desc_png");
    case SortIndicatorMenuASCIcon:
        return QStringLiteral("grid_sort_indicator_menu_asc_png");
    case SortIndicatorMenuDESCIcon:
        return QStringLiteral("grid_sort_indicator_menu_desc_png");
    case FrozenPinOnIcon:
        return QStringLiteral("grid_frozen_pin_on_png");
    case FrozenPinOffIcon:
        return QStringLiteral("grid_frozen_pin_off_png");
    case FrozenPlaceTopIcon:
        return QStringLiteral("grid_frozen_place_top_png");
    case FrozenPlaceBottomIcon:
        return QStringLiteral("grid_frozen_place_bottom_png");
    case DragDropBoxIcon:
        return QStringLiteral("grid_dragdrop_icon_png");
    case FocusRowEditIcon:
        return QStringLiteral("grid_rowedit_icon_png");
    case FocusRowEditModifyIcon:
        return QStringLiteral("grid_rowedit_modify_icon_png");
    case FocusRowEditValidIcon:
        return QStringLiteral("grid_rowedit_valid_icon_png");
    case ZoomInIcon:
        return QStringLiteral("grid_zoom_in_icon_png");
    case ZoomOutIcon:
        return QStringLiteral("grid_zoom_out_icon_png");
    case NewRowIcon:
        return QStringLiteral("grid_newrow_icon_png");
    case TextButtonIcon:
        return QStringLiteral("grid_text_btn_png");
    case ClearButtonIcon:
        return QStringLiteral("grid_clear_btn_png");
    case ChoiceButtonIcon:
        return QStringLiteral("grid_choice_btn_png");
    case SettingsButtonIcon:
        return QStringLiteral("grid_settings_btn_png");
    case SelectButtonIcon:
        return QStringLiteral("grid_select_btn_png");
    case FieldChooserIcon:
        return QStringLiteral("grid_fieldchooser_icon_png");
    case GroupByBoxIcon:
        return QStringLiteral("grid_groupbybox_icon_png");
    case GroupByColumnIcon:
        return QStringLiteral("grid_groupbyfield_icon_png");
    case AlignLeftIcon:
        return QStringLiteral("grid_align_left_icon_png");
    case AlignCenterIcon:
        return QStringLiteral("grid_align_center_icon_png");
    case AlignRightIcon:
        return QStringLiteral("grid_align_right_icon_png");
    case FixedLeftIcon:
        return QStringLiteral("grid_fixed_left_icon_png");
    case FixedRightIcon:
        return QStringLiteral("grid_fixed_right_icon_png");
    default:
        return {}; // the title-bar icons are the base library's
    }
}

QImage TQuorGridThemeManager::CreateBitmap(IconKind kind) {
    // The base manager wins: a grid resource is consulted only when the base returns a null image.
    QImage bitmap = TQuorThemeManager::CreateBitmap(kind);
    if (!bitmap.isNull())
        return bitmap;
    const QString name = IconResourceName(kind);
    // A kind without a grid name gives a null image instead of reaching CreateGridBitmap, which
    // would raise for it.
    return name.isEmpty() ? QImage() : CreateGridBitmap(name);
}

void TQuorGridThemeManager::ShadeChanged() {
    // Only the root view is told to lay out again. Without a grid or root view, the change just
    // stays in the base manager.
    if (TQuorGridViewBase* view = FGrid ? FGrid->GetRootView() : nullptr)
        view->RequestUpdateLayout();
}

void TQuorGridThemeManager::SetShadePalette(const TQuorPalette& palette) {
    // The base manager is updated first, so the relayout that ShadeChanged requests already sees
    // the new palette.
    TQuorThemeManager::SetShadePalette(palette);
    ShadeChanged();
}

void TQuorGridThemeManager::SetShadeBackground(const QImage& background) {
    // As with the palette, the background is stored before the relayout is requested.
    TQuorThemeManager::SetShadeBackground(background);
    ShadeChanged();
}

const TBrush& TQuorGridThemeManager::GetGridBackgroundBrush() const {
    const TQuorGridViewBase* view = FGrid ? FGrid->GetRootView() : nullptr;
    // The stored flag, not the brush's value, decides. The returned reference points into the
    // view's options, so it lives only as long as those options.
    if (view && view->GetOptions().IsBackgroundBrushStored())
        return view->GetOptions().GetBackgroundBrush();
    return TQuorThemeManager::GetGridBackgroundBrush();
}

const TBrush& TQuorGridThemeManager::GetGridLineBrush() const {
    const TQuorGridViewBase* view = FGrid ? FGrid->GetRootView() : nullptr;
    // The same rule applies as for the background: an explicitly stored grid line brush replaces
    // the style's.
    if (view && view->GetOptions().IsGridLineBrushStored())
        return view->GetOptions().GetGridLineBrush();
    return TQuorThemeManager::GetGridLineBrush();
}

const TBrush& TQuorGridThemeManager::GetGridHeaderBrush() const {
    const TQuorGridViewBase* view = FGrid ? FGrid->GetRootView() : nullptr;
    // The header brush is taken from the view's groups header brush option when that option is
    // stored.
    if (view && view->GetOptions().IsGroupsHeaderBrushStored())
        return view->GetOptions().GetGroupsHeaderBrush();
    return TQuorThemeManager::GetGridHeaderBrush();
}

} // namespace Quor
