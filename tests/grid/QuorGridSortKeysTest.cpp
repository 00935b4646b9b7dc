/*
 * Checks that the integer keys from MakeSortKeys order every pair of values exactly as
 * CompareValues does, across integers, doubles, signed zeros, currency, dates, booleans, texts and
 * nulls. When every value is text or clear, it also checks that MakeTextSortKeys over string views
 * with a presence mask yields the same keys. A second test feeds values to SortRecords through a
 * stage's ReadValues callback and checks the resulting row order in both directions.
 */
#include "DataGrid/QuorGridSortKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace Quor;

namespace {

// Collapses a comparison result to -1, 0 or 1 so it can be matched against the three-way result of
// comparing two keys; for example, -37 becomes -1.
int Sign(long long v) {
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

// Keys must order every pair exactly as the value comparison does (both text flags off).
void ExpectKeysAgreeWithComparison(const std::vector<Variant>& values, const char* what) {
    const std::vector<std::int64_t> keys = MakeSortKeys(values);
    ASSERT_EQ(keys.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        for (std::size_t j = 0; j < values.size(); ++j) {
            if (values[i].IsClear() && values[j].IsClear())
                continue; // Null against Unassigned has no order
            const int expected = Sign(CompareValues(values[i], values[j], false, false));
            // Keys are compared directly as integers, so a key order that merely agrees in sign
            // with the value comparison passes. ASSERT stops at the first mismatch and prints both
            // values' display texts.
            const int actual = keys[i] < keys[j] ? -1 : (keys[i] > keys[j] ? 1 : 0);
            ASSERT_EQ(actual, expected) << what << ": " << values[i].DisplayText().toStdString() << " vs "
                                        << values[j].DisplayText().toStdString();
        }
}

TEST(QuorGridSortKeys, AgreeWithTheValueComparisonForEveryKind) {
    // A fixed seed makes every run draw the same values, so a failure repeats exactly.
    std::mt19937 random(7);
    // Returns 0..n-1 as the 32-bit draw modulo n; for example, pick(21) - 10 spans -10..10.
    const auto pick = [&](int n) { return int(random() % std::uint32_t(n)); };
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
    constexpr int Many = 300;
    struct TCase {
        const char* Name;
        std::function<Variant()> Make;
        // Only the "many of few texts" cases override this with Many.
        int Count = Few;
    };
    // For dates, pick(9) - 4 = -2 and pick(4) = 3 give -2 + 0.75 or -2 - 0.75, so fractions of a
    // day are tested on both sides of each whole day.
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
        // The text-only key path is checked only when every drawn value is clear or a string.
        if (std::all_of(values.begin(), values.end(),
                        [](const Variant& v) { return v.IsClear() || v.IsString(); })) {
            // Texts viewed in place rank exactly as the same texts read as values.
            std::vector<QString> strings;
            for (const Variant& v : values)
                strings.push_back(v.IsClear() ? QString() : v.ToString());
            // The views point into strings, which must stay alive until MakeTextSortKeys returns.
            std::vector<QStringView> views(strings.begin(), strings.end());
            std::vector<bool> present;
            for (const Variant& v : values)
                present.push_back(!v.IsClear());
            // The two key vectors must be identical, not just ordered alike.
            EXPECT_EQ(MakeTextSortKeys(views, present), MakeSortKeys(values)) << c.Name;
        }
    }
}

TEST(QuorGridSortKeys, SortRecordsOrdersByRulesThenModelRowInBothDirections) {
    // Values b, A, a, B, a give ascending rows 1, 2, 4, 0, 3. A and a tie and keep their row
    // order, and the descending case also lists 1, 2, 4 in row order, so ties stay in ascending
    // model row in both directions.
    const std::vector<Variant> column = {"b", "A", "a", "B", "a"};
    struct TCase {
        TQuorGridSortOrder Order;
        std::vector<int> Expected;
    };
    const TCase cases[] = {{TQuorGridSortOrder::SortAscending, {1, 2, 4, 0, 3}},
                           {TQuorGridSortOrder::SortDescending, {0, 3, 1, 2, 4}}};
    for (const TCase& c : cases) {
        std::vector<int> records = {0, 1, 2, 3, 4};
        TQuorGridSortStage stage;
        stage.Orders = {c.Order};
        // Fills values in the same order as rows; the first argument is ignored because the stage
        // has a single order.
        stage.ReadValues = [&](int, const std::vector<int>& rows, std::vector<Variant>& values) {
            values.clear();
            for (int row : rows)
                values.push_back(column[std::size_t(row)]);
        };
        // Permutes records in place into the sorted order.
        SortRecords(records, stage);
        EXPECT_EQ(records, c.Expected);
    }
}

} // namespace
