#include "DataGrid/Model/QuorGridDataLink.h"

#include "DataGrid/Model/QuorGridDataSourceModel.h"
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
    const int current = dataSet->GetRecNo();
    if (recNo + 1 == current)
        return true;
    const int distance = recNo - current + 1;
    return MoveBy(distance) == distance;
}

// Works through the window: its first record has number FSequencedRecNo.
bool TQuorGridDataLink::SetCursorWithoutRecordNumbers(int recNo) {
    const int buffered = GetRecordCount();
    if (FSequencedRecNo < 0 || recNo < FSequencedRecNo || recNo >= FSequencedRecNo + buffered - 1) {
        if (FSequencedRecNo < 0) {
            GetDataSet()->First();
            RecomputeSequencedRecNo();
            if (FSequencedRecNo < 0)
                return false;
        }
        const int first = FSequencedRecNo;
        const int count = GetRecordCount();
        int distance = recNo - first;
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
    if (FSequencedRecNo < 0 || recNo < FSequencedRecNo || recNo >= FSequencedRecNo + count)
        return false;
    SetActiveRecord(recNo - FSequencedRecNo);
    return true;
}

// --- Queue -------------------------------------------------------------------------------------------------

void TQuorGridDataLink::AddEvent(TModelEventID id, int recNo, int column) {
    if (!FEvents.empty() && FEvents.front().ID == TModelEventID::meReset)
        return; // a pending reset covers it
    FEventsTimer->start();
    switch (id) {
    case TModelEventID::meReset:
        FEvents.clear();
        FEvents.push_back({id, recNo, column});
        break;
    case TModelEventID::meInsert:
    case TModelEventID::meRemove:
    case TModelEventID::meChange:
        if (IsCoveredByQueuedInsert(id, recNo) ||
            (id == TModelEventID::meRemove && ExtendQueuedRemove(recNo)))
            break;
        if (!CanQueueBehind(id, recNo))
            FEvents.assign(1, {TModelEventID::meReset, -1, -1});
        else
            FEvents.push_back({id, recNo, column});
        break;
    }
}

// A deletion next to the range of deletions queued last joins it: after records S .. S + c - 1 went, the
// record now numbered S was S + c, and the one numbered S - 1 is still S - 1.
bool TQuorGridDataLink::ExtendQueuedRemove(int recNo) {
    if (FEvents.empty() || FEvents.back().ID != TModelEventID::meRemove)
        return false;
    TModelEvent& last = FEvents.back();
    if (recNo != last.RecNo && recNo != last.RecNo - 1)
        return false;
    last.RecNo = recNo;
    ++last.Count;
    return true;
}

bool TQuorGridDataLink::IsCoveredByQueuedInsert(TModelEventID id, int recNo) const {
    return id == TModelEventID::meChange &&
           std::any_of(FEvents.begin(), FEvents.end(), [recNo](const TModelEvent& e) {
               return e.ID == TModelEventID::meInsert && e.RecNo == recNo;
           });
}

// Queued events are delivered one by one, but their receiver reads the data set as it is after all of them.
// That is safe while no event still queued moves a record or changes a value the receiver compares against:
// removes read nothing, so any number of them may lead; after them, either changes of one and
// the same record (the receiver takes that record out before placing it again), or one insert; and a remove
// that takes back the insert just queued (an append cancelled) leaves nothing behind. Anything else becomes
// one reset, rather than let a record be placed among records whose values or numbers are not yet the ones it
// reads.
bool TQuorGridDataLink::CanQueueBehind(TModelEventID id, int recNo) const {
    auto it = FEvents.begin();
    while (it != FEvents.end() && it->ID == TModelEventID::meRemove)
        ++it;
    const auto rest = std::distance(it, FEvents.end());
    switch (id) {
    case TModelEventID::meRemove:
        return rest == 0 || (rest == 1 && it->ID == TModelEventID::meInsert && it->RecNo == recNo);
    case TModelEventID::meInsert:
        return rest == 0;
    default:
        return std::all_of(it, FEvents.end(), [recNo](const TModelEvent& e) {
            return e.ID == TModelEventID::meChange && e.RecNo == recNo;
        });
    }
}

void TQuorGridDataLink::SendEvents() {
    FEventsTimer->stop();
    if (FEvents.empty())
        return;
    // The events describe the data set as it is after all of them: the model's receiver reads it once, at
    // the end.
    FModel->BeginNotificationsEvent();
    try {
        while (!FEvents.empty()) {
            const TModelEvent event = FEvents.front();
            FEvents.pop_front();
            DeliverEvent(event);
        }
    } catch (...) {
        FModel->EndNotificationsEvent();
        throw;
    }
    FModel->EndNotificationsEvent();
}

void TQuorGridDataLink::DeliverEvent(const TModelEvent& event) {
    switch (event.ID) {
    case TModelEventID::meReset:
        FModel->AboutToBeResetEvent();
        FModel->ResetEvent();
        break;
    case TModelEventID::meInsert:
        FModel->InsertRowEvent(TModelIndex::Null(), event.RecNo);
        break;
    case TModelEventID::meRemove:
        FModel->RemoveRowsEvent(TModelIndex::Null(), event.RecNo, event.RecNo + event.Count - 1);
        break;
    case TModelEventID::meChange:
        FModel->DataChangedEvent(FModel->CreateIndex(event.RecNo, event.Column, TModelIndex::Null()));
        break;
    }
}

void TQuorGridDataLink::ClearEvents() {
    FEventsTimer->stop();
    FEvents.clear();
}

// --- Notifications -----------------------------------------------------------------------------------------

void TQuorGridDataLink::DataEvent(TDataEvent event, std::intptr_t info) {
    FRecordsChangedUnseen =
        event == TDataEvent::deDataSetChange && info == RecordsChangedWhileControlsDisabled;
    TDataLink::DataEvent(event, info);
    FRecordsChangedUnseen = false;
    if (event == TDataEvent::deUpdateState)
        FSaveState = GetDataSet() ? GetDataSet()->GetState() : TDataSetState::dsInactive;
}

void TQuorGridDataLink::ActiveChanged() {
    SetBufferCount(BufferRecords);
    TDataSet* dataSet = GetDataSet();
    FAllRecordCount = IsActive() && dataSet ? dataSet->GetRecordCount() : -1;
    ClearEvents(); // the reset below covers them
    FModel->ForgetNewRecord();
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
    if (FRecordsChangedUnseen) {
        // Records were posted or deleted while controls were disabled; which ones is unknown.
        AddEvent(TModelEventID::meReset, -1, -1);
        ForgetSequencedRecNo();
        return;
    }
    if (IsEditState(dataSet->GetState()) || old == FAllRecordCount)
        return;
    if (old == FAllRecordCount + 1 && FBrowseRecNo >= 0) {
        AddEvent(TModelEventID::meRemove, FBrowseRecNo, -1);
    } else {
        AddEvent(TModelEventID::meReset, -1, -1);
    }
    ForgetSequencedRecNo();
}

void TQuorGridDataLink::DataSetScrolled(int distance) {
    if (IsSequencedDataSet())
        return;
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
    if (FModelAppending) {
        FAllRecordCount = dataSet->GetRecordCount(); // one more when posted, as before when cancelled
        ForgetSequencedRecNo();
        return;
    }
    if (FBrowseRecNo < 0) {
        AddEvent(TModelEventID::meReset, -1, -1);
    } else {
        const int row = FBrowseRecNo == FAllRecordCount ? FBrowseRecNo : FBrowseRecNo + 1;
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
    if (FBrowseRecNo < 0)
        AddEvent(TModelEventID::meReset, -1, -1);
    else
        AddEvent(TModelEventID::meChange, FBrowseRecNo, field->GetFieldNo() - 1);
}

} // namespace Quor
