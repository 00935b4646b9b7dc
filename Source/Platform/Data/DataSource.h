#pragma once
// Connects one data set to any number of data links and relays the data set's events to them.

#include "Platform/Data/DataTypes.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Quor {

class TDataSet;
class TDataLink;
class TField;

class TDataSource {
public:
    TDataSource() = default;
    explicit TDataSource(TDataSet* dataSet) { SetDataSet(dataSet); }
    ~TDataSource();
    TDataSource(const TDataSource&) = delete;
    TDataSource& operator=(const TDataSource&) = delete;

    TDataSet* GetDataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* dataSet);
    bool IsEnabled() const { return FEnabled; }
    void SetEnabled(bool value);
    // The data set's state, inactive without a data set or while disabled.
    TDataSetState GetState() const;

    std::function<void(TDataSource& sender)> OnStateChange;
    std::function<void(TDataSource& sender, TField* field)> OnDataChange;

    // Links register themselves.
    void AddDataLink(TDataLink* link);
    void RemoveDataLink(TDataLink* link);
    // Called by the data set.
    void DataEvent(TDataEvent event, std::intptr_t info);
    void DataSetDestroyed(TDataSet* dataSet);

private:
    void UpdateLinksState();

    TDataSet* FDataSet = nullptr;       // not owned
    std::vector<TDataLink*> FDataLinks; // not owned
    bool FEnabled = true;
};

} // namespace Quor
