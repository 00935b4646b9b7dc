/*
 * Keeps a data-aware object in step with a data set reached through a data source. It joins the
 * source, turns the source's data events into virtual notifications, and tracks a window of
 * FBufferCount records whose top row, FFirstRecord, follows the data set's cursor. UpdateState
 * works out activity and editing from the source's state and calls ActiveChanged or EditingChanged
 * only when one of them really changes. Readers of the window resync it first and pass any move on
 * through DataSetScrolled.
 */
#include "Platform/Data/DataLink.h"

#include "Platform/Data/DataSet.h"
#include "Platform/Data/DataSource.h"
#include "Platform/QuorAssert.h"

#include <algorithm>

QUOR_UNIT("Source/Platform/Data/DataLink");

namespace Quor {

TDataLink::~TDataLink() {
    if (FDataSource)
        FDataSource->RemoveDataLink(this);
}

// Setting the same source again does nothing. Otherwise the link leaves the old source before
// joining the new one, then reads the new source's state; a null source counts as inactive.
void TDataLink::SetDataSource(TDataSource* dataSource) {
    if (FDataSource == dataSource)
        return;
    if (FDataSource)
        FDataSource->RemoveDataLink(this);
    FDataSource = dataSource;
    if (FDataSource)
        FDataSource->AddDataLink(this);
    UpdateState();
}

TDataSet* TDataLink::GetDataSet() const {
    return FDataSource ? FDataSource->GetDataSet() : nullptr;
}

void TDataLink::UpdateState() {
    const TDataSetState state = FDataSource ? FDataSource->GetState() : TDataSetState::dsInactive;
    const bool active = state != TDataSetState::dsInactive;
    if (active != FActive) {
        FActive = active;
        // A change of activity resets the window to the top. On activation the window is moved to
        // hold the cursor before ActiveChanged runs, so the handler already sees a valid window.
        FFirstRecord = 0;
        if (active)
            SyncWindow();
        ActiveChanged();
    }
    const bool editing = IsEditState(state);
    if (editing != FEditing) {
        FEditing = editing;
        EditingChanged();
    }
}

void TDataLink::SetBufferCount(int value) {
    QUOR_ASSERT(value > 0);
    FBufferCount = value;
    if (FActive)
        SyncWindowAndReport();
}

int TDataLink::SyncWindow() {
    const TDataSet* dataSet = GetDataSet();
    const int before = FFirstRecord;
    if (!FActive || !dataSet) {
        FFirstRecord = 0;
        return 0;
    }
    // A cursor of -1 (empty data set) counts as row 0. Example: with BufferCount 5, top 0 and
    // cursor 7, the top moves to 3, so rows 3..7 hold the cursor, and the result is 3.
    const int current = std::max(dataSet->GetCurrentRow(), 0);
    if (current < FFirstRecord)
        FFirstRecord = current;
    else if (current >= FFirstRecord + FBufferCount)
        FFirstRecord = current - FBufferCount + 1;
    // Keeps the window from running past the end: with 20 records and BufferCount 5 the top is at
    // most 15, and with fewer records than BufferCount it is 0.
    FFirstRecord = std::clamp(FFirstRecord, 0, std::max(0, dataSet->GetRecordCount() - FBufferCount));
    return FFirstRecord - before;
}

void TDataLink::SyncWindowAndReport() {
    const int distance = SyncWindow();
    if (distance != 0)
        DataSetScrolled(distance);
}

int TDataLink::GetRecordCount() {
    TDataSet* dataSet = GetDataSet();
    if (!FActive || !dataSet)
        return 0;
    SyncWindowAndReport();
    // Fewer than BufferCount near the end of the data: 3 records with BufferCount 5 and top 0 give
    // 3.
    return std::min(FBufferCount, dataSet->GetRecordCount() - FFirstRecord);
}

int TDataLink::GetActiveRecord() {
    TDataSet* dataSet = GetDataSet();
    if (!FActive || !dataSet || dataSet->GetCurrentRow() < 0)
        return 0;
    SyncWindowAndReport();
    return dataSet->GetCurrentRow() - FFirstRecord;
}

void TDataLink::SetActiveRecord(int value) {
    // GetRecordCount resyncs the window first, so `value` is measured from the current top. The
    // cursor then moves without any event.
    const int count = GetRecordCount();
    QUOR_ASSERT(value >= 0 && value < count);
    GetDataSet()->MoveCursorQuietly(FFirstRecord + value);
}

int TDataLink::MoveBy(int distance) {
    TDataSet* dataSet = GetDataSet();
    if (!FActive || !dataSet)
        return 0;
    const int moved = dataSet->MoveBy(distance);
    SyncWindowAndReport(); // the scroll notification is held back while controls are disabled
    return moved;
}

bool TDataLink::IsBof() const {
    const TDataSet* dataSet = GetDataSet();
    return !dataSet || dataSet->IsBof();
}

bool TDataLink::IsEof() const {
    const TDataSet* dataSet = GetDataSet();
    return !dataSet || dataSet->IsEof();
}

void TDataLink::DataEvent(TDataEvent event, std::intptr_t info) {
    // State changes are handled even while inactive, because they are what activates the link;
    // every other event is ignored until then.
    if (event == TDataEvent::deUpdateState) {
        UpdateState();
        return;
    }
    if (!FActive)
        return;
    switch (event) {
    case TDataEvent::deFieldChange:
    case TDataEvent::deRecordChange:
        // `info` carries the field's address when SetFieldValue sends the event; Edit sends 0,
        // which arrives as a null field.
        RecordChanged(reinterpret_cast<TField*>(info));
        break;
    case TDataEvent::deDataSetChange:
        SyncWindow();
        DataSetChanged();
        break;
    case TDataEvent::deDataSetScroll:
        // The distance passed on is how far the window moved, not the cursor: a cursor move that
        // stays inside the window reports 0.
        DataSetScrolled(SyncWindow());
        break;
    case TDataEvent::deLayoutChange:
        SyncWindow();
        LayoutChanged();
        break;
    case TDataEvent::deUpdateRecord:
        UpdateData();
        break;
    case TDataEvent::deCheckBrowseMode:
        CheckBrowseMode();
        break;
    case TDataEvent::deFocusControl:
        FocusControl(reinterpret_cast<TField**>(info));
        break;
    default:
        break;
    }
}

} // namespace Quor
