#pragma once
// Table view columns: a width stored unzoomed with its limits, a fixed kind (frozen at the left or right
// edge), a visual position separate from the creation order, header-click sorting, grouping, the cell
// buttons shown inside the column's cells and the binding to a model column.

#include "DataGrid/Model/QuorGridSortColumnRules.h"
#include "DataGrid/Model/QuorGridSummaryTypes.h"
#include "DataGrid/View/QuorGridColumnBase.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace Quor {

class TQuorGridFilterColumnPopup;
class TQuorGridFilterValueCondition;

class TQuorGridEditorRepositoryAbstract;
class TQuorGridModelDataBinding;
class TQuorGridTableView;

enum class TQuorGridColumnFixedKind { FixedNone, FixedLeft, FixedRight };

// An editor shown inside a column's header, left of its caption (a search box, a check box that
// switches something for the column). The header embeds the control it makes.
class TQuorGridTableColumnEditor {
public:
    virtual ~TQuorGridTableColumnEditor() = default;
    virtual std::unique_ptr<QWidget> CreateEditorWidget() = 0;
};

enum class TQuorGridEditorType {
    AutoEditorType,
    StringEditorType,
    MemoEditorType,
    ComboBoxMemoEditorType,
    NumericEditorType,
    CheckBoxEditorType,
    LookupComboBoxEditorType,
    DateTimeEditorType,
    DateEditorType,
    TimeEditorType,
    PictureEditorType,
    ComboBoxPictureEditorType,
    CustomEditType,
    TableEditorType
};

enum class TQuorGridCellButtonKind { ChoiceButton, SelectButton, ClearButton, TextButton, IconButton };
enum class TQuorGridCellButtonPosition { LeftPosition, RightPosition };
enum class TQuorGridCellButtonActivatePolicy {
    FixedPolicy,
    FluentFixedPolicy,
    MouseOverPolicy,
    FluentMouseOverPolicy,
    FocusPolicy,
    FluentFocusPolicy
};

class TQuorGridTableColumnBase;

// One button shown inside the cells of a column.
struct TQuorGridCellButtonInfo {
    int ButtonWidth = -1; // -1: automatic
    TQuorGridTableColumnBase* Column = nullptr;
    TQuorGridCellButtonKind Kind = TQuorGridCellButtonKind::ChoiceButton;
    TQuorGridCellButtonPosition Position = TQuorGridCellButtonPosition::RightPosition;
    TQuorGridCellButtonActivatePolicy Policy = TQuorGridCellButtonActivatePolicy::FixedPolicy;
    QImage Icon;
    QString TitleText;

    // The set width, else the options' button width (or a square as high as an empty header at scale 1),
    // plus the title's width and 3 when there is a title.
    int GetButtonWidth() const;
};

class TQuorGridTableColumnBase : public TQuorGridColumnBase {
public:
    static constexpr int DefaultMinWidth = 20;
    static constexpr int DefaultMaxWidth = 10000;
    static constexpr int QuickSelectionExtraWidth = 35;
    static constexpr int BestFitPadding = 21;

    TQuorGridTableColumnBase(TQuorGridTableView* view, const QString& caption);

    TQuorGridTableView* GetTableView() const;
    int GetVisualIndex() const;
    void SetVisualIndex(int index);
    TQuorGridColumnFixedKind GetFixedKind() const { return FFixedKind; }
    void SetFixedKind(TQuorGridColumnFixedKind kind);
    void StoreFixedKind(TQuorGridColumnFixedKind kind) { FFixedKind = kind; }

    // Zoomed pixels.
    int GetWidth() const;
    void SetWidth(int width);
    // Unzoomed, as stored.
    double GetStoredWidth() const { return FStoredWidth; }
    void StoreWidth(double width) { FStoredWidth = width; }
    // Clamps the stored width to the limits and sizes the header primitive.
    void EnsureWidth();
    int GetMinWidthSetting() const { return FMinWidth; }
    void SetMinWidth(int value);
    int GetMaxWidthSetting() const { return FMaxWidth; }
    void SetMaxWidth(int value);
    // Effective limits (unzoomed): the settings plus the header's extra elements.
    virtual int GetMinWidth() const;
    virtual int GetMaxWidth() const;
    // Width := the widest of what the column shows: its caption, the texts of the rows on screen and its
    // footer summary, each in its font with 21 pixels of room (at the zoom), within the column's limits.
    void BestFit();

    bool GetHidingEnabled() const { return FHidingEnabled; }
    void SetHidingEnabled(bool value) { FHidingEnabled = value; }
    bool GetMovingEnabled() const { return FMovingEnabled; }
    void SetMovingEnabled(bool value) { FMovingEnabled = value; }
    bool GetHorSizingEnabled() const { return FHorSizingEnabled; }
    void SetHorSizingEnabled(bool value) { FHorSizingEnabled = value; }
    virtual bool NeedHeaderHints() const;

    bool IsShowingFirst() const override;
    bool IsShowingLast() const override;

private:
    TQuorGridColumnFixedKind FFixedKind = TQuorGridColumnFixedKind::FixedNone;
    double FStoredWidth = TQuorGridColumnPrimitive::InitialWidth;
    bool FHidingEnabled = true;
    bool FMovingEnabled = true;
    bool FHorSizingEnabled = true;
    int FMinWidth = DefaultMinWidth;
    int FMaxWidth = DefaultMaxWidth;
};

class TQuorGridTableColumn : public TQuorGridTableColumnBase {
public:
    TQuorGridTableColumn(TQuorGridTableView* view, const QString& caption, int modelColumn);
    ~TQuorGridTableColumn() override;

    TQuorGridModelDataBinding* GetDataBinding() const override { return FDataBinding.get(); }
    bool IsSortEnabled() const override;

    // --- sorting and grouping
    TQuorGridSortOrder GetSortOrder() const;
    void SetSortOrder(TQuorGridSortOrder order);
    bool GetSortLocaleAware() const { return FSortLocaleAware; }
    void SetSortLocaleAware(bool value) { FSortLocaleAware = value; }
    bool GetSortCaseSensitivity() const { return FSortCaseSensitivity; }
    void SetSortCaseSensitivity(bool value) { FSortCaseSensitivity = value; }
    bool GetSortEnabled() const { return FSortEnabled; }
    void SetSortEnabled(bool value);
    bool GetGroupSortEnabled() const { return FGroupSortEnabled; }
    void SetGroupSortEnabled(bool value);
    bool GetGroupingEnabled() const { return FGroupingEnabled; }
    void SetGroupingEnabled(bool value);
    bool GetHidingOnGroupingEnabled() const { return FHidingOnGroupingEnabled; }
    void SetHidingOnGroupingEnabled(bool value) { FHidingOnGroupingEnabled = value; }
    int GetGroupIndex() const;
    void SetGroupIndex(int index);
    // Header click: Shift adds a sort rule, Ctrl removes the column's, a plain click sorts by it alone.
    void DoClick(TShiftState shift) override;

    // --- filtering and summaries
    bool GetFilterEnabled() const { return FFilterEnabled; }
    void SetFilterEnabled(bool value) { FFilterEnabled = value; }
    bool IsFilterEnabled() const;
    // The column's own value condition (the values ticked in its filter pop-up), nil without one.
    TQuorGridFilterValueCondition* GetFilterCondition() const { return FFilterCondition.get(); }
    // Gives the column a value condition on the view's user filter unless it has one.
    TQuorGridFilterValueCondition* EnsureFilterCondition();
    void FreeFilterCondition();
    // The column's filter pop-up, made on first use and kept.
    TQuorGridFilterColumnPopup* GetFilterPopup();
    TQuorGridFilterColumnPopup* ExistingFilterPopup() const { return FFilterPopup.get(); }
    // Lets the pop-up go once its running handlers have returned.
    void ReleaseFilterPopup();
    // Forgets the condition and the pop-up (the view clears the column filters).
    void ClearFilterObjects();
    void SetFooterSummary(TQuorGridSummaryType kind);
    void SetGroupSummary(TQuorGridTableColumn* groupColumn, TQuorGridSummaryType kind);
    void SetDefaultGroupSummary(TQuorGridSummaryType kind);

    int GetLayouterRow() const { return FLayouterRow; }
    void SetLayouterRow(int value) { FLayouterRow = value; }

    // --- editing
    using TRepositoryFactory = std::function<std::unique_ptr<TQuorGridEditorRepositoryAbstract>()>;
    TQuorGridEditorType GetEditorType() const { return FEditorType; }
    // Drops the current repository (its editors first); the next use makes one of the new type.
    void SetEditorType(TQuorGridEditorType value);
    // The repository of CustomEditType.
    void SetCustomRepositoryClass(TRepositoryFactory factory) { FCustomRepositoryClass = std::move(factory); }
    // Made on first use: by the editor type, or by the binding's value type for AutoEditorType. Nil when
    // the column's values cannot be edited.
    TQuorGridEditorRepositoryAbstract* GetEditorRepository();

    // --- header editor
    // Nil for none (the default); the header shows the new one's control at once.
    void SetColumnEditor(std::unique_ptr<TQuorGridTableColumnEditor> editor);
    TQuorGridTableColumnEditor* GetColumnEditor() const { return FColumnEditor.get(); }

    // --- cell buttons
    // With width -1: the options' button width, or the cell height - 1 when that is -1, plus the title.
    int AddButton(TQuorGridCellButtonKind kind, TQuorGridCellButtonPosition position, int width = -1,
                  const QString& title = QString(), const QImage& icon = QImage(),
                  TQuorGridCellButtonActivatePolicy policy = TQuorGridCellButtonActivatePolicy::FixedPolicy);
    bool RemoveButton(int index);
    int GetButtonCount() const { return int(FButtons.size()); }
    const TQuorGridCellButtonInfo* GetButton(int index) const;

private:
    std::unique_ptr<TQuorGridEditorRepositoryAbstract> CreateRepository();
    void ApplyHeaderData(TQuorGridEditorRepositoryAbstract* repository);
    void ReleaseRepository();

    std::unique_ptr<TQuorGridModelDataBinding> FDataBinding;
    bool FSortLocaleAware = false;
    bool FSortCaseSensitivity = false;
    bool FSortEnabled = true;
    bool FGroupSortEnabled = true;
    bool FGroupingEnabled = true;
    bool FHidingOnGroupingEnabled = true;
    int FLayouterRow = 0;
    std::unique_ptr<TQuorGridEditorRepositoryAbstract> FEditorRepository;
    std::unique_ptr<TQuorGridTableColumnEditor> FColumnEditor;
    TQuorGridEditorType FEditorType = TQuorGridEditorType::AutoEditorType;
    bool FFilterEnabled = true;
    TRepositoryFactory FCustomRepositoryClass;
    bool FNoRepository = false; // the value type has no editor: asked once
    std::vector<std::unique_ptr<TQuorGridCellButtonInfo>> FButtons;
    std::unique_ptr<TQuorGridFilterValueCondition> FFilterCondition;
    std::unique_ptr<TQuorGridFilterColumnPopup> FFilterPopup;
};

} // namespace Quor
