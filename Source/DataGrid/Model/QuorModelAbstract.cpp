/*
 * Default parts of the abstract model: an index finds its parent through the model that made it, a
 * column is read cell by cell for many rows, the last error is handed out once, and each
 * notification reaches its callback only when one is assigned.
 */
#include "DataGrid/Model/QuorModelAbstract.h"

namespace Quor {

// An index without a model has nothing to ask, so its parent is the null index.
TModelIndex TModelIndex::GetParent() const {
    return M ? M->GetParent(*this) : Null();
}

void TQuorModelAbstract::GetColumnData(int column, const std::vector<int>& rows, const TModelIndex& parent,
                                       TModelItemDataRole role, std::vector<Variant>& values,
                                       std::vector<char>* produced) {
    // Slots start empty and unproduced, so a row whose index is invalid or whose GetData fails
    // keeps them: rows {3, 7} with row 7 unreadable leave values[1] empty and produced[1] 0.
    values.assign(rows.size(), Variant());
    if (produced)
        produced->assign(rows.size(), 0);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Variant value;
        const TModelIndex index = CreateIndex(rows[i], column, parent);
        if (index.IsValid() && GetData(index, value, role)) {
            values[i] = std::move(value);
            if (produced)
                (*produced)[i] = 1;
        }
    }
}

QString TQuorModelAbstract::GetLastError() {
    // The stored text is returned and replaced by an empty one, so a second call right after gives
    // nothing.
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

void TQuorModelAbstract::BeginNotificationsEvent() {
    if (OnBeginNotifications)
        OnBeginNotifications(this);
}

void TQuorModelAbstract::EndNotificationsEvent() {
    if (OnEndNotifications)
        OnEndNotifications(this);
}

} // namespace Quor
