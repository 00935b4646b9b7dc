/*
 * Checks sort keys against the value comparisons they must stand in for. MakeSortKeys and
 * MakeTextSortKeys turn a column of values into 64-bit keys whose order must equal CompareValues.
 * SortRecords is driven by a stage whose ReadValues callback supplies the values of requested
 * rows, and it must order records by that comparison, with clear values first when ascending and
 * ties kept in model-row order. Random columns use fixed seeds, so failures repeat.
 */
#include "DataGrid/Model/QuorGridSortKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <random>

using namespace Quor;

namespace {

// Reduces a comparison result to -1, 0 or 1 so it can be matched against key order.
int Sign(long long v) {
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

// Keys must order every pair exactly as the value comparison does (both text flags off).
void ExpectKeysAgreeWithComparison(const std::vector<Variant>& values, const char* what) {
    // Every ordered pair is checked, i against j and j against i, so both directions and key
    // equality for equal values are covered; 60 values mean 3600 pairs.
    const std::vector<std::int64_t> keys = MakeSortKeys(values);
    ASSERT_EQ(keys.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        for (std::size_t j = 0; j < values.size(); ++j) {
            if (values[i].IsClear() && values[j].IsClear())
                continue; // Null against Unassigned has no order
            const int expected = Sign(CompareValues(values[i], values[j], false, false));
            const int actual = keys[i] < keys[j] ? -1 : (keys[i] > keys[j] ? 1 : 0);
            ASSERT_EQ(actual, expected) << what << ": " << values[i].DisplayText().toStdString() << " vs "
                                        << values[j].DisplayText().toStdString();
        }
}

TEST(QuorGridSortKeys, AgreeWithTheValueComparisonForEveryKind) {
    std::mt19937 random(7);
    const auto pick = [&](int n) { return int(random() % std::uint32_t(n)); };
    // A small set of texts that differ by case, accent, spacing and length, including the empty
    // text, so that draws repeat often.
    const QString texts[] = {"b", "A", "a", "B", "", "ä", "Ä", "ab", "aB", "a b", "Z", "0"};
    // Long shared prefixes, ends inside the 8-unit prefix, embedded U+0000, and case mappings that change
    // length or leave ASCII.
    const QString prefixed[] = {"Name 1",
                                "name 10",
                                "NAME 100000000",
                                "name 10000000",
                                "name 1000000001",
                                "Name 1000000000",
                                "name ",
                                QString::fromUtf8("name \0", 6),
                                QString::fromUtf8("name \0x", 7),
                                "name \u0130",
                                "name \u00df",
                                "name i\u0307"};
    // 60 values rank every value; 300 drawn from a few texts take the path that ranks each distinct text
    // once.
    constexpr int Few = 60;
    // With 12 texts and 300 draws, each text repeats about 25 times on average.
    constexpr int Many = 300;
    struct TCase {
        const char* Name;
        std::function<Variant()> Make;
        // Cases that leave Count out use Few.
        int Count = Few;
    };
    // Doubles are k/4 for k from -20 to 20 with a random sign, so -0.0 and 0.0 both occur beside
    // the explicit zeros case. Dates add a signed multiple of a quarter to a whole number from -4
    // to 4.
    const TCase cases[] = {
        {"integers", [&] { return Variant(qint64(pick(21)) - 10); }},
        {"doubles", [&] { return Variant(double(pick(41) - 20) / 4.0 * (pick(2) ? 1 : -1)); }},
        {"zeros", [&] { return Variant(pick(2) ? 0.0 : -0.0); }},
        {"currency", [&] { return Variant(TCurrency::FromScaled(qint64(pick(2001)) - 1000)); }},
        {"dates",
         [&] { return Variant::FromDateTime(double(pick(9) - 4) + (pick(4) / 4.0) * (pick(2) ? 1 : -1)); }},
        {"booleans", [&] { return Variant(pick(2) == 1); }},
        {"texts", [&] { return Variant(texts[pick(std::size(texts))]); }},
        {"many of few texts", [&] { return Variant(texts[pick(std::size(texts))]); }, Many},
        {"many of few texts with nulls",
         [&] { return pick(4) == 0 ? Variant::Null() : Variant(prefixed[pick(std::size(prefixed))]); }, Many},
        {"with nulls", [&] { return pick(4) == 0 ? Variant::Null() : Variant(qint64(pick(5))); }},
        {"shared prefixes", [&] { return Variant(prefixed[pick(std::size(prefixed))]); }},
        {"texts with nulls",
         [&] { return pick(4) == 0 ? Variant::Null() : Variant(texts[pick(std::size(texts))]); }},
    };
    for (const TCase& c : cases) {
        std::vector<Variant> values;
        for (int i = 0; i < c.Count; ++i)
            values.push_back(c.Make());
        ExpectKeysAgreeWithComparison(values, c.Name);
        // Only columns made of nothing but clear values and strings can also go through the text
        // path, so other cases skip this check.
        if (std::all_of(values.begin(), values.end(),
                        [](const Variant& v) { return v.IsClear() || v.IsString(); })) {
            // Texts viewed in place rank exactly as the same texts read as values.
            std::vector<QString> strings;
            // Nulls become empty strings here and are told apart only by the present flags, so an
            // empty text and a Null must still keep their different ranks.
            for (const Variant& v : values)
                strings.push_back(v.IsClear() ? QString() : v.ToString());
            // The views point into strings, which is complete and unchanged from here on, so they
            // stay valid through the call.
            std::vector<QStringView> views(strings.begin(), strings.end());
            std::vector<bool> present;
            for (const Variant& v : values)
                present.push_back(!v.IsClear());
            EXPECT_EQ(MakeTextSortKeys(views, present), MakeSortKeys(values)) << c.Name;
        }
    }
}

TEST(QuorGridSortKeys, MixedKindsRankAsCompareSortValuesAndExtremeNumbersStayApartFromNull) {
    // The qint64 extremes, plain and as scaled currency, sit next to Null to show that no number's
    // key collides with the clear key.
    constexpr qint64 Min = std::numeric_limits<qint64>::min();
    constexpr qint64 Max = std::numeric_limits<qint64>::max();
    const std::vector<std::vector<Variant>> columns = {
        {Variant("b"), Variant(5), Variant(QByteArray("\x01\x02\x03\x04", 4)), Variant::Null(), Variant("A"),
         Variant(2.5), Variant(QByteArray("z")), Variant(true), Variant::FromDateTime(3.5), Variant()},
        {Variant::Null(), Variant(Min), Variant(qint64(3)), Variant::Null(), Variant(Min), Variant(Max),
         Variant(qint64(-1)), Variant(Min + 1), Variant(Max - 1)},
        {Variant(TCurrency::FromScaled(Min)), Variant(TCurrency::FromScaled(Max)), Variant::Null(),
         Variant(TCurrency::FromScaled(0))},
    };
    for (const std::vector<Variant>& values : columns)
        for (const TQuorGridSortOrder order :
             {TQuorGridSortOrder::SortAscending, TQuorGridSortOrder::SortDescending}) {
            // Records start as 0 to n-1 and are reordered in place; the value behind record r
            // stays at values[r].
            std::vector<int> records(values.size());
            std::iota(records.begin(), records.end(), 0);
            TQuorGridSortStage stage;
            stage.Orders = {order};
            // ReadValues fills read with one value per requested row, in the order of rows; its
            // first argument is ignored here.
            stage.ReadValues = [&](int, const std::vector<int>& rows, std::vector<Variant>& read) {
                read.clear();
                for (int row : rows)
                    read.push_back(values[std::size_t(row)]);
            };
            std::vector<std::vector<std::int64_t>> keys;
            // The checks below take keys[0][i] as the key of the record at sorted position i.
            SortRecords(records, stage, 1, &keys);
            const int direction = order == TQuorGridSortOrder::SortDescending ? -1 : 1;
            // Clear values first ascending and last descending, the others by the comparison.
            const auto expected = [direction](const Variant& a, const Variant& b) {
                // A clear value ranks below any other and two clear values tie; the direction
                // flips both rules.
                if (a.IsClear() || b.IsClear())
                    return (int(!a.IsClear()) - int(!b.IsClear())) * direction;
                return CompareSortValues(a, b) * direction;
            };
            // Adjacent pairs are enough: in a sorted order no neighbour goes backwards, and equal
            // keys must appear exactly where neighbours compare equal.
            for (std::size_t i = 0; i + 1 < records.size(); ++i) {
                const Variant& a = values[std::size_t(records[i])];
                const Variant& b = values[std::size_t(records[i + 1])];
                EXPECT_LE(expected(a, b), 0)
                    << a.DisplayText().toStdString() << " before " << b.DisplayText().toStdString();
                EXPECT_EQ(keys[0][i] == keys[0][i + 1], expected(a, b) == 0)
                    << "equal keys exactly for equal values: " << a.DisplayText().toStdString() << ", "
                    << b.DisplayText().toStdString();
                // IsClearSortKey must pick out exactly the clear values, so the key of Min cannot
                // read as Null.
                EXPECT_EQ(IsClearSortKey(keys[0][i]), a.IsClear()) << a.DisplayText().toStdString();
            }
        }
}

TEST(QuorGridSortKeys, SortRecordsOrdersByRulesThenModelRowInBothDirections) {
    // 'A', 'a' and 'a' compare equal, and so do 'b' and 'B'.
    const std::vector<Variant> column = {"b", "A", "a", "B", "a"};
    struct TCase {
        TQuorGridSortOrder Order;
        std::vector<int> Expected;
    };
    // Ascending gives the A group, then the B group, each in model-row order. Descending reverses
    // the groups but keeps rows 1, 2, 4 and rows 0, 3 in ascending model-row order, so ties are
    // never reversed.
    const TCase cases[] = {{TQuorGridSortOrder::SortAscending, {1, 2, 4, 0, 3}},
                           {TQuorGridSortOrder::SortDescending, {0, 3, 1, 2, 4}}};
    for (const TCase& c : cases) {
        std::vector<int> records = {0, 1, 2, 3, 4};
        TQuorGridSortStage stage;
        stage.Orders = {c.Order};
        stage.ReadValues = [&](int, const std::vector<int>& rows, std::vector<Variant>& values) {
            values.clear();
            for (int row : rows)
                values.push_back(column[std::size_t(row)]);
        };
        SortRecords(records, stage);
        EXPECT_EQ(records, c.Expected);
    }
}

} // namespace
