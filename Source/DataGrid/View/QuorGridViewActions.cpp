/*
 * Provides a view's context menu and keyboard actions. The constructor creates one QAction per id,
 * keyed in FActions, and every action's trigger runs Execute. Before a menu shows or a key is
 * matched, UpdateStates sets each action's visibility, enabled state and check state from the
 * view's options and the context column and row. ShowContextMenu records the column and a
 * persistent row from the hit, builds the menu in fixed groups and offers it to OnContextMenu; the
 * context is cleared when that menu is destroyed. While no menu context exists, the context column
 * and row are the view's focused ones.
 */
#include "DataGrid/View/QuorGridViewActions.h"

#include "DataGrid/Editors/QuorGridEditors.h"
#include "DataGrid/Model/QuorGridModelController.h"
#include "DataGrid/Model/QuorGridRows.h"
#include "DataGrid/TableView/QuorGridTableView.h"
#include "DataGrid/View/QuorDataGrid.h"
#include "DataGrid/View/QuorGridColumnBase.h"
#include "DataGrid/View/QuorGridContextMenu.h"
#include "DataGrid/View/QuorGridViewBase.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QIcon>
#include <QMimeData>
#include <QPixmap>

namespace Quor {

namespace {

using Id = TQuorGridActionId;

// Icons are requested at 64×64 from the theme manager, and QIcon scales them down where menus draw
// them smaller.
constexpr int ActionIconSize = 64;

// The theme icon of an action, if it has one.
bool IconOf(Id id, TQuorThemeManager::IconKind& kind) {
    // This returns false without touching `kind` for actions that have no theme icon, so
    // ReloadIcons leaves those actions as they are.
    switch (id) {
    case Id::Filter:
        kind = TQuorThemeManager::FilterToolButtonIcon;
        return true;
    case Id::SortAscending:
        kind = TQuorThemeManager::SortIndicatorMenuASCIcon;
        return true;
    case Id::SortDescending:
        kind = TQuorThemeManager::SortIndicatorMenuDESCIcon;
        return true;
    case Id::ZoomIn:
        kind = TQuorThemeManager::ZoomInIcon;
        return true;
    case Id::ZoomOut:
        kind = TQuorThemeManager::ZoomOutIcon;
        return true;
    case Id::GroupByField:
        kind = TQuorThemeManager::GroupByColumnIcon;
        return true;
    case Id::GroupByBox:
        kind = TQuorThemeManager::GroupByBoxIcon;
        return true;
    case Id::FieldChooser:
        kind = TQuorThemeManager::FieldChooserIcon;
        return true;
    case Id::AlignLeft:
        kind = TQuorThemeManager::AlignLeftIcon;
        return true;
    case Id::AlignRight:
        kind = TQuorThemeManager::AlignRightIcon;
        return true;
    case Id::AlignCenter:
        kind = TQuorThemeManager::AlignCenterIcon;
        return true;
    case Id::RemoveRow:
        kind = TQuorThemeManager::ClearButtonIcon;
        return true;
    default:
        return false;
    }
}

} // namespace

TQuorAction::TQuorAction(TQuorGridActionId id, const QString& text)
    : QAction(text)
    , FId(id) {}

TQuorGridViewActions::TQuorGridViewActions(TQuorGridViewBase* view)
    : FView(view) {
    // Each id is added once. A repeated Add would replace the earlier action for that id in
    // FActions.
    Add(Id::Filter, QStringLiteral("Filter"), QStringLiteral("Ctrl+F"));
    Add(Id::SortAscending, QStringLiteral("Sort Ascending"), QStringLiteral("Ctrl+A"));
    Add(Id::SortDescending, QStringLiteral("Sort Descending"), QStringLiteral("Ctrl+D"));
    Add(Id::ClearSorting, QStringLiteral("Clear Sorting"), QStringLiteral("Ctrl+C"));
    Add(Id::ZoomIn, QStringLiteral("Zoom In"), QStringLiteral("Ctrl++"));
    Add(Id::ZoomOut, QStringLiteral("Zoom Out"), QStringLiteral("Ctrl+-"));
    Add(Id::ExpandAll, QStringLiteral("Expand All"));
    Add(Id::CollapseAll, QStringLiteral("Collapse All"));
    Add(Id::GroupByField, QStringLiteral("Group By This Field"), QStringLiteral("Ctrl+O"));
    Add(Id::GroupByBox, QStringLiteral("Group By Box"));
    Add(Id::RemoveColumn, QStringLiteral("Remove This Column"));
    Add(Id::FieldChooser, QStringLiteral("Field Chooser"));
    Add(Id::Footer, QStringLiteral("Footer"));
    Add(Id::GroupFooters, QStringLiteral("Group Footers"));
    Add(Id::AlignLeft, QStringLiteral("Left"));
    Add(Id::AlignRight, QStringLiteral("Right"));
    Add(Id::AlignCenter, QStringLiteral("Center"));
    Add(Id::RemoveRow, QStringLiteral("Remove"), QStringLiteral("Del"));
    // Ctrl+C stays Clear Sorting's inside the menu; the grid's keyboard table copies with it.
    Add(Id::Copy, QStringLiteral("Copy"), QStringLiteral("Ctrl+Ins"));
    Add(Id::CopyWithHeaders, QStringLiteral("Copy with headers"), QStringLiteral("Ctrl+Shift+C"));
    Add(Id::Paste, QStringLiteral("Paste"), QStringLiteral("Shift+Ins"));
    Add(Id::Export, QStringLiteral("Export..."));
    Add(Id::BestFit, QStringLiteral("Best Fit"));
    Add(Id::BestFitAll, QStringLiteral("Best Fit (all columns)"));
    // Zoom keeps a second key: Ctrl and the = key, where + needs Shift.
    if (TQuorAction* zoomIn = GetAction(Id::ZoomIn))
        zoomIn->setShortcuts(
            {QKeySequence(QStringLiteral("Ctrl++")), QKeySequence(QStringLiteral("Ctrl+="))});
    if (TQuorAction* zoomOut = GetAction(Id::ZoomOut))
        zoomOut->setShortcuts(
            {QKeySequence(QStringLiteral("Ctrl+-")), QKeySequence(QStringLiteral("Ctrl+_"))});
    // ReloadIcons returns early when the view has no grid yet, so the actions then stay without
    // icons until it runs again.
    ReloadIcons();
}

TQuorGridViewActions::~TQuorGridViewActions() {
    // The pointer is checked first, so a menu that has already been deleted elsewhere is not freed
    // again.
    if (FMenu)
        delete FMenu.data();
}

void TQuorGridViewActions::CloseMenu() {
    // close only hides the menu, but the context is cleared whether or not a menu was open.
    if (FMenu)
        FMenu->close();
    ClearContext();
}

void TQuorGridViewActions::ClearContext() {
    // Once FContextMenu is nil, ContextColumn and ContextRow fall back to the focused column and
    // row.
    FContextMenu = nullptr;
    FContextColumn = -1;
    FContextRow.reset();
}

void TQuorGridViewActions::Add(TQuorGridActionId id, const QString& text, const QString& shortcut) {
    auto action = std::make_unique<TQuorAction>(id, text);
    // An empty shortcut, the default, leaves the action without a key.
    if (!shortcut.isEmpty())
        action->setShortcut(QKeySequence(shortcut));
    // Menu shortcuts are shown, not bound: the keyboard table of the view owns the keys.
    action->setShortcutContext(Qt::WidgetShortcut);
    // The menu's click and ExecuteShortcut's trigger both arrive here, so each action runs only
    // through Execute.
    QObject::connect(action.get(), &QAction::triggered, [this, id] { Execute(id); });
    FActions[id] = std::move(action);
}

TQuorAction* TQuorGridViewActions::GetAction(TQuorGridActionId id) const {
    const auto found = FActions.find(id);
    return found == FActions.end() ? nullptr : found->second.get();
}

void TQuorGridViewActions::ReloadIcons() {
    TQuorCustomDataGrid* grid = FView->GetGrid();
    if (!grid)
        return;
    for (const auto& [id, action] : FActions) {
        TQuorThemeManager::IconKind kind;
        if (IconOf(id, kind))
            action->setIcon(QIcon(QPixmap::fromImage(
                grid->GetThemeManager().GetIcon(kind, TSize{ActionIconSize, ActionIconSize}))));
    }
}

TQuorGridColumnBase* TQuorGridViewActions::ContextColumn() const {
    // The recorded index is used while a menu context exists, and the focused index otherwise. A
    // hidden or missing column gives nil, which disables the column actions in UpdateStates.
    const int index = FContextMenu ? FContextColumn : FView->GetFocusedColumnIndex();
    TQuorGridColumnBase* column = FView->GetColumn(index);
    return column && FView->IsColumnVisible(column) ? column : nullptr;
}

TQuorGridRow* TQuorGridViewActions::ContextRow() const {
    if (!FContextMenu)
        return FView->GetFocusedRow();
    // The record the menu was opened on, wherever it is now; nil once it has gone.
    return FContextRow && FContextRow->IsValid() ? FContextRow->GetRow() : nullptr;
}

TQuorAction* TQuorGridViewActions::GridShortcutAction(QKeyCombination key) {
    // States are refreshed first, so only actions that are visible and enabled in the current view
    // can match. The first matching action found is returned.
    UpdateStates();
    for (const auto& [id, action] : FActions) {
        if (id == Id::SortAscending || id == Id::ClearSorting || id == Id::Copy ||
            id == Id::CopyWithHeaders || id == Id::Paste)
            continue; // Ctrl+A selects all; the clipboard's keys are the keyboard table's
        if (action->isVisible() && action->isEnabled() && ShortcutMatches(*action, key))
            return action.get();
    }
    return nullptr;
}

bool TQuorGridViewActions::HandlesShortcut(QKeyCombination key) {
    // While a menu is open, no key is claimed here, which leaves the keys to the menu.
    return !FMenu && GridShortcutAction(key) != nullptr;
}

bool TQuorGridViewActions::ExecuteShortcut(QKeyCombination key) {
    if (FMenu)
        return false;
    TQuorAction* action = GridShortcutAction(key);
    if (!action)
        return false;
    // The trigger reaches Execute through the triggered signal. The result is true even when
    // Execute finds nothing to act on, for example an alignment with no context column.
    action->trigger();
    return true;
}

void TQuorGridViewActions::UpdateStates() {
    const TQuorGridViewOptions& options = FView->GetOptions();
    TQuorGridColumnBase* column = ContextColumn();
    const auto* table = dynamic_cast<TQuorGridTableColumn*>(column);
    // Ids without an action are skipped silently.
    const auto set = [this](Id id, bool visible, bool enabled) {
        if (TQuorAction* action = GetAction(id)) {
            action->setVisible(visible);
            action->setEnabled(enabled);
        }
    };
    set(Id::Filter, true, options.GetFilterEnabled());
    const bool zoom = options.GetZoomEnabled();
    set(Id::ZoomIn, zoom, FView->CanZoomIn());
    set(Id::ZoomOut, zoom, FView->CanZoomOut());
    const bool grouping = FView->GetModelController().IsGrouping();
    set(Id::ExpandAll, true, grouping);
    set(Id::CollapseAll, true, grouping);
    // Sorting needs a context column, the view's option and the column's own flag; ClearSorting is
    // enabled under the same condition.
    const bool sortable = column && options.GetSortEnabled() && column->IsSortEnabled();
    set(Id::SortAscending, true, sortable);
    set(Id::SortDescending, true, sortable);
    set(Id::ClearSorting, true, sortable);
    const auto* tableOptions = dynamic_cast<const TQuorGridTableViewOptions*>(&options);
    // Hiding needs a table column and table view options that both allow it, so in views of other
    // kinds the action stays disabled.
    const bool hideable =
        table && tableOptions && tableOptions->GetColumnHidingEnabled() && table->GetHidingEnabled();
    set(Id::RemoveColumn, true, hideable);
    const auto* tableView = dynamic_cast<const TQuorGridTableView*>(FView);
    const auto* sizable = dynamic_cast<const TQuorGridTableColumnBase*>(column);
    set(Id::BestFit, tableView != nullptr, tableView && sizable && tableView->CanSizeColumn(sizable));
    set(Id::BestFitAll, tableView != nullptr, tableView != nullptr);
    const bool groupable =
        table && tableOptions && tableOptions->GetGroupingEnabled() && table->GetGroupingEnabled();
    set(Id::GroupByField, true, groupable);
    const TQuorGridRow* row = ContextRow();
    set(Id::RemoveRow, true, row && row->GetType() == TQuorGridRowType::DataRow && !FView->IsNewRowEditing());
    set(Id::FieldChooser, true, true);
    set(Id::Export, true, FView->GetModel() != nullptr);
    set(Id::Copy, true, FView->GetRowCount() > 0);
    set(Id::CopyWithHeaders, true, FView->GetRowCount() > 0);
    set(Id::Paste, true,
        !FView->IsEditing() && FView->GetFocusedRow() && QGuiApplication::clipboard()->mimeData() &&
            QGuiApplication::clipboard()->mimeData()->hasText());
    if (TQuorAction* box = GetAction(Id::GroupByBox)) {
        box->setCheckable(true);
        // The GroupByBox check mirrors the groups header option. Footer and GroupFooters are made
        // checkable only under table options; elsewhere their check state is left as it was.
        box->setChecked(options.GetGroupsHeader());
    }
    if (tableOptions) {
        if (TQuorAction* footer = GetAction(Id::Footer)) {
            footer->setCheckable(true);
            footer->setChecked(tableOptions->GetFooterSummaryVisible());
        }
        if (TQuorAction* groupFooters = GetAction(Id::GroupFooters)) {
            groupFooters->setCheckable(true);
            groupFooters->setChecked(tableOptions->GetGroupSummaryPlace() !=
                                     TQuorGridGroupSummaryPlace::GroupSummaryHide);
        }
    }
}

bool TQuorGridViewActions::ShowContextMenu(const QPoint& screenPos, TQuorGraphicPrimitive* hit) {
    // A nil hit returns false and leaves any open menu and its context untouched.
    if (!hit)
        return false;
    // The previous menu is closed and its context dropped before a new context is recorded.
    CloseMenu();
    // What the menu acts on: the column of a header, or the cell's column and record.
    const std::unique_ptr<TQuorGridHitInfo> info = TQuorGridHitInfo::Create(FView, hit);
    auto* menu = new TQuorGridContextMenu(FView->GetGrid());
    FContextMenu = menu;
    // Only header columns and cells set the context column. Other kinds leave it at the -1 that
    // ClearContext set.
    if (info &&
        (info->GetInfo() == TQuorGridHitInfo::hitColumn || info->GetInfo() == TQuorGridHitInfo::hitCell))
        FContextColumn = info->GetColumnIndex();
    if (info && info->GetRow()) {
        // A persistent row lets the context follow the record when the rows are rebuilt, and
        // ContextRow checks that it is still valid.
        FContextRow = std::make_unique<TQuorGridPersistentRow>(&FView->GetModelController());
        FContextRow->SetRow(info->GetRow());
    }
    // The context lives as long as its menu, which goes after the chosen action has run.
    QObject::connect(menu, &QObject::destroyed, [this, menu](QObject*) {
        // Comparing with this menu keeps a late destroyed signal from an older menu from clearing
        // a newer menu's context.
        if (FContextMenu == menu)
            ClearContext();
    });
    FMenu = menu;
    // States are computed after the context is set, so they reflect the clicked column and row
    // rather than the focused ones.
    UpdateStates();
    // Groups in order, each closed by a separator when it has any entry.
    const std::vector<std::vector<Id>> groups = {{Id::Copy, Id::CopyWithHeaders, Id::Paste},
                                                 {Id::Filter, Id::Export},
                                                 {Id::SortAscending, Id::SortDescending, Id::ClearSorting},
                                                 {Id::ExpandAll, Id::CollapseAll, Id::ZoomIn, Id::ZoomOut},
                                                 {Id::GroupByField, Id::GroupByBox},
                                                 {Id::BestFit, Id::BestFitAll},
                                                 {Id::RemoveColumn, Id::FieldChooser}};
    // Every group is followed by a separator once it has added at least one action, so the entries
    // after the loop come after a separator.
    for (const std::vector<Id>& group : groups) {
        bool any = false;
        for (Id id : group)
            if (TQuorAction* action = GetAction(id)) {
                menu->addAction(action);
                any = true;
            }
        if (any)
            menu->addSeparator();
    }
    // Footer, GroupFooters and RemoveRow form a last section with no trailing separator.
    for (Id id : {Id::Footer, Id::GroupFooters, Id::RemoveRow})
        if (TQuorAction* action = GetAction(id))
            menu->addAction(action);
    if (FView->OnContextMenu) {
        TQuorGridContextMenuEventArgs args(FView, info.get(), menu);
        FView->OnContextMenu(FView, args);
        // A handled event deletes the menu unshown. Its destroyed signal then clears the context,
        // and the call still reports true.
        if (args.IsHandled()) {
            delete menu;
            return true;
        }
    }
    // The popup does not block, so the context stays recorded until the menu is destroyed.
    menu->popup(screenPos);
    return true;
}

void TQuorGridViewActions::Execute(TQuorGridActionId id) {
    // The context column is read when the action fires, which during a menu is the column the menu
    // was opened on.
    TQuorGridColumnBase* column = ContextColumn();
    auto* table = dynamic_cast<TQuorGridTableColumn*>(column);
    auto* tableOptions = dynamic_cast<TQuorGridTableViewOptions*>(&FView->GetOptions());
    switch (id) {
    case Id::SortAscending:
    case Id::SortDescending:
    case Id::ClearSorting:
        // ClearSorting sets SortNone on the column.
        if (column)
            FView->SetColumnSortOrder(column, id == Id::SortAscending    ? TQuorGridSortOrder::SortAscending
                                              : id == Id::SortDescending ? TQuorGridSortOrder::SortDescending
                                                                         : TQuorGridSortOrder::SortNone);
        break;
    case Id::Filter:
        FView->ExecuteFilterDialog();
        break;
    case Id::Export:
        FView->ExecuteExportDialog();
        break;
    case Id::ZoomIn:
        FView->ZoomIn();
        break;
    case Id::ZoomOut:
        FView->ZoomOut();
        break;
    case Id::ExpandAll:
        FView->ExpandAll();
        break;
    case Id::CollapseAll:
        FView->CollapseAll();
        break;
    case Id::GroupByField:
        if (table)
            table->SetGroupIndex(FView->GetGroupColumnCount());
        break;
    case Id::GroupByBox:
        FView->GetOptions().SetGroupsHeader(!FView->GetOptions().GetGroupsHeader());
        break;
    case Id::RemoveColumn:
        if (column)
            column->SetVisible(false);
        break;
    case Id::FieldChooser:
        FView->ShowFieldChooser();
        break;
    case Id::BestFit:
        if (auto* sizable = dynamic_cast<TQuorGridTableColumnBase*>(column))
            sizable->BestFit();
        break;
    case Id::BestFitAll:
        if (auto* tableView = dynamic_cast<TQuorGridTableView*>(FView))
            for (TQuorGridTableColumnBase* visible : tableView->GetVisibleColumnsInOrder())
                if (tableView->CanSizeColumn(visible))
                    visible->BestFit();
        break;
    case Id::Footer:
        if (tableOptions)
            tableOptions->SetFooterSummaryVisible(!tableOptions->GetFooterSummaryVisible());
        break;
    case Id::GroupFooters:
        if (tableOptions)
            tableOptions->SetGroupSummaryPlace(tableOptions->GetGroupSummaryPlace() ==
                                                       TQuorGridGroupSummaryPlace::GroupSummaryHide
                                                   ? TQuorGridGroupSummaryPlace::GroupSummaryFooter
                                                   : TQuorGridGroupSummaryPlace::GroupSummaryHide);
        break;
    case Id::AlignLeft:
    case Id::AlignRight:
    case Id::AlignCenter:
        if (column) {
            const TAlignment alignment = id == Id::AlignLeft    ? TAlignment::taLeftJustify
                                         : id == Id::AlignRight ? TAlignment::taRightJustify
                                                                : TAlignment::taCenter;
            // The alignment is set on both the column and its editor repository, if it has one,
            // before the layout is refreshed.
            column->SetTextAlignment(alignment);
            if (TQuorGridEditorRepositoryAbstract* repository = FView->GetEditorRepository(column))
                repository->SetAlignment(alignment);
            FView->RequestUpdateLayout();
        }
        break;
    case Id::Copy:
    case Id::CopyWithHeaders:
        FView->CopyToClipboard(id == Id::CopyWithHeaders);
        break;
    case Id::Paste:
        // From a cell's menu the paste starts at that cell.
        if (TQuorGridRow* row = ContextRow();
            row && column && FContextMenu &&
            !FView->SetCellFocus(row->GetRowIndex(), column->GetIndex(), 0, {}))
            break;
        FView->PasteFromClipboard();
        break;
    case Id::RemoveRow:
        // The type is checked again here, because the row may have changed since UpdateStates ran.
        if (TQuorGridRow* row = ContextRow(); row && row->GetType() == TQuorGridRowType::DataRow)
            FView->RemoveRow(row);
        break;
    default:
        break;
    }
}

} // namespace Quor
