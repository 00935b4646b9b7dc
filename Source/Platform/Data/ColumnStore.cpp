#include "Platform/Data/ColumnStore.h"

#include "Platform/QuorAssert.h"

#include <algorithm>
#include <cstring>

QUOR_UNIT("Source/Platform/Data/ColumnStore");

namespace Quor {

TStorageKind StorageKindOf(TFieldType type) {
    switch (type) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftAutoInc:
    case TFieldType::ftLargeint:
    case TFieldType::ftLongWord:
    case TFieldType::ftShortint:
    case TFieldType::ftByte:
        return TStorageKind::Integer;
    case TFieldType::ftFloat:
    case TFieldType::ftExtended:
    case TFieldType::ftSingle:
        return TStorageKind::Float;
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
    case TFieldType::ftFMTBcd:
        return TStorageKind::Currency;
    case TFieldType::ftDate:
    case TFieldType::ftTime:
    case TFieldType::ftDateTime:
    case TFieldType::ftTimeStamp:
        return TStorageKind::DateTime;
    case TFieldType::ftBoolean:
        return TStorageKind::Boolean;
    case TFieldType::ftString:
    case TFieldType::ftWideString:
    case TFieldType::ftFixedChar:
    case TFieldType::ftFixedWideChar:
    case TFieldType::ftMemo:
    case TFieldType::ftWideMemo:
    case TFieldType::ftFmtMemo:
    case TFieldType::ftGuid:
        return TStorageKind::Text;
    case TFieldType::ftBytes:
    case TFieldType::ftVarBytes:
    case TFieldType::ftBlob:
    case TFieldType::ftGraphic:
    case TFieldType::ftTypedBinary:
    case TFieldType::ftOraBlob:
        return TStorageKind::Bytes;
    default:
        return TStorageKind::Any;
    }
}

TVarType ValueTypeOf(TFieldType type) {
    switch (type) {
    case TFieldType::ftSmallint:
        return TVarType::varSmallint;
    case TFieldType::ftInteger:
    case TFieldType::ftAutoInc:
        return TVarType::varInteger;
    case TFieldType::ftWord:
        return TVarType::varWord;
    case TFieldType::ftLongWord:
        return TVarType::varLongWord;
    case TFieldType::ftShortint:
        return TVarType::varShortInt;
    case TFieldType::ftByte:
        return TVarType::varByte;
    case TFieldType::ftLargeint:
        return TVarType::varInt64;
    case TFieldType::ftSingle:
        return TVarType::varSingle;
    default:
        break;
    }
    switch (StorageKindOf(type)) {
    case TStorageKind::Float:
        return TVarType::varDouble;
    case TStorageKind::Currency:
        return TVarType::varCurrency;
    case TStorageKind::DateTime:
        return TVarType::varDate;
    case TStorageKind::Boolean:
        return TVarType::varBoolean;
    case TStorageKind::Text:
        return TVarType::varUString;
    case TStorageKind::Bytes:
        return TVarType::varByteArray;
    default:
        return TVarType::varEmpty; // any variant type
    }
}

bool FitsStorageKind(TStorageKind kind, const Variant& value) {
    if (value.IsClear())
        return true;
    switch (kind) {
    case TStorageKind::Integer:
        return value.IsOrdinal() && !value.IsBoolean();
    case TStorageKind::Currency:
        return value.VarType() == TVarType::varCurrency;
    case TStorageKind::Boolean:
        return value.IsBoolean();
    case TStorageKind::Float:
        return value.IsFloat();
    case TStorageKind::DateTime:
        return value.IsDateTime();
    case TStorageKind::Text:
        return value.IsString();
    case TStorageKind::Bytes:
        return value.IsArray();
    case TStorageKind::Any:
        return true;
    }
    return true;
}

// --- TQuorChunkPool ----------------------------------------------------------------------------------------

template <typename T> const T* TQuorChunkPool<T>::Store(const T* data, std::size_t count) {
    if (count == 0)
        return nullptr;
    if (FChunks.empty() || FChunkSize - FUsed < count) {
        FChunkSize = std::max(ChunkSize, count);
        FChunks.push_back(std::make_unique_for_overwrite<T[]>(FChunkSize));
        FUsed = 0;
        FCapacity += FChunkSize;
    }
    T* target = FChunks.back().get() + FUsed;
    std::memcpy(target, data, count * sizeof(T));
    FUsed += count;
    FStored += count;
    return target;
}

template <typename T> void TQuorChunkPool<T>::Clear() {
    FChunks.clear();
    FUsed = FChunkSize = FCapacity = FStored = 0;
}

template class TQuorChunkPool<char16_t>;
template class TQuorChunkPool<char>;

// --- TQuorColumn -------------------------------------------------------------------------------------------

TQuorColumn::TQuorColumn(TFieldType type)
    : FKind(StorageKindOf(type))
    , FValueType(ValueTypeOf(type)) {}

bool TQuorColumn::IsOdd(qsizetype row) const {
    const auto found = std::lower_bound(FOdd.begin(), FOdd.end(), row,
                                        [](const auto& odd, qsizetype r) { return odd.first < r; });
    return found != FOdd.end() && found->first == row;
}

std::vector<std::pair<qsizetype, Variant>>::iterator TQuorColumn::OddAt(qsizetype row) {
    return std::lower_bound(FOdd.begin(), FOdd.end(), row,
                            [](const auto& odd, qsizetype r) { return odd.first < r; });
}

// Rows from `from` on move by `by` (an insert or an erase before them).
void TQuorColumn::ShiftOdd(qsizetype from, qsizetype by) {
    for (auto it = OddAt(from); it != FOdd.end(); ++it)
        it->first += by;
}

Variant TQuorColumn::Get(qsizetype row) const {
    const std::size_t r = std::size_t(row);
    QUOR_ASSERT(r < FNulls.size());
    if (FNulls[r]) {
        if (!FOdd.empty()) {
            const auto found = std::lower_bound(FOdd.begin(), FOdd.end(), row,
                                                [](const auto& odd, qsizetype at) { return odd.first < at; });
            if (found != FOdd.end() && found->first == row)
                return found->second;
        }
        return Variant::Null();
    }
    switch (FKind) {
    case TStorageKind::Integer: {
        Variant value(FIntegers[r]);
        return FValueType == TVarType::varInt64 ? value : value.ConvertTo(FValueType);
    }
    case TStorageKind::Currency:
        return Variant(TCurrency::FromScaled(FIntegers[r]));
    case TStorageKind::Boolean:
        return Variant(FIntegers[r] != 0);
    case TStorageKind::Float:
        return FValueType == TVarType::varSingle ? Variant::FromSingle(float(FFloats[r]))
                                                 : Variant(FFloats[r]);
    case TStorageKind::DateTime:
        return Variant::FromDateTime(FFloats[r]);
    case TStorageKind::Text:
        return Variant(QString(reinterpret_cast<const QChar*>(FTextData[r]), qsizetype(FLengths[r])));
    case TStorageKind::Bytes:
        return Variant(QByteArray(FByteData[r], qsizetype(FLengths[r])));
    case TStorageKind::Any:
        return FVariants[r];
    }
    return Variant::Null();
}

void TQuorColumn::StoreValue(std::size_t r, const Variant& value) {
    const bool fits = FitsStorageKind(FKind, value);
    StoreTyped(r, fits ? value : Variant::Null());
    const auto odd = OddAt(qsizetype(r));
    const bool wasOdd = odd != FOdd.end() && odd->first == qsizetype(r);
    if (fits && wasOdd)
        FOdd.erase(odd);
    else if (!fits && wasOdd)
        odd->second = value;
    else if (!fits)
        FOdd.emplace(odd, qsizetype(r), value);
}

void TQuorColumn::StoreTyped(std::size_t r, const Variant& value) {
    const bool null = value.IsClear();
    FNulls[r] = null;
    switch (FKind) {
    case TStorageKind::Integer:
        FIntegers[r] = null ? 0 : value.ToInt64();
        break;
    case TStorageKind::Currency:
        FIntegers[r] = null ? 0 : value.ToCurrency().Scaled;
        break;
    case TStorageKind::Boolean:
        FIntegers[r] = null ? 0 : (value.ToBoolean() ? 1 : 0);
        break;
    case TStorageKind::Float:
    case TStorageKind::DateTime:
        FFloats[r] = null ? 0.0 : value.ToDouble();
        break;
    case TStorageKind::Text: {
        FLivePoolUnits -= FLengths[r];
        const QString text = null ? QString() : value.ToString();
        FTextData[r] =
            FTextPool.Store(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size()));
        FLengths[r] = quint32(text.size());
        FLivePoolUnits += FLengths[r];
        break;
    }
    case TStorageKind::Bytes: {
        FLivePoolUnits -= FLengths[r];
        const QByteArray bytes = null ? QByteArray() : value.ToBytes();
        FByteData[r] = FBytePool.Store(bytes.constData(), std::size_t(bytes.size()));
        FLengths[r] = quint32(bytes.size());
        FLivePoolUnits += FLengths[r];
        break;
    }
    case TStorageKind::Any:
        FVariants[r] = null ? Variant::Null() : value;
        break;
    }
}

void TQuorColumn::Set(qsizetype row, const Variant& value) {
    QUOR_ASSERT(row >= 0 && row < Count());
    StoreValue(std::size_t(row), value);
    CompactPoolsIfWasteful();
}

void TQuorColumn::InsertSlot(qsizetype row) {
    const auto at = [row](auto& vector) { return vector.begin() + row; };
    FNulls.insert(at(FNulls), true);
    switch (FKind) {
    case TStorageKind::Integer:
    case TStorageKind::Currency:
    case TStorageKind::Boolean:
        FIntegers.insert(at(FIntegers), 0);
        break;
    case TStorageKind::Float:
    case TStorageKind::DateTime:
        FFloats.insert(at(FFloats), 0.0);
        break;
    case TStorageKind::Text:
        FTextData.insert(at(FTextData), nullptr);
        FLengths.insert(at(FLengths), 0);
        break;
    case TStorageKind::Bytes:
        FByteData.insert(at(FByteData), nullptr);
        FLengths.insert(at(FLengths), 0);
        break;
    case TStorageKind::Any:
        FVariants.insert(at(FVariants), Variant::Null());
        break;
    }
}

void TQuorColumn::Insert(qsizetype row, const Variant& value) {
    QUOR_ASSERT(row >= 0 && row <= Count());
    ShiftOdd(row, 1);
    InsertSlot(row);
    StoreValue(std::size_t(row), value);
}

void TQuorColumn::Erase(qsizetype row) {
    QUOR_ASSERT(row >= 0 && row < Count());
    const auto odd = OddAt(row);
    if (odd != FOdd.end() && odd->first == row)
        FOdd.erase(odd);
    ShiftOdd(row, -1);
    const auto at = [row](auto& vector) { return vector.begin() + row; };
    FNulls.erase(at(FNulls));
    switch (FKind) {
    case TStorageKind::Integer:
    case TStorageKind::Currency:
    case TStorageKind::Boolean:
        FIntegers.erase(at(FIntegers));
        break;
    case TStorageKind::Float:
    case TStorageKind::DateTime:
        FFloats.erase(at(FFloats));
        break;
    case TStorageKind::Text:
    case TStorageKind::Bytes:
        FLivePoolUnits -= FLengths[std::size_t(row)];
        FLengths.erase(at(FLengths));
        if (FKind == TStorageKind::Text)
            FTextData.erase(at(FTextData));
        else
            FByteData.erase(at(FByteData));
        break;
    case TStorageKind::Any:
        FVariants.erase(at(FVariants));
        break;
    }
    CompactPoolsIfWasteful();
}

void TQuorColumn::Reserve(qsizetype rows) {
    const std::size_t n = std::size_t(rows);
    FNulls.reserve(n);
    switch (FKind) {
    case TStorageKind::Integer:
    case TStorageKind::Currency:
    case TStorageKind::Boolean:
        FIntegers.reserve(n);
        break;
    case TStorageKind::Float:
    case TStorageKind::DateTime:
        FFloats.reserve(n);
        break;
    case TStorageKind::Text:
        FTextData.reserve(n);
        FLengths.reserve(n);
        break;
    case TStorageKind::Bytes:
        FByteData.reserve(n);
        FLengths.reserve(n);
        break;
    case TStorageKind::Any:
        FVariants.reserve(n);
        break;
    }
}

void TQuorColumn::Clear() {
    FNulls.clear();
    FIntegers.clear();
    FFloats.clear();
    FTextData.clear();
    FByteData.clear();
    FLengths.clear();
    FVariants.clear();
    FTextPool.Clear();
    FBytePool.Clear();
    FLivePoolUnits = 0;
    FOdd.clear();
}

void TQuorColumn::AppendNull() {
    InsertSlot(Count());
}

void TQuorColumn::AppendInteger(qint64 value) {
    FNulls.push_back(false);
    FIntegers.push_back(value);
}

void TQuorColumn::AppendFloat(double value) {
    FNulls.push_back(false);
    FFloats.push_back(value);
}

void TQuorColumn::AppendText(QStringView text) {
    FNulls.push_back(false);
    FTextData.push_back(
        FTextPool.Store(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())));
    FLengths.push_back(quint32(text.size()));
    FLivePoolUnits += std::size_t(text.size());
}

void TQuorColumn::AppendBytes(QByteArrayView bytes) {
    FNulls.push_back(false);
    FByteData.push_back(FBytePool.Store(bytes.data(), std::size_t(bytes.size())));
    FLengths.push_back(quint32(bytes.size()));
    FLivePoolUnits += std::size_t(bytes.size());
}

void TQuorColumn::AppendOdd(const Variant& value) {
    AppendNull();
    FOdd.emplace_back(Count() - 1, value);
}

// Replaced and erased texts stay in the pool; rebuild it once most of it is dead.
void TQuorColumn::CompactPoolsIfWasteful() {
    constexpr std::size_t MinimumWaste = 1 << 20;
    if (FKind == TStorageKind::Text) {
        if (FTextPool.Stored() < MinimumWaste || FTextPool.Stored() < 2 * FLivePoolUnits)
            return;
        TQuorChunkPool<char16_t> pool;
        for (std::size_t r = 0; r < FTextData.size(); ++r)
            FTextData[r] = pool.Store(FTextData[r], FLengths[r]);
        std::swap(pool, FTextPool);
    } else if (FKind == TStorageKind::Bytes) {
        if (FBytePool.Stored() < MinimumWaste || FBytePool.Stored() < 2 * FLivePoolUnits)
            return;
        TQuorChunkPool<char> pool;
        for (std::size_t r = 0; r < FByteData.size(); ++r)
            FByteData[r] = pool.Store(FByteData[r], FLengths[r]);
        std::swap(pool, FBytePool);
    }
}

std::size_t TQuorColumn::MemoryBytes() const {
    return FNulls.capacity() / 8 + FIntegers.capacity() * sizeof(qint64) +
           FFloats.capacity() * sizeof(double) + FTextData.capacity() * sizeof(void*) +
           FByteData.capacity() * sizeof(void*) + FLengths.capacity() * sizeof(quint32) +
           FVariants.capacity() * sizeof(Variant) + FTextPool.Capacity() * sizeof(char16_t) +
           FBytePool.Capacity() + FOdd.capacity() * sizeof(FOdd.front());
}

} // namespace Quor
