// Dragging over the rows of a table view on a real SQLite table, through the host's mouse handling: the
// rubber band, live selection, auto-scroll with the anchor kept, drags from group rows, replacement of the
// selection, cell dragging, and a model reset arriving in the middle of a drag.

#include "TableViewTestSupport.h"

#include "QuorImageProbe.h"

#include "DataGrid/Model/QuorGridModelController.h"
#include "DataGrid/Model/QuorGridSelection.h"
#include "DataGrid/TableView/QuorGridTableSelectionDrag.h"
#include "DataGrid/TableView/QuorGridVirtualRowsLayout.h"

#include <QElapsedTimer>

using namespace Quor;
using namespace Quor::Test;

namespace {

enum { ColId, ColName, ColCity, ColAmount };

class SelectionDrag : public ::testing::Test {
protected:
    explicit SelectionDrag(int rows = 40)
        : f(rows, QSize(600, 300)) {
        View()->GetOptions().SetSelectionPolicy(TQuorGridSelectionPolicy::MultiCellSelection);
        QApplication::processEvents();
    }
    TQuorGridTableView* View() const { return f.View(); }
    TQuorGridModelController& Controller() const { return View()->GetModelController(); }
    bool Selected(int row, int column) const { return Controller().IsCellSelected(TQuorGridCell(&Controller(), row, column)); }
    // The selected cells of rows [0, rows) as "row:column" words.
    QString SelectedCells(int rows) const {
        QStringList cells;
        for (int row = 0; row < rows; ++row)
            for (int column = ColId; column <= ColAmount; ++column)
                if (Selected(row, column))
                    cells << QStringLiteral("%1:%2").arg(row).arg(column);
        return cells.join(' ');
    }
    QPoint At(const TQuorGraphicPrimitive* primitive) const { return f.Logical(TTableGridFixture::Centre(primitive)); }
    void Press(const QPoint& point, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mouseMove(f.Grid.get(), point);
        QTest::mousePress(f.Grid.get(), Qt::LeftButton, modifiers, point);
        QApplication::processEvents();
    }
    void MoveTo(const QPoint& point) {
        QTest::mouseMove(f.Grid.get(), point);
        QApplication::processEvents();
    }
    void Release(const QPoint& point, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mouseRelease(f.Grid.get(), Qt::LeftButton, modifiers, point);
        QApplication::processEvents();
    }
    TQuorGridTableSelectionObject* SelectionObject() const {
        return dynamic_cast<TQuorGridTableSelectionObject*>(f.Grid->GetDragDropObject());
    }
    // Waits for the event loop, letting timers run.
    static void Wait(int ms) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    TTableGridFixture f;
};

TEST_F(SelectionDrag, ABandFromACellSelectsTheBlockOnReleaseReplacingTheSelectionWhateverKeysAreHeld) {
    View()->SelectRange(10, 12, sopSelect, ColId, ColId); // an earlier selection the drag replaces
    const QPoint from = At(f.Cell(1, ColName));
    const QPoint to = At(f.Cell(4, ColCity));
    Press(from, Qt::ControlModifier);
    MoveTo(from + QPoint(10, 10));
    MoveTo(to);
    TQuorGridTableSelectionObject* drag = SelectionObject();
    ASSERT_NE(drag, nullptr);
    ASSERT_TRUE(drag->GetRubberBand()->GetVisibility());
    // The band spans the grab point and the pointer, in rows-panel coordinates.
    const TQuorGraphicPrimitive* panel = f.Root()->GetRowsPanel();
    const TRect band = drag->GetRubberBand()->GetRect();
    const TPoint grabbed = panel->LocalPointFromSite(TTableGridFixture::Centre(f.Cell(1, ColName)));
    EXPECT_NEAR(band.Left, grabbed.X, 2); // the logical pointer rounds at other scales
    EXPECT_NEAR(band.Top, grabbed.Y, 2);
    EXPECT_NEAR(band.Right, panel->LocalPointFromSite(TTableGridFixture::Centre(f.Cell(4, ColCity))).X, 2);
    EXPECT_FALSE(Selected(2, ColName)); // nothing changes before the release
    QuorTest::SavePicture(f.Grid->grab().toImage(), "selection_band.png");
    Release(to, Qt::ControlModifier);
    EXPECT_EQ(SelectedCells(20), "1:1 1:2 2:1 2:2 3:1 3:2 4:1 4:2");
    QuorTest::SavePicture(f.Grid->grab().toImage(), "selection_block.png");
    EXPECT_EQ(f.Grid->GetDragDropObject(), nullptr);
}

TEST_F(SelectionDrag, WithoutTheRubberBandTheSelectionFollowsThePointer) {
    View()->GetOptions().SetRubberBandSelection(false);
    const QPoint from = At(f.Cell(2, ColId));
    Press(from);
    MoveTo(At(f.Cell(3, ColId)));
    ASSERT_NE(SelectionObject(), nullptr);
    EXPECT_FALSE(SelectionObject()->GetRubberBand()->GetVisibility());
    EXPECT_EQ(SelectedCells(10), "2:0 3:0");
    MoveTo(At(f.Cell(5, ColName)));
    EXPECT_EQ(SelectedCells(10), "2:0 2:1 3:0 3:1 4:0 4:1 5:0 5:1");
    MoveTo(At(f.Cell(2, ColId)));
    EXPECT_EQ(SelectedCells(10), "2:0");
    Release(At(f.Cell(2, ColId)));
}

TEST_F(SelectionDrag, BelowTheRowsTheViewKeepsScrollingAndTheAnchorStaysAtTheGrabPoint) {
    const QPoint from = At(f.Cell(1, ColName));
    Press(from);
    MoveTo(from + QPoint(0, 10));
    const TQuorGraphicPrimitive* panel = f.Root()->GetRowsPanel();
    const TPoint grabbed = panel->LocalPointFromSite(TTableGridFixture::Centre(f.Cell(1, ColName)));
    const QPoint below = f.Logical(panel->MapToSite(TPoint(grabbed.X, panel->GetHeight() + 20)));
    MoveTo(below);
    TQuorGridTableSelectionObject* drag = SelectionObject();
    ASSERT_NE(drag, nullptr);
    EXPECT_TRUE(drag->IsScrolling());
    const int first = f.Root()->GetScrollValue();
    Wait(300); // a tick every 25 ms while the pointer stays below
    const int later = f.Root()->GetScrollValue();
    EXPECT_GE(later - first, 4 * f.Rows().VerticalSmallChange());
    // Row 1 has scrolled away above: the anchor is just above the panel, still at the grab point's x.
    EXPECT_EQ(drag->AnchorPoint(), TPoint(grabbed.X, -1));
    EXPECT_EQ(drag->GetRubberBand()->GetRect().Top, -1);
    // Back inside, scrolling stops.
    MoveTo(At(f.Cell(f.Rows().GetTopRow() + 2, ColName)));
    EXPECT_FALSE(drag->IsScrolling());
    const int stopped = f.Root()->GetScrollValue();
    Wait(100);
    EXPECT_EQ(f.Root()->GetScrollValue(), stopped);
    const int endRow = f.Rows().GetTopRow() + 2;
    Release(At(f.Cell(endRow, ColName)));
    for (int row = 1; row <= endRow; ++row)
        EXPECT_TRUE(Selected(row, ColName)) << row;
    EXPECT_FALSE(Selected(endRow + 1, ColName));
    EXPECT_FALSE(Selected(1, ColCity));
}

TEST_F(SelectionDrag, ADragFromAGroupRowSelectsTheCrossedColumnsDownToThePointer) {
    View()->GetTableColumn(ColCity)->SetGroupIndex(0);
    View()->ExpandAll();
    QApplication::processEvents();
    const TQuorGridTableVirtualRow* group = f.Rows().FindVirtualRow(0);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetType(), TQuorGridTableVirtualRowType::Group);
    // Grab the group row above the name column and drag to the amount column three rows down.
    const TQuorGraphicPrimitive* nameHeader = View()->GetTableColumn(ColName)->GetGPrimitive();
    const TQuorGraphicPrimitive* groupRow = group->GetGroupGraphic();
    const TPoint grab(nameHeader->MapToSite(TPoint(5, 0)).X, TTableGridFixture::Centre(groupRow).Y);
    Press(f.Logical(grab));
    MoveTo(f.Logical(grab) + QPoint(0, 10));
    const QPoint to = At(f.Cell(3, ColAmount));
    MoveTo(to);
    Release(to);
    EXPECT_EQ(SelectedCells(6), "0:1 0:2 0:3 1:1 1:2 1:3 2:1 2:2 2:3 3:1 3:2 3:3");
}

TEST_F(SelectionDrag, WithDraggingEnabledACellDragClearsTheSelectionAndDropsNowhere) {
    View()->GetOptions().SetDragEnabled(true);
    View()->SelectRange(5, 6, sopSelect, ColId, ColId);
    const QPoint from = At(f.Cell(1, ColName));
    Press(from);
    MoveTo(from + QPoint(0, 30));
    auto* drag = dynamic_cast<TQuorGridCellDragObject*>(f.Grid->GetDragDropObject());
    ASSERT_NE(drag, nullptr);
    ASSERT_NE(drag->GetCell(), nullptr);
    EXPECT_EQ(drag->GetCell()->GetColumn()->GetIndex(), ColName);
    EXPECT_EQ(drag->GetTarget(), nullptr);
    EXPECT_EQ(drag->GetModelRow(), -1);
    EXPECT_EQ(SelectedCells(10), "");
    Release(from + QPoint(0, 30));
    EXPECT_EQ(SelectedCells(10), "");
    EXPECT_EQ(f.CellText(1, ColName), "Person 000002"); // nothing was dropped anywhere
}

// A model reset (the data link's timer delivering a refresh) in the middle of a drag used to meet an empty
// rows layout: the drag now ends quietly.
TEST_F(SelectionDrag, AModelResetInTheMiddleOfADragEndsItQuietly) {
    View()->GetOptions().SetRubberBandSelection(false);
    const QPoint from = At(f.Cell(1, ColName));
    Press(from);
    MoveTo(At(f.Cell(3, ColName)));
    ASSERT_NE(SelectionObject(), nullptr);
    View()->SetDataSource(nullptr); // every row goes
    QApplication::processEvents();
    MoveTo(from + QPoint(0, 60));
    Release(from + QPoint(0, 60));
    EXPECT_EQ(f.Grid->GetDragDropObject(), nullptr);
    EXPECT_EQ(View()->GetRowCount(), 0);
}

// With DecorateSelection the theme's decoration takes the place of the highlight colour: on the selected
// cells with a cell policy, across the selected row with a row policy.
TEST(DecorateSelection, SelectedCellsAndRowsShowTheThemesDecorationInsteadOfTheHighlight) {
    for (const auto policy : {TQuorGridSelectionPolicy::MultiCellSelection, TQuorGridSelectionPolicy::MultiRowSelection}) {
        TTableGridFixture f(10, QSize(600, 300));
        TQuorGridTableView* view = f.View();
        view->GetOptions().SetSelectionPolicy(policy);
        view->GetOptions().SetDecorateSelection(true);
        view->SelectRange(3, 3, sopClear | sopSelect, ColCity, ColName);
        QApplication::processEvents();
        const QImage image = f.Grid->grab().toImage();
        const TQuorPalette& palette = view->GetOptions().GetCellPalette();
        const auto pixel = [&](int row, int column) {
            // Left of the text, where only the background shows.
            const TPoint left = f.Cell(row, column)->MapToSite(TPoint(2, f.Cell(row, column)->GetHeight() / 2));
            return QuorTest::PixelAt(image, left.X, left.Y);
        };
        const quint32 decorated = pixel(3, ColName);
        EXPECT_NE(decorated, palette.GetColor(TQuorPalette::Highlight)) << int(policy);
        EXPECT_NE(decorated, palette.GetColor(TQuorPalette::Base)) << int(policy);
        EXPECT_NE(pixel(4, ColName), decorated) << int(policy);
        if (policy == TQuorGridSelectionPolicy::MultiRowSelection) {
            EXPECT_EQ(pixel(3, ColAmount), decorated); // the whole row
        }
        QuorTest::SavePicture(image, policy == TQuorGridSelectionPolicy::MultiRowSelection ? "decorated_rows.png"
                                                                                          : "decorated_cells.png");
    }
}

} // namespace
