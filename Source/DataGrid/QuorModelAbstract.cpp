/*
 * Gives model indexes their parent through their owning model, and forwards each model
 * notification to its handler when one is assigned.
 */
#include "DataGrid/QuorModelAbstract.h"

namespace Quor {

// An index without a model yields the null index instead of calling through.
TModelIndex TModelIndex::GetParent() const {
    return M ? M->GetParent(*this) : Null();
}

QString TQuorModelAbstract::GetLastError() {
    // Hands back the stored error and resets it, so a later call without a new error returns a
    // default QString.
    return std::exchange(FLastError, QString());
}

void TQuorModelAbstract::AboutToBeResetEvent() {
    if (OnAboutToBeReset)
        OnAboutToBeReset(this);
}

void TQuorModelAbstract::ResetEvent() {
    if (OnReset)
        OnReset(this);
}

void TQuorModelAbstract::LayoutChangedEvent() {
    if (OnLayoutChange)
        OnLayoutChange(this);
}

void TQuorModelAbstract::DataChangedEvent(const TModelIndex& index) {
    if (OnDataChange)
        OnDataChange(this, index);
}

void TQuorModelAbstract::InsertRowEvent(const TModelIndex& parent, int row) {
    if (OnRowInsert)
        OnRowInsert(this, parent, row);
}

void TQuorModelAbstract::RemoveRowsEvent(const TModelIndex& parent, int startRow, int endRow) {
    if (OnRowsRemove)
        OnRowsRemove(this, parent, startRow, endRow);
}

} // namespace Quor
