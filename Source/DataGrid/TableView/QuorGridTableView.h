#pragma once
// The table view: one header line of columns above the rows. It keeps the columns' visual order beside the
// creation order, left- and right-fixed column runs, column widths with an optional auto-width fit,
// keyboard navigation, range selection and scrolling to rows. Its root primitive lays out and paints only
// the rows that are visible.

#include "DataGrid/TableView/QuorGridExport.h"
#include "DataGrid/TableView/QuorGridTableColumn.h"
#include "DataGrid/TableView/QuorGridTableViewOptions.h"
#include "DataGrid/View/QuorGridViewBase.h"

#include <QMenu>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

namespace Quor {

class TQuorGridFilterColumnPopup;
class TQuorGridFilterDialog;
class TQuorGridTableViewGraphic;

// The cell lines a column's cells take inside a data row: the first line and how many.
struct TQuorGridCellLines {
    int First = 0;
    int Count = 1;
};

// What a quick button in the header offers: the columns, or the bands of the banded view's band line.
struct TQuorGridQuickCustomization {
    bool Enabled = false;     // the button makes room for its menu icon
    bool MenuVisible = false; // with Enabled: the icon shows and a click opens the pop-up
    int MaxDropDownCount = 0;
    TQuorGridFieldChooserProviderAbstract* Provider = nullptr; // the fields the pop-up lists; the view's
};

class TQuorGridTableView : public TQuorGridViewBase {
public:
    static constexpr int GroupIndentWidth = 20;
    static constexpr int ScrollItemUnits = 20; // scroll-bar units per row when scrolling by item

    explicit TQuorGridTableView(TQuorCustomDataGrid* grid);
    ~TQuorGridTableView() override;

    QString GetName() const override { return QStringLiteral("TableView"); }
    TQuorGridTableViewOptions& GetOptions() const;
    TQuorGridTableViewGraphic* GetTableGraphic() const;

    TQuorGridTableColumn* AddColumn(const QString& modelColumnName, const QString& caption = QString());
    TQuorGridTableColumn* AddColumn(int modelColumn, const QString& caption = QString());
    TQuorGridTableColumn* GetTableColumn(int index) const;

    // --- visual order (visible columns only for first / last / next / previous)
    int GetColumnCountInOrder() const { return int(FColumnVisualIndexies.size()); }
    TQuorGridTableColumnBase* GetColumnInOrder(int visualIndex) const;
    TQuorGridTableColumnBase* GetFirstColumn() const { return GetNextColumn(nullptr); }
    TQuorGridTableColumnBase* GetLastColumn() const { return GetPrevColumn(nullptr); }
    virtual TQuorGridTableColumnBase* GetNextColumn(const TQuorGridTableColumnBase* anchor) const;
    virtual TQuorGridTableColumnBase* GetPrevColumn(const TQuorGridTableColumnBase* anchor) const;
    virtual int GetColumnVisualIndex(const TQuorGridTableColumnBase* column) const;
    virtual void SetColumnVisualIndex(TQuorGridTableColumnBase* column, int index);
    virtual int GetColumnRowSpan(const TQuorGridTableColumnBase*) const { return 1; }
    virtual int GetColumnRowIndex(const TQuorGridTableColumnBase*) const { return 0; }
    virtual bool CanSizeColumn(const TQuorGridTableColumnBase* column) const;
    // Whether the mouse may change how many header lines the column spans; a plain table has one line.
    // The visible neighbour on the same header line, whose edge this column's edge is; in a plain table
    // that is simply the previous or next visible column.
    virtual TQuorGridTableColumnBase* GetPrevColumnInRow(const TQuorGridTableColumnBase* column) const {
        return GetPrevColumn(column);
    }
    virtual TQuorGridTableColumnBase* GetNextColumnInRow(const TQuorGridTableColumnBase* column) const {
        return GetNextColumn(column);
    }
    // The narrowest header that still shows every visible column: the quick button, the columns (at their
    // minimum widths with auto width) and the group indent.
    virtual int CalculateMinHeaderWidth() const;
    virtual bool IsColumnRowSizable(const TQuorGridTableColumnBase* /*column*/) const { return false; }
    virtual void SetColumnRowSpan(TQuorGridTableColumnBase* /*column*/, int /*span*/) {}
    virtual TQuorGridColumnFixedKind GetColumnFixedKind(const TQuorGridTableColumnBase* column) const;
    virtual void SetColumnFixedKind(TQuorGridTableColumnBase* column, TQuorGridColumnFixedKind kind);
    virtual std::vector<TQuorGridTableColumnBase*> GetVisibleColumnsInOrder() const;
    std::vector<TQuorGridColumnBase*> GetColumnsInVisualOrder() const override;
    virtual int GetLastVisualIndex() const { return GetColumnCountInOrder() - 1; }
    bool CanAppendRows() const override;
    // The width the columns share: the rows' width minus the header indent.
    virtual int GetAvailableWidth() const;
    // Zoomed limits; with auto width the maximum leaves the following columns their minimum.
    virtual int GetColumnMinWidth(const TQuorGridTableColumnBase* column) const;
    virtual int GetColumnMaxWidth(const TQuorGridTableColumnBase* column) const;
    virtual int GetHeaderIndent() const;
    // The last visible left-fixed and the first visible right-fixed column (nil when none).
    virtual void GetFixedColumnBounds(TQuorGridTableColumnBase*& lastLeft,
                                      TQuorGridTableColumnBase*& firstRight) const;
    // The first visible column carries the group indent while the view groups.
    virtual bool HasGroupIndent(const TQuorGridTableColumnBase* column) const;
    virtual int GetRowLineCount() const { return 1; }
    // One line here; a view with several cell lines places each column on its own.
    virtual TQuorGridCellLines GetColumnCellLines(const TQuorGridTableColumnBase* /*column*/) const {
        return {};
    }
    // The zoomed font a column's header paints its caption in.
    virtual QFont GetHeaderFont(const TQuorGridColumnBase* column) const;
    // Whether the user may drag the column's header (to move, group or hide it).
    virtual bool CanMoveColumn(const TQuorGridTableColumnBase* column) const;
    // Whether the user may hide the column (by a drag, the field chooser or the quick pop-up).
    virtual bool CanHideColumn(const TQuorGridTableColumnBase* column) const;
    // The column quick button's offer; bands = true asks for the band line's.
    virtual TQuorGridQuickCustomization GetQuickCustomization(bool bands) const;
    // The object that drags a column's header; it is owned by the host's drag machinery.
    virtual TQuorDragDropObject* CreateColumnDragObject(TQuorGraphicPrimitive* source,
                                                        TQuorGridTableColumnBase* column,
                                                        const TPoint& grabPoint);
    int GetFirstColumnIndex() const override;
    int GetLastColumnIndex() const override;
    // The column's header lies wholly inside the horizontal viewport.
    bool IsShowingOnView(const TQuorGridTableColumnBase* column) const;
    // Sum of the visible columns' widths.
    int GetColumnsWidth() const;
    int GetChangedColumnVisualIndex() const { return FChangedColumnVisualIndex; }
    virtual void ColumnWidthChanged(TQuorGridTableColumnBase* column);
    // Fits the visible columns into the available width (auto width); true when a width changed.
    bool ApplyAutoWidth();

    // --- grouping
    void SetColumnGroupIndex(TQuorGridTableColumn* column, int index);

    // --- navigation
    void NavigateUp(TShiftState shift);
    void NavigateDown(TShiftState shift);
    void NavigateLeft(TShiftState shift);
    void NavigateRight(TShiftState shift);
    void NavigateTab(TShiftState shift);
    void NavigateBacktab(TShiftState shift);
    void NavigatePageUp(TShiftState shift);
    void NavigatePageDown(TShiftState shift);
    // The rows of one page counted from a row, downwards or upwards, without crossing between frozen and
    // scrollable rows.
    int PageRowIndex(int rowIndex, bool down) const;

    // --- selection
    void SelectRange(int firstRow, int lastRow, TQuorGridSelectionOperation operation, int lastColumnIndex,
                     int firstColumnIndex);
    void SelectCells(int rowFrom, int rowTo, int columnFrom, int columnTo,
                     TQuorGridSelectionOperation operation) override;
    void SelectRow(int row, TQuorGridSelectionOperation operation) { SelectRange(row, row, operation, 0, 0); }
    void SelectAll();
    void DeselectAll();

    // --- scrolling
    void ScrollToRow(int rowIndex, bool topPosition);
    void ScrollToIndex(int modelRow, bool topPosition);
    bool IsRowShowing(int rowIndex) const;
    void MakeColumnVisible(const TQuorGridTableColumnBase* column);

    void ColumnCreated(TQuorGridColumnBase* column) override;
    void ColumnDestroying(TQuorGridColumnBase* column) override;
    void CloseContextMenus() override;

    // Menus only while the options allow them.
    bool ShowContextMenu(const QPoint& screenPos, TQuorGraphicPrimitive* hit) override;
    // The summary kinds of the summary cell at a screen point, as a menu popped up there; false when no
    // summary cell is there or the OnContextMenu handler took the menu.
    bool ShowSummaryContextMenu(const QPoint& screenPos);
    // The summary menu while it is open (nil otherwise).
    QMenu* GetSummaryMenu() const { return FSummaryMenu; }
    // The line height of the header font at the current zoom.
    int GetHeaderTextHeight() const;
    // --- filtering
    // A new root condition of the user filter from clones of every column's own condition, joined by AND
    // (with history); true when any column had one.
    bool ApplyColumnFilters();
    // Opens the column's filter pop-up at a screen point (below the header's filter button).
    TQuorGridFilterColumnPopup* ShowColumnFilterPopup(TQuorGridTableColumn* column, const QPoint& screenPos);
    // Hiding the panel drops the column conditions, their pop-ups and the dialog.
    void HideFilterPanel() override;
    // A filter switched on or off: the rows follow at once.
    void FilterChanged() override;
    bool IsFieldChooserVisible() const override;
    void ShowFieldChooser() override;
    void HideFieldChooser() override;
    // The filter dialog over the user filter's condition; true when confirmed.
    bool ExecuteFilterDialog() override;
    TQuorGridFilterDialog* GetFilterDialog() const { return FFilterDialog.get(); }
    // A platform drag entering the grid: a cell drag without a cell.
    std::unique_ptr<TQuorNativeDragObject> CreateNativeDragDropObject(const TPoint& pos) override;

    // --- export (see QuorGridExport.h for what is written); false with GetExportError on failure or cancel
    bool ExportToCsv(const QString& fileName) { return ExportToFile(fileName, TQuorGridExportFormat::Csv); }
    bool ExportToHtml(const QString& fileName) { return ExportToFile(fileName, TQuorGridExportFormat::Html); }
    bool ExportToPdf(const QString& fileName) { return ExportToFile(fileName, TQuorGridExportFormat::Pdf); }
    bool ExportToXlsx(const QString& fileName) { return ExportToFile(fileName, TQuorGridExportFormat::Xlsx); }
    bool ExportToFile(const QString& fileName, TQuorGridExportFormat format);
    // Asks for a file name through the dialog service and exports in the format its extension names.
    bool ExecuteExportDialog() override;
    const QString& GetExportError() const { return FExportError; }
    bool IsExportCancelled() const { return FExportCancelled; }
    // How long an export runs before its progress dialog shows.
    int GetExportProgressDelay() const { return FExportProgressDelay; }
    void SetExportProgressDelay(int ms) { FExportProgressDelay = ms; }
    TEvent<TQuorGridExportProgressEventArgs&> OnExportProgress;

    // --- layout storage
    bool SaveLayout(TQuorLayoutNode& node) override;
    bool LoadLayout(const TQuorLayoutNode& node) override;
    virtual void SaveColumnLayout(TQuorGridTableColumn* column, TQuorLayoutNode& node);

    // --- editing
    TQuorGridEditorRepositoryAbstract* GetEditorRepository(const TQuorGridColumnBase* column) const override;
    void EditorRepositoryChanged(TQuorGridEditorRepositoryAbstract* repository) override;

protected:
    std::unique_ptr<TQuorGridViewOptions> CreateOptions() override;
    std::unique_ptr<TQuorGridViewPrimitiveBase> CreateViewGraphic() override;
    std::unique_ptr<TQuorGridColumnBase> CreateColumn(int modelColumn, const QString& caption) override;
    void FocusedRowChanged(int oldRowIndex, int rowIndex) override;
    // The focused cell of a data, new or frozen row, the group row's primitive for a group row, else the
    // view's root.
    void UpdateFocusPrimitive() override;
    void FocusedColumnChanged(int oldColumnIndex, int columnIndex) override;
    bool RowAutoHeight() const override;
    IQuorGridEditCell* GetEditCell(int columnIndex) override;
    // Extra sections of a derived view's layout document: read and checked with the rest before anything
    // changes (false refuses the whole document), then applied before the columns take their positions.
    virtual bool ReadLayoutExtras(const TQuorLayoutNode& /*root*/) { return true; }
    virtual void ApplyLayoutExtras() {}
    // The view column a layout's column element names: the `instance`-th column, in column order, bound to
    // model column `modelColumn` (a view may show one model column twice); nullptr when there is none.
    TQuorGridTableColumn* FindLayoutColumn(int modelColumn, int instance) const;
    // Records why a layout document is refused and answers false.
    bool RefuseLayout(const QString& reason);

private:
    // Applies saved visual and group positions of `count` columns in ascending target order.
    void ApplyLayoutPositions(std::size_t count,
                              const std::function<TQuorGridTableColumn*(std::size_t)>& column,
                              const std::function<std::optional<int>(std::size_t)>& visualIndex,
                              const std::function<std::optional<int>(std::size_t)>& groupIndex);
    bool Focus(int rowIndex, int columnIndex, TShiftState shift);
    void TabStep(TShiftState shift, bool forward);
    void PageStep(TShiftState shift, bool down);
    int VisibleColumnIndexAfter(int columnIndex, bool forward, bool wrap) const;

    std::vector<TQuorGridTableColumnBase*> FColumnVisualIndexies; // not owned: the view's columns
    std::unique_ptr<TQuorGridFilterDialog> FFilterDialog;         // kept between runs
    QPointer<QMenu> FSummaryMenu; // the open summary menu; it deletes itself and its actions on close
    int FChangedColumnVisualIndex = -1;
    int FExportProgressDelay = TQuorGridExporter::DefaultProgressDelayMs;
    QString FExportError;
    bool FExportCancelled = false;
};

} // namespace Quor
