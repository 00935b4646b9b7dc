#pragma once
// Vertical positions of the scrollable rows without a record per row: every data row has one height, every
// group row another, and group footer lines follow the rows that end groups. Positions come from two short
// sorted lists (group header rows, rows followed by footers) by binary search, so a million rows cost the
// same as a hundred.

#include <vector>

namespace Quor {

class TQuorGridRowPositions {
public:
    struct TFooterRun {
        int Row = 0;   // the row the footer lines follow
        int Lines = 0; // how many footer lines follow it
    };

    // Rows [first, first + count) scroll; groupRows and footers must be sorted by row and lie inside.
    void Build(int first, int count, int dataRowHeight, int groupRowHeight, int summaryHeight,
               std::vector<int> groupRows, std::vector<TFooterRun> footers);
    void Clear() { *this = TQuorGridRowPositions(); }

    int FirstRow() const { return FFirst; }
    int RowCount() const { return FCount; }
    bool IsEmpty() const { return FCount <= 0; }
    bool IsGroupRow(int row) const;
    int FooterLines(int row) const;
    // Height of the row alone, and with the footer lines that follow it.
    int RowHeight(int row) const;
    int RowHeightWithSummaries(int row) const;
    // Top of a scrollable row (first row at 0); rows past the end give the total height.
    int RowTop(int row) const;
    int TotalHeight() const { return RowTop(FFirst + FCount); }
    // The last row whose top is at or above y (the first row for y <= 0).
    int FindRow(int y) const;

    // Rows whose content wants more (or less) than the data row height: a height added to one row moves
    // every row below it. Kept in a Fenwick tree, so setting and summing stay logarithmic.
    void SetExtra(int row, int extra);
    int Extra(int row) const;

private:
    long long ExtraBefore(int row) const;
    int GroupRowsBefore(int row) const;
    int FooterLinesBefore(int row) const;

    int FFirst = 0;
    int FCount = 0;
    int FDataRowHeight = 0;
    int FGroupRowHeight = 0;
    int FSummaryHeight = 0;
    std::vector<int> FGroupRows;
    std::vector<TFooterRun> FFooters;
    std::vector<int> FFooterPrefix; // footer lines of FFooters[0 .. i)
    std::vector<long long> FExtraTree; // Fenwick tree over the rows' extra heights, empty until one is set
    std::vector<int> FExtras;
};

} // namespace Quor
