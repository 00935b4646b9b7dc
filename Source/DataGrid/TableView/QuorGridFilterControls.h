#pragma once
// The two ways a user builds the user filter by hand:
// - the column filter pop-up: the column's distinct display values with check boxes (itself a grid over a
//   small model), links for blanks and for ticking all or none, and OK. Each column keeps its own value
//   condition; the view joins the conditions of all columns by AND into the filter's root;
// - the filter dialog: one or two lines of a column and a value to find (typed into the column's own
//   editor), joined by OR, AND or AND NOT, added to the current condition or replacing it.

#include "DataGrid/Editors/QuorGridEditors.h"
#include "DataGrid/Model/QuorModelAbstract.h"

#include <QDialog>
#include <QFrame>
#include <QPointer>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace Quor {

class TQuorDataGrid;
class TQuorGridFilterDialog;
class TQuorGridFilterGroupCondition;
class TQuorGridFilterValueCondition;
class TQuorGridTableColumn;
class TQuorGridTableView;
class TQuorGridViewBase;

// The values of the pop-up's list: column 0 ticked, column 1 the value's text.
class TQuorGridFilterValueModel : public TQuorModelAbstract {
public:
    // One item per text: `value` is the first value showing it, `values` every distinct value that does
    // (two floats or dates can show alike), so that ticking the item keeps all their rows.
    struct DataItem {
        bool active = false;
        QString title;
        Variant value;
        std::vector<Variant> values;
    };

    explicit TQuorGridFilterValueModel(std::vector<DataItem> values = {})
        : FValues(std::move(values)) {}
    const std::vector<DataItem>& GetValues() const { return FValues; }
    void SetAllActive(bool active);

    bool HasIndex(int row, int column, const TModelIndex& parent) override;
    TModelIndex CreateIndex(int row, int column, const TModelIndex& parent) override;
    TModelIndex GetParent(const TModelIndex&) override { return TModelIndex::Null(); }
    int GetRowCount(const TModelIndex& parent) override;
    int GetColumnCount(const TModelIndex& parent) override;
    bool HasChildren(const TModelIndex&) override { return false; }
    bool GetData(const TModelIndex& index, Variant& value, TModelItemDataRole role) override;
    bool SetData(const TModelIndex& index, const Variant& value, TModelItemDataRole role) override;
    void GetHeaderData(int column, int orientation, Variant& value, TModelItemDataRole role) override;
    bool SetHeaderData(int, int, const Variant&, TModelItemDataRole) override { return false; }
    bool InsertRow(int, const TModelIndex&) override { return false; }
    bool InsertColumns(int, int, const TModelIndex&) override { return false; }
    bool InsertColumn(int, const TModelIndex&) override { return false; }
    bool RemoveRows(int, int, const TModelIndex&) override { return false; }
    bool RemoveRow(int, const TModelIndex&) override { return false; }
    bool RemoveColumns(int, int, const TModelIndex&) override { return false; }
    bool RemoveColumn(int, const TModelIndex&) override { return false; }
    TModelItemFlags GetFlags(const TModelIndex& index) override;
    bool Submit() override { return true; }
    void Revert() override {}
    void Reset() override;

private:
    bool InRange(const TModelIndex& index) const;

    std::vector<DataItem> FValues;
};

// The distinct display values of a column over the records the grid shows now, one item per text, in the
// order the column sorts them and blanks first.
std::vector<TQuorGridFilterValueModel::DataItem> CollectFilterValues(TQuorGridTableColumn* column);

// The pop-up's central control: the links above the values grid.
class TQuorGridFilterPopupWidget : public QWidget {
    Q_OBJECT

public:
    TQuorGridFilterPopupWidget(QWidget* parent, TQuorGridTableColumn* column);
    ~TQuorGridFilterPopupWidget() override;
    TQuorGridTableView* GridView() const;
    TQuorDataGrid* ValuesGrid() const { return FValuesGrid.get(); }
    TQuorGridFilterValueModel& Model() const { return *FModel; }
    QToolButton* Link(int index) const { return FLinks[std::size_t(index)]; }
    int HeaderHeight() const;
    void InitializeGridSettings();

private:
    TQuorGridTableColumn* FColumn; // not owned
    QWidget* FHeader;              // a child
    std::vector<QToolButton*> FLinks;
    std::unique_ptr<TQuorGridFilterValueModel> FModel; // outlives the grid bound to it
    std::unique_ptr<TQuorDataGrid> FValuesGrid;
};

class TQuorGridFilterColumnPopup : public QFrame {
    Q_OBJECT

public:
    static constexpr int MinWidth = 135;
    static constexpr int MaxWidth = 180;
    static constexpr int Margin = 3;
    enum TLink { LinkBlanks, LinkNoBlanks, LinkSelectAll, LinkUnselectAll };

    TQuorGridFilterColumnPopup(QWidget* parent, TQuorGridTableColumn* column);
    TQuorGridFilterPopupWidget* Widget() const { return FWidget; }
    QPushButton* OkButton() const { return FOkButton; }
    int HeightHint() const;
    // Opens at a screen point, as wide as the column within the limits.
    void Popup(const QPoint& screenPos);

    // The ticked values become the column's condition; nothing ticked removes it (and lets this pop-up go).
    void SetCustomFilter();
    void SetBlanksFilter();
    void SetNoBlanksFilter();
    // OK: the check box being edited is stored first.
    void Accept();

private:
    void SetBlankCondition(bool blanks);

    TQuorGridTableView* FView;           // not owned
    TQuorGridTableColumn* FColumn;       // not owned
    TQuorGridFilterPopupWidget* FWidget; // a child
    QPushButton* FOkButton;              // a child
};

// Holds an editor's control and keeps it filling the container.
class TQuorGridFindWhatContainer : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;
    QWidget* GetEditor() const { return FEditorWidget; }
    void SetEditor(QWidget* control);
    QSize GetSizeHint() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> FEditorWidget;
};

// Lets a cell editor live in the dialog: the editor of the chosen column edits the value to find.
class TQuorGridEditorSiteImpl : public TQuorGridEditorSiteAbstract {
public:
    TQuorGridEditorSiteImpl(TQuorGridFilterDialog* dlg, TQuorGridFindWhatContainer* container);
    ~TQuorGridEditorSiteImpl() override;
    TQuorGridTableColumn* GetColumn() const { return FColumn; }
    void SetColumn(TQuorGridTableColumn* column);
    TQuorGridEditorAbstract* GetEditor() const { return FEditor.get(); }
    // Unassigned without an editor; else the validated context value.
    Variant GetEditorValue();
    // A column without an editor (no repository) offers nothing to type, so nothing to filter by.
    bool HasEditor() const { return FEditor != nullptr; }

    void Update(bool) override {}
    TQuorGridModelDataBinding* GetDataBinding() const override;
    TModelIndex GetModelIndex() const override { return TModelIndex::Null(); }
    QWidget* GetParent() const override;
    TRect GetGeometry() const override;
    void ShowHint(const QString&) override {}

private:
    void ReleaseEditor();

    TQuorGridFilterDialog* FDlg;                  // not owned
    TQuorGridFindWhatContainer* FContainerWidget; // not owned
    TQuorGridTableColumn* FColumn = nullptr;      // not owned
    std::unique_ptr<TQuorGridEditorAbstract> FEditor;
};

class TQuorGridFilterDialog : public QDialog {
    Q_OBJECT

public:
    // Works on a clone of `condition` (a new empty group of the view's user filter when nil).
    TQuorGridFilterDialog(TQuorGridViewBase* view, QWidget* parent, const TQuorGridFilterGroupCondition* condition);
    ~TQuorGridFilterDialog() override;

    TQuorGridViewBase* GetView() const { return FView; }
    TQuorGridFilterGroupCondition* GetCondition() const { return FCondition.get(); }
    void FillColumns(QComboBox* comboBox);
    QSize SizeHint() const;
    void SetEnabledSecondField(bool enabled);
    bool IsSecondFieldEnabled() const;
    // Centred over the view's control; true when confirmed.
    bool Execute();

    // The controls, for the view's callers and for tests.
    QComboBox* Columns1() const { return FColumns1; }
    QComboBox* Columns2() const { return FColumns2; }
    TQuorGridEditorSiteImpl* Site1() const { return FColumnSite1.get(); }
    TQuorGridEditorSiteImpl* Site2() const { return FColumnSite2.get(); }
    QCheckBox* AddToFilter() const { return FAddToFilter; }
    QRadioButton* OrButton() const { return FORButton; }
    QRadioButton* AndButton() const { return FAndButton; }
    QRadioButton* AndNotButton() const { return FAndNotButton; }
    QPushButton* ResetButton() const { return FButtonReset; }
    QPushButton* OkButton() const { return FButtonOk; }
    QPushButton* CancelButton() const { return FButtonCancel; }
    QLabel* ErrorLabel() const { return FErrorLabel; }

    // The buttons' work.
    void Reset();
    void Confirm();

private:
    TQuorGridTableColumn* ColumnOf(const QComboBox* comboBox) const;
    // The condition of one line, nil when the line has no column.
    std::unique_ptr<TQuorGridFilterValueCondition> MakeLine(TQuorGridEditorSiteImpl* site);

    TQuorGridViewBase* FView; // not owned
    std::unique_ptr<TQuorGridFilterGroupCondition> FCondition;
    QComboBox* FColumns1;
    TQuorGridFindWhatContainer* FFindWhat1;
    QLabel* FLabelForColumns2;
    QComboBox* FColumns2;
    QLabel* FLabelForFindWhat2;
    TQuorGridFindWhatContainer* FFindWhat2;
    QLabel* FErrorLabel; // why the typed text adds nothing
    QCheckBox* FAddToFilter;
    QRadioButton* FORButton;
    QRadioButton* FAndButton;
    QRadioButton* FAndNotButton;
    std::unique_ptr<TQuorGridEditorSiteImpl> FColumnSite1;
    std::unique_ptr<TQuorGridEditorSiteImpl> FColumnSite2;
    QPushButton* FButtonReset;
    QPushButton* FButtonOk;
    QPushButton* FButtonCancel;
};

} // namespace Quor
