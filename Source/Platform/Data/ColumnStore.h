#pragma once
// The rows of a data set, kept in memory by column: one typed vector per field and a null mask, texts and
// byte strings packed into chunked pools. Moving through rows costs nothing and a million rows of a few
// columns fit in a fraction of what one variant per cell would take.

#include "Platform/Data/DataTypes.h"
#include "Platform/QuorVariant.h"

#include <QByteArrayView>
#include <QStringView>

#include <cstring>
#include <memory>
#include <vector>

namespace Quor {

enum class TStorageKind { Integer, Float, Currency, DateTime, Boolean, Text, Bytes, Any };

TStorageKind StorageKindOf(TFieldType type);
// Bytes per value of an Integer, Currency or Boolean column of this type.
int IntegerWidthOf(TFieldType type);
// The variant type a field of this type hands out.
TVarType ValueTypeOf(TFieldType type);
// Whether a column of this kind keeps the value in its typed storage; Null and Unassigned always fit.
bool FitsStorageKind(TStorageKind kind, const Variant& value);

// Append-only storage for runs of T that never move once stored. A run is found again by a 32-bit handle
// (its chunk and its place there), half the size of a pointer, which a million rows feel.
template <typename T> class TQuorChunkPool {
public:
    static constexpr int OffsetBits = 18;
    static constexpr std::size_t ChunkSize = std::size_t(1) << OffsetBits;
    static constexpr std::size_t MaxChunks = std::size_t(1) << (32 - OffsetBits);

    // Copies the run into the pool; false when the pool has run out of handles (only past gigabytes).
    bool Store(const T* data, std::size_t count, quint32& handle);
    const T* Resolve(quint32 handle) const {
        return FChunks[handle >> OffsetBits].get() + (handle & (ChunkSize - 1));
    }
    std::size_t Capacity() const { return FCapacity; }
    std::size_t Stored() const { return FStored; }
    void Clear();

private:
    std::vector<std::unique_ptr<T[]>> FChunks;
    std::size_t FUsed = 0;      // used in the last chunk
    std::size_t FChunkSize = 0; // size of the last chunk (a run longer than ChunkSize has one of its own)
    std::size_t FCapacity = 0;
    std::size_t FStored = 0;
};

// Whole numbers in as many bytes as the column's type needs (1, 2, 4 or 8): a Boolean or a 32-bit integer
// column takes an eighth or a half of what 64-bit slots would.
class TQuorPackedIntegers {
public:
    explicit TQuorPackedIntegers(int width = 8)
        : FWidth(width) {}
    bool Fits(qint64 value) const;
    qint64 operator[](std::size_t index) const {
        const unsigned char* at = FBytes.data() + index * std::size_t(FWidth);
        switch (FWidth) {
        case 1:
            return qint8(*at);
        case 2:
            return Read<qint16>(at);
        case 4:
            return Read<qint32>(at);
        default:
            return Read<qint64>(at);
        }
    }
    // `value` must fit.
    void Set(std::size_t index, qint64 value);
    void PushBack(qint64 value) {
        unsigned char bytes[sizeof(qint64)];
        Write(bytes, value);
        FBytes.insert(FBytes.end(), bytes, bytes + FWidth);
    }
    void Insert(std::size_t index, qint64 value);
    void Erase(std::size_t index);
    void Permute(const std::vector<quint32>& order);
    void Reserve(std::size_t count) { FBytes.reserve(count * std::size_t(FWidth)); }
    void Clear() { FBytes.clear(); }
    std::size_t CapacityBytes() const { return FBytes.capacity(); }
    const unsigned char* Data() const { return FBytes.data(); }

private:
    template <typename T> static T Read(const unsigned char* at) {
        T value;
        std::memcpy(&value, at, sizeof(T));
        return value;
    }
    void Write(unsigned char* at, qint64 value) const {
        switch (FWidth) {
        case 1:
            *at = static_cast<unsigned char>(qint8(value));
            break;
        case 2:
            WriteNarrow(at, qint16(value));
            break;
        case 4:
            WriteNarrow(at, qint32(value));
            break;
        default:
            WriteNarrow(at, value);
            break;
        }
    }
    template <typename T> static void WriteNarrow(unsigned char* at, T value) {
        std::memcpy(at, &value, sizeof(T));
    }

    int FWidth;
    std::vector<unsigned char> FBytes;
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
        const TRun<char16_t> run = RunAt(FTextPool, std::size_t(row));
        return QStringView(run.Data, qsizetype(run.Length));
    }
    // The typed slot of a row that is neither null nor odd: Integer, Currency (scaled) and Boolean columns
    // keep integers, Float and DateTime columns floats.
    qint64 GetInteger(qsizetype row) const { return FIntegers[std::size_t(row)]; }
    double GetFloat(qsizetype row) const { return FFloats[std::size_t(row)]; }
    // A value of the column's kind is stored typed; any other is kept as an odd value, and so is a number
    // too large for the column's integer width.
    void Set(qsizetype row, const Variant& value);
    void Insert(qsizetype row, const Variant& value);
    void Erase(qsizetype row);
    void Reserve(qsizetype rows);
    void Clear();
    // Reorders the rows: row i becomes the row that was at order[i]; `order` is a permutation of the rows.
    void Permute(const std::vector<quint32>& order);

    // Loader fast paths: append one value without going through a variant.
    void AppendNull();
    void AppendInteger(qint64 value); // Integer, Currency (scaled) and Boolean columns; odd when too large
    void AppendFloat(double value);   // Float and DateTime columns
    void AppendText(QStringView text);
    void AppendBytes(QByteArrayView bytes);
    void AppendOdd(const Variant& value);

    // Bytes held, pools included.
    std::size_t MemoryBytes() const;

private:
    template <typename T> struct TRun {
        const T* Data;
        std::size_t Length;
    };
    // Lengths up to LongRun - 1 are kept beside the handle; a longer run starts with its length, as a
    // quint32, in the pool.
    static constexpr quint16 LongRun = 0xFFFF;
    template <typename T> static constexpr std::size_t PrefixUnits = sizeof(quint32) / sizeof(T);
    template <typename T> TRun<T> RunAt(const TQuorChunkPool<T>& pool, std::size_t row) const {
        const quint16 length = FLengths[row];
        if (length == 0)
            return {nullptr, 0};
        const T* data = pool.Resolve(FRefs[row]);
        if (length != LongRun)
            return {data, length};
        quint32 longLength;
        std::memcpy(&longLength, data, sizeof(longLength));
        return {data + PrefixUnits<T>, longLength};
    }
    // Units a row's run takes in the pool, its length prefix included.
    template <typename T> std::size_t PoolUnits(const TQuorChunkPool<T>& pool, std::size_t row) const {
        const std::size_t length = RunAt(pool, row).Length;
        return length >= LongRun ? length + PrefixUnits<T> : length;
    }

    void InsertSlot(qsizetype row);
    void StoreValue(std::size_t row, const Variant& value);
    bool FitsTyped(const Variant& value) const;
    void StoreTyped(std::size_t row, const Variant& value);
    template <typename T> void StoreRun(TQuorChunkPool<T>& pool, std::size_t row, const T* data, std::size_t count);
    void CompactPoolsIfWasteful();
    void CompactPools();
    template <typename T> void Recompact(TQuorChunkPool<T>& pool);
    std::vector<std::pair<qsizetype, Variant>>::iterator OddAt(qsizetype row);
    void ShiftOdd(qsizetype from, qsizetype by);

    TStorageKind FKind;
    TVarType FValueType;
    std::vector<bool> FNulls;
    TQuorPackedIntegers FIntegers;
    std::vector<double> FFloats;
    // Texts and byte strings: a handle into the pool and the length, in units of the pool (LongRun for a
    // long run).
    std::vector<quint32> FRefs;
    std::vector<quint16> FLengths;
    std::vector<Variant> FVariants;
    TQuorChunkPool<char16_t> FTextPool;
    TQuorChunkPool<char> FBytePool;
    std::size_t FLivePoolUnits = 0;
    std::vector<std::pair<qsizetype, Variant>> FOdd; // by row, ascending
};

} // namespace Quor
