#include "DataGrid/Model/QuorGridSortKeys.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace Quor {

namespace {

enum class TKeyKind { None, Integer, Float, Currency, DateTime, Boolean, Text, Mixed };

// Null and Unassigned order before every value; their relative order is free.
constexpr std::int64_t ClearKey = std::numeric_limits<std::int64_t>::min();
// Ranks are spread out so that a value placed later between two neighbours can still get a key of its own.
constexpr std::int64_t RankSpacing = std::int64_t(1) << 20;
constexpr std::int64_t MillisecondsPerDay = 86400000;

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
        const double time = std::round(std::abs(v - days) * double(MillisecondsPerDay));
        return std::int64_t(days) * MillisecondsPerDay + std::int64_t(time);
    }
    default:
        return 0;
    }
}

// A value's own number serves as its key when neither it nor its negation (a descending rule) can meet
// the clear keys at both ends of the range.
bool FitsDirectKeyRange(std::int64_t key) {
    return key > ClearKey + 1 && key < std::numeric_limits<std::int64_t>::max();
}

// Ranks 1.. of the values under `less`/`equal`, equal values sharing a rank.
template <typename Less, typename Equal>
std::vector<std::int64_t> Ranks(std::size_t count, Less less, Equal equal) {
    std::vector<std::uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), less);
    std::vector<std::int64_t> keys(count);
    std::int64_t rank = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (i == 0 || !equal(order[i - 1], order[i]))
            ++rank;
        keys[order[i]] = rank * RankSpacing;
    }
    return keys;
}

// Direct keys of which some reach the ends of the range, replaced by their ranks (same order, same ties).
std::vector<std::int64_t> RankDirectKeys(const std::vector<std::int64_t>& direct,
                                         const std::vector<Variant>& values) {
    std::vector<std::int64_t> keys = Ranks(
        direct.size(), [&](std::uint32_t a, std::uint32_t b) { return direct[a] < direct[b]; },
        [&](std::uint32_t a, std::uint32_t b) { return direct[a] == direct[b]; });
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i].IsClear())
            keys[i] = ClearKey;
    return keys;
}

// Positions reordered stably by one key each: a least-significant-digit radix sort over the bits in which
// the keys differ, a byte a pass (passes over bytes that never differ are skipped). Keys are signed; the sign
// bit is flipped so that they order as unsigned.
class TStableKeySort {
public:
    explicit TStableKeySort(std::size_t count)
        : FPositions(count)
        , FKeys(count)
        , FSwapPositions(count)
        , FSwapKeys(count) {
        std::iota(FPositions.begin(), FPositions.end(), 0u);
    }
    // Sorts the current order by keyOf(position), keeping the current order among equal keys.
    template <typename KeyOf> void SortBy(KeyOf keyOf) {
        const std::size_t n = FPositions.size();
        if (n < 2)
            return;
        std::uint64_t varying = 0;
        const std::uint64_t first = Unsigned(keyOf(FPositions[0]));
        for (std::size_t i = 0; i < n; ++i) {
            FKeys[i] = Unsigned(keyOf(FPositions[i]));
            varying |= FKeys[i] ^ first;
        }
        if (varying == 0)
            return;
        for (int shift = 0; shift < 64; shift += DigitBits)
            if ((varying >> shift) & DigitMask)
                Pass(shift);
    }
    const std::vector<std::uint32_t>& Positions() const { return FPositions; }

private:
    static constexpr int DigitBits = 8;
    static constexpr std::uint64_t DigitMask = (std::uint64_t(1) << DigitBits) - 1;

    static std::uint64_t Unsigned(std::int64_t key) { return std::uint64_t(key) ^ (std::uint64_t(1) << 63); }
    void Pass(int shift) {
        std::vector<std::uint32_t> counts(std::size_t(DigitMask) + 2, 0);
        for (const std::uint64_t key : FKeys)
            ++counts[((key >> shift) & DigitMask) + 1];
        for (std::size_t d = 1; d < counts.size(); ++d)
            counts[d] += counts[d - 1];
        for (std::size_t i = 0; i < FKeys.size(); ++i) {
            const std::uint32_t at = counts[(FKeys[i] >> shift) & DigitMask]++;
            FSwapKeys[at] = FKeys[i];
            FSwapPositions[at] = FPositions[i];
        }
        FKeys.swap(FSwapKeys);
        FPositions.swap(FSwapPositions);
    }

    std::vector<std::uint32_t> FPositions;
    std::vector<std::uint64_t> FKeys;
    std::vector<std::uint32_t> FSwapPositions;
    std::vector<std::uint64_t> FSwapKeys;
};

// The lower-cased texts of a column, read in place. ASCII texts fold unit by unit as they are read, so
// ranking a million of them copies none; any other text takes the platform's full lower-casing (which may
// change its length) once, up front.
class TFoldedTexts {
public:
    TFoldedTexts(const std::vector<QStringView>& texts, const std::vector<std::uint32_t>& present)
        : FTexts(texts)
        , FOther(texts.size(), false) {
        for (std::uint32_t i : present) {
            const QStringView text = texts[i];
            const bool ascii =
                std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
            if (!ascii) {
                const QString folded = text.toString().toLower();
                FFolded.emplace(i, std::u16string(reinterpret_cast<const char16_t*>(folded.constData()),
                                                  std::size_t(folded.size())));
                FOther[i] = true;
            }
        }
    }
    std::size_t Length(std::uint32_t i) const {
        return FOther[i] ? FFolded.at(i).size() : std::size_t(FTexts[i].size());
    }
    char16_t Unit(std::uint32_t i, std::size_t k) const {
        if (FOther[i])
            return FFolded.at(i)[k];
        const char16_t unit = FTexts[i][qsizetype(k)].unicode();
        return unit >= u'A' && unit <= u'Z' ? char16_t(unit + (u'a' - u'A')) : unit;
    }
    // Folded texts compared by code units from position `from` on.
    int Compare(std::uint32_t a, std::uint32_t b, std::size_t from) const {
        const std::size_t la = Length(a);
        const std::size_t lb = Length(b);
        for (std::size_t k = from; k < la && k < lb; ++k) {
            const char16_t x = Unit(a, k);
            const char16_t y = Unit(b, k);
            if (x != y)
                return x < y ? -1 : 1;
        }
        return la < lb ? -1 : (la > lb ? 1 : 0);
    }
    // The text as stored, not folded.
    std::u16string_view Source(std::uint32_t i) const {
        return std::u16string_view(reinterpret_cast<const char16_t*>(FTexts[i].utf16()),
                                   std::size_t(FTexts[i].size()));
    }
    void Folded(std::uint32_t i, std::u16string& out) const {
        const std::size_t length = Length(i);
        out.resize(length);
        for (std::size_t k = 0; k < length; ++k)
            out[k] = Unit(i, k);
    }

private:
    const std::vector<QStringView>& FTexts;
    std::vector<bool> FOther; // texts with units beyond ASCII, kept folded in FFolded
    std::unordered_map<std::uint32_t, std::u16string> FFolded;
};

// Texts order by UTF-16 code units, as QString's own comparison does. Each text gets a 128-bit prefix of the
// eight code units after the prefix all texts share; the texts themselves are compared only where prefixes
// tie.
struct TTextPrefix {
    std::uint64_t High;
    std::uint64_t Low;
    friend bool operator==(const TTextPrefix&, const TTextPrefix&) = default;
};

std::size_t CommonPrefixLength(const TFoldedTexts& texts, const std::vector<std::uint32_t>& present) {
    if (present.empty())
        return 0;
    const std::uint32_t first = present.front();
    std::size_t common = texts.Length(first);
    for (std::uint32_t i : present) {
        std::size_t same = 0;
        const std::size_t limit = std::min(common, texts.Length(i));
        while (same < limit && texts.Unit(first, same) == texts.Unit(i, same))
            ++same;
        common = same;
        if (common == 0)
            break;
    }
    return common;
}

// The sort passes take signed keys: an unsigned prefix word keeps its order (code units from U+8000 up set
// the top bit) once its top bit is flipped.
std::int64_t SignedOrderOf(std::uint64_t word) {
    return std::bit_cast<std::int64_t>(word ^ (std::uint64_t(1) << 63));
}

TTextPrefix MakeTextPrefix(const TFoldedTexts& texts, std::uint32_t i, std::size_t skip) {
    std::uint64_t part[2] = {0, 0};
    const std::size_t length = texts.Length(i);
    for (std::size_t k = 0; k < 8; ++k) {
        const std::size_t at = skip + k;
        const std::uint64_t unit = at < length ? texts.Unit(i, at) : 0; // a text that ends orders first
        part[k / 4] |= unit << (16 * (3 - k % 4));
    }
    return TTextPrefix{part[0], part[1]};
}

// Few distinct texts (a category column): each distinct text is ranked once, and every value takes the
// rank of its text through a hash, instead of sorting every value.
constexpr std::size_t DistinctSample = 4096;

bool HasFewDistinct(const TFoldedTexts& texts, const std::vector<std::uint32_t>& present) {
    const std::size_t sample = std::min(present.size(), DistinctSample);
    std::unordered_set<std::u16string> distinct;
    std::u16string folded;
    for (std::size_t i = 0; i < sample; ++i) {
        texts.Folded(present[i], folded);
        distinct.insert(folded);
    }
    return sample >= 64 && distinct.size() * 4 <= sample;
}

std::vector<std::int64_t> RankDistinctTexts(const TFoldedTexts& texts,
                                            const std::vector<std::uint32_t>& present, std::size_t count) {
    // Texts as stored map to their folded text once; most values repeat a stored text exactly.
    std::unordered_map<std::u16string_view, std::uint32_t> bySource;
    std::unordered_map<std::u16string, std::uint32_t> ids;
    std::vector<const std::u16string*> distinct;
    std::vector<std::uint32_t> idOf(present.size());
    std::u16string folded;
    for (std::size_t i = 0; i < present.size(); ++i) {
        const std::u16string_view source = texts.Source(present[i]);
        const auto known = bySource.find(source);
        if (known != bySource.end()) {
            idOf[i] = known->second;
            continue;
        }
        texts.Folded(present[i], folded);
        const auto [it, added] = ids.emplace(folded, std::uint32_t(distinct.size()));
        if (added)
            distinct.push_back(&it->first);
        idOf[i] = it->second;
        bySource.emplace(source, it->second);
    }
    std::vector<std::uint32_t> order(distinct.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(),
              [&](std::uint32_t a, std::uint32_t b) { return *distinct[a] < *distinct[b]; });
    std::vector<std::int64_t> rankOf(distinct.size());
    for (std::size_t r = 0; r < order.size(); ++r)
        rankOf[order[r]] = std::int64_t(r + 1) * RankSpacing; // distinct texts: no two share a rank
    std::vector<std::int64_t> keys(count, ClearKey);
    for (std::size_t i = 0; i < present.size(); ++i)
        keys[present[i]] = rankOf[idOf[i]];
    return keys;
}

std::vector<std::int64_t> RankFoldedTexts(const TFoldedTexts& texts,
                                          const std::vector<std::uint32_t>& present, std::size_t count) {
    if (HasFewDistinct(texts, present))
        return RankDistinctTexts(texts, present, count);
    const std::size_t skip = CommonPrefixLength(texts, present);
    std::vector<TTextPrefix> prefixes;
    prefixes.reserve(present.size());
    for (std::uint32_t i : present)
        prefixes.push_back(MakeTextPrefix(texts, i, skip));
    // By prefix in linear passes; only texts whose prefixes tie are compared as texts (the whole remainder,
    // since padding cannot tell an end from a U+0000 unit).
    TStableKeySort byPrefix(prefixes.size());
    byPrefix.SortBy([&](std::uint32_t p) { return SignedOrderOf(prefixes[p].Low); });
    byPrefix.SortBy([&](std::uint32_t p) { return SignedOrderOf(prefixes[p].High); });
    std::vector<std::uint32_t> order = byPrefix.Positions();
    // One pass in sorted order: a run of equal prefixes is sorted by its texts, then every text takes the
    // rank of its text.
    std::vector<std::int64_t> keys(count, ClearKey);
    const auto compareRest = [&](std::uint32_t p, std::uint32_t q) {
        return texts.Compare(present[p], present[q], skip);
    };
    std::int64_t rank = 0;
    std::size_t first = 0;
    while (first < order.size()) {
        const TTextPrefix prefix = prefixes[order[first]];
        std::size_t last = first + 1;
        while (last < order.size() && prefixes[order[last]] == prefix)
            ++last;
        if (last - first == 1) {
            keys[present[order[first]]] = ++rank * RankSpacing;
        } else {
            const auto begin = order.begin() + std::ptrdiff_t(first);
            const auto end = order.begin() + std::ptrdiff_t(last);
            std::sort(begin, end, [&](std::uint32_t p, std::uint32_t q) { return compareRest(p, q) < 0; });
            for (std::size_t i = first; i < last; ++i) {
                if (i == first || compareRest(order[i - 1], order[i]) != 0)
                    ++rank;
                keys[present[order[i]]] = rank * RankSpacing;
            }
        }
        first = last;
    }
    return keys;
}

std::vector<std::int64_t> TextKeys(const std::vector<Variant>& values) {
    std::vector<QString> strings(values.size());
    std::vector<QStringView> views(values.size());
    std::vector<std::uint32_t> present;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (!values[i].IsClear()) {
            strings[i] = values[i].ToString();
            views[i] = strings[i];
            present.push_back(std::uint32_t(i));
        }
    return RankFoldedTexts(TFoldedTexts(views, present), present, values.size());
}

// Mixed kinds: the comparison itself decides, through a total order that agrees with it where it is one.
// Clear values, first in that order too, take the clear key as in every other kind.
std::vector<std::int64_t> MixedKeys(const std::vector<Variant>& values) {
    std::vector<std::int64_t> keys = Ranks(
        values.size(),
        [&](std::uint32_t a, std::uint32_t b) { return CompareForSort(values[a], values[b], false) < 0; },
        [&](std::uint32_t a, std::uint32_t b) { return CompareForSort(values[a], values[b], false) == 0; });
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i].IsClear())
            keys[i] = ClearKey;
    return keys;
}

} // namespace

std::vector<std::int64_t> MakeTextSortKeys(const std::vector<QStringView>& texts,
                                           const std::vector<bool>& present) {
    std::vector<std::uint32_t> indexes;
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (present[i])
            indexes.push_back(std::uint32_t(i));
    return RankFoldedTexts(TFoldedTexts(texts, indexes), indexes, texts.size());
}

std::vector<std::int64_t> MakeSortKeys(const std::vector<Variant>& values) {
    const TKeyKind kind = CommonKind(values);
    if (kind == TKeyKind::Text)
        return TextKeys(values);
    if (kind == TKeyKind::Mixed)
        return MixedKeys(values);
    std::vector<std::int64_t> keys(values.size());
    bool fit = true;
    for (std::size_t i = 0; i < values.size(); ++i) {
        keys[i] = values[i].IsClear() ? ClearKey : DirectKey(values[i], kind);
        fit = fit && (values[i].IsClear() || FitsDirectKeyRange(keys[i]));
    }
    return fit ? keys : RankDirectKeys(keys, values);
}

namespace {

std::vector<std::int64_t> RuleKeys(const std::vector<int>& records, const TQuorGridSortStage& stage,
                                   std::size_t rule) {
    std::vector<std::int64_t> keys;
    std::vector<QStringView> texts;
    std::vector<bool> present;
    if (stage.ReadTexts && stage.ReadTexts(int(rule), records, texts, present)) {
        keys = MakeTextSortKeys(texts, present);
    } else {
        std::vector<Variant> values;
        stage.ReadValues(int(rule), records, values);
        keys = MakeSortKeys(values);
    }
    if (stage.Orders[rule] == TQuorGridSortOrder::SortDescending)
        for (std::int64_t& key : keys)
            key = key == ClearKey ? std::numeric_limits<std::int64_t>::max() : -key;
    return keys;
}

} // namespace

int CompareSortValues(const Variant& a, const Variant& b) {
    if (a.IsClear() || b.IsClear())
        return int(!a.IsClear()) - int(!b.IsClear());
    return CompareForSort(a, b, false, false);
}

std::int64_t ClearSortKey(TQuorGridSortOrder order) {
    return order == TQuorGridSortOrder::SortDescending ? std::numeric_limits<std::int64_t>::max() : ClearKey;
}

bool IsClearSortKey(std::int64_t key) {
    return key == ClearKey || key == std::numeric_limits<std::int64_t>::max();
}

void SortRecords(std::vector<int>& records, const TQuorGridSortStage& stage, int keptRules,
                 std::vector<std::vector<std::int64_t>>* sortedKeys) {
    const std::size_t n = records.size();
    const std::size_t rules = stage.Orders.size();
    std::vector<std::vector<std::int64_t>> keys;
    for (std::size_t rule = 0; rule < rules; ++rule)
        keys.push_back(RuleKeys(records, stage, rule));
    // Stable passes from the last criterion to the first: model row, the rules backwards, the frozen rank.
    TStableKeySort sort(n);
    if (!std::is_sorted(records.begin(), records.end()))
        sort.SortBy([&](std::uint32_t i) { return std::int64_t(records[i]); }); // ties keep model order
    for (std::size_t rule = rules; rule-- > 0;)
        sort.SortBy([&](std::uint32_t i) { return keys[rule][i]; });
    if (stage.FrozenRank)
        sort.SortBy([&](std::uint32_t i) { return std::int64_t(stage.FrozenRank(records[i])); });
    const std::vector<std::uint32_t>& order = sort.Positions();
    std::vector<int> sorted(n);
    for (std::size_t i = 0; i < n; ++i)
        sorted[i] = records[order[i]];
    records.swap(sorted);
    if (!sortedKeys)
        return;
    sortedKeys->assign(std::size_t(std::min<std::size_t>(std::size_t(std::max(keptRules, 0)), rules)), {});
    for (std::size_t rule = 0; rule < sortedKeys->size(); ++rule) {
        std::vector<std::int64_t>& kept = (*sortedKeys)[rule];
        kept.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            kept[i] = keys[rule][order[i]];
    }
}

} // namespace Quor
