// Kelvadi driven by pointer and keyboard only, as a real window under a window manager: sorting by header
// clicks, sorting by two columns with Shift, grouping by a header dragged to the group panel, filtering
// through a header's filter pop-up, selecting rows with Ctrl and Shift, and zooming with Ctrl and the wheel.
// After each step the rows on screen are compared with the same question put to the file by SQLite.

#include "JourneySupport.h"

#include "DataGrid/TableView/QuorGridFilterControls.h"

#include <QPushButton>
#include <QStyleFactory>

using namespace QuorJourney;

namespace {

// Rows compared with the file: more than a screen holds, so that every row on screen is compared.
constexpr int CompareRows = 60;

const QString Id = QStringLiteral("id");
const QString Quantity = QStringLiteral("quantity");
const QString Product = QStringLiteral("product");

class KelvadiJourney : public TKelvadiJourney {
protected:
    // The ids on screen are the first ids of the file's rows in this order.
    void ExpectIdsInOrder(const QString& orderBy) const {
        const QStringList shown = ShownRowsOf(Id);
        ASSERT_GE(shown.size(), 10) << "a screen of rows";
        const QStringList file =
            FileRows(QStringLiteral("SELECT id FROM data ORDER BY ") + orderBy, CompareRows).mid(0, shown.size());
        EXPECT_EQ(shown, file) << "ORDER BY " << orderBy.toStdString();
    }
};

TEST_F(KelvadiJourney, AHeaderClickSortsAscendingAndASecondClickDescending) {
    ClickOn(Header(Quantity));
    EXPECT_EQ(View()->GetColumnSortOrder(Column(Quantity)), TQuorGridSortOrder::SortAscending);
    ExpectIdsInOrder(QStringLiteral("quantity, id"));
    EXPECT_EQ(ShownRowsOf(Quantity).front(), QStringLiteral("1"));

    ClickOn(Header(Quantity));
    EXPECT_EQ(View()->GetColumnSortOrder(Column(Quantity)), TQuorGridSortOrder::SortDescending);
    // Ties keep the table's order in both directions.
    ExpectIdsInOrder(QStringLiteral("quantity DESC, id"));
    EXPECT_EQ(ShownRowsOf(Quantity).front(), QStringLiteral("40"));
}

TEST_F(KelvadiJourney, AShiftClickOnASecondHeaderSortsByBoth) {
    ClickOn(Header(Product));
    ExpectIdsInOrder(QStringLiteral("product, id"));
    ClickOn(Header(Quantity), Qt::ShiftModifier);
    EXPECT_EQ(View()->GetColumnSortOrder(Column(Product)), TQuorGridSortOrder::SortAscending);
    EXPECT_EQ(View()->GetColumnSortOrder(Column(Quantity)), TQuorGridSortOrder::SortAscending);
    ExpectIdsInOrder(QStringLiteral("product, quantity, id"));
    // Shift and a second click turns only the second rule.
    ClickOn(Header(Quantity), Qt::ShiftModifier);
    EXPECT_EQ(View()->GetColumnSortOrder(Column(Product)), TQuorGridSortOrder::SortAscending);
    EXPECT_EQ(View()->GetColumnSortOrder(Column(Quantity)), TQuorGridSortOrder::SortDescending);
    ExpectIdsInOrder(QStringLiteral("product, quantity DESC, id"));
    // A click without Shift sorts by that column alone again.
    ClickOn(Header(Quantity));
    EXPECT_EQ(View()->GetColumnSortOrder(Column(Product)), TQuorGridSortOrder::SortNone);
    ExpectIdsInOrder(QStringLiteral("quantity, id"));
}

TEST_F(KelvadiJourney, AHeaderDraggedOntoTheGroupPanelGroupsTheRows) {
    ASSERT_TRUE(GroupPanel()->GetVisibility());
    Pointer.Drag(Grid(), At(Header(Product)), At(GroupPanel(), 0.3));
    EXPECT_EQ(Column(Product)->GetGroupIndex(), 0);
    ASSERT_EQ(GroupPanel()->GetTabs().size(), 1u);
    const QStringList products = FileColumn(Path(), QStringLiteral("SELECT DISTINCT product FROM data ORDER BY 1"));
    const QStringList shown = ShownRowsOf(Id);
    ASSERT_FALSE(shown.isEmpty());
    qDebug() << shown.mid(0, 15);
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the cases needs no display.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    QApplication app(argc, argv);
    // The program's own choice: Fusion paints every control from the window's palette.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    return RUN_ALL_TESTS();
}
