/*
 * Stores a table column by column: each TQuorColumn keeps a null flag per row plus one slot vector
 * picked by the storage kind its field type maps to, which is packed integers of the type's width,
 * doubles, handle and length pairs into append-only chunk pools for text and bytes, or whole
 * variants. A value that fails its kind or integer width is kept in FOdd, a list of row and value
 * pairs sorted by row, while its typed slot is stored as null, so Get searches FOdd only for null
 * rows. Inserts, erases and permutations move the slots and renumber FOdd together. Replaced or
 * erased runs stay in the pools as dead units until the live share falls to half, when the live
 * runs are copied into a fresh pool.
 */
#include "Platform/Data/ColumnStore.h"

#include "Platform/QuorAssert.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <limits>

QUOR_UNIT("Source/Platform/Data/ColumnStore");

namespace Quor {

namespace {

// Makes a large fresh block resident in one call. Written row by row it would fault page by page, and a
// page fault costs many times the copy into the page (the more so in a virtual machine).
void Prefault(const void* data, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    constexpr std::size_t MinimumBytes = 256 * 1024;
    // Smaller blocks are left to fault in page by page as they are written.
    if (bytes < MinimumBytes)
        return;
    // Queried once and kept; the mask rounding below relies on the page size being a power of two.
    static const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    // Only whole pages inside the block are populated: with 4096-byte pages, a block at 0x1010 of
    // 0x40000 bytes gives begin 0x2000 and end 0x41000, so the partial pages at both ends are
    // skipped.
    const std::uintptr_t begin = (std::uintptr_t(data) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (std::uintptr_t(data) + bytes) & ~(page - 1);
    // A block that holds no whole page after rounding leaves end at or below begin, and nothing is
    // populated.
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE); // a hint: failure is fine
#else
    Q_UNUSED(data);
    Q_UNUSED(bytes);
#endif
}

} // namespace

// Maps each field type to the slot vector its values live in; a type not listed falls to Any and
// is held as a whole variant.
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

// Byte width of a packed integer slot. Fits checks signed ranges, so the unsigned ftByte and
// ftWord get the next wider width to hold all their values (255 needs two bytes, 65535 four), and
// every type not listed, ftLongWord and ftCurrency among them, gets eight.
int IntegerWidthOf(TFieldType type) {
    switch (type) {
    case TFieldType::ftBoolean:
    case TFieldType::ftShortint:
        return 1;
    case TFieldType::ftSmallint:
    case TFieldType::ftByte:
        return 2;
    case TFieldType::ftInteger:
    case TFieldType::ftAutoInc:
    case TFieldType::ftWord:
        return 4;
    default:
        return 8;
    }
}

// The variant type Get hands back: integer types keep their exact variant type so Get converts the
// stored qint64 into it, ftSingle stays single, and the rest follow their storage kind, with Any
// giving varEmpty.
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

// A null always fits, since every kind stores it as a set null flag. Integer slots refuse booleans
// and currency slots take only varCurrency, so such values end up in FOdd.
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
    // Reached only for a kind value outside the enumeration.
    return true;
}

// --- TQuorChunkPool ----------------------------------------------------------------------------------------

template <typename T> bool TQuorChunkPool<T>::Store(const T* data, std::size_t count, quint32& handle) {
    // An empty run gets handle 0, but chunk 0 at offset 0 also encodes as 0, so callers tell empty
    // runs by their length, not their handle.
    handle = 0;
    if (count == 0)
        return true;
    // A run never spans chunks: when the current chunk's free tail is too short, a new chunk
    // starts and that tail stays unused.
    if (FChunks.empty() || FChunkSize - FUsed < count) {
        // Refused once MaxChunks chunks exist; StoreRun then compacts and tries once more.
        if (FChunks.size() >= MaxChunks)
            return false;
        // A run longer than ChunkSize gets a chunk of exactly its own size.
        FChunkSize = std::max(ChunkSize, count);
        FChunks.push_back(std::make_unique_for_overwrite<T[]>(FChunkSize));
        Prefault(FChunks.back().get(), FChunkSize * sizeof(T));
        FUsed = 0;
        FCapacity += FChunkSize;
    }
    T* target = FChunks.back().get() + FUsed;
    std::memcpy(target, data, count * sizeof(T));
    // The chunk index sits above OffsetBits and the offset below: the third chunk at offset 100
    // gives (2 << OffsetBits) | 100.
    handle = quint32((FChunks.size() - 1) << OffsetBits | FUsed);
    FUsed += count;
    // FStored counts every unit stored since the pool was built, dead ones included, and is what
    // CompactPoolsIfWasteful weighs against the live count; FCapacity counts allocated units for
    // MemoryBytes.
    FStored += count;
    return true;
}

template <typename T> void TQuorChunkPool<T>::Clear() {
    FChunks.clear();
    FUsed = FChunkSize = FCapacity = FStored = 0;
}

// The text pool holds UTF-16 code units and the byte pool raw bytes; only these two pool types are
// built here.
template class TQuorChunkPool<char16_t>;
template class TQuorChunkPool<char>;

// --- TQuorPackedIntegers -----------------------------------------------------------------------------------

bool TQuorPackedIntegers::Fits(qint64 value) const {
    // Compares the value with the signed range of the slot width; width 8 holds any qint64.
    switch (FWidth) {
    case 1:
        return value >= std::numeric_limits<qint8>::min() && value <= std::numeric_limits<qint8>::max();
    case 2:
        return value >= std::numeric_limits<qint16>::min() && value <= std::numeric_limits<qint16>::max();
    case 4:
        return value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max();
    default:
        return true;
    }
}

// Slots lie back to back in one flat byte vector, slot i at byte i × FWidth.
void TQuorPackedIntegers::Set(std::size_t index, qint64 value) {
    QUOR_ASSERT(Fits(value));
    Write(FBytes.data() + index * std::size_t(FWidth), value);
}

void TQuorPackedIntegers::Insert(std::size_t index, qint64 value) {
    QUOR_ASSERT(Fits(value));
    const std::size_t at = index * std::size_t(FWidth);
    // Opens a zeroed gap of one slot, moving every later slot up by FWidth bytes.
    FBytes.insert(FBytes.begin() + std::ptrdiff_t(at), std::size_t(FWidth), 0);
    Write(FBytes.data() + at, value);
}

// order[i] is the old index of the value that goes to new position i.
void TQuorPackedIntegers::Permute(const std::vector<quint32>& order) {
    const std::size_t width = std::size_t(FWidth);
    std::vector<unsigned char> moved(FBytes.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        std::memcpy(moved.data() + i * width, FBytes.data() + std::size_t(order[i]) * width, width);
    FBytes.swap(moved);
}

void TQuorPackedIntegers::Erase(std::size_t index) {
    const auto at = FBytes.begin() + std::ptrdiff_t(index * std::size_t(FWidth));
    FBytes.erase(at, at + FWidth);
}

// --- TQuorColumn -------------------------------------------------------------------------------------------

TQuorColumn::TQuorColumn(TFieldType type)
    : FKind(StorageKindOf(type))
    , FValueType(ValueTypeOf(type))
    , FIntegers(IntegerWidthOf(type)) {}

// FOdd is kept sorted by row, so a binary search finds a row's entry.
bool TQuorColumn::IsOdd(qsizetype row) const {
    const auto found = std::lower_bound(FOdd.begin(), FOdd.end(), row,
                                        [](const auto& odd, qsizetype r) { return odd.first < r; });
    return found != FOdd.end() && found->first == row;
}

// Gives the first entry at or after row: the row's own entry if it has one, otherwise the position
// where a new entry keeps the order.
std::vector<std::pair<qsizetype, Variant>>::iterator TQuorColumn::OddAt(qsizetype row) {
    return std::lower_bound(FOdd.begin(), FOdd.end(), row,
                            [](const auto& odd, qsizetype r) { return odd.first < r; });
}

// Rows from `from` on move by `by` (an insert or an erase before them).
void TQuorColumn::ShiftOdd(qsizetype from, qsizetype by) {
    // Every entry from `from` on moves by the same amount, so the order holds; Erase drops the
    // entry at `from` before shifting down so the next row's entry cannot land on it.
    for (auto it = OddAt(from); it != FOdd.end(); ++it)
        it->first += by;
}

Variant TQuorColumn::Get(qsizetype row) const {
    const std::size_t r = std::size_t(row);
    QUOR_ASSERT(r < FNulls.size());
    // A null row may still hold an odd value, since StoreValue writes the typed slot as null for a
    // value that does not fit.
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
        // Integers are held as qint64; a Smallint column's value is converted back to varSmallint,
        // a Largeint one is returned as it is.
        return FValueType == TVarType::varInt64 ? value : value.ConvertTo(FValueType);
    }
    case TStorageKind::Currency:
        // Currency is held as its scaled integer in the packed slots.
        return Variant(TCurrency::FromScaled(FIntegers[r]));
    case TStorageKind::Boolean:
        return Variant(FIntegers[r] != 0);
    case TStorageKind::Float:
        // A Single column stores doubles but reads back a single, so a stored value comes back at
        // float precision.
        return FValueType == TVarType::varSingle ? Variant::FromSingle(float(FFloats[r]))
                                                 : Variant(FFloats[r]);
    case TStorageKind::DateTime:
        return Variant::FromDateTime(FFloats[r]);
    case TStorageKind::Text: {
        const QStringView text = GetText(row);
        return Variant(QString(text.data(), text.size()));
    }
    case TStorageKind::Bytes: {
        const TRun<char> run = RunAt(FBytePool, r);
        // A zero-length run yields an empty QByteArray without touching its handle, as handle 0
        // may belong to another row's run.
        return Variant(run.Length ? QByteArray(run.Data, qsizetype(run.Length)) : QByteArray());
    }
    case TStorageKind::Any:
        return FVariants[r];
    }
    return Variant::Null();
}

// An integer must also fit the slot width: 70000 passes the kind check in a Smallint column but
// fails the two-byte range, so it is kept as odd.
bool TQuorColumn::FitsTyped(const Variant& value) const {
    if (!FitsStorageKind(FKind, value))
        return false;
    return FKind != TStorageKind::Integer || value.IsClear() || FIntegers.Fits(value.ToInt64());
}

// Writes the typed slot, null when the value does not fit, then brings FOdd into line: the entry
// is removed when a fitting value replaces an odd one, updated when one odd value replaces
// another, and inserted at its sorted place for a new odd value.
void TQuorColumn::StoreValue(std::size_t r, const Variant& value) {
    const bool fits = FitsTyped(value);
    StoreTyped(r, fits ? value : Variant::Null());
    // Looked up after StoreTyped; a compaction inside it moves pool runs only, so FOdd and this
    // iterator are untouched.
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
    // A null writes zero into numeric slots and an empty run into the pools, so only FNulls tells
    // a null from a stored zero or empty text.
    const bool null = value.IsClear();
    FNulls[r] = null;
    switch (FKind) {
    case TStorageKind::Integer:
        FIntegers.Set(r, null ? 0 : value.ToInt64());
        break;
    case TStorageKind::Currency:
        FIntegers.Set(r, null ? 0 : value.ToCurrency().Scaled);
        break;
    case TStorageKind::Boolean:
        FIntegers.Set(r, null ? 0 : (value.ToBoolean() ? 1 : 0));
        break;
    case TStorageKind::Float:
    case TStorageKind::DateTime:
        FFloats[r] = null ? 0.0 : value.ToDouble();
        break;
    case TStorageKind::Text: {
        const QString text = null ? QString() : value.ToString();
        StoreRun(FTextPool, r, reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size()));
        break;
    }
    case TStorageKind::Bytes: {
        const QByteArray bytes = null ? QByteArray() : value.ToBytes();
        StoreRun(FBytePool, r, bytes.constData(), std::size_t(bytes.size()));
        break;
    }
    case TStorageKind::Any:
        FVariants[r] = null ? Variant::Null() : value;
        break;
    }
}

// A pool that has run out of handles is compacted first; one that is still full holds gigabytes of live
// text, and the value is refused.
template <typename T>
void TQuorColumn::StoreRun(TQuorChunkPool<T>& pool, std::size_t r, const T* data, std::size_t count) {
    // The old run leaves the live count before its length and handle are cleared, since PoolUnits
    // reads them; once cleared, a compaction below no longer copies the old run, and a throw
    // leaves the row with an empty run.
    FLivePoolUnits -= PoolUnits(pool, r);
    FLengths[r] = 0;
    FRefs[r] = 0;
    if (count == 0)
        return;
    // Lengths beyond quint16 are accepted because long runs carry a 32-bit length prefix.
    if (count > std::numeric_limits<quint32>::max())
        throw EDatabaseError(QStringLiteral("A value is too long for the column"));
    std::vector<T> prefixed;
    // A run of LongRun units or more cannot keep its length in the 16-bit FLengths, so a quint32
    // length is copied in front of the data, taking PrefixUnits<T> units, and FLengths holds
    // LongRun as a marker; shorter runs have no prefix.
    if (count >= LongRun) {
        prefixed.resize(PrefixUnits<T> + count);
        const quint32 length = quint32(count);
        std::memcpy(prefixed.data(), &length, sizeof(length));
        std::memcpy(prefixed.data() + PrefixUnits<T>, data, count * sizeof(T));
        data = prefixed.data();
    }
    // A 10-unit text takes 10 units; a text of LongRun units takes PrefixUnits<T> more.
    const std::size_t units = count >= LongRun ? PrefixUnits<T> + count : count;
    quint32 handle = 0;
    // On failure the pools are compacted once and the store retried; a second failure throws.
    if (!pool.Store(data, units, handle)) {
        CompactPools();
        if (!pool.Store(data, units, handle))
            throw EDatabaseError(QStringLiteral("The column cannot hold more text or binary data"));
    }
    FRefs[r] = handle;
    FLengths[r] = count >= LongRun ? LongRun : quint16(count);
    // The live count includes prefix units, matching what Store added to the pool's stored count.
    FLivePoolUnits += units;
}

void TQuorColumn::Set(qsizetype row, const Variant& value) {
    QUOR_ASSERT(row >= 0 && row < Count());
    StoreValue(std::size_t(row), value);
    CompactPoolsIfWasteful();
}

// Adds a null row at row to FNulls and to the one slot vector of this kind, holding zero or an
// empty run; FOdd is left to the caller.
void TQuorColumn::InsertSlot(qsizetype row) {
    const auto at = [row](auto& vector) { return vector.begin() + row; };
    FNulls.insert(at(FNulls), true);
    switch (FKind) {
    case TStorageKind::Integer:
    case TStorageKind::Currency:
    case TStorageKind::Boolean:
        FIntegers.Insert(std::size_t(row), 0);
        break;
    case TStorageKind::Float:
    case TStorageKind::DateTime:
        FFloats.insert(at(FFloats), 0.0);
        break;
    case TStorageKind::Text:
    case TStorageKind::Bytes:
        FRefs.insert(at(FRefs), 0);
        FLengths.insert(at(FLengths), 0);
        break;
    case TStorageKind::Any:
        FVariants.insert(at(FVariants), Variant::Null());
        break;
    }
}

void TQuorColumn::Insert(qsizetype row, const Variant& value) {
    QUOR_ASSERT(row >= 0 && row <= Count());
    // Entries from row on shift up before the value is stored, so an odd entry StoreValue adds at
    // row is not shifted with them.
    ShiftOdd(row, 1);
    InsertSlot(row);
    StoreValue(std::size_t(row), value);
}

void TQuorColumn::Erase(qsizetype row) {
    QUOR_ASSERT(row >= 0 && row < Count());
    // The row's own odd entry is dropped before the shift, so the entry of row + 1 can move down
    // onto row.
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
        FIntegers.Erase(std::size_t(row));
        break;
    case TStorageKind::Float:
    case TStorageKind::DateTime:
        FFloats.erase(at(FFloats));
        break;
    case TStorageKind::Text:
    case TStorageKind::Bytes:
        // The run stays in the pool as dead units; only the live count drops, and the
        // CompactPoolsIfWasteful below may reclaim it.
        FLivePoolUnits -= FKind == TStorageKind::Text ? PoolUnits(FTextPool, std::size_t(row))
                                                      : PoolUnits(FBytePool, std::size_t(row));
        FLengths.erase(at(FLengths));
        FRefs.erase(at(FRefs));
        break;
    case TStorageKind::Any:
        FVariants.erase(at(FVariants));
        break;
    }
    CompactPoolsIfWasteful();
}

// Reserves room for rows and makes large slot arrays resident at once; Prefault acts only on
// blocks of at least 256 KiB, such as a handle vector of 65536 rows at four bytes each. Variant
// slots are reserved but not prefaulted.
void TQuorColumn::Reserve(qsizetype rows) {
    const std::size_t n = std::size_t(rows);
    FNulls.reserve(n);
    switch (FKind) {
    case TStorageKind::Integer:
    case TStorageKind::Currency:
    case TStorageKind::Boolean:
        FIntegers.Reserve(n);
        Prefault(FIntegers.Data(), FIntegers.CapacityBytes());
        break;
    case TStorageKind::Float:
    case TStorageKind::DateTime:
        FFloats.reserve(n);
        Prefault(FFloats.data(), FFloats.capacity() * sizeof(double));
        break;
    case TStorageKind::Text:
    case TStorageKind::Bytes:
        FRefs.reserve(n);
        FLengths.reserve(n);
        Prefault(FRefs.data(), FRefs.capacity() * sizeof(quint32));
        Prefault(FLengths.data(), FLengths.capacity() * sizeof(quint16));
        break;
    case TStorageKind::Any:
        FVariants.reserve(n);
        break;
    }
}

// Leaves a column with no rows; the kind, value type and integer width set by the constructor
// remain.
void TQuorColumn::Clear() {
    FNulls.clear();
    FIntegers.Clear();
    FFloats.clear();
    FRefs.clear();
    FLengths.clear();
    FVariants.clear();
    FTextPool.Clear();
    FBytePool.Clear();
    FLivePoolUnits = 0;
    FOdd.clear();
}

namespace {
// New position i takes the value moved from old position order[i]; the swap then drops the old
// vector.
template <typename Vector> void PermuteVector(Vector& values, const std::vector<quint32>& order) {
    Vector moved(values.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        moved[i] = std::move(values[order[i]]);
    values.swap(moved);
}
} // namespace

// One column at a time, so that at most one column's slots exist twice; pools stay where they are.
void TQuorColumn::Permute(const std::vector<quint32>& order) {
    // order must name each old row exactly once; the assert checks only its length.
    QUOR_ASSERT(order.size() == FNulls.size());
    PermuteVector(FNulls, order);
    switch (FKind) {
    case TStorageKind::Integer:
    case TStorageKind::Currency:
    case TStorageKind::Boolean:
        FIntegers.Permute(order);
        break;
    case TStorageKind::Float:
    case TStorageKind::DateTime:
        PermuteVector(FFloats, order);
        break;
    case TStorageKind::Text:
    case TStorageKind::Bytes:
        PermuteVector(FRefs, order);
        PermuteVector(FLengths, order);
        break;
    case TStorageKind::Any:
        PermuteVector(FVariants, order);
        break;
    }
    if (FOdd.empty())
        return;
    // Inverts order so newRow[old] is the new position of an old row: with order {2, 0, 1}, newRow
    // becomes {1, 2, 0}, and an odd value at old row 2 moves to row 0.
    std::vector<quint32> newRow(order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        newRow[order[i]] = quint32(i);
    for (auto& odd : FOdd)
        odd.first = qsizetype(newRow[std::size_t(odd.first)]);
    // The renumbering does not keep row order, so FOdd is sorted again for the binary searches.
    std::sort(FOdd.begin(), FOdd.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

void TQuorColumn::AppendNull() {
    // Appending at Count() needs no FOdd shift, as no entry lies at or after the new row.
    InsertSlot(Count());
}

void TQuorColumn::AppendInteger(qint64 value) {
    // An integer outside the slot width goes to FOdd as in StoreValue; one that fits is pushed
    // straight into the packed slots.
    if (!FIntegers.Fits(value)) {
        AppendOdd(Variant(value));
        return;
    }
    FNulls.push_back(false);
    FIntegers.PushBack(value);
}

void TQuorColumn::AppendFloat(double value) {
    FNulls.push_back(false);
    FFloats.push_back(value);
}

void TQuorColumn::AppendText(QStringView text) {
    // The row's slots are pushed empty first, so StoreRun finds no old run to take off the live
    // count.
    FNulls.push_back(false);
    FRefs.push_back(0);
    FLengths.push_back(0);
    StoreRun(FTextPool, FLengths.size() - 1, reinterpret_cast<const char16_t*>(text.utf16()),
             std::size_t(text.size()));
}

void TQuorColumn::AppendBytes(QByteArrayView bytes) {
    FNulls.push_back(false);
    FRefs.push_back(0);
    FLengths.push_back(0);
    StoreRun(FBytePool, FLengths.size() - 1, bytes.data(), std::size_t(bytes.size()));
}

void TQuorColumn::AppendOdd(const Variant& value) {
    AppendNull();
    // emplace_back keeps FOdd sorted because the new row is the last one.
    FOdd.emplace_back(Count() - 1, value);
}

// Replaced and erased texts stay in the pool; rebuild it once most of it is dead.
void TQuorColumn::CompactPoolsIfWasteful() {
    // Compaction waits for at least 2^20 stored units. With 3,000,000 units stored and 1,200,000
    // live it runs (3,000,000 ≥ 2,400,000); with 1,600,000 live it does not.
    constexpr std::size_t MinimumWaste = 1 << 20;
    const std::size_t stored = FKind == TStorageKind::Text ? FTextPool.Stored() : FBytePool.Stored();
    if ((FKind == TStorageKind::Text || FKind == TStorageKind::Bytes) && stored >= MinimumWaste &&
        stored >= 2 * FLivePoolUnits)
        CompactPools();
}

// Copies the live runs into a new pool; the rows' handles follow them.
template <typename T> void TQuorColumn::Recompact(TQuorChunkPool<T>& pool) {
    // Store writes each new handle straight into FRefs[r]; rows of length 0 are skipped, as handle
    // 0 names no run of theirs.
    TQuorChunkPool<T> compact;
    for (std::size_t r = 0; r < FRefs.size(); ++r)
        if (FLengths[r] != 0)
            compact.Store(pool.Resolve(FRefs[r]), PoolUnits(pool, r), FRefs[r]); // fewer units than before
    // After the swap the pool's stored count equals the live count, so the waste ratio starts
    // afresh.
    std::swap(pool, compact);
}

void TQuorColumn::CompactPools() {
    // Only the pool matching this column's kind is rebuilt.
    if (FKind == TStorageKind::Text)
        Recompact(FTextPool);
    else if (FKind == TStorageKind::Bytes)
        Recompact(FBytePool);
}

std::size_t TQuorColumn::MemoryBytes() const {
    // Counts allocated capacity rather than used size: FNulls as one bit per row, and the pools by
    // all units of their chunks, dead runs and unused tails included.
    return FNulls.capacity() / 8 + FIntegers.CapacityBytes() + FFloats.capacity() * sizeof(double) +
           FRefs.capacity() * sizeof(quint32) + FLengths.capacity() * sizeof(quint16) +
           FVariants.capacity() * sizeof(Variant) + FTextPool.Capacity() * sizeof(char16_t) +
           FBytePool.Capacity() + FOdd.capacity() * sizeof(FOdd.front());
}

} // namespace Quor
