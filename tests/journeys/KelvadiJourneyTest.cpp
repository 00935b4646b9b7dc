// Kelvadi driven by pointer and keyboard only, as a real window under a window manager: sorting by header
// clicks, sorting by two columns with Shift, grouping by a header dragged to the group panel, filtering
// through a header's filter pop-up, selecting rows with Shift and Ctrl, and zooming with Ctrl and the wheel.
// After each step the rows on screen are compared with the same question put to the file by SQLite.

#include "JourneySupport.h"

#include "DataGrid/TableView/QuorGridFilterControls.h"

#include <QCheckBox>
#include <QPushButton>
#include <QStyleFactory>

using namespace QuorJourney;

namespace {

// Rows compared with the file: more than a screen holds, so that every row on screen is compared.
constexpr int CompareRows = 80;
// Rows a screen of the grid shows at least, in the window Kelvadi opens.
constexpr int ScreenRows = 10;

const QString Id = QStringLiteral("id");
const QString Customer = QStringLiteral("customer");
const QString Quantity = QStringLiteral("quantity");
const QString Product = QStringLiteral("product");

class KelvadiJourney : public TKelvadiJourney {
protected:
    // The ids of the data rows on screen are the first ids of a query on the file, in its order.
    void ExpectShownIds(const QString& select) const {
        const QStringList shown = ShownIds();
        ASSERT_GE(shown.size(), ScreenRows) << "a screen of rows";
        EXPECT_EQ(shown, FileRows(select, CompareRows).mid(0, shown.size())) << select.toStdString();
    }
    void ExpectIdsInOrder(const QString& orderBy) const {
        ExpectShownIds(QStringLiteral("SELECT id FROM data ORDER BY ") + orderBy);
    }
    TQuorGridTableColumnGraphic* HeaderGraphic(const QString& column) const {
        return static_cast<TQuorGridTableColumnGraphic*>(Header(column));
    }
    // The pointer rests on the header, which shows its filter button, and clicks the button; the pop-up
    // that opened, nil when none did.
    TQuorGridFilterColumnPopup* OpenFilterPopup(const QString& column) {
        TQuorGridTableColumnGraphic* header = HeaderGraphic(column);
        Pointer.MoveTo(Grid(), At(header, 0.3));
        if (!QTest::qWaitFor([&] { return header->IsMouseOver(); }, WindowSystemWaitMs)) {
            ADD_FAILURE() << "the header does not see the pointer";
            return nullptr;
        }
        TQuorGridTableColumnFilterButton* button = header->GetFilterButton();
        if (!button) {
            ADD_FAILURE() << "no filter button";
            return nullptr;
        }
        ClickOn(button);
        TQuorGridFilterColumnPopup* popup = Column(column)->ExistingFilterPopup();
        if (!popup || !QTest::qWaitForWindowExposed(popup, WindowSystemWaitMs))
            return nullptr;
        return popup;
    }
    // The values a filter pop-up lists on screen, top to bottom.
    static QStringList OfferedValues(const TQuorGridFilterColumnPopup& popup) {
        TQuorGridTableView* values = popup.Widget()->GridView();
        TQuorGridVirtualRowsLayout& rows = values->GetTableGraphic()->GetRowsLayout();
        QStringList offered;
        for (int row = rows.GetTopRow(); row >= 0 && row <= rows.GetBottomRow() && values->GetRow(row); ++row)
            offered << ShownText(values, row, 1);
        return offered;
    }
    // The group row on screen whose text is `text`, nil when none.
    TQuorGridTableGroupRowGraphic* ShownGroupRow(const QString& text) const {
        TQuorGridVirtualRowsLayout& rows = Root()->GetRowsLayout();
        for (int row = rows.GetTopRow(); row >= 0 && row <= rows.GetBottomRow(); ++row)
            if (const TQuorGridTableVirtualRow* item = rows.FindVirtualRow(row))
                if (TQuorGridTableGroupRowGraphic* group = item->GetGroupGraphic();
                    group && group->GetVisibility() && group->GetText() == text)
                    return group;
        return nullptr;
    }
};

// ---------------------------------------------------------------------------------------------------------
// Sorting

TEST_F(KelvadiJourney, AHeaderClickSortsAscendingAndASecondClickDescending) {
    ClickOn(Header(Quantity));
    EXPECT_EQ(View()->GetColumnSortOrder(Column(Quantity)), TQuorGridSortOrder::SortAscending);
    ExpectIdsInOrder(QStringLiteral("quantity, id"));
    EXPECT_EQ(ShownRowsOf(Quantity).value(0), QStringLiteral("1"));

    ClickOn(Header(Quantity));
    EXPECT_EQ(View()->GetColumnSortOrder(Column(Quantity)), TQuorGridSortOrder::SortDescending);
    // Ties keep the table's order in both directions.
    ExpectIdsInOrder(QStringLiteral("quantity DESC, id"));
    EXPECT_EQ(ShownRowsOf(Quantity).value(0), QStringLiteral("40"));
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
    // A click without Shift sorts by that column alone again, ascending after descending.
    ClickOn(Header(Quantity));
    EXPECT_EQ(View()->GetColumnSortOrder(Column(Product)), TQuorGridSortOrder::SortNone);
    EXPECT_EQ(View()->GetColumnSortOrder(Column(Quantity)), TQuorGridSortOrder::SortAscending);
    ExpectIdsInOrder(QStringLiteral("quantity, id"));
}

// ---------------------------------------------------------------------------------------------------------
// Grouping

TEST_F(KelvadiJourney, AHeaderDraggedOntoTheGroupPanelGroupsTheRows) {
    ASSERT_TRUE(GroupPanel()->GetVisibility());
    EXPECT_TRUE(GroupPanel()->GetTabs().empty());
    Pointer.Drag(Grid(), At(Header(Product)), At(GroupPanel(), 0.3));
    EXPECT_EQ(Grid()->GetDragDropObject(), nullptr) << "the drag ended with the release";
    EXPECT_EQ(Column(Product)->GetGroupIndex(), 0);
    EXPECT_FALSE(Column(Product)->IsVisible()) << "a grouped column leaves the header line";
    ASSERT_EQ(GroupPanel()->GetTabs().size(), 1u);

    // One group row per product, in the products' order; the group of the focused first record is open
    // and shows its records in the table's order.
    const QStringList products =
        FileColumn(Path(), QStringLiteral("SELECT DISTINCT product FROM data ORDER BY product"));
    ASSERT_EQ(products.size(), 10);
    QStringList expected;
    for (const QString& product : products)
        expected << QStringLiteral("[product: %1]").arg(product);
    const QString firstProduct =
        FileColumn(Path(), QStringLiteral("SELECT product FROM data WHERE id = 1")).value(0);
    const QStringList openGroup = FileColumn(
        Path(), QStringLiteral("SELECT id FROM data WHERE product = '%1' ORDER BY id").arg(firstProduct));
    const QStringList shown = ShownRowsOf(Id);
    const int groupsAbove = int(products.indexOf(firstProduct)) + 1;
    ASSERT_GT(shown.size(), groupsAbove);
    QStringList shownExpected = expected.mid(0, groupsAbove);
    for (int i = groupsAbove; i < shown.size() && i - groupsAbove < openGroup.size(); ++i)
        shownExpected << openGroup[i - groupsAbove];
    QStringList shownNumbers;
    for (const QString& text : shown)
        shownNumbers << (text.startsWith(QLatin1Char('[')) ? text : Digits(text));
    EXPECT_EQ(shownNumbers, shownExpected.mid(0, shown.size()));
    EXPECT_EQ(View()->GetRowCount(), products.size() + openGroup.size());

    // A click on a closed group's button opens it below its row.
    const QString secondProduct = products.value(1);
    TQuorGridTableGroupRowGraphic* group = ShownGroupRow(QStringLiteral("product: %1").arg(secondProduct));
    ASSERT_NE(group, nullptr);
    ClickOn(group->GetBranchButton());
    const QStringList secondGroup = FileColumn(
        Path(), QStringLiteral("SELECT id FROM data WHERE product = '%1' ORDER BY id").arg(secondProduct));
    EXPECT_EQ(View()->GetRowCount(), products.size() + openGroup.size() + secondGroup.size());
    const QStringList after = ShownRowsOf(Id);
    ASSERT_GE(after.size(), 4);
    EXPECT_EQ(after[0], expected[0]);
    EXPECT_EQ(after[1], expected[1]);
    EXPECT_EQ(Digits(after[2]), secondGroup[0]);
    EXPECT_EQ(Digits(after[3]), secondGroup[1]);
}

// ---------------------------------------------------------------------------------------------------------
// Filtering

TEST_F(KelvadiJourney, TheFilterButtonShowsOverTheHeaderAndOpensTheColumnsValues) {
    TQuorGridFilterColumnPopup* popup = OpenFilterPopup(Product);
    ASSERT_NE(popup, nullptr);
    const TQuorGraphicPrimitive* button = HeaderGraphic(Product)->GetFilterButton();
    const QPoint below = Grid()->mapToGlobal(At(button, 0.0, 1.0));
    EXPECT_LE((popup->geometry().topLeft() - below).manhattanLength(), 2) << "below the button";
    // Each product once: the values the records shown now hold (in no particular order).
    QStringList offered = OfferedValues(*popup);
    offered.sort();
    EXPECT_EQ(offered,
              FileColumn(Path(), QStringLiteral("SELECT DISTINCT product FROM data ORDER BY product")));
    EXPECT_FALSE(popup->OkButton()->isEnabled()) << "nothing ticked yet";
    // A click beside it, on the form's title strip, closes it without filtering.
    Pointer.ClickThroughWindow(Form.get(), Form->HeaderStripRect().center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !popup->isVisible(); }, WindowSystemWaitMs));
    EXPECT_EQ(View()->GetRowCount(), Demo::DemoRowCount);
}

TEST_F(KelvadiJourney, TickingAValueInTheFilterPopupKeepsOnlyItsRecords) {
    const QString wanted = QStringLiteral("Keyboard");
    TQuorGridFilterColumnPopup* popup = OpenFilterPopup(Product);
    ASSERT_NE(popup, nullptr);
    // The value's check box, found by the text beside it.
    const int row = int(OfferedValues(*popup).indexOf(wanted));
    ASSERT_GE(row, 0) << "the value is on screen";
    TQuorDataGrid* valuesGrid = popup->Widget()->ValuesGrid();
    TQuorGridTableCellGraphic* box =
        popup->Widget()->GridView()->GetTableGraphic()->GetRowsLayout().GetCellGraphic(row, 0);
    ASSERT_NE(box, nullptr);
    Pointer.Click(valuesGrid, PointOf(*valuesGrid, box));
    ASSERT_TRUE(popup->isVisible()) << "the pop-up stays open while values are ticked";
    ASSERT_TRUE(popup->OkButton()->isEnabled()) << "one click ticks the box";

    QPushButton* ok = popup->OkButton();
    Pointer.Click(ok, ok->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popup->isVisible(); }, WindowSystemWaitMs));

    // Only that product's records remain, in the table's order; the filter panel says so.
    const int count =
        FileCount(Path(), QStringLiteral("SELECT COUNT(*) FROM data WHERE product = '%1'").arg(wanted));
    EXPECT_EQ(View()->GetRowCount(), count);
    const QStringList shownProducts = AllRowsOf(Product);
    EXPECT_EQ(shownProducts.size(), count);
    EXPECT_EQ(shownProducts.count(wanted), count);
    ExpectShownIds(QStringLiteral("SELECT id FROM data WHERE product = '%1' ORDER BY id").arg(wanted));
    EXPECT_TRUE(View()->IsFilterPanelVisible());
    // The filter is the grid's only: the file keeps every record.
    EXPECT_EQ(FileCount(Path(), QStringLiteral("SELECT COUNT(*) FROM data")), Demo::DemoRowCount);
}

// ---------------------------------------------------------------------------------------------------------
// Selection (Kelvadi's settings do not offer the policy: it is set as a program using the grid would)

class KelvadiSelectionJourney : public KelvadiJourney {
protected:
    void SetUp() override {
        KelvadiJourney::SetUp();
        View()->GetOptions().SetSelectionPolicy(TQuorGridSelectionPolicy::MultiRowSelection);
        Settle();
    }
    // A click on the customer cell of a grid row (the table's order: row r shows id r + 1).
    void ClickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        TQuorGridTableCellGraphic* cell = Cell(row, Customer);
        ASSERT_NE(cell, nullptr) << "row " << row << " on screen";
        ClickOn(cell, modifiers);
    }
    static QStringList Ids(std::initializer_list<int> ids) {
        QStringList texts;
        for (int id : ids)
            texts << QString::number(id);
        return texts;
    }
};

TEST_F(KelvadiSelectionJourney, AShiftClickSelectsTheRowsFromTheClickedOne) {
    ClickRow(1);
    EXPECT_EQ(SelectedIds(), Ids({2}));
    ClickRow(5, Qt::ShiftModifier);
    EXPECT_EQ(SelectedIds(), Ids({2, 3, 4, 5, 6}));
    EXPECT_EQ(View()->GetFocusedRowIndex(), 5);
    // A second Shift+click moves the end of the same run.
    ClickRow(3, Qt::ShiftModifier);
    EXPECT_EQ(SelectedIds(), Ids({2, 3, 4}));
    // A plain click starts again.
    ClickRow(7);
    EXPECT_EQ(SelectedIds(), Ids({8}));
}

TEST_F(KelvadiSelectionJourney, CtrlClicksAddAndRemoveRowsAndShiftExtendsFromTheLast) {
    ClickRow(1);
    ClickRow(4, Qt::ControlModifier);
    EXPECT_EQ(SelectedIds(), Ids({2, 5}));
    ClickRow(6, Qt::ControlModifier);
    EXPECT_EQ(SelectedIds(), Ids({2, 5, 7}));
    // Shift runs from the row Ctrl last clicked, and keeps the others.
    ClickRow(8, Qt::ShiftModifier);
    EXPECT_EQ(SelectedIds(), Ids({2, 5, 7, 8, 9}));
    // Ctrl on a selected row lets it go.
    ClickRow(4, Qt::ControlModifier);
    EXPECT_EQ(SelectedIds(), Ids({2, 7, 8, 9}));
}

// ---------------------------------------------------------------------------------------------------------
// Zoom

TEST_F(KelvadiJourney, CtrlAndTheWheelZoomTheGridAndTheWheelAloneScrolls) {
    ASSERT_TRUE(Form->GetSettingsFrame()->ZoomCheckBox->isChecked()) << "Kelvadi starts with zoom enabled";
    ASSERT_FLOAT_EQ(View()->GetOptions().GetZoomFactor(), 1.0f);
    const int cellHeight = Root()->GetCellHeight();
    const int rowHeight = Root()->GetRowsLayout().GetRowHeight(0);
    const int headerHeight = Header(Customer)->GetHeight();
    const int shownRows = int(ShownIds().size());
    const QPoint overRows = At(Cell(2, Customer));

    Pointer.Wheel(Grid(), overRows, 1, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(View()->GetOptions().GetZoomFactor(), 1.25f);
    EXPECT_GT(Root()->GetCellHeight(), cellHeight);
    EXPECT_GT(Root()->GetRowsLayout().GetRowHeight(0), rowHeight);
    EXPECT_GT(Header(Customer)->GetHeight(), headerHeight);
    EXPECT_LT(ShownIds().size(), shownRows) << "taller rows, fewer on screen";
    EXPECT_EQ(ShownIds().value(0), QStringLiteral("1")) << "zooming does not scroll";

    Pointer.Wheel(Grid(), overRows, -2, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(View()->GetOptions().GetZoomFactor(), 0.75f);
    EXPECT_LT(Root()->GetRowsLayout().GetRowHeight(0), rowHeight);
    EXPECT_GT(ShownIds().size(), shownRows);

    // Without Ctrl the wheel scrolls the rows and leaves the zoom.
    Pointer.Wheel(Grid(), overRows, -1, Qt::NoModifier);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return ShownIds().value(0) != QStringLiteral("1"); }, WindowSystemWaitMs));
    EXPECT_FLOAT_EQ(View()->GetOptions().GetZoomFactor(), 0.75f);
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
