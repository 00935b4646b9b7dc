#pragma once
// The rows of a data set, kept in memory by column: one typed vector per field and a null mask, texts and
// byte strings packed into chunked pools. Moving through rows costs nothing and a million rows of a few
// columns fit in a fraction of what one variant per cell would take.

#include "Platform/Data/DataTypes.h"
#include "Platform/QuorVariant.h"

#include <QByteArrayView>
#include <QStringView>

#include <memory>
#include <vector>

namespace Quor {

enum class TStorageKind { Integer, Float, Currency, DateTime, Boolean, Text, Bytes, Any };

TStorageKind StorageKindOf(TFieldType type);
// The variant type a field of this type hands out.
TVarType ValueTypeOf(TFieldType type);
// Whether a column of this kind keeps the value in its typed storage; Null and Unassigned always fit.
bool FitsStorageKind(TStorageKind kind, const Variant& value);

// Append-only storage for runs of T that never move once stored, so rows can point into it.
template <typename T> class TQuorChunkPool {
public:
    const T* Store(const T* data, std::size_t count);
    std::size_t Capacity() const { return FCapacity; }
    std::size_t Stored() const { return FStored; }
    void Clear();

private:
    static constexpr std::size_t ChunkSize = 256 * 1024;
    std::vector<std::unique_ptr<T[]>> FChunks;
    std::size_t FUsed = 0;      // used in the last chunk
    std::size_t FChunkSize = 0; // size of the last chunk
    std::size_t FCapacity = 0;
    std::size_t FStored = 0;
};

class TQuorColumn {
public:
    explicit TQuorColumn(TFieldType type);

    TStorageKind GetKind() const { return FKind; }
    qsizetype Count() const { return qsizetype(FNulls.size()); }
    bool IsNull(qsizetype row) const { return FNulls[std::size_t(row)] && (FOdd.empty() || !IsOdd(row)); }
    Variant Get(qsizetype row) const;
    // Odd values are values of another kind than the column's (a text in a number column, a fraction in an
    // integer column), kept aside exactly as given; their typed slot reads as null.
    bool HasOddValues() const { return !FOdd.empty(); }
    bool IsOdd(qsizetype row) const;
    // The text of a Text column's non-null, not odd row, viewed in place; valid until the column changes.
    QStringView GetText(qsizetype row) const {
        return QStringView(FTextData[std::size_t(row)], qsizetype(FLengths[std::size_t(row)]));
    }
    // The typed slot of a row that is neither null nor odd: Integer, Currency (scaled) and Boolean columns
    // keep integers, Float and DateTime columns floats.
    qint64 GetInteger(qsizetype row) const { return FIntegers[std::size_t(row)]; }
    double GetFloat(qsizetype row) const { return FFloats[std::size_t(row)]; }
    // A value of the column's kind is stored typed; any other is kept as an odd value.
    void Set(qsizetype row, const Variant& value);
    void Insert(qsizetype row, const Variant& value);
    void Erase(qsizetype row);
    void Reserve(qsizetype rows);
    void Clear();

    // Loader fast paths: append one value without going through a variant.
    void AppendNull();
    void AppendInteger(qint64 value); // Integer, Currency (scaled) and Boolean columns
    void AppendFloat(double value);   // Float and DateTime columns
    void AppendText(QStringView text);
    void AppendBytes(QByteArrayView bytes);
    void AppendOdd(const Variant& value);

    // Bytes held, pools included.
    std::size_t MemoryBytes() const;

private:
    void InsertSlot(qsizetype row);
    void StoreValue(std::size_t row, const Variant& value);
    void StoreTyped(std::size_t row, const Variant& value);
    void CompactPoolsIfWasteful();
    std::vector<std::pair<qsizetype, Variant>>::iterator OddAt(qsizetype row);
    void ShiftOdd(qsizetype from, qsizetype by);

    TStorageKind FKind;
    TVarType FValueType;
    std::vector<bool> FNulls;
    std::vector<qint64> FIntegers;
    std::vector<double> FFloats;
    std::vector<const char16_t*> FTextData;
    std::vector<const char*> FByteData;
    std::vector<quint32> FLengths;
    std::vector<Variant> FVariants;
    TQuorChunkPool<char16_t> FTextPool;
    TQuorChunkPool<char> FBytePool;
    std::size_t FLivePoolUnits = 0;
    std::vector<std::pair<qsizetype, Variant>> FOdd; // by row, ascending
};

} // namespace Quor
