#pragma once
// The abstract view between the grid control and the model controller. It owns the controller, the
// options, the columns and the root primitive, implements the controller-to-view contract, turns every
// controller change into layout work in one place (UpdateView) and raises the view's events. Concrete views
// (the table and banded views) supply the columns, options, root primitive and navigation.

#include "Base/QuorDragDrop.h"
#include "Base/QuorStyleOptions.h"
#include "DataGrid/Model/QuorDataGridModelController.h"
#include "DataGrid/View/QuorGridEventArgs.h"
#include "DataGrid/View/QuorGridFieldChooserProvider.h"
#include "DataGrid/View/QuorGridViewOptions.h"
#include "DataGrid/View/QuorGridViewSelectionHandler.h"
#include "Platform/QuorInput.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace Quor {

class TDataSource;
class TQuorCustomDataGrid;
class TQuorGridColumnBase;
class TQuorGridDataSourceModel;
class TQuorGridViewPrimitiveBase;
class TQuorNativeDragObject;
class TQuorGridEditorAbstract;
class TQuorGridEditorRepositoryAbstract;
class TQuorLayoutNode;
class TQuorGridViewActions;
class TQuorGridCellMouseClickHandler;

// The cell side of editing: the primitive that shows the focused cell and embeds its editor's control.
class IQuorGridEditCell {
public:
    virtual ~IQuorGridEditCell() = default;
    // The cell's editor, made on first need (nil when the column has no repository).
    virtual TQuorGridEditorAbstract* GetEditor() = 0;
    virtual void DetachEditorWidget() = 0;
    virtual void AttachEditorWidget() = 0;
    virtual void MarkDataDirty() = 0;
    virtual void RepaintCell() = 0;
    // Keyboard focus to the cell (so its embedded control receives the keys), or back to the view.
    virtual void FocusCell(bool focus) = 0;
};

// What a cell hands its editor for painting: rectangle, palette (its colour group follows the grid's
// focus), state and the cell font at the view's zoom.
struct TQuorGridCellStyleOption {
    TRect Rect;
    TQuorPalette Palette;
    TQuorStyleState State;
    bool AlternateRow = false;
    const QImage* Icon = nullptr; // never set by the view
    QFont Font;
};

// Pending view changes (a set of bits).
enum TQuorGridViewState : quint8 {
    gstColumnsChanged = 1,
    gstControllerDataChanged = 2,
    gstControllerFocusChanged = 4,
    gstRequestUpdateLayout = 8,
    gstGroupExpanded = 16,
    gstGroupCollapsed = 32,
    gstViewDestroying = 64,
};
using TQuorGridViewStates = quint8;

class TQuorGridViewBase {
public:
    static constexpr float ZoomStep = 0.25f;
    static constexpr float MinZoomFactor = 0.25f;
    static constexpr float MaxZoomFactor = 5.0f;

    template <typename... Args> using TEvent = std::function<void(TQuorGridViewBase* sender, Args...)>;

    explicit TQuorGridViewBase(TQuorCustomDataGrid* grid);
    virtual ~TQuorGridViewBase();
    TQuorGridViewBase(const TQuorGridViewBase&) = delete;
    TQuorGridViewBase& operator=(const TQuorGridViewBase&) = delete;

    // Second construction step, after the concrete view's constructor: controller, selection handler,
    // options and root primitive, which need the concrete view's virtual operations.
    virtual void AfterConstruction();
    // First destruction step, while the concrete view is still whole: the grid calls it before freeing.
    virtual void BeforeDestruction();
    // The component name the concrete view gives itself ("TableView").
    virtual QString GetName() const = 0;

    TQuorCustomDataGrid* GetGrid() const { return FGrid; }
    TQuorGridModelController& GetModelController() const { return *FModelController; }
    TQuorGridViewOptions& GetOptions() const { return *FOptions; }
    void SetOptions(const TQuorGridViewOptions& options) { FOptions->Assign(options); }
    TQuorGridViewPrimitiveBase* GetViewGraphic() const { return FViewGraphicPrimitive; }
    // The root primitive for the grid to install; the grid owns it from then on.
    std::unique_ptr<TQuorGraphicPrimitive> TakeViewGraphic();
    TQuorGridViewSelectionHandler& GetSelectionHandler() const { return *FSelectionHandler; }
    // The click tracker of the data cell pressed last; a press on another cell replaces it.
    TQuorGridCellMouseClickHandler* CreateClickHandler(const TQuorGridRow* row, int columnIndex);
    TQuorGridCellMouseClickHandler* GetClickHandler() const { return FClickHandler.get(); }
    void FreeClickHandler();
    TQuorGridViewStates GetViewStates() const { return FViewStates; }
    TQuorGridViewStates GetContextStates() const { return FContextStates; }
    bool IsDestroying() const { return FViewStates & gstViewDestroying; }
    void SetDestroying() { FViewStates |= gstViewDestroying; }
    bool IsLayoutLoading() const { return FLayoutLoading; }
    void SetLayoutLoading(bool value) { FLayoutLoading = value; }
    // Why the last layout load answered false, for the user (empty after a load that applied).
    const QString& GetLayoutRefusal() const { return FLayoutRefusal; }
    void SetLayoutRefusal(const QString& reason) { FLayoutRefusal = reason; }
    // The arrangement the user sees, into and out of a layout document's root element. Loading answers
    // false, changing nothing, for a document it cannot apply whole.
    virtual bool SaveLayout(TQuorLayoutNode& /*node*/) { return false; }
    virtual bool LoadLayout(const TQuorLayoutNode& /*node*/) { return false; }

    // --- updates
    void BeginUpdate();
    void EndUpdate();
    void RequestUpdateLayout();
    // The single place where controller changes become layout work.
    void UpdateView(TQuorGridChangeFlags changes, TQuorGridViewStates states);

    // --- data
    TDataSource* GetDataSource() const;
    void SetDataSource(TDataSource* dataSource);
    TQuorModelAbstract* GetModel() const { return FModelController->GetModel(); }
    virtual void SetModel(TQuorModelAbstract* model, const TModelIndex& parent = TModelIndex::Null());
    TQuorGridFilter& GetFilter() const { return FModelController->GetFilter(); }

    // --- columns
    int GetColumnCount() const { return int(FColumnsList.size()); }
    TQuorGridColumnBase* GetColumn(int index) const;
    int IndexOfColumn(const TQuorGridColumnBase* column) const;
    TQuorGridColumnBase* GetColumnByModelColumn(int modelColumn) const;
    TQuorGridColumnBase* GetColumnByModelColumnName(const QString& name) const;
    TQuorGridColumnBase* GetColumnByDataBinding(const TQuorGridModelDataBinding* binding) const;
    TQuorGridModelDataBinding* GetDataBinding(const TQuorGridColumnBase* column) const;
    TQuorGridColumnBase* AddColumn(const QString& modelColumnName, const QString& caption = QString());
    TQuorGridColumnBase* AddColumn(int modelColumn, const QString& caption = QString());
    void RemoveColumn(TQuorGridColumnBase* column);
    void RemoveAllColumns();
    // Columns for every model column that has none yet.
    virtual void AddMissingColumns();
    // Visible, and placed where the view shows it.
    virtual bool IsColumnVisible(const TQuorGridColumnBase* column) const;
    // Whether the column would show if it were visible (in the banded view its bands must show).
    virtual bool IsColumnShownOnView(const TQuorGridColumnBase* /*column*/) const { return true; }
    // The first visible column's index, -1 when none.
    virtual int GetFirstColumnIndex() const;
    // The last visible column's index (the last on screen), -1 when none.
    virtual int GetLastColumnIndex() const;
    // Column notifications.
    virtual void ColumnCreated(TQuorGridColumnBase* column);
    virtual void ColumnDestroying(TQuorGridColumnBase* column);
    // Closes the pop-up menus open on the view.
    virtual void CloseContextMenus();
    virtual void ColumnVisibleChanged(TQuorGridColumnBase* column);
    virtual void TextAlignmentChanged(TQuorGridColumnBase* /*column*/) {}

    // --- sorting and grouping
    void SetColumnSortOrder(TQuorGridColumnBase* column, TQuorGridSortOrder order, bool caseSensitive = false,
                            bool localeAware = false);
    TQuorGridSortOrder GetColumnSortOrder(const TQuorGridColumnBase* column) const;
    void SetColumnGroupOrder(TQuorGridColumnBase* column, int groupIndex, bool caseSensitive = false,
                             bool localeAware = false);
    int GetGroupColumnCount() const { return int(FGroups.size()); }
    TQuorGridColumnBase* GetGroupColumnByIndex(int index) const;
    const std::vector<TQuorGridColumnBase*>& GetGroups() const { return FGroups; }
    int GetColumnGroupIndex(const TQuorGridColumnBase* column) const;
    void ClearGrouping();
    void ExpandAll() { FModelController->ExpandAllGroup(); }
    void CollapseAll() { FModelController->CollapseAllGroup(); }

    // --- rows and focus
    int GetRowCount() const { return FModelController->GetGridRowCount(); }
    TQuorGridRow* GetRow(int rowIndex) const { return FModelController->GetGridRow(rowIndex); }
    TQuorGridRow* GetFocusedRow() const { return FModelController->GetFocusedRow(); }
    int GetFocusedRowIndex() const { return FModelController->GetFocusedRowIndex(); }
    int GetFocusedColumnIndex() const { return FModelController->GetFocusedColumnIndex(); }
    bool SetFocusedRowIndex(int rowIndex, TShiftState shift = {}, TQuorGridEditorActivationPolicy policy = 0);
    bool SetFocusedColumnIndex(int columnIndex, TShiftState shift = {},
                               TQuorGridEditorActivationPolicy policy = 0);
    bool SetCellFocus(int rowIndex, int columnIndex, TQuorGridEditorActivationPolicy policy,
                      TShiftState shift);
    bool RemoveRow(TQuorGridRow* row) { return RemoveRows(row, 1); }
    bool RemoveRows(TQuorGridRow* row, int count);
    void SelectCurrentRanges(const TQuorGridSelectionRanges& ranges, TQuorGridSelectionOperation operation);
    // Selects the block of rows and columns (inclusive) with the operation.
    virtual void SelectCells(int rowFrom, int rowTo, int columnFrom, int columnTo,
                             TQuorGridSelectionOperation operation);

    // --- editing: at most one editor at a time, on the focused cell
    virtual bool IsEditing() const { return FEditContext.Editor != nullptr; }
    TQuorGridEditorAbstract* ActiveEditor() const { return FEditContext.Editor; }
    bool IsModified() const;
    virtual bool CanActivateEditor(TQuorGridEditorActivationPolicy policy) const;
    virtual bool StartEditor(TQuorGridEditorActivationPolicy policy);
    bool ShowEditor(TQuorGridEditorActivationPolicy policy);
    bool PostEditor();
    virtual bool CloseEditor();
    virtual void HideEditor();
    bool ValidateEditor();
    // Takes back the values posted to the focused row and not yet submitted (no editor may be open); false
    // when there were none.
    bool RevertFocusedRow();
    // An editor reports a change of its value: OnEditorModify, and an immediate post when its repository
    // asks for one.
    void EditorModified(TQuorGridEditorAbstract* editor);
    // Every visible column that uses the repository refreshes its cell editors.
    virtual void EditorRepositoryChanged(TQuorGridEditorRepositoryAbstract* repository);
    // The column's repository (nil: the column cannot be edited).
    virtual TQuorGridEditorRepositoryAbstract*
    GetEditorRepository(const TQuorGridColumnBase* /*column*/) const {
        return nullptr;
    }
    bool WasEditorChanged() const { return FEditContext.Changed; }
    void ClearEditorChanged() { FEditContext.Changed = false; }

    // --- the new-row line
    virtual bool IsNewRowEditing() const;
    // Whether users may add records through the new row (a paste past the last row then appends).
    virtual bool CanAppendRows() const { return false; }
    virtual bool ShowNewRowEditor();
    void HideNewRowEditor();
    virtual bool CloseNewRowEditor();
    bool IsNewRowModified() const { return FNewRowModify; }

    // Reports a failure: OnError, else a message dialog.
    virtual void DoError(const QString& error, const QString& description);

    // --- clipboard
    // The visible columns in the order the view shows them.
    virtual std::vector<TQuorGridColumnBase*> GetColumnsInVisualOrder() const;
    // The display text of a cell as the column writes it (its repository's ValueToText).
    QString GetCellDisplayText(const TQuorGridColumnBase* column, int modelRow) const;
    // A group row's caption line: the grouping column's caption and the group's value.
    QString GetGroupRowCaption(const TQuorGridRow& row) const;
    // Copies the selection (the focused cell when nothing is selected) as tab-separated text and an HTML
    // table, with the column captions as the first line when asked; false when nothing was copied or
    // OnCopy refused.
    bool CopyToClipboard(bool withHeaders = false);
    // Pastes the clipboard's text from the focused cell rightwards and downwards (see PasteText).
    bool PasteFromClipboard();
    // Writes tab-separated text into the cells from the focused cell on, row by row through the columns'
    // repositories; each row is posted when the next one starts. A text a column cannot take stops the
    // paste with the usual error, that row's changes left pending; false then, or when nothing was pasted.
    bool PasteText(const QString& text);

    // --- actions and the context menu
    TQuorGridViewActions& GetActions() const { return *FActions; }
    // The menu for the primitive under a screen point (only when the view offers menus); true when shown.
    virtual bool ShowContextMenu(const QPoint& screenPos, TQuorGraphicPrimitive* hit);

    // --- filter panel
    virtual void ShowFilterPanel();
    virtual void HideFilterPanel();
    // The filter dialog (the "Filter" action); views without one answer false.
    virtual bool ExecuteFilterDialog() { return false; }
    // Asks for a file and exports the view to it; false when the view cannot export or nothing was written.
    virtual bool ExecuteExportDialog() { return false; }
    bool IsFilterPanelVisible() const { return FFilterPanelVisible; }

    // --- field chooser
    // What the field chooser lists, owned; the column provider is the first.
    void AddFieldProvider(std::unique_ptr<TQuorGridFieldChooserProviderAbstract> provider);
    const std::vector<std::unique_ptr<TQuorGridFieldChooserProviderAbstract>>& GetFieldProviders() const {
        return FFieldProviders;
    }
    // The group panel's field-chooser pop-up; views without one have nothing to show.
    virtual bool IsFieldChooserVisible() const { return false; }
    virtual void ShowFieldChooser() {}
    virtual void HideFieldChooser() {}

    // --- zoom
    // A user's zoom: the new factor (when zooming is enabled), shown by the zoom indicator.
    void ZoomTo(float factor);
    void ZoomIn();
    void ZoomOut();
    bool CanZoomIn() const;
    bool CanZoomOut() const;
    // Ctrl + wheel zooms; true when the wheel was consumed.
    bool ZoomWheel(TShiftState shift, int wheelDelta);

    // The style option of a cell of a grid row at a rectangle (pixels).
    TQuorGridCellStyleOption InitCellStyleOption(const TQuorGridCell& cell, const TRect& rect) const;
    // The cell font at the current zoom: exact with model decoration, else in whole points.
    QFont ZoomedCellFont() const;
    // Any font at the current zoom, exactly.
    QFont ZoomedFont(const QFont& font) const;

    virtual std::unique_ptr<TQuorNativeDragObject> CreateNativeDragDropObject(const TPoint& /*pos*/) {
        return nullptr;
    }

    // --- events (the editor, context-menu, summary-text and click events are raised by the editor framework,
    // the summary cells and the rows of the concrete views)
    TEvent<TQuorGridEditorAbstract*> OnEditorCreate;
    TEvent<TQuorGridEditorAbstract*> OnEditorDestroy;
    TEvent<TQuorGridEditorEventArgs&> OnEditorBeforeStart;
    TEvent<TQuorGridEditorEventArgs&> OnEditorStart;
    TEvent<TQuorGridEditorEventArgs&> OnEditorBeforeStop;
    TEvent<TQuorGridEditorEventArgs&> OnEditorStop;
    TEvent<TQuorGridEditorAbstract*> OnEditorEditModeChange;
    TEvent<TQuorGridEditorAbstract*> OnEditorModify;
    TEvent<TQuorGridEditorValidationEventArgs&> OnEditorValidate;
    TEvent<TQuorGridContextMenuEventArgs&> OnContextMenu;
    TEvent<TQuorGridNewRowEventArgs&> OnNewRowEditorClick;
    TEvent<TQuorGridSummaryTextEventArgs&> OnSummaryFooterText;
    TEvent<TQuorGridSummaryGroupTextEventArgs&> OnSummaryGroupText;
    TEvent<TQuorGridRowClickEventArgs&> OnRowClick;
    TEvent<TQuorGridRowClickEventArgs&> OnRowDblClick;
    TEvent<TQuorGridCellClickEventArgs&> OnCellClick;
    TEvent<TQuorGridCellClickEventArgs&> OnCellDblClick;
    TEvent<TQuorGridCellButtonClickEventArgs&> OnCellButtonClick;
    TEvent<TQuorGridCellButtonEventArgs&> OnCellButtonStateChange;
    TEvent<TQuorGridErrorEventArgs&> OnError;
    TEvent<> OnFilterActivate;
    TEvent<> OnFilterDeactivate;
    TEvent<PQuorGridModelGroup, bool&> OnGroupBeforeExpand;
    TEvent<PQuorGridModelGroup, bool&> OnGroupBeforeCollapse;
    TEvent<PQuorGridModelGroup> OnGroupExpand;
    TEvent<PQuorGridModelGroup> OnGroupCollapse;
    TEvent<TQuorGridColumnGroupingArgs&> OnGrouping;
    TEvent<TQuorGridColumnSortingArgs&> OnSorting;
    TEvent<TQuorGridRelationEventArgs&> OnRelationConnect;
    TEvent<> OnSummaryCalculate;
    TEvent<TQuorGridSelection*, TQuorGridSelection*> OnSelectionChanged;
    TEvent<int, int> OnFocusRowChange;
    TEvent<int, int> OnFocusColumnChange;
    TEvent<TQuorGridRowRemovingEventArgs&> OnRowRemove;
    TEvent<TQuorGridCopyEventArgs&> OnCopy;

protected:
    friend class TQuorGridViewInterfaceImplemetation;

    virtual std::unique_ptr<TQuorGridViewOptions> CreateOptions();
    virtual std::unique_ptr<TQuorGridViewPrimitiveBase> CreateViewGraphic() = 0;
    virtual std::unique_ptr<TQuorGridColumnBase> CreateColumn(int modelColumn, const QString& caption) = 0;
    // Scroll the focused row or column into view.
    virtual void FocusedRowChanged(int /*oldRowIndex*/, int /*rowIndex*/) {}
    virtual void FocusedColumnChanged(int /*oldColumnIndex*/, int /*columnIndex*/) {}
    // Keyboard focus to the focused cell's primitive.
    virtual void UpdateFocusPrimitive() {}
    // The filter changed state (the table view refreshes the controller).
    virtual void FilterChanged() {}
    // The cell primitive of the focused row for a column (the table view's rows layout keeps one).
    virtual IQuorGridEditCell* GetEditCell(int /*columnIndex*/) { return nullptr; }
    // Whether row heights follow their content (a table view option).
    virtual bool RowAutoHeight() const { return false; }
    void AddViewState(TQuorGridViewStates states) { FViewStates |= states; }

    // Contract operations.
    void ControllerChanged(TQuorGridChangeFlags changes);
    void ModelAboutToBeUpdated(bool clearAll);
    void ModelUpdated();

private:
    struct TEditContext {
        std::unique_ptr<TQuorGridPersistentRow> PersistentRow;
        TQuorGridEditorAbstract* Editor = nullptr; // owned by its cell
        IQuorGridEditCell* Cell = nullptr;         // not owned
        bool Changed = false; // an editor started or stopped during the current input event
    };

    void EndEditing();
    void FocusChangedStep();
    bool SubmitOrReport();
    // Appends a record for each line, through the new row as a user would.
    bool PasteAppendedRows(const std::vector<QStringList>& lines, std::size_t first,
                           const std::vector<TQuorGridColumnBase*>& columns, std::size_t firstColumn);
    // The view's validation handler on a pasted value (with no editor); false when it refuses the value.
    bool ValidatePastedValue(TQuorGridColumnBase& column, Variant& value);
    bool PasteRow(TQuorGridRow& row, const QStringList& fields,
                  const std::vector<TQuorGridColumnBase*>& columns, std::size_t firstColumn);
    void RemoveColumnAt(int index);

    TQuorCustomDataGrid* FGrid; // not owned
    std::unique_ptr<TQuorGridModelController> FModelController;
    std::vector<TQuorGridColumnBase*> FGroups; // not owned: members of FColumnsList
    // Owned until the grid installs it; the grid's host owns it afterwards.
    std::unique_ptr<TQuorGridViewPrimitiveBase> FOwnedViewGraphic;
    TQuorGridViewPrimitiveBase* FViewGraphicPrimitive = nullptr;
    std::unique_ptr<TQuorGridViewOptions> FOptions;
    bool FLayoutLoading = false;
    QString FLayoutRefusal;
    std::unique_ptr<TQuorGridViewSelectionHandler> FSelectionHandler;
    std::unique_ptr<TQuorGridCellMouseClickHandler> FClickHandler;
    std::unique_ptr<TQuorGridViewActions> FActions;
    std::vector<std::unique_ptr<TQuorGridColumnBase>> FColumnsList;
    std::vector<std::unique_ptr<TQuorGridColumnBase>> FRemovedColumns; // freed at the end of the update
    std::unique_ptr<TQuorGridDataSourceModel> FDataSourceModel;        // the model made for a data source
    TQuorGridViewStates FViewStates = 0;
    TQuorGridViewStates FContextStates = 0;
    bool FFilterPanelVisible = false;
    std::vector<std::unique_ptr<TQuorGridFieldChooserProviderAbstract>> FFieldProviders;
    TEditContext FEditContext;
    bool FNewRowModify = false;
};

// Brackets a change in the view's BeginUpdate / EndUpdate.
class TQuorGridViewUpdate {
public:
    explicit TQuorGridViewUpdate(TQuorGridViewBase& view)
        : FView(view) {
        FView.BeginUpdate();
    }
    ~TQuorGridViewUpdate() { FView.EndUpdate(); }
    TQuorGridViewUpdate(const TQuorGridViewUpdate&) = delete;
    TQuorGridViewUpdate& operator=(const TQuorGridViewUpdate&) = delete;

private:
    TQuorGridViewBase& FView;
};

} // namespace Quor
