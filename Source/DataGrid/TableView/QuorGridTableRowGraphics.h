#pragma once
// The primitives that draw one row of a table view: the quick row button strip at the left, the group
// indent blocks, the data row with one cell per visible column, the group row with its branch button and
// the group summary line; and the view-level new-row line with its delimiters. A virtual row owns one set
// of them and is re-bound to other grid rows as the view scrolls.

#include "Base/QuorEmbedGraphicPrimitive.h"
#include "Base/QuorScrolling.h"
#include "Base/QuorStyledControls.h"
#include "DataGrid/Editors/QuorGridEditors.h"
#include "DataGrid/View/QuorGridHitInfo.h"
#include "DataGrid/View/QuorGridViewBase.h"

#include <QString>
#include <QTimer>

#include <map>
#include <memory>

namespace Quor {

class TQuorGridTableColumnBase;
class TQuorGridTableView;
class TQuorGridTableVirtualRow;
struct TQuorGridCellButtonInfo;

class TQuorGridTableCellGraphic;

// A grid line of the view's style as one border side (a horizontal or a vertical strip) of a primitive.
void DrawGridLine(TQuorPainter& painter, const TQuorGridTableView* view, const TRect& line);

// The cell's side of the editor contract.
class TQuorGridEditorSite : public TQuorGridEditorSiteAbstract {
public:
    explicit TQuorGridEditorSite(TQuorGridTableCellGraphic* cell)
        : FCellGP(cell) {}
    void Update(bool fullyViewUpdate) override;
    TQuorGridModelDataBinding* GetDataBinding() const override;
    TModelIndex GetModelIndex() const override;
    QWidget* GetParent() const override { return nullptr; } // the cell's embedding parents the control
    TRect GetGeometry() const override;
    // The grid's tooltip, 2 pixels below the cell's bottom-left corner.
    void ShowHint(const QString& text) override;

private:
    TQuorGridTableCellGraphic* FCellGP; // not owned
};

// A cell of a data row: its background by selection and alternation, the value painted by the column's
// editor (or as plain text for a column without one), the focus frame, and the editor's control while the
// cell is edited.
class TQuorGridTableCellGraphic : public TQuorEmbedGraphicPrimitive,
                                  public IQuorGridHitSource,
                                  public IQuorGridEditCell {
public:
    TQuorGridTableCellGraphic(TQuorGraphicPrimitive* parent, TQuorGridTableVirtualRow* row,
                              TQuorGridTableColumnBase* column);
    ~TQuorGridTableCellGraphic() override;

    // IQuorGridEditCell
    TQuorGridEditorAbstract* GetEditor() override;
    void DetachEditorWidget() override;
    void AttachEditorWidget() override;
    void MarkDataDirty() override { FDirty = true; }
    void RepaintCell() override { Update(); }
    void FocusCell(bool focus) override;
    TQuorGridEditorAbstract* GetExistingEditor() const { return FEditor.get(); }
    // Lets go of the editor (the column's repository is about to change or go).
    void ResetEditor();

    TQuorGridTableColumnBase* GetColumn() const { return FColumn; }
    TQuorGridTableVirtualRow* GetVirtualRow() const { return FRow; }
    // The text shown, loaded once per binding (and when the data is marked dirty).
    const QString& GetDisplayText() const { return FText; }
    void LoadData();
    void MarkDirty() { FDirty = true; }
    bool IsDirty() const { return FDirty; }
    // The part of the cell right of the group indent it carries.
    const TRect& GetLayoutRect() const { return FLayoutRect; }
    void SetLayoutRect(const TRect& r);
    // Cell buttons laid out inside the cell: hidden ones have an empty rectangle. Fluent buttons move
    // toward their shown or hidden width by FluentStep pixels per tick of a 1 ms timer.
    static constexpr int FluentStep = 2;
    void UpdateButtons();
    bool IsAnimatingButtons() const;

    // Freshly loaded during fast scrolling: the cell fades in over FadeInMs.
    static constexpr int FadeInMs = 900;
    void StartFadeIn();
    bool IsFadingIn() const;

    int HitColumnIndex() const override;
    TQuorGridRow* HitRow() const override;
    void PaintEvent(TQuorPainter& painter) override;
    void MousePressEvent(const TPoint& point, TMouseButton button, TShiftState shift) override;
    void MouseReleaseEvent(const TPoint& point, TMouseButton button, TShiftState shift) override;
    void MouseDoubleClickEvent(const TPoint& point, TMouseButton button, TShiftState shift) override;
    void MouseOverEvent(const TPoint& point) override;
    void MouseOutEvent() override;
    // The focused cell is the keyboard's primitive; its control hears the keys and the focus only while it
    // edits: in browse mode the keys go on to the view.
    void KeyPressEvent(quint16& key, QChar& keyChar, TShiftState shift) override;
    void KeyReleaseEvent(quint16& key, QChar& keyChar, TShiftState shift) override;
    bool ShortcutOverrideEvent(quint16 key, QChar keyChar, TShiftState shift) override;
    void FocusInEvent() override;
    void FocusOutEvent() override;
    // A drag from a cell selects a block of cells (or, with dragging enabled, drags the cell's data).
    bool StartDragDropEvent(const TPoint& point) override;
    TQuorDragDropObject* CreateDragDropObject(const TPoint& point) override;
    // The embedded control takes the host's new palette; its editor then re-applies its own settings.
    void StyleChanged() override;

private:
    void PaintCell(TQuorPainter& painter);
    // The cell as it looks now, for the fade to show.
    QImage Snapshot(float scale);
    bool IsEditedHere() const;
    // Margins that place the embedded control inside the cell's own part.
    void PlaceEditorWidget();
    bool IsFocusedCell() const;

    TQuorGridTableVirtualRow* FRow;     // not owned
    TQuorGridTableColumnBase* FColumn;  // not owned
    QString FText;
    bool FDirty = true;
    bool FPressedFocused = false; // the cell was focused when the button went down
    TRect FLayoutRect;
    std::unique_ptr<TQuorGridEditorSite> FEditorSite;
    std::unique_ptr<TQuorGridEditorAbstract> FEditor;
    std::unique_ptr<QTimer> FActivateButtonsTimer; // made when a fluent button first moves
};

// A button inside a cell (choice, select, clear, text, icon).
class TQuorGridTableCellButtonGraphic : public TQuorGraphicPrimitive, public IQuorGridHitSource {
public:
    TQuorGridTableCellButtonGraphic(TQuorGridTableCellGraphic* cell, const TQuorGridCellButtonInfo* info,
                                    int index);
    const TQuorGridCellButtonInfo* GetInfo() const { return FInfo; }
    int GetIndex() const { return FIndex; }
    bool IsEnabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }
    // The width shown now: a fluent button grows to or shrinks from its full width a step at a time.
    int GetShownWidth() const { return FShownWidth; }
    void SetShownWidth(int value) { FShownWidth = value; }
    int HitColumnIndex() const override;
    TQuorGridRow* HitRow() const override;
    void PaintEvent(TQuorPainter& painter) override;
    void MouseReleaseEvent(const TPoint& point, TMouseButton button, TShiftState shift) override;

private:
    TQuorGridTableCellGraphic* FCell;      // not owned: the parent
    const TQuorGridCellButtonInfo* FInfo;  // not owned: the column's
    int FIndex;
    bool FEnabled = true;
    int FShownWidth = 0;
};

// The cells of one grid row; scrolls horizontally with the header.
class TQuorGridTableDataRowGraphic : public TQuorScrollableGraphicPrimitive {
public:
    static constexpr int ZIndex = 5;
    TQuorGridTableDataRowGraphic(TQuorGraphicPrimitive* parent, TQuorGridTableVirtualRow* row);
    TQuorGridTableVirtualRow* GetVirtualRow() const { return FRow; }
    void PaintEvent(TQuorPainter& painter) override;

private:
    TQuorGridTableVirtualRow* FRow; // not owned
};

// One 20-pixel block per group level left of a row.
class TQuorGridTableGroupIndentGraphic : public TQuorGraphicPrimitive {
public:
    TQuorGridTableGroupIndentGraphic(TQuorGraphicPrimitive* parent, TQuorGridTableVirtualRow* row);
    void PaintEvent(TQuorPainter& painter) override;

private:
    TQuorGridTableVirtualRow* FRow; // not owned
};

// The expand / collapse button of a group row.
class TQuorGridTableGroupBranchButton : public TQuorGraphicPrimitive, public IQuorGridHitSource {
public:
    static constexpr int ZIndex = 75;
    static constexpr int Size = 9;
    TQuorGridTableGroupBranchButton(TQuorGraphicPrimitive* parent, TQuorGridTableVirtualRow* row);
    TQuorGridRow* HitRow() const override;
    void PaintEvent(TQuorPainter& painter) override;
    void MouseReleaseEvent(const TPoint& point, TMouseButton button, TShiftState shift) override;

private:
    TQuorGridTableVirtualRow* FRow; // not owned
};

// A group's header row: the grouping column's caption and the group value.
class TQuorGridTableGroupRowGraphic : public TQuorGraphicPrimitive, public IQuorGridHitSource {
public:
    static constexpr int ZIndex = 70;
    static constexpr TAlphaColor OutlookTextColor = 0xFF3764A0;
    static constexpr TAlphaColor OutlookLineColor = 0xFF6F9DD9;
    TQuorGridTableGroupRowGraphic(TQuorGraphicPrimitive* parent, TQuorGridTableVirtualRow* row);
    TQuorGridTableGroupBranchButton* GetBranchButton() const { return FBranchButton; }
    // "Caption: value" as the row shows it ("Empty" without a grid row).
    QString GetText() const;
    // Where the caption's text starts, right of the branch button.
    int GetTextLeft() const;
    void LayoutButton();
    TQuorGridRow* HitRow() const override;
    void PaintEvent(TQuorPainter& painter) override;
    void MousePressEvent(const TPoint& point, TMouseButton button, TShiftState shift) override;
    // A drag from a group row selects from it to the row under the pointer.
    bool StartDragDropEvent(const TPoint& point) override;
    TQuorDragDropObject* CreateDragDropObject(const TPoint& point) override;

private:
    TQuorGridTableVirtualRow* FRow;                 // not owned
    TQuorGridTableGroupBranchButton* FBranchButton; // a child
};

// The pin of a row in its quick row strip: a click freezes the row, or lets a frozen row go.
class TQuorGridTableQuickRowFrozenButtonGraphic : public TQuorGraphicPrimitive {
public:
    static constexpr int HintSize = 17;
    static constexpr int IconSize = 9;
    static constexpr TAlphaColor PressedColor = 0xFFD3D3D3;
    static constexpr TAlphaColor HoverFrameColor = 0x50DCDCDC;
    TQuorGridTableQuickRowFrozenButtonGraphic(TQuorGraphicPrimitive* parent, TQuorGridTableVirtualRow* row);
    void PaintEvent(TQuorPainter& painter) override;
    void MouseReleaseEvent(const TPoint& point, TMouseButton button, TShiftState shift) override;
    void MouseOverEvent(const TPoint& point) override;
    void MouseOutEvent() override;

private:
    TQuorGridTableVirtualRow* FRow; // not owned
};

// A check box that shows and toggles whether its row is selected; in the header's corner (no row), whether
// every row is.
class TQuorGridTableQuickSelectButtonPrimitive : public TQuorGraphicPrimitive {
public:
    static constexpr int HintSize = 17;
    TQuorGridTableQuickSelectButtonPrimitive(TQuorGraphicPrimitive* parent, TQuorGridTableVirtualRow* row);
    // The header's box.
    TQuorGridTableQuickSelectButtonPrimitive(TQuorGraphicPrimitive* parent, TQuorGridTableView* view);
    bool IsChecked() const;
    void PaintEvent(TQuorPainter& painter) override;
    void MouseReleaseEvent(const TPoint& point, TMouseButton button, TShiftState shift) override;

private:
    TQuorGridTableVirtualRow* FRow = nullptr; // not owned; nil in the header
    TQuorGridTableView* FView;                // not owned
};

// The strip left of a row, as wide as the header indent: the pin, the quick-select box and the
// focused-row indicator.
class TQuorGridTableQuickRowButtonGraphic : public TQuorGraphicPrimitive {
public:
    static constexpr int IndicatorSize = 11;
    TQuorGridTableQuickRowButtonGraphic(TQuorGraphicPrimitive* parent, TQuorGridTableVirtualRow* row);
    TQuorGridTableQuickRowFrozenButtonGraphic* GetFrozenButton() const { return FFrozenButtonGP; }
    TQuorGridTableQuickSelectButtonPrimitive* GetQuickSelectButton() const { return FQuickSelectGP; }
    // Places the pin and the quick-select box for the row's type and the options.
    void LayoutParts();
    void PaintEvent(TQuorPainter& painter) override;
    void MousePressEvent(const TPoint& point, TMouseButton button, TShiftState shift) override;
    void MouseOverEvent(const TPoint& point) override;
    void MouseOutEvent() override;

private:
    TQuorGridTableVirtualRow* FRow;                              // not owned
    TQuorGridTableQuickRowFrozenButtonGraphic* FFrozenButtonGP;  // a child
    TQuorGridTableQuickSelectButtonPrimitive* FQuickSelectGP;    // a child
};

// The "new row" line above or below the rows.
class TQuorGridNewRowGraphic : public TQuorGraphicPrimitive {
public:
    static constexpr int ZIndex = 47;
    static constexpr int TextMargin = 5;
    TQuorGridNewRowGraphic(TQuorGraphicPrimitive* parent, TQuorGridTableView* view);
    void PaintEvent(TQuorPainter& painter) override;
    void MouseReleaseEvent(const TPoint& point, TMouseButton button, TShiftState shift) override;

private:
    TQuorGridTableView* FView; // not owned
};

// The 5-pixel separators under the new row and around the frozen rows.
class TQuorGridNewRowDelimeterGraphic : public TQuorGraphicPrimitive {
public:
    static constexpr int Height = 5;
    TQuorGridNewRowDelimeterGraphic(TQuorGraphicPrimitive* parent, TQuorGridTableView* view);
    void PaintEvent(TQuorPainter& painter) override;

private:
    TQuorGridTableView* FView; // not owned
};

} // namespace Quor
