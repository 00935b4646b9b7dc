// The automatic column width: shares of the view width in proportion to the widths, limits applied in
// passes, fixed columns kept, running sums rounded half to even.

#include "DataGrid/TableView/QuorGridStretchWidthLayout.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace Quor;

namespace {

// One column's input to the layout: its starting width, its limits (20 and 10000 unless given) and
// whether it is fixed.
struct TColumn {
    int Width;
    int Min = 20;
    int Max = 10000;
    bool Fixed = false;
};

struct TCase {
    const char* Name;
    int ViewWidth;
    std::vector<TColumn> Columns;
    std::vector<int> Expected;
};

// Runs one layout over the columns and returns their widths in the order they were added. If
// `changed` is given, it receives what Execute returned.
std::vector<int> Stretch(int viewWidth, const std::vector<TColumn>& columns, bool* changed = nullptr) {
    TQuorGridStretchWidthLayout layout(viewWidth);
    for (const TColumn& c : columns)
        layout.Add(TQuorGridStretchWidthInfo{c.Min, c.Max, c.Width, -1, c.Fixed});
    const bool result = layout.Execute();
    if (changed)
        *changed = result;
    std::vector<int> widths;
    for (const TQuorGridStretchWidthInfo& info : layout.Infos()) {
        // After Execute every column must come back marked fixed, including those added as free.
        EXPECT_TRUE(info.Fixed);
        widths.push_back(info.Width);
    }
    return widths;
}

TEST(StretchWidthLayoutTest, SharesLimitsAndFixedColumns) {
    // Worked cases. 405 over two 150s gives 202.5 each; the running sum 202.5 rounds to even 202
    // and the total 405 leaves 203. View 5 over two 1s with a minimum of 0 gives running sums 2.5
    // → 2 and 5 → 5, so 2 and 3. 1000 over 100/200/300 gives running sums 166.7 → 167, 500 and
    // 1000, so 167, 333 and 500. Shares of 50 and 25 fall below the 80 and 40 minimums, so those
    // minimums hold even past the view width.
    const TCase cases[] = {
        {"proportional, half to even", 405, {{150}, {150}}, {202, 203}},
        {"running sums: 2.5 rounds to 2", 5, {{1, 0}, {1, 0}}, {2, 3}},
        {"a minimum bites first", 100, {{100, 80}, {100}}, {80, 20}},
        {"a maximum bites, the rest takes the remainder", 1000, {{100, 20, 150}, {100}}, {150, 850}},
        {"fixed columns keep their width", 300, {{100, 20, 10000, true}, {50}, {50}}, {100, 100, 100}},
        {"minimums win even when they do not fit", 50, {{100, 40}, {100, 40}}, {40, 40}},
        {"three unequal columns", 1000, {{100}, {200}, {300}}, {167, 333, 500}},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(Stretch(c.ViewWidth, c.Columns), c.Expected) << c.Name;
    }
}

TEST(StretchWidthLayoutTest, WidthsAddUpToTheViewWhenNoLimitBites) {
    // The widths total 221, so even at view 300 the smallest share, about 50, stays clear of the
    // 20 minimum. Rounding the running sums then makes the widths add up to the view exactly.
    for (int view = 300; view < 340; ++view) {
        const std::vector<int> widths = Stretch(view, {{37}, {41}, {43}, {47}, {53}});
        EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), view) << view;
    }
}

TEST(StretchWidthLayoutTest, AViewOfNoWidthChangesNothing) {
    // Starts true so that the later check proves Stretch wrote false.
    bool changed = true;
    TQuorGridStretchWidthLayout layout(0);
    layout.Add(TQuorGridStretchWidthInfo{20, 10000, 65, -1, false});
    // With a zero-width view Execute reports no change and the width stays at its starting 65.
    EXPECT_FALSE(layout.Execute());
    EXPECT_EQ(layout.Infos().front().Width, 65);
    // 130 split over 65 and 65 gives each column its own width back, so Execute reports false.
    EXPECT_EQ(Stretch(130, {{65}, {65}}, &changed), (std::vector<int>{65, 65}));
    EXPECT_FALSE(changed) << "widths that already fit are no change";
}

} // namespace
