/*
 * Computes row tops from a few numbers and two sorted lists. Build stores the row range, the two
 * heights and the lists, and precomputes running sums of footer lines. RowTop adds four parts:
 * data rows before the row times the data height, group rows before it times the group height,
 * footer lines before it times the summary height, and the sum of extra heights before it. The
 * last part comes from a Fenwick tree that SetExtra allocates on first use and Build discards.
 * FindRow binary-searches over RowTop, so it relies on tops never falling as the row grows.
 */
#include "DataGrid/TableView/QuorGridRowPositions.h"

#include <algorithm>

namespace Quor {

void TQuorGridRowPositions::Build(int first, int count, int dataRowHeight, int groupRowHeight,
                                  int summaryHeight, std::vector<int> groupRows,
                                  std::vector<TFooterRun> footers) {
    FFirst = first;
    FCount = std::max(0, count);
    FDataRowHeight = dataRowHeight;
    FGroupRowHeight = groupRowHeight;
    FSummaryHeight = summaryHeight;
    FGroupRows = std::move(groupRows);
    FFooters = std::move(footers);
    FExtraTree.clear();
    FExtras.clear();
    // Example: footers with 2 and 1 lines give a prefix of {0, 2, 3}.
    FFooterPrefix.assign(FFooters.size() + 1, 0);
    for (std::size_t i = 0; i < FFooters.size(); ++i)
        FFooterPrefix[i + 1] = FFooterPrefix[i] + FFooters[i].Lines;
}

bool TQuorGridRowPositions::IsGroupRow(int row) const {
    return std::binary_search(FGroupRows.begin(), FGroupRows.end(), row);
}

int TQuorGridRowPositions::FooterLines(int row) const {
    const auto it = std::lower_bound(FFooters.begin(), FFooters.end(), row,
                                     [](const TFooterRun& run, int r) { return run.Row < r; });
    return it != FFooters.end() && it->Row == row ? it->Lines : 0;
}

int TQuorGridRowPositions::RowHeight(int row) const {
    return (IsGroupRow(row) ? FGroupRowHeight : FDataRowHeight) + Extra(row);
}

void TQuorGridRowPositions::SetExtra(int row, int extra) {
    const int offset = row - FFirst;
    if (offset < 0 || offset >= FCount)
        return;
    // The per-row extras and the tree are allocated only when a row first gets an extra; until
    // then every lookup answers 0.
    if (FExtras.empty()) {
        FExtras.assign(std::size_t(FCount), 0);
        FExtraTree.assign(std::size_t(FCount) + 1, 0);
    }
    // Only the difference from the row's previous extra is added to the tree. Setting the same
    // value twice therefore leaves the sums unchanged.
    const long long change = extra - FExtras[std::size_t(offset)];
    FExtras[std::size_t(offset)] = extra;
    // The tree is one-based, hence offset + 1. i & (~i + 1) is the lowest set bit of i, so each
    // step climbs to the next node that covers this row.
    for (std::size_t i = std::size_t(offset) + 1; i < FExtraTree.size(); i += i & (~i + 1))
        FExtraTree[i] += change;
}

int TQuorGridRowPositions::Extra(int row) const {
    const int offset = row - FFirst;
    return FExtras.empty() || offset < 0 || offset >= FCount ? 0 : FExtras[std::size_t(offset)];
}

long long TQuorGridRowPositions::ExtraBefore(int row) const {
    long long sum = 0;
    if (FExtraTree.empty())
        return 0;
    // The offset is clamped to [0, FCount], so rows above the range sum nothing and rows past it
    // sum every extra. Example: offset 6 adds tree[6] (offsets 4 and 5), then tree[4] (offsets 0
    // to 3).
    for (std::size_t i = std::size_t(std::clamp(row - FFirst, 0, FCount)); i > 0; i -= i & (~i + 1))
        sum += FExtraTree[i];
    return sum;
}

int TQuorGridRowPositions::RowHeightWithSummaries(int row) const {
    return RowHeight(row) + FooterLines(row) * FSummaryHeight;
}

int TQuorGridRowPositions::GroupRowsBefore(int row) const {
    return int(std::lower_bound(FGroupRows.begin(), FGroupRows.end(), row) - FGroupRows.begin());
}

int TQuorGridRowPositions::FooterLinesBefore(int row) const {
    const auto it = std::lower_bound(FFooters.begin(), FFooters.end(), row,
                                     [](const TFooterRun& run, int r) { return run.Row < r; });
    // lower_bound stops at the first footer on this row or later, so only footers of earlier rows
    // count. A row's own footer lines lie below its top.
    return FFooterPrefix[std::size_t(it - FFooters.begin())];
}

int TQuorGridRowPositions::RowTop(int row) const {
    // Clamping makes rows before the range give 0 and rows past it give the total height.
    row = std::clamp(row, FFirst, FFirst + FCount);
    const long long groups = GroupRowsBefore(row);
    const long long rows = row - FFirst;
    // Example: five rows before the row, one of them a group row, data height 20, group height 30,
    // two footer lines of 18: 4×20 + 30 + 36 = 146.
    const long long top = (rows - groups) * FDataRowHeight + groups * FGroupRowHeight +
                          (long long)FooterLinesBefore(row) * FSummaryHeight + ExtraBefore(row);
    // Sums are kept in 64 bits and capped at the largest int rather than wrapping.
    return int(std::min<long long>(top, 0x7FFFFFFF));
}

int TQuorGridRowPositions::FindRow(int y) const {
    if (FCount <= 0)
        return -1;
    // The last row whose top <= y: tops grow with the row, so search for the first top above y.
    int low = FFirst;
    int high = FFirst + FCount; // first candidate whose top is above y lies in [low, high]
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (RowTop(mid) <= y)
            low = mid + 1;
        else
            high = mid;
    }
    // low is the first row whose top lies below y, or the end of the range; the row before it is
    // the answer. For y < 0 the first row's top (0) is already below y, so low stays at FFirst and
    // the max returns FFirst.
    return std::max(FFirst, low - 1);
}

} // namespace Quor
