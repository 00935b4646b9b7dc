#pragma once
// The controller's view of the view: what the controller tells the view (changes, group expansion, filter
// state, selection) and asks of it (relations, column bindings, whether it is being torn down).

#include <QtGlobal>

namespace Quor {

class TQuorGridModelDataBinding;
class TQuorGridRelationEventArgs;
class TQuorGridSelection;
struct TQuorGridModelGroup;

// Bits as passed to ControllerChanged.
enum TQuorGridChangeFlag : quint8 {
    ccfSortingChanged = 1,
    ccfGroupingChanged = 2,
    ccfRowsChanged = 4,
    ccfDataChanged = 8,
    ccfLayoutChanged = 16,
    ccfFocusChanged = 32,
    ccfSelectionChanged = 64,
    ccfModelRowsChanged = 128,
};
using TQuorGridChangeFlags = quint8;

class TQuorGridViewInterface {
public:
    virtual ~TQuorGridViewInterface() = default;

    // End of every update cycle with a non-empty change set.
    virtual void ControllerChanged(TQuorGridChangeFlags changes) = 0;
    // A binding whose relation model is missing asks; the handler may connect one to the args' binding.
    virtual void QueryRelation(TQuorGridRelationEventArgs& args) = 0;
    // allow starts true; false cancels.
    virtual void GroupExpanding(TQuorGridModelGroup* group, bool& allow) = 0;
    virtual void GroupExpanded(TQuorGridModelGroup* group) = 0;
    virtual void GroupCollapsing(TQuorGridModelGroup* group, bool& allow) = 0;
    virtual void GroupCollapsed(TQuorGridModelGroup* group) = 0;
    virtual void FilterActivated() = 0;
    virtual void FilterDeactivated() = 0;
    virtual void SelectionChanged(TQuorGridSelection* selection, TQuorGridSelection* oldSelection) = 0;
    // nullptr for an index without a column.
    virtual TQuorGridModelDataBinding* DataBindingByColumnIndex(int columnIndex) = 0;
    // The first visible column, -1 when there is none.
    virtual int GetFirstColumnIndex() = 0;
    virtual void ModelAboutToBeUpdated(bool clearAll) = 0;
    virtual void ModelUpdated() = 0;
    virtual void ColumnInserted(int modelColumn) = 0;
    virtual void ColumnRemoved(TQuorGridModelDataBinding* dataBinding) = 0;
    virtual int KeepGroupLevelExpanded() = 0;
    // True suppresses every notification cycle.
    virtual bool IsDestroying() = 0;
};

} // namespace Quor
