/*
 * Keeps an ordered list of column definitions. Each definition is owned through a unique pointer,
 * so the references returned by Add and GetItem remain valid when later definitions are added;
 * names are matched without regard to case.
 */
#include "Platform/Data/FieldDefs.h"

#include "Platform/QuorAssert.h"

QUOR_UNIT("Source/Platform/Data/FieldDefs");

namespace Quor {

TFieldDef::TFieldDef(const QString& name, TFieldType dataType, int size, bool required)
    : FName(name)
    , FDataType(dataType)
    , FSize(size)
    , FRequired(required) {
    // Auto-increment columns are marked as generated by the data source from the start.
    if (dataType == TFieldType::ftAutoInc)
        FAutoGenerateValue = TAutoRefreshFlag::arAutoInc;
}

TFieldDef& TFieldDefs::Add(const QString& name, TFieldType dataType, int size, bool required) {
    // Names clash regardless of case: adding 'ID' after 'id' raises.
    if (IndexOf(name) >= 0)
        throw EDatabaseError(QStringLiteral("Duplicate name '%1' in field definitions").arg(name));
    FItems.push_back(std::make_unique<TFieldDef>(name, dataType, size, required));
    return *FItems.back();
}

TFieldDef& TFieldDefs::GetItem(int index) const {
    QUOR_ASSERT(index >= 0 && index < GetCount());
    return *FItems[std::size_t(index)];
}

int TFieldDefs::IndexOf(const QString& name) const {
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->GetName().compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

TFieldDef* TFieldDefs::Find(const QString& name) const {
    const int index = IndexOf(name);
    // Find turns the index from IndexOf into a pointer, giving nullptr for -1.
    return index < 0 ? nullptr : FItems[std::size_t(index)].get();
}

} // namespace Quor
