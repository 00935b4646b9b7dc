// Row positions against a plain running sum: random groups, footers and measured heights, every row's top and
// height, and the row found for every pixel.

#include "DataGrid/TableView/QuorGridRowPositions.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

using namespace Quor;

namespace {

// Forty rounds run from a fixed seed of 7, so any failure repeats exactly, and SCOPED_TRACE names
// the failing round.
TEST(RowPositions, MatchARunningSumOverRandomLayouts) {
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        // The first row ranges from 0 to 3, so positions are tested when they do not start at row
        // zero. A count of 0 tests the empty layout.
        const int first = int(random() % 4);
        const int count = int(random() % 300);
        const int data = 18 + int(random() % 10);
        const int group = 14 + int(random() % 10);
        const int summary = 12 + int(random() % 6);
        std::set<int> groupSet;
        std::vector<TQuorGridRowPositions::TFooterRun> footers;
        // About one row in five becomes a group row, and about one in seven gets a footer run of 1
        // to 3 summary lines.
        for (int r = first; r < first + count; ++r) {
            if (random() % 5 == 0)
                groupSet.insert(r);
            if (random() % 7 == 0)
                footers.push_back({r, 1 + int(random() % 3)});
        }
        TQuorGridRowPositions positions;
        positions.Build(first, count, data, group, summary, std::vector<int>(groupSet.begin(), groupSet.end()),
                        footers);
        // This mirrors SetExtra by row offset. A repeated row overwrites its earlier value, so the
        // mirror keeps the last value, as the positions should.
        std::vector<int> extra(std::size_t(count), 0);
        for (int i = 0; i < count / 4; ++i) {
            const int row = count ? first + int(random() % count) : first;
            const int value = int(random() % 40);
            positions.SetExtra(row, value);
            if (count)
                extra[std::size_t(row - first)] = value;
        }
        // The plain sum.
        std::vector<int> tops;
        int y = 0;
        for (int r = first; r < first + count; ++r) {
            tops.push_back(y);
            int lines = 0;
            for (const auto& run : footers)
                if (run.Row == r)
                    lines = run.Lines;
            // For example, with group 14 and extra 5 the height is 19. Adding 2 footer lines at
            // summary 12 gives 19 + 24 = 43 with summaries.
            const int height = (groupSet.count(r) ? group : data) + extra[std::size_t(r - first)];
            ASSERT_EQ(positions.RowHeight(r), height) << r;
            ASSERT_EQ(positions.RowHeightWithSummaries(r), height + lines * summary) << r;
            y += height + lines * summary;
        }
        ASSERT_EQ(positions.TotalHeight(), y);
        for (int r = first; r < first + count; ++r)
            ASSERT_EQ(positions.RowTop(r), tops[std::size_t(r - first)]) << r;
        // Every pixel finds the row it lies in.
        int row = first;
        // A cursor only moves forward over the rows. A pixel equal to a row's top belongs to that
        // lower row.
        for (int pixel = 0; pixel < y; ++pixel) {
            while (row + 1 < first + count && tops[std::size_t(row + 1 - first)] <= pixel)
                ++row;
            ASSERT_EQ(positions.FindRow(pixel), row) << pixel;
        }
        // A negative pixel maps to the first row, or to -1 when there are no rows.
        EXPECT_EQ(positions.FindRow(-5), count ? first : -1);
    }
}

} // namespace
