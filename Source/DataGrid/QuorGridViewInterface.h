#pragma once
// The controller's view of the view: the operations the grid view supplies so that the controller can ask
// for relations and column bindings and announce model resets.

namespace Quor {

class TQuorGridModelDataBinding;
class TQuorGridRelationEventArgs;

class TQuorGridViewInterface {
public:
    virtual ~TQuorGridViewInterface() = default;

    // A binding whose relation model is missing asks; the handler may connect one to the args' binding.
    virtual void QueryRelation(TQuorGridRelationEventArgs& args) = 0;
    // nullptr for an index without a column.
    virtual TQuorGridModelDataBinding* DataBindingByColumnIndex(int columnIndex) = 0;
    // The first visible column, -1 when there is none.
    virtual int GetFirstColumnIndex() = 0;
    virtual void ModelAboutToBeUpdated(bool clearAll) = 0;
    virtual void ModelUpdated() = 0;
    virtual void ColumnInserted(int modelColumn) = 0;
    virtual void ColumnRemoved(TQuorGridModelDataBinding* dataBinding) = 0;
    virtual int KeepGroupLevelExpanded() = 0;
    virtual bool IsDestroying() = 0;
};

} // namespace Quor
