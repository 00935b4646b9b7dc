#pragma once
// A data-aware object's view of a data set through a data source: activity and editing changes, record and
// scroll notifications, and a window of buffered records around the cursor (BufferCount records) in which
// ActiveRecord addresses the current one.

#include "Platform/Data/DataTypes.h"

#include <cstdint>

namespace Quor {

class TDataSet;
class TDataSource;
class TField;

class TDataLink {
public:
    TDataLink() = default;
    virtual ~TDataLink();
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;

    TDataSource* GetDataSource() const { return FDataSource; }
    void SetDataSource(TDataSource* dataSource);
    TDataSet* GetDataSet() const;
    bool IsActive() const { return FActive; }
    bool IsEditing() const { return FEditing; }

    int GetBufferCount() const { return FBufferCount; }
    void SetBufferCount(int value);
    // Records in the window.
    int GetRecordCount();
    // Position of the current record in the window; setting it moves the cursor without notifications.
    int GetActiveRecord();
    void SetActiveRecord(int value);
    // Moves the data set's cursor; returns the distance actually moved.
    int MoveBy(int distance);
    bool IsBof() const;
    bool IsEof() const;

    // Called by the data source.
    virtual void DataEvent(TDataEvent event, std::intptr_t info);
    void UpdateState();

protected:
    virtual void ActiveChanged() {}
    virtual void CheckBrowseMode() {}
    virtual void DataSetChanged() {}
    virtual void DataSetScrolled(int /*distance*/) {}
    virtual void EditingChanged() {}
    virtual void FocusControl(TField** /*field*/) {}
    virtual void LayoutChanged() {}
    virtual void RecordChanged(TField* /*field*/) {}
    virtual void UpdateData() {}

private:
    // Moves the window so that it holds the cursor; returns how far its first record moved.
    int SyncWindow();
    // Reports a window move that no scroll notification carried (controls disabled, quiet moves).
    void SyncWindowAndReport();

    TDataSource* FDataSource = nullptr; // not owned
    bool FActive = false;
    bool FEditing = false;
    int FBufferCount = 1;
    int FFirstRecord = 0; // data-set row at the top of the window
};

} // namespace Quor
