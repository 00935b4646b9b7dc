/*
 * Connects a dataset to the grid's data-source model: dataset notifications become queued row
 * inserts, removals, cell changes or resets that a timer delivers to the model, and the link maps
 * rows to dataset records. Rows count from 0; a dataset with record numbers gives them directly,
 * otherwise the link tracks the number of the first buffered record (FSequencedRecNo, -1 when
 * unknown) and adds the active record. FBrowseRecNo, the current row while browsing, is the row a
 * later removal, change or append refers to; when it is unknown a reset is queued instead.
 */
#include "DataGrid/QuorGridDataLink.h"

#include "DataGrid/QuorGridDataSourceModel.h"
#include "Platform/Data/DataSet.h"
#include "Platform/QuorAssert.h"

#include <QTimer>

#include <algorithm>

QUOR_UNIT("Source/DataGrid/QuorDataGridModelController");

namespace Quor {

TQuorGridDataLink::TQuorGridDataLink(TQuorGridDataSourceModel* model)
    : FModel(model)
    , FEventsTimer(std::make_unique<QTimer>()) {
    FEventsTimer->setInterval(EventsIntervalMs);
    QObject::connect(FEventsTimer.get(), &QTimer::timeout, [this] { SendEvents(); });
}

TQuorGridDataLink::~TQuorGridDataLink() {
    SetDataSource(nullptr); // before the timer and the queue go
}

bool TQuorGridDataLink::IsTimerActive() const {
    return FEventsTimer->isActive();
}

bool TQuorGridDataLink::IsSequencedDataSet() const {
    const TDataSet* dataSet = GetDataSet();
    return dataSet && dataSet->IsSequenced();
}

// --- Record numbers ----------------------------------------------------------------------------------------

void TQuorGridDataLink::RecomputeSequencedRecNo() {
    // The buffer's start can only be derived at the ends of the dataset: 0 at Bof, and at Eof the
    // buffer ends on the last record, e.g. 100 records with active record 9 give 90. Elsewhere it
    // keeps its value, so -1 stays unknown.
    QUOR_ASSERT(!IsSequencedDataSet());
    if (GetRecordCount() == 0)
        FSequencedRecNo = -1;
    else if (IsBof())
        FSequencedRecNo = 0;
    else if (IsEof())
        FSequencedRecNo = FAllRecordCount - GetActiveRecord() - 1;
}

void TQuorGridDataLink::ForgetSequencedRecNo() {
    if (!IsSequencedDataSet())
        FSequencedRecNo = -1;
}

int TQuorGridDataLink::GetCurrentRecNo() {
    TDataSet* dataSet = GetDataSet();
    if (!dataSet || !IsActive())
        return -1;
    if (dataSet->IsSequenced()) {
        const int recNo = dataSet->GetRecNo();
        // The dataset counts from 1, e.g. record 5 is row 4; 0 and negative numbers pass
        // unchanged.
        return recNo <= 0 ? recNo : recNo - 1;
    }
    if (FSequencedRecNo < 0)
        RecomputeSequencedRecNo();
    return FSequencedRecNo < 0 ? -1 : FSequencedRecNo + GetActiveRecord();
}

bool TQuorGridDataLink::SetCursorToRecNo(int recNo) {
    TDataSet* dataSet = GetDataSet();
    if (!dataSet || !IsActive() || recNo < 0)
        return false;
    if (!dataSet->IsSequenced())
        return SetCursorWithoutRecordNumbers(recNo);
    // current counts from 1, so the row is already current when current is recNo + 1; otherwise
    // the move succeeds only if MoveBy covers the whole distance, e.g. current 5 and row 10 need
    // 6.
    const int current = dataSet->GetRecNo();
    if (recNo + 1 == current)
        return true;
    const int distance = recNo - current + 1;
    return MoveBy(distance) == distance;
}

// Works through the window: its first record has number FSequencedRecNo.
bool TQuorGridDataLink::SetCursorWithoutRecordNumbers(int recNo) {
    const int buffered = GetRecordCount();
    // A target inside the buffer, short of its last record, is reached by setting the active
    // record alone; any other target moves the cursor first.
    if (FSequencedRecNo < 0 || recNo < FSequencedRecNo || recNo >= FSequencedRecNo + buffered - 1) {
        if (FSequencedRecNo < 0) {
            // An unknown start is fixed by going to the first record, where it is 0; an empty
            // dataset leaves it unknown and the call fails.
            GetDataSet()->First();
            RecomputeSequencedRecNo();
            if (FSequencedRecNo < 0)
                return false;
        }
        const int first = FSequencedRecNo;
        const int count = GetRecordCount();
        int distance = recNo - first;
        // A target at or before the buffer's first record is reached by moving back from that
        // record, a later one by moving on from the last buffered record, e.g. first 20, 10
        // buffered, row 35: from record 29 by 6.
        if (distance < 1) {
            SetActiveRecord(0);
        } else {
            SetActiveRecord(count - 1);
            distance = recNo - count - first + 1;
        }
        if (distance != 0)
            MoveBy(distance);
    }
    const int count = GetRecordCount();
    // The move can stop short at an end of the dataset, so the target is checked against the
    // buffer again.
    if (FSequencedRecNo < 0 || recNo < FSequencedRecNo || recNo >= FSequencedRecNo + count)
        return false;
    SetActiveRecord(recNo - FSequencedRecNo);
    return true;
}

// --- Queue -------------------------------------------------------------------------------------------------

void TQuorGridDataLink::AddEvent(TModelEventID id, int recNo, int column) {
    if (!FEvents.empty() && FEvents.front().ID == TModelEventID::meReset)
        return; // a pending reset covers it
    // QTimer::start restarts a running timer, so the queue is sent one interval after the last
    // event added and a burst of dataset notifications reaches the model together.
    FEventsTimer->start();
    switch (id) {
    case TModelEventID::meReset:
        FEvents.clear();
        FEvents.push_back({id, recNo, column});
        break;
    case TModelEventID::meInsert:
    case TModelEventID::meRemove:
        FEvents.push_back({id, recNo, column});
        break;
    // A change to a record whose insertion is still queued is dropped: the insertion delivers its
    // values.
    case TModelEventID::meChange: {
        const bool inserting = std::any_of(FEvents.begin(), FEvents.end(), [recNo](const TModelEvent& e) {
            return e.ID == TModelEventID::meInsert && e.RecNo == recNo;
        });
        if (!inserting)
            FEvents.push_back({id, recNo, column});
        break;
    }
    }
}

void TQuorGridDataLink::SendEvents() {
    FEventsTimer->stop();
    while (!FEvents.empty()) {
        // Each event leaves the queue before delivery, so events a handler queues are delivered in
        // the same loop.
        const TModelEvent event = FEvents.front();
        FEvents.pop_front();
        switch (event.ID) {
        case TModelEventID::meReset:
            FModel->AboutToBeResetEvent();
            FModel->ResetEvent();
            break;
        case TModelEventID::meInsert:
            FModel->InsertRowEvent(TModelIndex::Null(), event.RecNo);
            break;
        case TModelEventID::meRemove:
            FModel->RemoveRowsEvent(TModelIndex::Null(), event.RecNo, event.RecNo);
            break;
        case TModelEventID::meChange:
            FModel->DataChangedEvent(FModel->CreateIndex(event.RecNo, event.Column, TModelIndex::Null()));
            break;
        }
    }
}

// --- Notifications -----------------------------------------------------------------------------------------

void TQuorGridDataLink::DataEvent(TDataEvent event, std::intptr_t info) {
    TDataLink::DataEvent(event, info);
    // EditingChanged reads this state to learn whether the editing that ended was an insert.
    if (event == TDataEvent::deUpdateState)
        FSaveState = GetDataSet() ? GetDataSet()->GetState() : TDataSetState::dsInactive;
}

void TQuorGridDataLink::ActiveChanged() {
    SetBufferCount(BufferRecords);
    TDataSet* dataSet = GetDataSet();
    FAllRecordCount = IsActive() && dataSet ? dataSet->GetRecordCount() : -1;
    // Activation bypasses the queue: the model is reset at once and the stored record numbers are
    // dropped.
    FModel->AboutToBeResetEvent();
    FModel->ResetEvent();
    ForgetSequencedRecNo();
    FBrowseRecNo = -1;
}

void TQuorGridDataLink::CheckBrowseMode() {
    const TDataSetState state = GetDataSet()->GetState();
    if (state != TDataSetState::dsEdit && state != TDataSetState::dsInsert)
        FBrowseRecNo = GetCurrentRecNo();
}

void TQuorGridDataLink::DataSetChanged() {
    TDataSet* dataSet = GetDataSet();
    const int old = std::max(FAllRecordCount, 0);
    FAllRecordCount = dataSet->GetRecordCount();
    if (!dataSet->IsSequenced() && FSequencedRecNo < 0)
        RecomputeSequencedRecNo();
    if (IsEditState(dataSet->GetState()) || old == FAllRecordCount)
        return;
    // One record fewer with a known browse row is taken as that row's deletion, e.g. 50 to 49 with
    // row 12 queues removal of row 12, after the model is told it is pending; any other change of
    // count queues a reset.
    if (old == FAllRecordCount + 1 && FBrowseRecNo >= 0) {
        FModel->PendingRowsRemoved(FBrowseRecNo);
        AddEvent(TModelEventID::meRemove, FBrowseRecNo, -1);
    } else {
        AddEvent(TModelEventID::meReset, -1, -1);
    }
    ForgetSequencedRecNo();
}

void TQuorGridDataLink::DataSetScrolled(int distance) {
    if (IsSequencedDataSet())
        return;
    // Scrolling shifts the buffer's start by the distance, e.g. from 20 by 3 to 23; an unknown
    // start is derived again instead.
    if (FSequencedRecNo < 0)
        RecomputeSequencedRecNo();
    else
        FSequencedRecNo += distance;
}

void TQuorGridDataLink::EditingChanged() {
    TDataSet* dataSet = GetDataSet();
    if (IsEditing()) {
        if (dataSet->GetState() != TDataSetState::dsInsert)
            return;
        // Only appends are followed record by record; an insert elsewhere ends in a reset.
        FBrowseRecNo = dataSet->IsEof() ? FAllRecordCount : -1;
        ForgetSequencedRecNo();
        return;
    }
    if (FSaveState != TDataSetState::dsInsert)
        return;
    if (FBrowseRecNo < 0) {
        AddEvent(TModelEventID::meReset, -1, -1);
    } else {
        // At an append the browse row was set to the record count, so the new row is that count,
        // e.g. row 30 of 31; the count is raised to include it.
        const int row = FBrowseRecNo == FAllRecordCount ? FBrowseRecNo : FBrowseRecNo + 1;
        FModel->PendingRowsInserted(row);
        AddEvent(TModelEventID::meInsert, row, -1);
        ++FAllRecordCount;
    }
    ForgetSequencedRecNo();
}

void TQuorGridDataLink::LayoutChanged() {
    FModel->LayoutChangedEvent();
}

void TQuorGridDataLink::RecordChanged(TField* field) {
    if (!field || FDisableChanges)
        return;
    // A record being inserted is not a row of the model yet: the insertion, queued when it is posted,
    // covers its values, and a cancelled one has nothing to report.
    if (GetDataSet()->GetState() == TDataSetState::dsInsert)
        return;
    // Field numbers count from 1 and model columns from 0, so field 3 becomes column 2; an unknown
    // browse row queues a reset.
    if (FBrowseRecNo < 0)
        AddEvent(TModelEventID::meReset, -1, -1);
    else
        AddEvent(TModelEventID::meChange, FBrowseRecNo, field->GetFieldNo() - 1);
}

} // namespace Quor
