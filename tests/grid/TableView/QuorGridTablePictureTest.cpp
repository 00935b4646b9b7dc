// Pictures of the demo database in a table view, to look at: a plain grid, and one grouped by a column and
// sorted by another with a left-fixed column, a pinned top row and the new-row line. The picture names
// carry the scale, so the runs at scale 1 and 1.5 keep their own.

#include "DataTestSupport.h"

#include "DemoDatabase.h"
#include "QuorImageProbe.h"

#include "DataGrid/TableView/QuorGridTableView.h"
#include "DataGrid/TableView/QuorGridTableViewGraphic.h"
#include "DataGrid/TableView/QuorGridVirtualRowsLayout.h"
#include "DataGrid/View/QuorDataGrid.h"
#include "DataGrid/View/QuorGridColumnBase.h"
#include "DataGrid/Editors/QuorGridEditorKinds.h"
#include "DataGrid/Editors/QuorGridNumberBox.h"
#include "DataGrid/Model/QuorGridModelDataBinding.h"
#include "Platform/Data/DataSource.h"
#include "Platform/Data/SQLConnection.h"
#include "Platform/Data/SQLTable.h"

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

using namespace Quor;

namespace {

class TableViewPicture : public ::testing::Test {
protected:
    // Builds a 300-row demo database in a temporary directory and opens its "data" table through a
    // SQLite connection. It then binds a 900 by 420 table view to the table's source, and shows
    // and focuses the grid so it is laid out before a test runs.
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        const QString path = FDir.filePath("demo.sqlite");
        // The test stops here, with the error text, when the demo database cannot be made.
        const Demo::TDemoDatabaseResult made = Demo::CreateDemoDatabase(path, 300);
        ASSERT_TRUE(made.Ok) << made.Error.toStdString();
        Connection.SetParams({"Database=" + path, "DriverID=SQLite"});
        Table.SetConnection(&Connection);
        Table.SetTableName("data");
        Table.Open();
        Source.SetDataSet(&Table);
        Grid = std::make_unique<TQuorDataGrid>();
        Grid->resize(900, 420);
        Grid->SetViewType(TQuorCustomDataGrid::TQuorGridViewType::TableView);
        View()->SetDataSource(&Source);
        Grid->show();
        Grid->setFocus();
        QApplication::processEvents();
    }
    void TearDown() override {
        // Detaches the view from the source before the grid is freed.
        View()->SetDataSource(nullptr);
        Grid.reset();
    }
    TQuorGridTableView* View() const { return static_cast<TQuorGridTableView*>(Grid->GetRootView()); }
    // The file name carries the scale. For example, "table_plain" at scale 1.5 gives
    // "table_plain_x1.5.png", and at scale 1 gives "table_plain_x1.png".
    QString Name(const char* base) const {
        return QStringLiteral("%1_x%2.png").arg(QLatin1String(base)).arg(Grid->GetScaleFactor());
    }
    void Save(const char* base) {
        // Pending layout and paint run first, so the grab shows the current state.
        QApplication::processEvents();
        const QImage image = Grid->grab().toImage();
        ASSERT_FALSE(image.isNull());
        QuorTest::SavePicture(image, Name(base));
    }

    QTemporaryDir FDir;
    TSQLConnection Connection;
    TSQLTable Table;
    TDataSource Source;
    std::unique_ptr<TQuorDataGrid> Grid;
};

TEST_F(TableViewPicture, Plain) {
    // One view row per record in the demo database.
    EXPECT_EQ(View()->GetRowCount(), 300);
    Save("table_plain");
}

TEST_F(TableViewPicture, GroupedSortedFixedPinnedWithNewRowLine) {
    TQuorGridTableView* view = View();
    // The new-row line goes at the top.
    view->GetOptions().SetNewRowPlace(TQuorGridNewRowPlace::NewRowTop);
    auto* customer = static_cast<TQuorGridTableColumn*>(view->GetColumnByModelColumnName("customer"));
    ASSERT_NE(customer, nullptr);
    customer->SetFixedKind(TQuorGridColumnFixedKind::FixedLeft);
    auto* product = static_cast<TQuorGridTableColumn*>(view->GetColumnByModelColumnName("product"));
    auto* quantity = static_cast<TQuorGridTableColumn*>(view->GetColumnByModelColumnName("quantity"));
    ASSERT_NE(product, nullptr);
    ASSERT_NE(quantity, nullptr);
    // Row 2 is frozen before grouping. The frozen-top count of 1 checked below shows it stayed
    // frozen after grouping and sorting.
    view->GetRow(2)->SetFrozen(true); // pinned before grouping: a frozen row stays out of the groups
    product->SetGroupIndex(0);
    // Grouping by product and sorting by quantity, descending, happen after the freeze.
    quantity->SetSortOrder(TQuorGridSortOrder::SortDescending);
    view->ExpandAll();
    view->SetCellFocus(3, quantity->GetIndex(), 0, {});
    Save("table_grouped");
    EXPECT_EQ(view->GetModelController().GetFrozenTopGridRowCount(), 1);
}

// Each kind's control opens on the cell's own value, as stored.
TEST_F(TableViewPicture, AnOpenEditorOfEachKind) {
    TQuorGridTableView* view = View();
    using TShown = std::function<void(TQuorGridEditorAbstract*, const Variant&)>;
    // Converts the stored value to a Qt date-time, so that the date and the time can be compared
    // separately.
    const auto dateTimeOf = [](const Variant& stored) { return DateTimeToQt(stored.ToDateTime()); };
    // Each column name is paired with a check that the editor has the expected type and that its
    // control shows the stored value. Quantity is checked both as a number and as plain integer
    // text. The order date is checked by date only, and the delivery time by time to the second.
    const std::vector<std::pair<const char*, TShown>> kinds = {
        {"customer",
         [](TQuorGridEditorAbstract* e, const Variant& stored) {
             auto* editor = dynamic_cast<TQuorGridStringEditor*>(e);
             ASSERT_NE(editor, nullptr);
             EXPECT_EQ(editor->GetTextEdit()->text(), stored.ToString());
         }},
        {"quantity",
         [](TQuorGridEditorAbstract* e, const Variant& stored) {
             auto* editor = dynamic_cast<TQuorGridNumericEditor*>(e);
             ASSERT_NE(editor, nullptr);
             EXPECT_EQ(editor->GetNumericEdit()->GetValue().ToInt64(), stored.ToInt64());
             EXPECT_EQ(editor->GetNumericEdit()->text(), QString::number(stored.ToInt64()));
         }},
        {"price",
         [](TQuorGridEditorAbstract* e, const Variant& stored) {
             auto* editor = dynamic_cast<TQuorGridNumericEditor*>(e);
             ASSERT_NE(editor, nullptr);
             EXPECT_DOUBLE_EQ(editor->GetNumericEdit()->GetValue().ToDouble(), stored.ToDouble());
         }},
        {"order_date",
         [&](TQuorGridEditorAbstract* e, const Variant& stored) {
             auto* editor = dynamic_cast<TQuorGridDateTimeEditor*>(e);
             ASSERT_NE(editor, nullptr);
             EXPECT_EQ(editor->GetDateTimeEdit()->date(), dateTimeOf(stored).date());
         }},
        {"delivery_time",
         [&](TQuorGridEditorAbstract* e, const Variant& stored) {
             auto* editor = dynamic_cast<TQuorGridDateTimeEditor*>(e);
             ASSERT_NE(editor, nullptr);
             EXPECT_EQ(editor->GetDateTimeEdit()->time().toString("hh:mm:ss"),
                       dateTimeOf(stored).time().toString("hh:mm:ss"));
         }},
        {"paid",
         [](TQuorGridEditorAbstract* e, const Variant& stored) {
             auto* editor = dynamic_cast<TQuorGridCheckBoxEditor*>(e);
             ASSERT_NE(editor, nullptr);
             EXPECT_EQ(editor->GetCheckEdit()->isChecked(), stored.ToBoolean());
         }},
    };
    // For each column: focus row 1, open the editor as Enter would, and read the stored edit-role
    // value, which must not be clear. Then run the check, save a picture named after the column,
    // and close the editor.
    for (const auto& [name, shown] : kinds) {
        SCOPED_TRACE(name);
        TQuorGridColumnBase* column = view->GetColumnByModelColumnName(QLatin1String(name));
        ASSERT_NE(column, nullptr);
        view->SetCellFocus(1, column->GetIndex(), 0, {});
        ASSERT_TRUE(view->ShowEditor(eaActivateByEnter));
        ASSERT_TRUE(view->IsEditing());
        Variant stored;
        ASSERT_TRUE(column->GetDataBinding()->GetValue(view->GetRow(1)->GetModelRowIndex(),
                                                       TModelItemDataRole::EditRole, stored));
        ASSERT_FALSE(stored.IsClear());
        shown(view->ActiveEditor(), stored);
        // The temporary string lives until the end of this statement, so its bytes stay valid for
        // the whole Save call.
        Save(QStringLiteral("editor_%1").arg(QLatin1String(name)).toLatin1().constData());
        view->HideEditor();
    }
}

// The memo and the lookup combo on the demo database: notes edited as wrapped text, the city picked by name
// and written as its key.
TEST_F(TableViewPicture, AMemoAndALookupComboEditTheirColumns) {
    TQuorGridTableView* view = View();
    // The city table is opened on the same connection as the data table.
    TSQLTable cities;
    cities.SetConnection(&Connection);
    cities.SetTableName("city");
    cities.Open();
    TDataSource citySource;
    citySource.SetDataSet(&cities);
    // When the view connects a relation, the binding gets the city source with "id" as its foreign
    // key, and takes its display text from the city's "name" field.
    view->OnRelationConnect = [&](TQuorGridViewBase*, TQuorGridRelationEventArgs& args) {
        args.GetDataBinding()->SetRelationDataSource(&citySource);
        args.GetDataBinding()->SetForeignKey("id", TModelItemDataRole::DisplayRole, TModelItemDataRole::EditRole);
        args.GetDataBinding()->SetRoleMapping(TModelItemDataRole::DisplayRole, "name", TModelItemDataRole::DisplayRole);
    };
    auto* city = static_cast<TQuorGridTableColumn*>(view->GetColumnByModelColumnName("city_id"));
    auto* notes = static_cast<TQuorGridTableColumn*>(view->GetColumnByModelColumnName("notes"));
    // city_id is switched to a foreign-key relation with a lookup combo, and the notes column to a
    // memo editor.
    city->GetDataBinding()->SetRelationMode(TQuorGridRelationMode::ForeignKeyRelation);
    city->SetEditorType(TQuorGridEditorType::LookupComboBoxEditorType);
    notes->SetEditorType(TQuorGridEditorType::MemoEditorType);
    // The lookup: the row's city is the current item; another pick writes that city's key.
    int row = -1;
    // Finds the first row whose city key is 2. The loop stops as soon as one is found.
    for (int r = 0; r < view->GetRowCount() && row < 0; ++r) {
        Variant key;
        city->GetDataBinding()->GetValue(view->GetRow(r)->GetModelRowIndex(), TModelItemDataRole::EditRole, key);
        if (!key.IsClear() && key.ToInt64() == 2)
            row = r;
    }
    ASSERT_GE(row, 0);
    view->SetCellFocus(row, city->GetIndex(), 0, {});
    ASSERT_TRUE(view->ShowEditor(eaActivateByEnter));
    auto* lookup = dynamic_cast<TQuorGridLookupComboBoxEditor*>(view->ActiveEditor());
    ASSERT_NE(lookup, nullptr);
    QComboBox* combo = lookup->GetComboBox();
    // The combo lists one item per city record.
    ASSERT_EQ(combo->count(), cities.GetRecordCount());
    EXPECT_EQ(combo->itemData(combo->currentIndex()).toInt(), 1); // city 2 is the relation's second row
    Save("editor_lookup");
    combo->setCurrentIndex(combo->findData(4)); // the fifth city, id 5
    ASSERT_TRUE(view->CloseEditor());
    Variant key;
    city->GetDataBinding()->GetValue(view->GetRow(row)->GetModelRowIndex(), TModelItemDataRole::EditRole, key);
    // Closing the editor writes the key of the city picked, not its name.
    EXPECT_EQ(key.ToInt64(), 5);
    // The memo.
    view->SetCellFocus(row, notes->GetIndex(), 0, {});
    ASSERT_TRUE(view->ShowEditor(eaActivateByEnter));
    auto* memo = dynamic_cast<TQuorGridMemoEditor*>(view->ActiveEditor());
    ASSERT_NE(memo, nullptr);
    memo->GetMemo()->setPlainText("First line\nsecond line");
    Save("editor_memo");
    ASSERT_TRUE(view->CloseEditor());
    Variant text;
    notes->GetDataBinding()->GetValue(view->GetRow(row)->GetModelRowIndex(), TModelItemDataRole::EditRole, text);
    // The memo stores the text verbatim, line break included.
    EXPECT_EQ(text.ToString(), "First line\nsecond line");
    // Detaches while the local city table and source still exist, because the binding points at
    // citySource.
    view->SetDataSource(nullptr);
}

TEST_F(TableViewPicture, AutomaticRowHeightsFollowTheMemoText) {
    TQuorGridTableView* view = View();
    auto* notes = static_cast<TQuorGridTableColumn*>(view->GetColumnByModelColumnName("notes"));
    notes->SetEditorType(TQuorGridEditorType::MemoEditorType);
    // The notes column is narrowed to 90 at scale, so longer notes wrap onto several lines.
    notes->SetWidth(int(90 * Grid->GetScaleFactor()));
    // The pictures would make every row with one as tall as its column is wide: only the text is measured here.
    view->GetColumnByModelColumnName("picture")->SetVisible(false);
    // Automatic row heights are turned on only after the column is narrowed and the pictures are
    // hidden.
    view->GetOptions().SetRowAutoHeight(true);
    QApplication::processEvents();
    TQuorGridVirtualRowsLayout& rows = view->GetTableGraphic()->GetRowsLayout();
    // The plain data row height is the reference for both kinds of row.
    const int plain = rows.GetDataRowHeight();
    int tall = -1;
    int flat = -1;
    // Scans the visible rows and records the last row with empty notes and the last row with some
    // text.
    for (int r = rows.GetTopRow(); r <= rows.GetBottomRow(); ++r) {
        Variant text;
        notes->GetDataBinding()->GetValue(view->GetRow(r)->GetModelRowIndex(), TModelItemDataRole::DisplayRole, text);
        (text.DisplayText().isEmpty() ? flat : tall) = r;
    }
    ASSERT_GE(tall, 0);
    ASSERT_GE(flat, 0);
    const TQuorGridRowPositions& positions = rows.GetPositions();
    // The row with text must grow, while the empty one keeps the plain height.
    EXPECT_GT(positions.RowHeight(tall), plain);
    EXPECT_EQ(positions.RowHeight(flat), plain);
    // The row tops stay consistent with the new height, and the bound virtual row's rectangle has
    // that same height.
    EXPECT_EQ(positions.RowTop(tall + 1) - positions.RowTop(tall), positions.RowHeight(tall));
    EXPECT_EQ(rows.FindVirtualRow(tall)->GetRect().Height(), positions.RowHeight(tall));
    Save("table_auto_height");
    view->GetOptions().SetRowAutoHeight(false);
    QApplication::processEvents();
    // Turning automatic height off again brings the tall row back to the plain height.
    EXPECT_EQ(rows.GetPositions().RowHeight(tall), plain);
}

} // namespace
