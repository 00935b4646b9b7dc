/*
 * Defines the argument objects that the grid view passes to its event handlers, plus the flag set
 * that says how a cell editor may be activated. Each class derives from TQuorBaseEventArgs and
 * carries the row, column, cell, view or values of one event. The read-only classes take
 * everything in the constructor. The others have setters, so a handler can pass a result back:
 * validity and an error hint, replacement summary text and colours, a button's enabled state, or
 * rewritten clipboard text. Pointers are stored as given, and the copy arguments bind references
 * to the caller's own strings.
 */
#pragma once
// Argument objects of the view's events. Each is made by the code that raises the event, handed to the
// handler and dropped afterwards; a handler sets Handled to veto the default action.

#include "Base/QuorPalette.h"
#include "DataGrid/Model/QuorDataGridModelController.h"
#include "Platform/QuorEventArgs.h"
#include "Platform/QuorTypes.h"
#include "Platform/QuorVariant.h"

#include <QString>

#include <memory>

class QMenu;

namespace Quor {

class TQuorGridColumnBase;
class TQuorGridEditorAbstract;
class TQuorGridHitInfo;
class TQuorGridViewBase;

// How an editor may be activated (a set of flags; umbrella flags stand for several).
enum TQuorGridEditorActivationPolicyFlag : quint32 {
    // Bit n is the flag of ordinal n; stored policies rely on these positions.
    eaActivateByClickNoFocused = 1u << 0,
    // Each flag is a distinct single bit, so a policy is an OR of any of them and is tested with a
    // bitwise AND. For example, eaActivateByDblClick | eaActivateByEnter is 0x100 | 0x1000 =
    // 0x1100.
    eaActivateByClickFocused = 1u << 1,
    eaActivateByClick = 1u << 2,
    eaActivateByMousePressNoFocused = 1u << 3,
    eaActivateByMousePressFocused = 1u << 4,
    eaActivateByMousePress = 1u << 5,
    eaActivateByDblClickNoFocused = 1u << 6,
    eaActivateByDblClickFocused = 1u << 7,
    eaActivateByDblClick = 1u << 8,
    eaActivateByKeyboardFocus = 1u << 9,
    eaActivateByKeyPress = 1u << 10,
    eaActivateByKeyPress_WithEating = 1u << 11,
    eaActivateByEnter = 1u << 12,
    eaActivateByKeyPress_F2 = 1u << 13,
    eaActivateByEditPress = 1u << 14,
    eaEatingKeyEvents = 1u << 15,
    eaEatingMouseEvents = 1u << 16,
    eaSelectCurrentEvent = 1u << 17,
    eaOtherMouseEvents = 1u << 18,
    // The highest flag is bit 19, so every policy fits in the low 20 bits of the quint32 that
    // holds it.
    eaActivateByAnyEvents = 1u << 19,
};
using TQuorGridEditorActivationPolicy = quint32;

// Reports which column and row an editor is for and the activation flags in force; the inline
// getters only return what the constructor received.
class TQuorGridEditorEventArgs : public TQuorBaseEventArgs {
public:
    // The parameter order is column, policy, row, which differs from the order in which the fields
    // are declared and initialised.
    TQuorGridEditorEventArgs(TQuorGridColumnBase* column, TQuorGridEditorActivationPolicy policy,
                             TQuorGridRow* row)
        : FColumn(column)
        , FRow(row)
        , FActivationPolicy(policy) {}
    TQuorGridColumnBase* GetColumn() const { return FColumn; }
    TQuorGridRow* GetRow() const { return FRow; }
    TQuorGridModelDataBinding* GetDataBinding() const;
    TQuorGridEditorActivationPolicy GetActivationPolicy() const { return FActivationPolicy; }

private:
    TQuorGridColumnBase* FColumn;
    TQuorGridRow* FRow;
    TQuorGridEditorActivationPolicy FActivationPolicy;
};

// An editor asks whether its editing value may be taken; a handler sets Handled and decides. A pasted value
// asks too, with no editor: the cell it goes to is then the focused cell, as while a user edits.
class TQuorGridEditorValidationEventArgs : public TQuorBaseEventArgs {
public:
    TQuorGridEditorValidationEventArgs(TQuorGridEditorAbstract* editor, const Variant& editValue,
                                       const Variant& editingValue)
        : FEditingValue(editingValue)
        , FEditValue(editValue)
        , FEditor(editor) {}
    TQuorGridEditorAbstract* GetEditor() const { return FEditor; }
    const Variant& GetEditingValue() const { return FEditingValue; }
    // Any call to SetEditingValue raises the modified flag, even one that stores a value equal to
    // the old one. The code that raised the event can therefore tell a handler's substitution from
    // the original value by the flag alone.
    void SetEditingValue(const Variant& value) {
        FEditingValue = value;
        FEditingValueModified = true;
    }
    bool GetEditingValueModified() const { return FEditingValueModified; }
    const Variant& GetEditValue() const { return FEditValue; }
    bool IsValueValid() const { return FValueValid; }
    void SetValueValid(bool value) { FValueValid = value; }
    const QString& GetErrorHint() const { return FHint; }
    void SetErrorHint(const QString& value) { FHint = value; }

private:
    // Validity starts true, so a handler that never calls SetValueValid(false) accepts the value.
    bool FValueValid = true;
    // This hint is reported when no handler calls SetErrorHint.
    QString FHint = QStringLiteral("Validation Error: Value is not valid.");
    Variant FEditingValue;
    // The edit value is fixed at construction; only the editing value has a setter.
    Variant FEditValue;
    bool FEditingValueModified = false;
    TQuorGridEditorAbstract* FEditor; // not owned
};

// Carries a single flag back from the handler, false until a handler calls SetModified(true).
class TQuorGridNewRowEventArgs : public TQuorBaseEventArgs {
public:
    bool IsModified() const { return FModified; }
    void SetModified(bool value) { FModified = value; }

private:
    bool FModified = false;
};

// Pairs the column with the group index given by the code that raises the event; neither value can
// be changed afterwards.
class TQuorGridColumnGroupingArgs : public TQuorBaseEventArgs {
public:
    TQuorGridColumnGroupingArgs(TQuorGridColumnBase* column, int groupIndex)
        : FColumn(column)
        , FGroupIndex(groupIndex) {}
    TQuorGridColumnBase* GetColumn() const { return FColumn; }
    int GetGroupIndex() const { return FGroupIndex; }

private:
    TQuorGridColumnBase* FColumn;
    int FGroupIndex;
};

class TQuorGridColumnSortingArgs : public TQuorBaseEventArgs {
public:
    // The two bools come in the order localeAware, then caseSensitivity. Because both have the
    // same type, swapped arguments would still compile.
    TQuorGridColumnSortingArgs(TQuorGridColumnBase* column, bool localeAware, bool caseSensitivity,
                               TQuorGridSortOrder order)
        : FColumn(column)
        , FOrder(order)
        , FCaseSensitivity(caseSensitivity)
        , FLocaleAware(localeAware) {}
    TQuorGridColumnBase* GetColumn() const { return FColumn; }
    TQuorGridSortOrder GetOrder() const { return FOrder; }
    bool GetCaseSensitivity() const { return FCaseSensitivity; }
    bool GetLocaleAware() const { return FLocaleAware; }

private:
    TQuorGridColumnBase* FColumn;
    TQuorGridSortOrder FOrder;
    bool FCaseSensitivity;
    bool FLocaleAware;
};

// Describes one summary cell. Text, alignment and palette have setters, so a handler can change
// what the raiser passed in.
class TQuorGridSummaryTextEventArgs : public TQuorBaseEventArgs {
public:
    TQuorGridSummaryTextEventArgs(TQuorGridModelDataBinding* binding, const TQuorPalette& palette,
                                  const QString& text, const Variant& value, TQuorGridSummaryType type)
        : FDataBinding(binding)
        , FText(text)
        , FType(type)
        , FValue(value)
        , FPalette(palette) {}
    TQuorGridModelDataBinding* GetDataBinding() const { return FDataBinding; }
    const QString& GetText() const { return FText; }
    void SetText(const QString& value) { FText = value; }
    // The text and background colours are not separate fields. They read and write the Text and
    // Base roles of the palette's Current group, so a later SetPalette replaces any colour set
    // before it.
    TAlphaColor GetTextColor() const { return FPalette.GetColor(FPalette.Current, TQuorPalette::Text); }
    void SetTextColor(TAlphaColor value) { FPalette.SetColor(FPalette.Current, TQuorPalette::Text, value); }
    TAlphaColor GetBackgroundColor() const { return FPalette.GetColor(FPalette.Current, TQuorPalette::Base); }
    void SetBackgroundColor(TAlphaColor value) {
        FPalette.SetColor(FPalette.Current, TQuorPalette::Base, value);
    }
    TQuorGridSummaryType SummaryType() const { return FType; }
    const Variant& GetValue() const { return FValue; }
    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment value) { FAlignment = value; }
    const TQuorPalette& GetPalette() const { return FPalette; }
    void SetPalette(const TQuorPalette& value) { FPalette = value; }

private:
    TQuorGridModelDataBinding* FDataBinding;
    QString FText;
    TQuorGridSummaryType FType;
    Variant FValue;
    // Alignment is not a constructor parameter; it starts right-justified, and only SetAlignment
    // changes it.
    TAlignment FAlignment = TAlignment::taRightJustify;
    TQuorPalette FPalette;
};

// Adds to the summary arguments the model column whose group the summary belongs to; every other
// member is inherited unchanged.
class TQuorGridSummaryGroupTextEventArgs : public TQuorGridSummaryTextEventArgs {
public:
    TQuorGridSummaryGroupTextEventArgs(TQuorGridModelDataBinding* binding, const TQuorPalette& palette,
                                       const QString& text, const Variant& value, TQuorGridSummaryType type,
                                       int modelGroupColumn)
        : TQuorGridSummaryTextEventArgs(binding, palette, text, value, type)
        , FModelGroupColumn(modelGroupColumn) {}
    int GetModelGroupColumn() const { return FModelGroupColumn; }

private:
    int FModelGroupColumn;
};

// Asks whether a cell button is enabled. The button starts enabled, and a handler clears it with
// SetEnadled(false).
class TQuorGridCellButtonEventArgs : public TQuorBaseEventArgs {
public:
    TQuorGridCellButtonEventArgs(TQuorGridRow* row, int buttonIndex, int columnIndex)
        : FCell(row, columnIndex)
        , FButtonIndex(buttonIndex) {}
    // Row and column index are kept together as a TQuorGridCell, which also supplies the model
    // index, so all three always describe the same cell.
    TQuorGridRow* GetRow() const { return FCell.GetRow(); }
    int GetColumnIndex() const { return FCell.GetColumnIndex(); }
    TModelIndex GetModelIndex() const { return FCell.GetModelIndex(); }
    int GetButtonIndex() const { return FButtonIndex; }
    // The names keep the design's spelling.
    bool IsEnadled() const { return FEnabled; }
    void SetEnadled(bool value) { FEnabled = value; }

private:
    TQuorGridCell FCell;
    int FButtonIndex;
    bool FEnabled = true;
};

// Names the clicked button by index together with its row and column; all three are fixed at
// construction.
class TQuorGridCellButtonClickEventArgs : public TQuorBaseEventArgs {
public:
    TQuorGridCellButtonClickEventArgs(int buttonIndex, TQuorGridRow* row, TQuorGridColumnBase* column)
        : FButtonIndex(buttonIndex)
        , FColumn(column)
        , FRow(row) {}
    int GetButtonIndex() const { return FButtonIndex; }
    TQuorGridColumnBase* GetColumn() const { return FColumn; }
    TQuorGridRow* GetRow() const { return FRow; }

private:
    int FButtonIndex;
    TQuorGridColumnBase* FColumn;
    TQuorGridRow* FRow;
};

class TQuorGridRowRemovingEventArgs : public TQuorBaseEventArgs {
public:
    // Pairs a row pointer with a count; neither has a setter.
    TQuorGridRowRemovingEventArgs(TQuorGridRow* row, int count)
        : FRow(row)
        , FCount(count) {}
    TQuorGridRow* GetRow() const { return FRow; }
    int GetCount() const { return FCount; }

private:
    TQuorGridRow* FRow;
    int FCount;
};

class TQuorGridRowClickEventArgs : public TQuorBaseEventArgs {
public:
    explicit TQuorGridRowClickEventArgs(TQuorGridRow* row)
        : FRow(row) {}
    TQuorGridRow* GetRow() const { return FRow; }

private:
    TQuorGridRow* FRow;
};

class TQuorGridCellClickEventArgs : public TQuorBaseEventArgs {
public:
    // The cell is stored by value, so the event keeps its own copy of it.
    explicit TQuorGridCellClickEventArgs(const TQuorGridCell& cell)
        : FCell(cell) {}
    const TQuorGridCell& GetCell() const { return FCell; }

private:
    TQuorGridCell FCell;
};

class TQuorGridErrorEventArgs : public TQuorBaseEventArgs {
public:
    // The error text is fixed at construction, while the description has a setter, so a handler
    // can reword the accompanying description but not the error itself.
    TQuorGridErrorEventArgs(TQuorGridViewBase* view, const QString& description, const QString& error)
        : FView(view)
        , FError(error)
        , FDescription(description) {}
    TQuorGridViewBase* GetView() const { return FView; }
    const QString& GetError() const { return FError; }
    const QString& GetDescription() const { return FDescription; }
    void SetDescription(const QString& value) { FDescription = value; }

private:
    TQuorGridViewBase* FView;
    QString FError;
    QString FDescription;
};

class TQuorGridContextMenuEventArgs : public TQuorBaseEventArgs {
public:
    // The handler receives a non-const QMenu, so it may add, remove or change actions before the
    // menu appears.
    TQuorGridContextMenuEventArgs(TQuorGridViewBase* view, TQuorGridHitInfo* hitInfo, QMenu* menu)
        : FView(view)
        , FContextMenu(menu)
        , FHitInfo(hitInfo) {}
    TQuorGridViewBase* GetView() const { return FView; }
    QMenu* GetContextMenu() const { return FContextMenu; }
    TQuorGridHitInfo* GetHitInfo() const { return FHitInfo; }

private:
    TQuorGridViewBase* FView;
    QMenu* FContextMenu; // not owned
    TQuorGridHitInfo* FHitInfo;
};

// A copy about to reach the clipboard: the two flavours as written, which a handler may change in place
// or replace; Handled refuses the copy and leaves the clipboard as it was.
class TQuorGridCopyEventArgs : public TQuorBaseEventArgs {
public:
    // FText and FHtml are references bound to the caller's strings. Those strings must outlive
    // this object, and every change made through Text(), Html(), SetText or SetHtml lands directly
    // in the caller's buffers.
    TQuorGridCopyEventArgs(QString& text, QString& html, int rowCount, bool withHeaders)
        : FText(text)
        , FHtml(html)
        , FRowCount(rowCount)
        , FWithHeaders(withHeaders) {}
    // Tab-separated text, one line per row.
    QString& Text() { return FText; }
    // Assigning through the reference replaces the caller's string contents; it does not rebind
    // the reference to the argument.
    void SetText(const QString& text) { FText = text; }
    // An HTML table with the column captions as its header row.
    QString& Html() { return FHtml; }
    void SetHtml(const QString& html) { FHtml = html; }
    // Rows copied, not counting the captions' line.
    int GetRowCount() const { return FRowCount; }
    // Reports whether the copy includes the captions' line; GetRowCount does not count that line.
    bool IsWithHeaders() const { return FWithHeaders; }

private:
    QString& FText;
    QString& FHtml;
    int FRowCount;
    bool FWithHeaders;
};

} // namespace Quor
