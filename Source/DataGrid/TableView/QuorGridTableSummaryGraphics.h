#pragma once
// Summary strips of a table view: the footer line under the rows, and the group summary strip of each
// virtual row (a group footer line, or the summaries inside a group row). A strip holds one cell per column,
// placed under the column's header; fixed columns' cells stay while the others scroll and are clipped between
// the fixed runs. A cell shows the controller's summary of its column as text ("SUM=…", "MIN=…", "MAX=…",
// the bare count, "AVG=…"), restyled by the view's summary text events, and offers the summary menu.

#include "Base/QuorScrolling.h"
#include "DataGrid/Model/QuorGridSummary.h"
#include "DataGrid/View/QuorGridHitInfo.h"
#include "Base/QuorPalette.h"

#include <QAction>

#include <map>

namespace Quor {

class TQuorGridTableColumnBase;
class TQuorGridTableView;
class TQuorGridTableVirtualRow;
class TQuorGridSummaryTextEventArgs;
class TQuorGridTableSummaryGraphicBase;
struct TQuorGridModelGroup;

// The text of a summary value in a column: the prefixes of the sum, minimum, maximum and average, the bare
// count. Minimum and maximum are written by the column's editor repository when it has one.
QString SummaryDisplayText(const TQuorGridTableView* view, const TQuorGridTableColumnBase* column,
                           const TQuorGridSummaryValue& value);

class TQuorGridTableSummaryCellGraphic : public TQuorGraphicPrimitive, public IQuorGridHitSource {
public:
    // The text box inside the cell: 4 pixels in from the sides, 2 from top and bottom so that a line as
    // high as the header font (+ 4) still shows its text whole.
    static constexpr int BoxInset = 4;
    static constexpr int BoxInsetY = 2;

    TQuorGridTableSummaryCellGraphic(TQuorGridTableSummaryGraphicBase* strip, TQuorGridTableView* view,
                                     TQuorGridTableColumnBase* column);

    TQuorGridTableColumnBase* GetTableColumn() const { return FTableColumn; }
    TQuorGridSummaryValue GetValue() const { return FValue; }
    const QString& GetDisplayText() const { return FDisplayText; }
    TAlignment GetTextAlignment() const { return FTextAlignment; }
    const TQuorPalette& GetPalette() const { return FPalette; }
    void SetDirtyData() { FDirtyData = true; }
    bool IsDirtyData() const { return FDirtyData; }

    // Reads the value, its text, the palette and the alignment (through the view's text event).
    virtual void LoadSummaryData();
    // Chooses the summary kind this cell's column shows here.
    virtual void SetSummaryType(TQuorGridSummaryType kind) = 0;

    int HitColumnIndex() const override;
    void PaintEvent(TQuorPainter& painter) override;
    void MousePressEvent(const TPoint& point, TMouseButton button, TShiftState shift) override;
    void ShowContextMenuEvent(const TPoint& screenPos, const TPoint& localPos) override;

protected:
    // The summary of the column, nothing when the cell has no group or the column no binding.
    virtual TQuorGridSummaryValue ReadValue() const = 0;
    // Raises the footer or group text event; false when no handler is assigned.
    virtual bool RaiseTextEvent(const Variant& shownValue) = 0;
    // The text, alignment and palette a handler of the text event left in its arguments.
    void TakeTextEventResults(const TQuorGridSummaryTextEventArgs& args);
    // Inside a group row the strip lies over the row's caption: only cells with a text paint.
    bool PaintsBackground() const;
    TQuorGridTableSummaryGraphicBase* Strip() const { return FStrip; }
    TQuorGridTableView* View() const { return FView; }

    QString FDisplayText;
    TAlignment FTextAlignment = TAlignment::taLeftJustify;
    TQuorPalette FPalette;

private:
    TQuorGridTableSummaryGraphicBase* FStrip; // not owned: the parent
    TQuorGridTableView* FView;                // not owned
    TQuorGridTableColumnBase* FTableColumn;   // not owned
    TQuorGridSummaryValue FValue;
    bool FDirtyData = true;
};

class TQuorGridTableFooterSummaryCellGraphic : public TQuorGridTableSummaryCellGraphic {
public:
    using TQuorGridTableSummaryCellGraphic::TQuorGridTableSummaryCellGraphic;
    void SetSummaryType(TQuorGridSummaryType kind) override;

protected:
    TQuorGridSummaryValue ReadValue() const override;
    bool RaiseTextEvent(const Variant& shownValue) override;
};

class TQuorGridTableGroupSummaryCellGraphic : public TQuorGridTableSummaryCellGraphic {
public:
    TQuorGridTableGroupSummaryCellGraphic(TQuorGridTableSummaryGraphicBase* strip, TQuorGridTableVirtualRow* row,
                                          TQuorGridTableColumnBase* column);
    // The group row this cell summarises (a group footer line names its group's header row).
    TQuorGridRow* GetGroupRow() const;
    void SetSummaryType(TQuorGridSummaryType kind) override;
    TQuorGridRow* HitRow() const override;

protected:
    TQuorGridSummaryValue ReadValue() const override;
    bool RaiseTextEvent(const Variant& shownValue) override;

private:
    TQuorGridTableVirtualRow* FTableRow; // not owned
};

// A horizontal strip with one summary cell per column.
class TQuorGridTableSummaryGraphicBase : public TQuorScrollableGraphicPrimitive {
public:
    // Narrower cells inside a group row, squeezed by the caption, are not shown.
    static constexpr int MinInRowCellWidth = 24;
    TQuorGridTableSummaryGraphicBase(TQuorGraphicPrimitive* parent, TQuorGridTableView* view);
    ~TQuorGridTableSummaryGraphicBase() override;

    TQuorGridTableView* GetView() const { return FView; }
    void RegistrColumnGraphic(TQuorGridTableColumnBase* column);
    void UnregistrColumnGraphic(TQuorGridTableColumnBase* column);
    TQuorGridTableSummaryCellGraphic* GetSummaryCell(const TQuorGridTableColumnBase* column) const;
    // Fixed columns' cells stay in place and leave the mask; the others scroll and are clipped.
    void UpdateGraphicFixedState(TQuorGridTableColumnBase* column);
    void UpdateSummaryCellsData();
    // Places every visible column's cell under its header.
    void UpdateCellsLayout();
    void SetMask(const TRect& maskRect);
    // The mask given last, its left edge moved further left by an indent.
    void UpdateMask(int leftIndent);
    void UpdateBorder();
    bool HasBorder() const { return FHasBorder; }

    virtual int GetLeftIndent() const = 0;
    virtual bool IsGroupRowSummary() const = 0;
    // Inside a group row with the summaries shown there.
    bool IsInGroupRow() const;
    // Where cells inside a group row may start (strip coordinates): right of the row's caption.
    virtual int GetCaptionRight() const { return 0; }
    // A left press on one of the strip's cells (or the strip itself).
    virtual void PressFromCell(TMouseButton /*button*/, TShiftState /*shift*/) {}
    void PaintEvent(TQuorPainter& painter) override;

protected:
    virtual TQuorGridTableSummaryCellGraphic* CreateSummaryCell(TQuorGridTableColumnBase* column) = 0;

private:
    TQuorGridTableView* FView; // not owned
    TRect FOrigMask;
    // Cells are children of the strip; the map names them by column.
    std::map<const TQuorGridTableColumnBase*, TQuorGridTableSummaryCellGraphic*> FSummaryCells;
    bool FHasBorder = true;
};

class TQuorGridTableFooterSummaryGraphic : public TQuorGridTableSummaryGraphicBase {
public:
    static constexpr int ZIndex = 55;
    TQuorGridTableFooterSummaryGraphic(TQuorGraphicPrimitive* parent, TQuorGridTableView* view);
    int GetLeftIndent() const override { return 0; }
    bool IsGroupRowSummary() const override { return false; }

protected:
    TQuorGridTableSummaryCellGraphic* CreateSummaryCell(TQuorGridTableColumnBase* column) override;
};

class TQuorGridTableGroupSummaryGraphic : public TQuorGridTableSummaryGraphicBase {
public:
    static constexpr int ZIndex = 80;
    TQuorGridTableGroupSummaryGraphic(TQuorGraphicPrimitive* parent, TQuorGridTableVirtualRow* row);
    TQuorGridTableVirtualRow* GetRow() const { return FRow; }
    // The group the strip summarises: the group row's own, or for a footer line the group it closes.
    TQuorGridModelGroup* GetModelGroup() const;
    int GetLeftIndent() const override;
    bool IsGroupRowSummary() const override;
    int GetCaptionRight() const override;
    // A plain left press focuses the strip's row (a footer line: its group's header row).
    void PressFromCell(TMouseButton button, TShiftState shift) override;
    void MousePressEvent(const TPoint& point, TMouseButton button, TShiftState shift) override;
    void MouseOverEvent(const TPoint& point) override;
    void MouseOutEvent() override;

protected:
    TQuorGridTableSummaryCellGraphic* CreateSummaryCell(TQuorGridTableColumnBase* column) override;

private:
    void RepaintGroupRow();

    TQuorGridTableVirtualRow* FRow; // not owned
};

// The footer panel at the bottom of the view: it draws nothing itself and holds the footer strip.
class TQuorGridTableFooterGraphic : public TQuorGraphicPrimitive {
public:
    TQuorGridTableFooterGraphic(TQuorGraphicPrimitive* parent, TQuorGridTableView* view);
    TQuorGridTableFooterSummaryGraphic* SummaryGraphic() const { return FSummaryGraphic; }
    // Puts the strip at the header indent over the whole footer and lays its cells out.
    void LayoutFooter(int headerIndent);

private:
    TQuorGridTableFooterSummaryGraphic* FSummaryGraphic; // a child
};

// Which summary a summary menu entry sets: a column's footer summary, or its summary in the groups of a
// grouping column. Held by column indexes, never by the cell the menu was opened on: cells are rebuilt by
// every relayout, and a refresh or rebind can happen while the menu is open.
struct TQuorGridSummaryTarget {
    int ColumnIndex = -1;
    int GroupColumnIndex = -1; // -1: the footer
};

// An entry of the summary menu: the kind it chooses and the summary it applies to.
class TQuorGridSummaryAction : public QAction {
    Q_OBJECT

public:
    TQuorGridSummaryAction(TQuorGridSummaryType type, TQuorGridTableView* view, TQuorGridSummaryTarget target,
                           QObject* parent);
    TQuorGridSummaryType GetType() const { return FType; }
    // Sets the summary kind inside one controller update; nothing when the column or grouping has gone.
    void Execute();

private:
    TQuorGridSummaryType FType;
    TQuorGridTableView* FView; // not owned; outlives its menus, which it closes
    TQuorGridSummaryTarget FTarget;
};

} // namespace Quor
