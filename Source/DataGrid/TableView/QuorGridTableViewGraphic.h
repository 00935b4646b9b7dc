#pragma once
// The root primitive of a table view. Top to bottom: the header line, the new-row line (top), the top
// frozen rows, the scrollable rows panel, the bottom frozen rows, the new-row line (bottom), the footer
// and the filter panel. The vertical scroll bar drives the rows layout (by item or by pixel); the
// horizontal one scrolls the header and the data rows together while fixed columns stay.

#include "Base/QuorDragDrop.h"
#include "DataGrid/TableView/QuorGridVirtualRowsLayout.h"
#include "DataGrid/View/QuorGridColumnBase.h"
#include "DataGrid/View/QuorGridViewPrimitiveBase.h"

#include <QTimer>

class QPainter;

#include <optional>

namespace Quor {

class TQuorGridNewRowDelimeterGraphic;
class TQuorGridTableFooterGraphic;
class TQuorGridNewRowGraphic;
class TQuorEmbedGraphicPrimitive;
class TQuorGridTableColumnBase;
class TQuorGridTableColumnEditor;
class TQuorGridTableColumnFilterButton;
class TQuorGridQuickCustomizationPopup;
class TQuorGridTableQuickSelectButtonPrimitive;
class TQuorGridTableGroupPanelGraphic;
class TQuorGridTableView;

// A column's header: caption, sort indicator, the click that sorts, and the 4-pixel zones at its edges
// that size this column (right edge) or the previous one (left edge).
class TQuorGridTableColumnGraphic : public TQuorGridColumnPrimitive {
public:
    static constexpr int SizingZone = 4;

    TQuorGridTableColumnGraphic(TQuorGraphicPrimitive* parent, TQuorGridColumnBase* column);
    // The column a press at a local point would size, nil outside the zones.
    TQuorGridTableColumnBase* ColumnToSize(const TPoint& point) const;
    // The bottom 4 pixels size the column's line count where the view allows it; they win over the edges.
    bool InLineSizingZone(const TPoint& point) const;
    void PaintEvent(TQuorPainter& painter) override;
    void MouseMoveEvent(const TPoint& point, TShiftState shift) override;
    void MouseReleaseEvent(const TPoint& point, TMouseButton button, TShiftState shift) override;
    // A double click on a column's right edge fits the column to what it shows.
    void MouseDoubleClickEvent(const TPoint& point, TMouseButton button, TShiftState shift) override;
    bool StartDragDropEvent(const TPoint& point) override;
    TQuorDragDropObject* CreateDragDropObject(const TPoint& point) override;
    bool CheckDragDropEvent(const TPoint& point, TQuorDragDropObject* dragDropObject) override;
    // A header not wholly in view shows its caption as the host's tooltip while the pointer is over it.
    void MouseOverEvent(const TPoint& point) override;
    void MouseOutEvent() override;
    // Places the filter button (present while the view's and the column's filter are enabled).
    void LayoutFilterButton();
    TQuorGridTableColumnFilterButton* GetFilterButton() const { return FFilterButtonGP; }
    // Embeds the control of the column's header editor at the left (made again when the editor changes).
    void LayoutColumnEditor();
    TQuorEmbedGraphicPrimitive* GetColumnEditorGP() const { return FColumnEditorGP; }
    // The column may be dragged: moving is enabled and it is not the last visible column (unless allowed).
    bool CanMoveColumn() const;

    // The header inset by the margin, less the header editor at the left and the filter button at the right.
    TRect ContentRect() const;

private:
    bool FFittedOnPress = false;
    static constexpr float DecorationOpacity = 0.3f;

    void PaintBackground(TQuorPainter& painter, QPainter& canvas) const;
    void PaintCaption(TQuorPainter& painter, const TRect& rect) const;

    TQuorGridTableColumnFilterButton* FFilterButtonGP = nullptr; // a child
    TQuorEmbedGraphicPrimitive* FColumnEditorGP = nullptr;       // a child
    TQuorGridTableColumnEditor* FColumnEditorSource = nullptr;   // the editor whose control it holds
};

// The 11 x 11 funnel at the right of a header: it opens the column's filter pop-up below itself.
class TQuorGridTableColumnFilterButton : public TQuorGraphicPrimitive, public IQuorGridHitSource {
public:
    static constexpr int Size = 11;
    static constexpr int RightInset = 13;
    static constexpr int Top = 3;
    TQuorGridTableColumnFilterButton(TQuorGridTableColumnGraphic* header, TQuorGridTableColumnBase* column);
    int HitColumnIndex() const override;
    void PaintEvent(TQuorPainter& painter) override;
    void MouseReleaseEvent(const TPoint& point, TMouseButton button, TShiftState shift) override;
    void MouseOverEvent(const TPoint& point) override;
    void MouseOutEvent() override;
    bool CheckDragDropEvent(const TPoint& point, TQuorDragDropObject* dragDropObject) override;

private:
    TQuorGridTableColumnGraphic* FHeader; // not owned: the parent
    TQuorGridTableColumnBase* FColumn;    // not owned
};

// Sizing a column with the mouse: a dotted line follows the pointer, the width (or, in the line-count
// orientation, the number of header lines the column spans) is set on release.
class TQuorGridTableColumnSizingObject : public TQuorDragDropObject {
public:
    TQuorGridTableColumnSizingObject(TQuorGraphicPrimitive* source, TQuorGridTableColumnBase* column,
                                     const TPoint& sitePos, bool lineCount = false);
    int GetDeltaX() const { return FDeltaX; }
    int GetDeltaY() const { return FDeltaY; }
    bool IsLineCountSizing() const { return FOrient; }
    // The span the column would get if released now: at least one line.
    int SizedLineCount() const;
    void MoveEvent(const TPoint& pos) override;
    void AcceptEvent() override;
    void PaintEvent(TQuorPainter& painter) override;
    bool IsAccepted() const override { return true; }

private:
    int HeaderWidthWithoutIndent() const;
    // One header line: the header's height over the lines it spans now.
    int LineHeight() const;
    void PaintLineCountIndicator(TQuorPainter& painter) const;

    TQuorGridTableColumnBase* FColumn; // not owned
    TPoint FStart;                     // site pixels
    int FDeltaX = 0;
    int FDeltaY = 0;
    bool FOrient = false; // false: width; true: line count
};

// The switch in the header's corner between freezing rows at the top and at the bottom: its icon shows
// where newly pinned rows go, a click sends them to the other end.
class TQuorGridTableColumnFrozenPlaceButtonGraphic : public TQuorGraphicPrimitive {
public:
    static constexpr int HintSize = 17;
    static constexpr TAlphaColor PressedColor = 0xFFD3D3D3;
    static constexpr TAlphaColor HoverFrameColor = 0x50DCDCDC;

    TQuorGridTableColumnFrozenPlaceButtonGraphic(TQuorGraphicPrimitive* parent, TQuorGridTableView* view);
    void PaintEvent(TQuorPainter& painter) override;
    void MousePressEvent(const TPoint& point, TMouseButton button, TShiftState shift) override;
    void MouseReleaseEvent(const TPoint& point, TMouseButton button, TShiftState shift) override;
    void MouseOverEvent(const TPoint& point) override;
    void MouseOutEvent() override;

private:
    TQuorGridTableView* FView; // not owned
};

// The corner left of the header line, as wide as the row strips below it: the frozen-place switch, the
// check box that selects every row, and the quick customization menu. In band mode (the banded view's band
// line) its pop-up lists the bands instead of the columns, and the row parts stay with the column line.
class TQuorGridTableColumnQuickButtonGraphic : public TQuorGraphicPrimitive {
public:
    static constexpr int IconSide = 11; // the menu icon, before the zoom
    static constexpr int IconInset = 2;

    TQuorGridTableColumnQuickButtonGraphic(TQuorGraphicPrimitive* parent, TQuorGridTableView* view,
                                           bool bands = false);
    ~TQuorGridTableColumnQuickButtonGraphic() override;
    TSize SizeHint() const override;
    void PaintEvent(TQuorPainter& painter) override;
    // A click opens (or closes) the quick customization pop-up below the button.
    void MouseReleaseEvent(const TPoint& point, TMouseButton button, TShiftState shift) override;
    // Places the frozen-place switch and the select-all box from the left margin, in the slots the size
    // hint keeps for them, and shows those the options ask for.
    void LayoutParts();
    TQuorGridQuickCustomizationPopup* GetPopup() const { return FPopup.get(); }
    TQuorGridTableColumnFrozenPlaceButtonGraphic* GetFrozenPlaceButton() const {
        return FFrozenPlaceButtonGP;
    }
    TQuorGridTableQuickSelectButtonPrimitive* GetQuickSelectButton() const { return FQuickSelectGP; }

private:
    bool MenuEnabled() const;

    TQuorGridTableView* FView; // not owned
    std::unique_ptr<TQuorGridQuickCustomizationPopup> FPopup;
    TQuorGridTableColumnFrozenPlaceButtonGraphic* FFrozenPlaceButtonGP = nullptr; // a child
    TQuorGridTableQuickSelectButtonPrimitive* FQuickSelectGP = nullptr;           // a child
    bool FBands;
};

// The header line: column headers in visual order, left-fixed ones after the quick button, the
// right-fixed run pinned to the right edge when the columns do not fit.
class TQuorGridTableHeaderGraphic : public TQuorScrollableGraphicPrimitive {
public:
    static constexpr int ZIndex = TQuorGridViewPrimitiveBase::HeaderZIndex;
    TQuorGridTableHeaderGraphic(TQuorGraphicPrimitive* parent, TQuorGridTableView* view);

    TQuorGridTableColumnQuickButtonGraphic* GetQuickButton() const { return FQuickColumnButton; }
    TQuorGridTableGroupPanelGraphic* GetGroupPanel() const { return FGroupPanel; }
    int GetLeftFixedIndent() const { return FLeftFixedIndent; }
    int GetRightFixedIndent() const { return FRightFixedIndent; }
    int GetColumnsWidth() const { return FColumnsWidth; }
    int GetHeaderLineHeight() const { return FLineHeight; }
    // Lays out the group panel and the header line below it for a width; returns their height.
    virtual int LayoutHeader(int width);
    void PaintEvent(TQuorPainter& painter) override;

protected:
    TQuorGridTableView* FView;                                  // not owned
    TQuorGridTableColumnQuickButtonGraphic* FQuickColumnButton; // a child
    TQuorGridTableGroupPanelGraphic* FGroupPanel;               // a child, above the header line
    int FLeftFixedIndent = -1;
    int FRightFixedIndent = -1;
    int FColumnsWidth = -1;
    int FLineHeight = 0;
};

// The rows area between the frozen rows; a plain container of the scrollable virtual rows.
class TQuorGridTableRowsPanel : public TQuorGraphicPrimitive {
public:
    using TQuorGraphicPrimitive::TQuorGraphicPrimitive;
};

// The bars that separate the fixed column runs from the scrolling columns.
class TQuorGridTableViewFixedDecorGraphic : public TQuorGraphicPrimitive {
public:
    TQuorGridTableViewFixedDecorGraphic(TQuorGraphicPrimitive* parent, TQuorGridTableView* view);
    void PaintEvent(TQuorPainter& painter) override;

private:
    TQuorGridTableView* FView; // not owned
};

class TQuorGridTableViewGraphic : public TQuorGridViewPrimitiveBase {
public:
    static constexpr int FastScrollWindowMs = 100;
    static constexpr int FastScrollDelayMs = 50;
    static constexpr int PixelSmallChange = 24;

    explicit TQuorGridTableViewGraphic(TQuorGraphicControl* control);
    ~TQuorGridTableViewGraphic() override;

    void Initialize(TQuorGridViewBase* view) override;
    TQuorGridTableView* GetTableView() const;
    TQuorGridVirtualRowsLayout& GetRowsLayout() const { return *FRowsLayout; }
    TQuorGridTableHeaderGraphic* GetHeader() const { return FHeader; }
    TQuorGridTableRowsPanel* GetRowsPanel() const { return FRowsPanel; }
    TQuorGridNewRowGraphic* GetNewRowGraphic() const { return FNewRowPanelGP; }
    TQuorGridTableFooterGraphic* GetFooter() const { return FFooterGP; }
    TQuorGraphicPrimitive* ColumnHeaderParent() override;
    std::unique_ptr<TQuorGridColumnPrimitive> CreateColumnPrimitive(TQuorGridColumnBase* column) override;

    int GetCellHeight() const { return FRowsLayout->GetCellHeight(); }
    int GetHeaderIndent() const;
    // The horizontal room of the rows: the content width minus the vertical bar.
    int GetRowsWidth() const;
    int GetRowsPanelHeight() const { return FRowsPanel->GetHeight(); }
    // Where the top and bottom frozen rows start (root content coordinates).
    int GetTopFrozenTop() const { return FTopFrozenTop; }
    int GetBottomFrozenTop() const { return FBottomFrozenTop; }
    // The vertical scroll value (units: 20 per row by item, pixels by pixel).
    int GetScrollValue() const { return FScrollValue; }
    void SetScrollValue(int value);
    int GetHorizontalScroll() const { return ScrollX(); }
    void SetHorizontalScroll(int value);

    // Base hooks.
    void ColumnCreated(TQuorGridColumnBase* column) override;
    void ColumnDestroying(TQuorGridColumnBase* column) override;
    void UpdateZooming() override;
    void ResetVirtualRows() override;
    void ResetAutoHeightMode() override;
    void UpdateRows(bool force) override;
    void UpdateLayout() override;
    // A new size lays the view out again: the header, the rows that now fit, the scroll bars.
    void ResizeEvent(const TRect& rect) override;
    void UpdateScrollBars() override;
    void UpdateCellButtons(TQuorGridTableColumnBase* column);
    void UpdateFixedColumnMasks();
    // The field chooser hanging from the group panel's button.
    TQuorGridFieldChooserPrimitive* GetFieldChooser() const override;
    void SetFieldChooserVisible(bool visible);
    void ColumnsUpdated() override;
    void ScrollXEvent(int x) override;
    void ScrollYEvent(int y) override;
    // Runs the rows update a fast scroll deferred (the coalescing timer's work).
    void FlushFastScroll();
    bool IsFastScrollPending() const { return FFastScrollTimer.isActive(); }
    void KeyPressEvent(quint16& key, QChar& keyChar, TShiftState shift) override;
    // Every key of the keyboard table, the typed characters that open an editor and the view actions'
    // shortcuts belong to the grid while it has the keyboard.
    bool ShortcutOverrideEvent(quint16 key, QChar keyChar, TShiftState shift) override;
    TSize SizeHint() const override { return {400, 250}; }

protected:
    // The header line (a child); a view with another header layout makes its own.
    virtual TQuorGridTableHeaderGraphic* CreateHeaderGraphic(TQuorGridTableView* view);

private:
    // Enter, Esc, F2 and Ctrl+Space: true when the key was the view's.
    bool EditingKey(quint16 key, TShiftState shift);
    // Ctrl+C and Ctrl+Insert copy, Ctrl+Shift+C copies with the captions, Ctrl+V and Shift+Insert paste.
    enum class TClipboardKey { None, Copy, CopyWithHeaders, Paste };
    static TClipboardKey ClipboardKey(quint16 key, TShiftState shift);
    bool ClipboardKeyPress(quint16 key, TShiftState shift);
    // A typed character may start the editor and reach it.
    bool TypedCharacter(quint16& key, QChar& keyChar, TShiftState shift);
    void PlaceFrame();
    // The footer's height when it shows, else 0.
    int FooterHeight() const;
    void PlaceFooter(int top, int width);
    // Under its button while the field chooser shows.
    void PlaceFieldChooser();
    void ApplyHorizontalScroll(int x);

    std::unique_ptr<TQuorGridVirtualRowsLayout> FRowsLayout;
    // Children, owned through the tree.
    TQuorGridTableHeaderGraphic* FHeader = nullptr;
    TQuorGridTableRowsPanel* FRowsPanel = nullptr;
    TQuorGridNewRowGraphic* FNewRowPanelGP = nullptr;
    TQuorGridNewRowDelimeterGraphic* FNewRowDelimeterGP = nullptr;
    TQuorGridNewRowDelimeterGraphic* FTopFrozenRowsDelimeterGP = nullptr;
    TQuorGridNewRowDelimeterGraphic* FBottomFrozenRowsDelimeterGP = nullptr;
    TQuorGridTableViewFixedDecorGraphic* FFixedDecorGP = nullptr;
    TQuorGridTableFooterGraphic* FFooterGP = nullptr;
    int FScrollValue = 0;
    int FTopFrozenTop = 0;
    int FBottomFrozenTop = 0;
    bool FInLayout = false;
    std::optional<qint64> FLastRowsUpdateMs; // service clock, for fast-scroll coalescing
    QTimer FFastScrollTimer;
};

} // namespace Quor
