/*
 * Turns each sort rule's values into 64-bit integer keys and sorts record numbers by those keys.
 * CommonKind picks one kind shared by all non-clear values of a rule. Integers, booleans,
 * currency, floats and date-times map straight to keys; texts are ranked among their lower-cased
 * forms; mixed kinds are ranked with CompareForSort. SortRecords reads every rule's values through
 * the stage once and stores the keys in one flat array, negating those of descending rules. It
 * then sorts positions by frozen rank, then by the keys rule by rule, then by model row.
 */
#include "DataGrid/QuorGridSortKeys.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>

namespace Quor {

namespace {

// None means no non-clear value has been seen yet. Mixed covers differing kinds and any value
// KindOf cannot map directly.
enum class TKeyKind { None, Integer, Float, Currency, DateTime, Boolean, Text, Mixed };

// Null and Unassigned order before every value; their relative order is free.
constexpr std::int64_t ClearKey = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t MillisecondsPerDay = 86400000;

// The tests run in this order, so a value that passes several of them gets the first matching
// kind. Unsigned 64-bit ordinals fall to Mixed, which keeps values above the int64 range away from
// ToInt64.
TKeyKind KindOf(const Variant& value) {
    if (value.IsString())
        return TKeyKind::Text;
    if (value.IsBoolean())
        return TKeyKind::Boolean;
    if (value.IsDateTime())
        return TKeyKind::DateTime;
    if (value.VarType() == TVarType::varCurrency)
        return TKeyKind::Currency;
    if (value.IsFloat())
        return TKeyKind::Float;
    if (value.IsOrdinal() && value.VarType() != TVarType::varUInt64)
        return TKeyKind::Integer;
    return TKeyKind::Mixed;
}

// Clear values are skipped. An empty list, or one with only clear values, yields None, and
// MakeSortKeys then gives every value ClearKey.
TKeyKind CommonKind(const std::vector<Variant>& values) {
    TKeyKind kind = TKeyKind::None;
    for (const Variant& value : values) {
        if (value.IsClear())
            continue;
        const TKeyKind own = KindOf(value);
        if (kind == TKeyKind::None)
            kind = own;
        else if (kind != own)
            return TKeyKind::Mixed;
    }
    return kind;
}

// Doubles to integers of the same order; -0 and +0 are equal as the comparison has them.
std::int64_t FloatKey(double value) {
    // -0 == 0 holds, so both zeros become +0 before the bit cast and get the same key.
    if (value == 0)
        value = 0;
    const auto bits = std::bit_cast<std::int64_t>(value);
    // Negative doubles order by inverted magnitude; the sign bit keeps them below the positive ones.
    return bits >= 0 ? bits : bits ^ std::numeric_limits<std::int64_t>::max();
}

std::int64_t DirectKey(const Variant& value, TKeyKind kind) {
    switch (kind) {
    case TKeyKind::Integer:
    case TKeyKind::Boolean:
        return value.ToInt64();
    case TKeyKind::Currency:
        return value.ToCurrency().Scaled;
    case TKeyKind::Float:
        return FloatKey(value.ToDouble());
    case TKeyKind::DateTime: {
        // Day number first, then time of day, as the comparison orders date-times (negative days keep
        // their time of day positive).
        const double v = value.ToDateTime();
        const double days = std::trunc(v);
        // For v = -1.25: days is -1 and time is 0.25 × 86400000 = 21600000, so the key is
        // -64800000. For v = -1.5 the key is -43200000, so -1.5 sorts after -1.25. Rounding to
        // whole milliseconds means values closer than half a millisecond can share a key.
        const double time = std::round(std::abs(v - days) * double(MillisecondsPerDay));
        return std::int64_t(days) * MillisecondsPerDay + std::int64_t(time);
    }
    default:
        return 0;
    }
}

// Ranks 1.. of the values under `less`/`equal`, equal values sharing a rank.
template <typename Less, typename Equal>
std::vector<std::int64_t> Ranks(std::size_t count, Less less, Equal equal) {
    // std::sort is not stable, but equal values get the same rank anyway. Example: values b, a, b
    // give order [1, 0, 2] and keys [2, 1, 2].
    std::vector<std::uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), less);
    std::vector<std::int64_t> keys(count);
    std::int64_t rank = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (i == 0 || !equal(order[i - 1], order[i]))
            ++rank;
        keys[order[i]] = rank;
    }
    return keys;
}

std::vector<std::int64_t> TextKeys(const std::vector<Variant>& values) {
    // Clear entries keep a default QString and take part in the ranking. Their keys are
    // overwritten with ClearKey below, which lies under every rank because ranks start at 1.
    std::vector<QString> folded(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        if (!values[i].IsClear())
            folded[i] = values[i].ToString().toLower();
    auto keys = Ranks(
        values.size(), [&](std::uint32_t a, std::uint32_t b) { return folded[a] < folded[b]; },
        [&](std::uint32_t a, std::uint32_t b) { return folded[a] == folded[b]; });
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i].IsClear())
            keys[i] = ClearKey;
    return keys;
}

// Mixed kinds: the comparison itself decides, through a total order that agrees with it where it is one.
std::vector<std::int64_t> MixedKeys(const std::vector<Variant>& values) {
    return Ranks(
        values.size(),
        [&](std::uint32_t a, std::uint32_t b) { return CompareForSort(values[a], values[b], false) < 0; },
        [&](std::uint32_t a, std::uint32_t b) { return CompareForSort(values[a], values[b], false) == 0; });
}

} // namespace

// Text and Mixed need the whole list to assign ranks. Every other kind maps each value on its own.
std::vector<std::int64_t> MakeSortKeys(const std::vector<Variant>& values) {
    const TKeyKind kind = CommonKind(values);
    if (kind == TKeyKind::Text)
        return TextKeys(values);
    if (kind == TKeyKind::Mixed)
        return MixedKeys(values);
    std::vector<std::int64_t> keys(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        keys[i] = values[i].IsClear() ? ClearKey : DirectKey(values[i], kind);
    return keys;
}

void SortRecords(std::vector<int>& records, const TQuorGridSortStage& stage) {
    const std::size_t n = records.size();
    const std::size_t rules = stage.Orders.size();
    // keys[rule * n + position], frozen ranks by position; records are sorted as positions.
    std::vector<std::int64_t> keys(rules * n);
    std::vector<Variant> values(n);
    for (std::size_t rule = 0; rule < rules; ++rule) {
        for (std::size_t i = 0; i < n; ++i)
            values[i] = stage.ReadValue(int(rule), records[i]);
        const std::vector<std::int64_t> ruleKeys = MakeSortKeys(values);
        const bool descending = stage.Orders[rule] == TQuorGridSortOrder::SortDescending;
        for (std::size_t i = 0; i < n; ++i)
            keys[rule * n + i] = ruleKeys[i];
        // Negation reverses the order. ClearKey cannot be negated within int64, so in a descending
        // rule it becomes the maximum and clear values sort last. Example: ascending keys 3, 7,
        // Clear become -3, -7, max, giving the order 7, 3, clear.
        if (descending)
            for (std::size_t i = 0; i < n; ++i)
                keys[rule * n + i] =
                    ruleKeys[i] == ClearKey ? std::numeric_limits<std::int64_t>::max() : -ruleKeys[i];
    }
    // The keys now carry everything the sort needs, so the values' memory is released before
    // sorting.
    values.clear();
    values.shrink_to_fit();
    std::vector<std::int8_t> frozen(n);
    for (std::size_t i = 0; i < n; ++i)
        frozen[i] = std::int8_t(stage.FrozenRank ? stage.FrozenRank(records[i]) : 0);

    std::vector<std::uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        // Frozen rank outranks every rule: -1 rows come first and +1 rows come last, whatever the
        // keys are.
        if (frozen[a] != frozen[b])
            return frozen[a] < frozen[b];
        for (std::size_t rule = 0; rule < rules; ++rule) {
            const std::int64_t ka = keys[rule * n + a];
            const std::int64_t kb = keys[rule * n + b];
            if (ka != kb)
                return ka < kb;
        }
        // Model row is unique per record, so the comparator is a total order and the result is
        // deterministic even though std::sort is not stable.
        return records[a] < records[b]; // ties keep model order, whatever the direction
    });
    std::vector<int> sorted(n);
    // order holds positions; they are mapped back to the record numbers they stand for.
    for (std::size_t i = 0; i < n; ++i)
        sorted[i] = records[order[i]];
    records.swap(sorted);
}

} // namespace Quor
