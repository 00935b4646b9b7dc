#pragma once
// A data set whose records exist only in memory: for tests, and for applications that fill a grid from code.
// Define the fields with GetFieldDefs().Add, then CreateDataSet (or Open). Auto-increment fields are numbered
// on insert.

#include "Platform/Data/DataSet.h"

#include <initializer_list>

namespace Quor {

class TMemDataSet : public TDataSet {
public:
    void CreateDataSet() { Open(); }
    // Appends and posts one record; values go to the fields in order. Unassigned values, and fields past the
    // end of the list, are left alone (auto-increment fields number themselves).
    void AppendRecord(std::initializer_list<Variant> values);
    void AppendRecord(const std::vector<Variant>& values);

    // A memory data set can hide its record numbers, as data sets over forward-only cursors do; bound
    // controls then find records through their buffer windows.
    void SetRecordNumbersHidden(bool value) { FRecordNumbersHidden = value; }
    bool IsSequenced() const override { return !FRecordNumbersHidden; }

    void SetReadOnly(bool value) { FReadOnly = value; }
    bool CanModify() const override { return !FReadOnly; }

protected:
    void InternalInsert(int row, TRecordBuffer& buffer) override;
    void InternalClose() override { FNextAutoInc = 1; }

private:
    bool FRecordNumbersHidden = false;
    bool FReadOnly = false;
    qint64 FNextAutoInc = 1;
};

} // namespace Quor
