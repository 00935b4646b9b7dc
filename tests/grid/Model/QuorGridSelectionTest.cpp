/*
 * Exercises the grid controller's cell selection over a ten-row, three-column table model. Ranges
 * are built as boxes of corner cells and passed to SelectRanges with an operation. Results are
 * read back two ways: through IsCellSelected over every cell, and through the selection's
 * Reset/IsEnd/Next iterator. As the tests use it, a SelectRanges call without sopStartCurrent
 * commits the previous current range and makes the new one current, and an empty call only
 * commits, which forces the merge. The random test checks all of this against a model built from
 * plain cell sets.
 */
#include "GridTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

using namespace Quor;
using namespace Quor::Test;

namespace {

// The box helpers and the random test assume these sizes match the rows and columns SetUp builds.
constexpr int ColumnCount = 3;
constexpr int RowCount = 10;

using TCellSet = std::set<std::pair<int, int>>;

class SelectionTest : public ::testing::Test {
protected:
    // The controller takes ownership of the view, so View is a non-owning pointer kept to reach
    // its callback and binding list. Bindings are made before SetModel, so the model arrives with
    // all three columns bound. Each row holds its index, the index modulo 3 (a second sort key
    // with many ties) and a text.
    void SetUp() override {
        auto view = std::make_unique<TRecordingView>();
        View = view.get();
        Controller = std::make_unique<TQuorGridModelController>(std::move(view));
        for (int column = 0; column < ColumnCount; ++column) {
            Bindings.push_back(std::make_unique<TQuorGridModelDataBinding>(Controller.get(), column));
            View->Bindings.push_back(Bindings.back().get());
        }
        for (int row = 0; row < RowCount; ++row)
            Model.AddRow({Variant(row), Variant(row % 3), Variant(QStringLiteral("r%1").arg(row))});
        Controller->SetModel(&Model);
    }
    // Each box is {top, left, bottom, right}, and the corners are passed exactly as given, so a
    // box may list its bottom before its top and the controller has to normalise it.
    TQuorGridSelectionRanges Ranges(std::initializer_list<std::array<int, 4>> boxes) {
        TQuorGridSelectionRanges ranges;
        for (const auto& [top, left, bottom, right] : boxes)
            ranges.Add(std::make_unique<TQuorGridCellSelectionRange>(
                Controller.get(), TQuorGridCell(Controller.get(), top, left),
                TQuorGridCell(Controller.get(), bottom, right)));
        return ranges;
    }
    void Select(std::initializer_list<std::array<int, 4>> boxes, TQuorGridSelectionOperation op) {
        Controller->SelectRanges(Ranges(boxes), op);
    }
    // Every cell the selection iterator visits; a cell visited twice fails.
    TCellSet IteratedCells() {
        // The iterator lives on the controller's selection object, so this walk resets it and
        // leaves it at its end for any later caller.
        TQuorGridSelection* selection = Controller->GetSelection();
        TCellSet cells;
        for (selection->Reset(); !selection->IsEnd(); selection->Next())
            EXPECT_TRUE(
                cells.insert({selection->GetCell().GetRowIndex(), selection->GetCell().GetColumnIndex()})
                    .second)
                << "visited twice: " << selection->GetCell().GetRowIndex() << ","
                << selection->GetCell().GetColumnIndex();
        return cells;
    }
    // The cells IsCellSelected reports over the whole grid.
    TCellSet SelectedCells() {
        TCellSet cells;
        for (int row = 0; row < Controller->GetGridRowCount(); ++row)
            for (int column = 0; column < ColumnCount; ++column)
                if (Controller->IsCellSelected(TQuorGridCell(Controller.get(), row, column)))
                    cells.insert({row, column});
        return cells;
    }
    // Both bounds are inclusive, and a box whose top exceeds its bottom yields no cells, which is
    // why the random test normalises its corners before calling it.
    static TCellSet Box(int top, int left, int bottom, int right) {
        TCellSet cells;
        for (int row = top; row <= bottom; ++row)
            for (int column = left; column <= right; ++column)
                cells.insert({row, column});
        return cells;
    }

    // Declared before Controller, so it is destroyed after the controller that points at it.
    TTableModel Model{ColumnCount};
    TRecordingView* View = nullptr;
    std::unique_ptr<TQuorGridModelController> Controller;
    std::vector<std::unique_ptr<TQuorGridModelDataBinding>> Bindings;
};

TEST_F(SelectionTest, RangesNormaliseWhenCommitted) {
    // The first range is current, and the second commits it while overlapping it on rows 3 and 4.
    // After the empty call, rows 2 to 4 and rows 3 to 6, both over all three columns, are expected
    // to come out as the single range of rows 2 to 6.
    Select({{2, 0, 4, 2}}, sopSelect);
    Select({{6, 0, 3, 2}}, sopSelect);                               // corners in any order
    Controller->SelectRanges(TQuorGridSelectionRanges(), sopSelect); // commits the previous one
    const TQuorGridSelectionRanges& committed = Controller->GetSelectionRanges();
    ASSERT_EQ(committed.Count(), 1);
    EXPECT_EQ(committed.Get(0)->GetTop(), 2);
    EXPECT_EQ(committed.Get(0)->GetBottom(), 6);
    EXPECT_EQ(committed.Get(0)->GetWidth(), 3);
    EXPECT_EQ(IteratedCells(), Box(2, 0, 6, 2));
}

// Mend: the pieces left by removing a range cover every remaining cell exactly once.
TEST_F(SelectionTest, UnselectingACellFromABlockLeavesEachOtherCellOnce) {
    // Both members are boxes in {top, left, bottom, right} form.
    struct TCase {
        std::array<int, 4> Block;
        std::array<int, 4> Hole;
    };
    // The holes lie inside the block, along its left edge, across one of its columns beyond both
    // ends, and over its bottom row and beyond. For the first case 9 cells minus 1 leave 8, for
    // the second 30 minus 4 leave 26, and the last two each leave 6.
    const TCase cases[] = {{{2, 0, 4, 2}, {3, 1, 3, 1}},
                           {{0, 0, 9, 2}, {4, 0, 5, 1}},
                           {{2, 0, 4, 2}, {0, 2, 9, 2}},
                           {{2, 0, 4, 2}, {4, 0, 6, 2}}};
    for (const TCase& c : cases) {
        // Clears both the committed and the current ranges, so each case starts from nothing.
        Controller->ClearSelect();
        Select({c.Block}, sopSelect);
        Select({c.Hole}, sopUnselect);
        TCellSet expected = Box(c.Block[0], c.Block[1], c.Block[2], c.Block[3]);
        for (const auto& cell : Box(c.Hole[0], c.Hole[1], c.Hole[2], c.Hole[3]))
            expected.erase(cell);
        // Before the empty call commits, the hole is only the current unselect range, so this
        // checks how IsCellSelected combines the two lists.
        EXPECT_EQ(SelectedCells(), expected) << "while being made";
        Controller->SelectRanges(TQuorGridSelectionRanges(), sopSelect);
        EXPECT_EQ(IteratedCells(), expected) << "committed";
        EXPECT_EQ(SelectedCells(), expected);
        // Subtract is called directly on fresh ranges. Summing the area of every piece and
        // comparing it with the cell count shows the pieces do not overlap, because an overlap
        // would count a cell twice.
        const auto pieces = SelectionRanges::Subtract(*Ranges({c.Block}).Get(0), *Ranges({c.Hole}).Get(0));
        int cells = 0;
        for (const auto& piece : pieces)
            cells += piece->GetWidth() * piece->GetHeight();
        EXPECT_EQ(cells, int(expected.size())) << "the pieces do not overlap";
    }
}

TEST_F(SelectionTest, InvertGivesTheCellsInExactlyOneList) {
    // Rows 0 to 2 of column 0 are committed, then rows 1 to 3 are inverted: rows 1 and 2 drop out
    // and row 3 joins, leaving rows 0 and 3.
    Select({{0, 0, 2, 0}}, sopSelect);
    Controller->SelectRanges(TQuorGridSelectionRanges(), sopSelect);
    Select({{1, 0, 3, 0}}, sopInvert);
    const TCellSet expected = {{0, 0}, {3, 0}};
    EXPECT_EQ(SelectedCells(), expected) << "being made";
    EXPECT_EQ(IteratedCells(), expected) << "merged";
    Controller->SelectRanges(TQuorGridSelectionRanges(), sopSelect);
    EXPECT_EQ(SelectedCells(), expected) << "committed";
    // Row 3 has only one of its three cells selected, yet it is expected to count as a selected
    // row.
    EXPECT_TRUE(Controller->IsRowSelected(Controller->GetGridRow(3)));
    EXPECT_FALSE(Controller->IsRowSelected(Controller->GetGridRow(1)));
}

TEST_F(SelectionTest, StartCurrentReplacesTheExtentUntilTheNextOperation) {
    Select({{0, 0, 0, 2}}, sopSelect);
    Controller->SelectRanges(TQuorGridSelectionRanges(), sopSelect); // commits it
    // With sopStartCurrent the current range is replaced without being committed, so rows 2 to 5
    // take the place of rows 2 to 3 while the committed list keeps only row 0.
    Select({{2, 0, 3, 2}}, sopSelect | sopStartCurrent);
    Select({{2, 0, 5, 2}}, sopSelect | sopStartCurrent);
    EXPECT_EQ(Controller->GetSelectionRanges().Count(), 1) << "the extent is not committed";
    TCellSet expected = Box(0, 0, 0, 2);
    for (const auto& cell : Box(2, 0, 5, 2))
        expected.insert(cell);
    EXPECT_EQ(SelectedCells(), expected);
    // A plain select afterwards commits the rows 2 to 5 extent and makes row 8 current, and the
    // iterator must then show all three boxes.
    Select({{8, 0, 8, 2}}, sopSelect);
    for (const auto& cell : Box(8, 0, 8, 2))
        expected.insert(cell);
    EXPECT_EQ(IteratedCells(), expected);
}

TEST_F(SelectionTest, ClearReportsTheOldSelection) {
    Select({{1, 0, 2, 1}}, sopSelect);
    int oldCells = -1;
    int newCells = -1;
    // The callback receives the new selection and the one it replaces; the 2 by 2 box gives 4 old
    // cells.
    View->OnSelectionChanged = [&](TQuorGridSelection* selection, TQuorGridSelection* old) {
        newCells = selection->GetCellCount();
        oldCells = old->GetCellCount();
    };
    Controller->ClearSelect();
    EXPECT_EQ(oldCells, 4);
    EXPECT_EQ(newCells, 0);
    EXPECT_TRUE(Controller->GetSelectionRanges().IsEmpty());
    EXPECT_TRUE(Controller->GetCurrentSelectionRanges().IsEmpty());
    EXPECT_TRUE(SelectedCells().empty());
}

TEST_F(SelectionTest, IteratorWalksRowsThenColumns) {
    // The second select commits the first box and leaves row 1 current, yet the walk must go in
    // row order, 1 then 4 then 5, not in order of selection.
    Select({{4, 1, 5, 2}}, sopSelect);
    Select({{1, 0, 1, 0}}, sopSelect);
    TQuorGridSelection* selection = Controller->GetSelection();
    selection->Reset();
    std::vector<int> rows;
    // A do-while, because Reset already stands on the first selected cell, which this nonempty
    // selection has.
    do
        rows.push_back(selection->GetRow());
    while (selection->NextRow());
    // NextRow moves once per row, so rows 4 and 5, each with two selected cells, appear once each.
    EXPECT_EQ(rows, (std::vector<int>{1, 4, 5}));
    // After NextRow fails, the iterator is at its end and Next fails too.
    EXPECT_TRUE(selection->IsEnd());
    EXPECT_FALSE(selection->Next());
}

TEST_F(SelectionTest, CornersFollowTheirRowsThroughASort) {
    // Column 0 holds the row index, so ascending order puts model row k at grid row k and
    // descending order puts it at grid row 9 - k.
    auto& number = *Bindings[0];
    Controller->SetSortOrder(&number, -1, TQuorGridSortOrder::SortAscending);
    Controller->Refresh();
    Select({{7, 0, 8, 2}}, sopSelect); // model rows 7 and 8
    // Selecting row 2 commits the rows 7 to 8 range, and row 2 stays current until the next
    // select.
    Select({{2, 0, 2, 0}}, sopSelect);
    Controller->SetSortOrder(&number, -1, TQuorGridSortOrder::SortDescending);
    Controller->Refresh(); // model rows 8, 7 now stand at grid rows 1 and 2: corners swapped
    // Selecting grid row 5 commits row 2's range, which has followed its row through the re-sort.
    Select({{5, 0, 5, 0}}, sopSelect);
    TCellSet expected = {{7, 0}, {5, 0}}; // model row 2 is now grid row 7; the swapped range is gone
    EXPECT_EQ(IteratedCells(), expected);
    // A range whose corners keep their order follows its rows.
    Controller->ClearSelect();
    Controller->SetSortOrder(&number, -1, TQuorGridSortOrder::SortAscending);
    Controller->Refresh();
    Select({{6, 0, 8, 0}}, sopSelect); // model rows 6, 7, 8
    Controller->ClearSorting();
    // ClearSorting first, so column 1 is the only key, and its ties fall back to model-row order,
    // as traced below.
    Controller->SetSortOrder(Bindings[1].get(), -1, TQuorGridSortOrder::SortAscending); // row % 3
    Controller->Refresh(); // model rows 0 3 6 9 1 4 7 2 5 8: row 6 at grid row 2, row 8 at grid row 9
    // The corners moved to grid rows 2 and 9, and every cell between them now counts as selected.
    // That includes model rows 9, 1, 4, 2 and 5, which were never chosen.
    EXPECT_EQ(SelectedCells(), Box(2, 0, 9, 0));
}

TEST_F(SelectionTest, AllSelectedWhenTheFirstRangeSpansEveryRow) {
    // A single column over rows 0 to 9 is enough.
    Select({{0, 1, 9, 1}}, sopSelect);
    EXPECT_TRUE(Controller->IsAllSelected()) << "whatever its columns";
    Controller->ClearSelect();
    EXPECT_FALSE(Controller->IsAllSelected());
    Select({{0, 0, 5, 1}}, sopSelect);
    // Two ranges with column spans 0-1 and 0-2 split the rows between them, which does not count
    // as all.
    Select({{6, 0, 9, 2}}, sopSelect);
    EXPECT_FALSE(Controller->IsAllSelected()) << "two ranges of different column spans";
    Select({{0, 0, 4, 2}}, sopSelect);
    Select({{5, 0, 9, 2}}, sopSelect);
    // Cleared so that the next pair starts alone; the two ranges share one column span and meet
    // between rows 4 and 5.
    Controller->ClearSelect();
    Select({{0, 0, 4, 2}}, sopSelect);
    Select({{5, 0, 9, 2}}, sopSelect);
    EXPECT_TRUE(Controller->IsAllSelected()) << "adjacent ranges of one span unite";
}

// Random operations against sets of cells: what the controller answers, what the iterator visits (each cell
// once), and the old selection each change reports.
TEST_F(SelectionTest, RandomOperationsAgreeWithCellSets) {
    // A fixed seed keeps the 300 steps the same on every run, so a failing step number can be
    // replayed.
    std::mt19937 random(11);
    const auto pick = [&](int n) { return int(random() % std::uint32_t(n)); };
    TCellSet committed;
    TCellSet current;
    // The cell-set model keeps the committed cells, the current range's cells and the operation
    // that made that range, mirroring the controller's two lists.
    TQuorGridSelectionOperation currentOp = 0;
    // Combines the lists as the controller is expected to. An unselect range clears the committed
    // cells it covers, an invert range flips each cell it covers, and a select range adds its
    // cells; under unselect, uncommitted cells stay unselected. For example, committed {A} with a
    // current invert over {A, B} gives {B}.
    const auto merged = [&] {
        TCellSet result;
        for (const auto& cell : Box(0, 0, RowCount - 1, ColumnCount - 1)) {
            const bool a = committed.count(cell) != 0;
            const bool b = current.count(cell) != 0;
            bool selected = a;
            if ((currentOp & sopUnselect) && a)
                selected = !b;
            else if (currentOp & sopInvert)
                selected = a != b;
            else if ((currentOp & sopSelect) && !a)
                selected = b;
            if (selected)
                result.insert(cell);
        }
        return result;
    };
    TCellSet reportedOld;
    // Records the old selection that each change reports, walked with its own iterator, for
    // comparison with the state before the step.
    View->OnSelectionChanged = [&](TQuorGridSelection*, TQuorGridSelection* old) {
        reportedOld.clear();
        for (old->Reset(); !old->IsEnd(); old->Next())
            reportedOld.insert({old->GetCell().GetRowIndex(), old->GetCell().GetColumnIndex()});
    };
    const TQuorGridSelectionOperation kinds[] = {sopSelect, sopUnselect, sopInvert};
    for (int step = 0; step < 300; ++step) {
        const TCellSet before = merged();
        // One step in four keeps the current range uncommitted, and one in fifteen becomes a bare
        // clear.
        TQuorGridSelectionOperation op = kinds[pick(3)];
        if (pick(4) == 0)
            op |= sopStartCurrent;
        if (pick(15) == 0)
            op = sopClear;
        const bool rows = pick(2) == 0; // row selections span every column
        const int top = pick(RowCount), bottom = pick(RowCount);
        const int left = rows ? 0 : pick(ColumnCount), right = rows ? ColumnCount - 1 : pick(ColumnCount);
        // The corners are passed unsorted, as drawn.
        TQuorGridSelectionRanges ranges = Ranges({{top, left, bottom, right}});
        Controller->SelectRanges(ranges, op);
        // The model follows the controller's order. A clear empties both lists, then any operation
        // without sopStartCurrent commits the old current range, then the new range, normalised,
        // becomes current with its operation.
        if (op & sopClear) {
            committed.clear();
            current.clear();
        }
        if (!(op & sopStartCurrent)) {
            committed = merged();
            current.clear();
        }
        if (op & (sopSelect | sopUnselect | sopInvert)) {
            current = Box(std::min(top, bottom), std::min(left, right), std::max(top, bottom),
                          std::max(left, right));
            currentOp = op;
        }
        // The reported old selection must be the merged state from before this step.
        ASSERT_EQ(reportedOld, before) << "step " << step;
        ASSERT_EQ(SelectedCells(), merged()) << "step " << step;
        ASSERT_EQ(IteratedCells(), merged()) << "step " << step;
        // IsAllSelected is checked in one direction only. When the lowest column with any selected
        // cell is not selected in every row, or when nothing is selected, it must answer false.
        const TCellSet all = merged();
        bool firstColumnFull = false;
        for (int column = 0; column < ColumnCount && !firstColumnFull; ++column) {
            bool any = false;
            bool full = true;
            for (int row = 0; row < RowCount; ++row) {
                any = any || all.count({row, column});
                full = full && all.count({row, column});
            }
            if (any) {
                firstColumnFull = full;
                break;
            }
        }
        if (!firstColumnFull) {
            ASSERT_FALSE(Controller->IsAllSelected()) << "step " << step;
        }
    }
}

TEST_F(SelectionTest, SetModelEmptiesTheSelection) {
    // Two ranges, so both the committed list and the current range hold cells before the model
    // goes.
    Select({{0, 0, 1, 1}}, sopSelect);
    Select({{3, 0, 3, 1}}, sopSelect);
    Controller->SetModel(nullptr);
    EXPECT_TRUE(Controller->GetSelectionRanges().IsEmpty());
    EXPECT_TRUE(Controller->GetCurrentSelectionRanges().IsEmpty());
    EXPECT_EQ(Controller->GetSelection()->GetCellCount(), 0);
}

} // namespace
