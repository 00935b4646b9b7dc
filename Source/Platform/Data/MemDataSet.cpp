/*
 * Fills in-memory records one call at a time and numbers auto-increment columns as records are
 * inserted.
 */
#include "Platform/Data/MemDataSet.h"

namespace Quor {

void TMemDataSet::AppendRecord(std::initializer_list<Variant> values) {
    AppendRecord(std::vector<Variant>(values));
}

void TMemDataSet::AppendRecord(const std::vector<Variant>& values) {
    Append();
    try {
        for (std::size_t i = 0; i < values.size() && int(i) < GetFieldCount(); ++i)
            if (!values[i].IsEmpty())
                GetFields().GetField(int(i))->SetValue(values[i]);
        Post();
    } catch (...) {
        Cancel();
        throw;
    }
}

void TMemDataSet::InternalInsert(int /*row*/, TRecordBuffer& buffer) {
    for (int i = 0; i < GetFieldCount(); ++i) {
        const TField* field = GetFields().GetField(i);
        if (field->GetDataType() != TFieldType::ftAutoInc)
            continue;
        Variant& value = buffer.Values[std::size_t(i)];
        if (value.IsClear())
            value = Variant(int(FNextAutoInc++));
        else
            FNextAutoInc = std::max(FNextAutoInc, value.ToInt64() + 1);
    }
}

} // namespace Quor
