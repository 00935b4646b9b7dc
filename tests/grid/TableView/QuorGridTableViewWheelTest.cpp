// The mouse wheel and the touchpad over the rows of a real table view: real QWheelEvents sent to the grid's
// widget at a point over the rows. A notch scrolls as many rows as the platform's wheel setting says, parts
// of a notch add up, a touchpad's pixel distance scrolls by pixels, and Ctrl with the wheel zooms.

#include "TableViewTestSupport.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QWheelEvent>

using namespace Quor;
using namespace Quor::Test;

namespace {

enum { ColId, ColName, ColCity, ColAmount };

// Restores the platform's wheel setting when a case changed it.
class TWheelLinesScope {
public:
    explicit TWheelLinesScope(int lines)
        : FSaved(QApplication::wheelScrollLines()) {
        QApplication::setWheelScrollLines(lines);
    }
    ~TWheelLinesScope() { QApplication::setWheelScrollLines(FSaved); }

private:
    int FSaved;
};

class TableViewWheel : public ::testing::Test {
protected:
    TableViewWheel()
        : f(500, QSize(600, 300)) {
        // Every scroll updates the rows at once: no coalescing of fast scrolls.
        View()->GetOptions().SetFastScrollEffect(false);
        View()->GetOptions().SetScrollRowStyle(TQuorGridScrollItemStyle::ScrollByItem);
        QApplication::processEvents();
    }
    TQuorGridTableView* View() const { return f.View(); }

    // A point over the rows panel, in the widget's logical coordinates.
    QPoint OverTheRows() const { return f.At(f.Root()->GetRowsPanel(), 0.5, 0.5); }
    // Sends a wheel event as the platform does; true when the grid took it.
    bool Wheel(QPoint angle, QPoint pixels = QPoint(), Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QPoint at = OverTheRows();
        QWheelEvent event(at, f.Grid->mapToGlobal(at), pixels, angle, Qt::NoButton, modifiers,
                          pixels.isNull() ? Qt::NoScrollPhase : Qt::ScrollUpdate, false);
        QApplication::sendEvent(f.Grid.get(), &event);
        QApplication::processEvents();
        return event.isAccepted();
    }
    int TopRow() const { return f.Rows().GetTopRow(); }

    TTableGridFixture f;
};

TEST_F(TableViewWheel, ANotchScrollsTheRowsOfThePlatformSetting) {
    struct TCase {
        int Lines;    // the platform's setting
        int Delta;    // the wheel's angle, 120 a notch
        int Expected; // the top row after it, from row 20
    };
    const TCase cases[] = {
        {3, -120, 23}, {3, 120, 17}, {3, -240, 26}, {1, -120, 21}, {5, -120, 25}, {3, -360, 29},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Lines << " lines, delta " << c.Delta);
        const TWheelLinesScope lines(c.Lines);
        View()->ScrollToRow(20, true);
        ASSERT_EQ(TopRow(), 20);
        EXPECT_TRUE(Wheel(QPoint(0, c.Delta)));
        EXPECT_EQ(TopRow(), c.Expected);
    }
}

TEST_F(TableViewWheel, PartsOfANotchAddUpToWholeRows) {
    const TWheelLinesScope lines(3);
    View()->ScrollToRow(20, true);
    Wheel(QPoint(0, -60)); // half a notch: one and a half rows, one of them taken
    EXPECT_EQ(TopRow(), 21);
    Wheel(QPoint(0, -60)); // the other half: the notch's three rows in all
    EXPECT_EQ(TopRow(), 23);
    for (int i = 0; i < 8; ++i) // a high-resolution wheel: 15 a step, eight steps a notch
        Wheel(QPoint(0, -15));
    EXPECT_EQ(TopRow(), 26);
    Wheel(QPoint(0, -20)); // half a row left over...
    Wheel(QPoint(0, 20));  // ...is dropped by a turn the other way, which scrolls half a row: nothing yet
    EXPECT_EQ(TopRow(), 26);
    Wheel(QPoint(0, 20));
    EXPECT_EQ(TopRow(), 25);
}

TEST_F(TableViewWheel, TheEndsOfTheRowsStopTheWheel) {
    View()->ScrollToRow(1, true);
    Wheel(QPoint(0, 120 * 5));
    EXPECT_EQ(TopRow(), 0);
    Wheel(QPoint(0, -120 * 1000));
    EXPECT_EQ(f.Rows().GetBottomRow(), View()->GetRowCount() - 1);
}

TEST_F(TableViewWheel, TouchpadPixelsScrollByPixelsWhenTheGridScrollsByPixel) {
    View()->GetOptions().SetScrollRowStyle(TQuorGridScrollItemStyle::ScrollByPixel);
    QApplication::processEvents();
    const float scale = f.Grid->GetScaleFactor();
    const int rowHeight = f.Rows().GetDataRowHeight();
    View()->ScrollToRow(20, true);
    const int start = f.Root()->GetScrollValue();
    ASSERT_EQ(start, 20 * rowHeight);
    // Seven logical pixels down: the view moves by that many device pixels, not by rows.
    EXPECT_TRUE(Wheel(QPoint(0, -120), QPoint(0, -7)));
    const int moved = int(Round(7 * scale));
    EXPECT_EQ(f.Root()->GetScrollValue(), start + moved);
    EXPECT_EQ(TopRow(), 20 + moved / rowHeight);
    int first = 0;
    int offset = 0;
    f.Rows().FirstRowForScroll(f.Root()->GetScrollValue(), first, offset);
    EXPECT_EQ(offset, moved % rowHeight) << "the top row is shown part way";
    // Enough pixels for two rows and a bit, in steps.
    for (int i = 0; i < 4; ++i)
        Wheel(QPoint(0, -30), QPoint(0, -(2 * rowHeight + 3) / 4 - 1));
    EXPECT_GT(f.Root()->GetScrollValue(), start + 2 * rowHeight);
    // Back up by pixels.
    const int before = f.Root()->GetScrollValue();
    Wheel(QPoint(0, 120), QPoint(0, 5));
    EXPECT_EQ(f.Root()->GetScrollValue(), before - int(Round(5 * scale)));
}

TEST_F(TableViewWheel, WithoutPixelsOrWhenScrollingByItemTheAngleCounts) {
    const TWheelLinesScope lines(3);
    // By item a touchpad's pixels cannot place a row part way: its angle scrolls whole rows.
    View()->ScrollToRow(20, true);
    Wheel(QPoint(0, -120), QPoint(0, -7));
    EXPECT_EQ(TopRow(), 23);
    // By pixel a mouse wheel's notch scrolls three lines of the bar's step.
    View()->GetOptions().SetScrollRowStyle(TQuorGridScrollItemStyle::ScrollByPixel);
    QApplication::processEvents();
    View()->ScrollToRow(20, true);
    const int start = f.Root()->GetScrollValue();
    Wheel(QPoint(0, -120));
    EXPECT_EQ(f.Root()->GetScrollValue(), start + 3 * f.Root()->ScrollVer()->singleStep());
}

TEST_F(TableViewWheel, ASidewaysWheelScrollsTheColumns) {
    const TWheelLinesScope lines(3);
    for (TQuorGridTableColumnBase* column : View()->GetVisibleColumnsInOrder())
        column->SetWidth(400);
    QApplication::processEvents();
    QScrollBar* bar = f.Root()->ScrollHor();
    ASSERT_NE(bar, nullptr);
    ASSERT_GT(bar->maximum(), 0);
    const int top = TopRow();
    Wheel(QPoint(-120, 0));
    EXPECT_EQ(bar->value(), 3 * bar->singleStep());
    Wheel(QPoint(-120, 0), QPoint(-10, 0));
    EXPECT_EQ(bar->value(), 3 * bar->singleStep() + int(Round(10 * f.Grid->GetScaleFactor())));
    EXPECT_EQ(TopRow(), top);
}

TEST_F(TableViewWheel, CtrlAndTheWheelZoomWithoutScrolling) {
    TQuorGridTableViewOptions& options = View()->GetOptions();
    options.SetZoomFactor(1.0f);
    QApplication::processEvents();
    View()->ScrollToRow(20, true);
    const int rowHeight = f.Rows().GetDataRowHeight();
    EXPECT_TRUE(Wheel(QPoint(0, 120), QPoint(), Qt::ControlModifier));
    EXPECT_FLOAT_EQ(options.GetZoomFactor(), 1.25f);
    EXPECT_GT(f.Rows().GetDataRowHeight(), rowHeight);
    EXPECT_EQ(TopRow(), 20);
    EXPECT_TRUE(Wheel(QPoint(0, -120), QPoint(0, -4), Qt::ControlModifier));
    EXPECT_FLOAT_EQ(options.GetZoomFactor(), 1.0f);
    EXPECT_EQ(TopRow(), 20);
}

} // namespace
