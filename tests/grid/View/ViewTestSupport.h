/*
 * Supplies TTestGrid, which creates a TTestView for every view type except UndefinedView. That
 * view builds a TCountingRoot as its graphic and TTestColumn objects, each owning a binding to one
 * model column. Tests read Root() for the counts of layout calls and Steps for the order of the
 * editor and focus callbacks, while Editing and EditorCloses decide how CloseEditor answers.
 */
#pragma once
// A small concrete view for driving the view framework without the table view: its columns are bound to
// model columns, and its root primitive counts the layout work the view asks of it.

#include "DataGrid/Model/QuorGridModelDataBinding.h"
#include "DataGrid/View/QuorDataGrid.h"
#include "DataGrid/View/QuorGridColumnBase.h"
#include "DataGrid/View/QuorGridViewBase.h"
#include "DataGrid/View/QuorGridViewPrimitiveBase.h"

#include <map>
#include <memory>
#include <string>

namespace Quor::Test {

class TCountingRoot : public TQuorGridViewPrimitiveBase {
public:
    using TQuorGridViewPrimitiveBase::TQuorGridViewPrimitiveBase;
    void UpdateZooming() override { ++Calls["UpdateZooming"]; }
    void ColumnsUpdated() override { ++Calls["ColumnsUpdated"]; }
    void ResetVirtualRows() override { ++Calls["ResetVirtualRows"]; }
    void ResetAutoHeightMode() override { ++Calls["ResetAutoHeightMode"]; }
    void UpdateRows(bool) override { ++Calls["UpdateRows"]; }
    void RepaintRows() override { ++Calls["RepaintRows"]; }
    // Unlike the other overrides, UpdateLayout also runs the base layout after counting.
    void UpdateLayout() override {
        ++Calls["UpdateLayout"];
        TQuorGridViewPrimitiveBase::UpdateLayout();
    }
    TSize SizeHint() const override { return {240, 120}; }

    std::map<std::string, int> Calls;
};

class TTestColumn : public TQuorGridColumnBase {
public:
    TTestColumn(TQuorGridViewBase* view, int modelColumn, const QString& caption)
        : TQuorGridColumnBase(view, caption)
        , FBinding(std::make_unique<TQuorGridModelDataBinding>(&view->GetModelController(), modelColumn)) {}
    TQuorGridModelDataBinding* GetDataBinding() const override { return FBinding.get(); }
    bool IsSortEnabled() const override { return SortEnabled; }
    // Off by default, so a test column reports sorting disabled unless a test turns it on.
    bool SortEnabled = false;

private:
    std::unique_ptr<TQuorGridModelDataBinding> FBinding;
};

class TTestView : public TQuorGridViewBase {
public:
    using TQuorGridViewBase::TQuorGridViewBase;
    QString GetName() const override { return QStringLiteral("TestView"); }
    // The cast holds because CreateViewGraphic below makes a TCountingRoot.
    TCountingRoot* Root() const { return static_cast<TCountingRoot*>(GetViewGraphic()); }

    // Editing as an editor framework would report it, so that the focus steps can be watched.
    bool Editing = false;
    bool EditorCloses = true;
    std::vector<std::string> Steps;
    bool IsEditing() const override { return Editing; }
    // Records the attempt, then clears Editing only when EditorCloses allows it. The return value
    // tells the caller whether to go on.
    bool CloseEditor() override {
        Steps.push_back("CloseEditor");
        if (EditorCloses)
            Editing = false;
        return EditorCloses;
    }
    void FocusedRowChanged(int, int) override { Steps.push_back("FocusedRowChanged"); }
    void FocusedColumnChanged(int, int) override { Steps.push_back("FocusedColumnChanged"); }

protected:
    std::unique_ptr<TQuorGridViewPrimitiveBase> CreateViewGraphic() override {
        return std::make_unique<TCountingRoot>(GetGrid());
    }
    std::unique_ptr<TQuorGridColumnBase> CreateColumn(int modelColumn, const QString& caption) override {
        return std::make_unique<TTestColumn>(this, modelColumn, caption);
    }
};

// A grid whose table view is the test view.
class TTestGrid : public TQuorDataGrid {
public:
    using TQuorDataGrid::TQuorDataGrid;
    // The cast holds because CreateView below makes a TTestView.
    TTestView* View() const { return static_cast<TTestView*>(GetRootView()); }

protected:
    std::unique_ptr<TQuorGridViewBase> CreateView(TQuorGridViewType type) override {
        if (type == TQuorGridViewType::UndefinedView)
            return nullptr;
        auto view = std::make_unique<TTestView>(this);
        // The view is completed with AfterConstruction before the grid takes ownership of it.
        view->AfterConstruction();
        return view;
    }
};

} // namespace Quor::Test
