#pragma once
// The data-source model's link to its data set: turns the data set's notifications into model events
// (reset, row inserted, rows removed, cell changed), queues them so that the notifications of one data-set
// operation arrive together, and places the cursor on a record number through its window of 200 records.

#include "Platform/Data/DataLink.h"

#include <deque>
#include <memory>

class QTimer;

namespace Quor {

class TQuorGridDataSourceModel;

enum class TModelEventID { meReset, meInsert, meRemove, meChange };

struct TModelEvent {
    TModelEventID ID = TModelEventID::meReset;
    int RecNo = -1;
    int Column = -1;
    // meRemove: the records RecNo .. RecNo + Count - 1 (consecutive deletions travel as one range).
    int Count = 1;
    friend bool operator==(const TModelEvent& a, const TModelEvent& b) = default;
};

class TQuorGridDataLink : public TDataLink {
public:
    static constexpr int BufferRecords = 200;
    static constexpr int EventsIntervalMs = 1;

    explicit TQuorGridDataLink(TQuorGridDataSourceModel* model);
    ~TQuorGridDataLink() override;

    // Places the cursor on 0-based record `recNo`; false when it cannot be reached.
    bool SetCursorToRecNo(int recNo);
    // 0-based number of the current record, -1 when unknown.
    int GetCurrentRecNo();
    int GetAllRecordCount() const { return FAllRecordCount; }
    int GetBrowseRecNo() const { return FBrowseRecNo; }
    TDataSetState GetSaveState() const { return FSaveState; }

    void AddEvent(TModelEventID id, int recNo, int column);
    // Delivers the queued events to the model now, as one group of notifications.
    void SendEvents();
    // Forgets the queued events: their receiver has read the data set as it is now.
    void ClearEvents();
    const std::deque<TModelEvent>& GetEvents() const { return FEvents; }
    bool IsTimerActive() const;

    // Set while the model writes a field itself, so that the resulting notification is not echoed.
    void SetDisableChanges(bool value) { FDisableChanges = value; }
    bool IsDisableChanges() const { return FDisableChanges; }
    // Set while the model appends a record it has already announced as a row of its own (the new-row line):
    // posting or cancelling that append queues no insertion, only the record count follows the data set.
    void SetModelAppending(bool value) { FModelAppending = value; }

    void DataEvent(TDataEvent event, std::intptr_t info) override;

protected:
    void ActiveChanged() override;
    void CheckBrowseMode() override;
    void DataSetChanged() override;
    void DataSetScrolled(int distance) override;
    void EditingChanged() override;
    void LayoutChanged() override;
    void RecordChanged(TField* field) override;

private:
    bool IsCoveredByQueuedInsert(TModelEventID id, int recNo) const;
    bool ExtendQueuedRemove(int recNo);
    void DeliverEvent(const TModelEvent& event);
    bool CanQueueBehind(TModelEventID id, int recNo) const;
    bool IsSequencedDataSet() const;
    void RecomputeSequencedRecNo();
    void ForgetSequencedRecNo();
    bool SetCursorWithoutRecordNumbers(int recNo);

    TQuorGridDataSourceModel* FModel; // not owned
    TDataSetState FSaveState = TDataSetState::dsInactive;
    int FAllRecordCount = -1;
    int FBrowseRecNo = -1;
    int FSequencedRecNo = -1;
    std::deque<TModelEvent> FEvents;
    std::unique_ptr<QTimer> FEventsTimer;
    bool FDisableChanges = false;
    bool FModelAppending = false;
    // The data-set change being handled ends a bracket in which records changed unseen.
    bool FRecordsChangedUnseen = false;
};

} // namespace Quor
