/*
 * Keeps one data set's list of data links and relays the data set's notifications to them.
 * SetDataSet and SetEnabled change what GetState reports, so both make every link re-read its
 * state and then fire OnStateChange. DataEvent forwards events only while enabled and turns
 * data-changing events into OnDataChange. Neither the data set nor the links are owned.
 */
#include "Platform/Data/DataSource.h"

#include "Platform/Data/DataLink.h"
#include "Platform/Data/DataSet.h"

#include <algorithm>

namespace Quor {

TDataSource::~TDataSource() {
    SetDataSet(nullptr);
    // Iterates a copy, because clearing a link's source can remove that link from FDataLinks in
    // the middle of the loop.
    const std::vector<TDataLink*> links = FDataLinks;
    for (TDataLink* link : links)
        link->SetDataSource(nullptr);
}

void TDataSource::SetDataSet(TDataSet* dataSet) {
    if (FDataSet == dataSet)
        return;
    if (FDataSet)
        FDataSet->RemoveDataSource(this);
    FDataSet = dataSet;
    if (FDataSet)
        FDataSet->AddDataSource(this);
    UpdateLinksState();
}

void TDataSource::SetEnabled(bool value) {
    if (FEnabled == value)
        return;
    FEnabled = value;
    UpdateLinksState();
}

TDataSetState TDataSource::GetState() const {
    return FDataSet && FEnabled ? FDataSet->GetState() : TDataSetState::dsInactive;
}

void TDataSource::AddDataLink(TDataLink* link) {
    if (std::find(FDataLinks.begin(), FDataLinks.end(), link) == FDataLinks.end())
        FDataLinks.push_back(link);
}

void TDataSource::RemoveDataLink(TDataLink* link) {
    FDataLinks.erase(std::remove(FDataLinks.begin(), FDataLinks.end(), link), FDataLinks.end());
}

void TDataSource::DataSetDestroyed(TDataSet* dataSet) {
    if (FDataSet == dataSet) {
        // The pointer is dropped without calling RemoveDataSource, since the data set is already
        // going away.
        FDataSet = nullptr;
        UpdateLinksState();
    }
}

void TDataSource::UpdateLinksState() {
    const std::vector<TDataLink*> links = FDataLinks;
    for (TDataLink* link : links)
        link->UpdateState();
    if (OnStateChange)
        OnStateChange(*this);
}

void TDataSource::DataEvent(TDataEvent event, std::intptr_t info) {
    if (!FEnabled)
        return;
    const std::vector<TDataLink*> links = FDataLinks;
    for (TDataLink* link : links)
        if (std::find(FDataLinks.begin(), FDataLinks.end(), link) != FDataLinks.end())
            link->DataEvent(event, info);
    if (event == TDataEvent::deUpdateState && OnStateChange)
        OnStateChange(*this);
    const bool dataChanged = event == TDataEvent::deFieldChange || event == TDataEvent::deRecordChange ||
                             event == TDataEvent::deDataSetChange || event == TDataEvent::deDataSetScroll;
    if (dataChanged && OnDataChange)
        OnDataChange(*this, event == TDataEvent::deFieldChange ? reinterpret_cast<TField*>(info) : nullptr);
}

} // namespace Quor
