// Editing in Kelvadi as a user does it, on a demo database of its own: a record typed on the new-row line
// reaches the file with the key the database gave it and stays focused in the sort order, and a value the
// table refuses (a customer is required) gives way to Esc, with the keyboard back on the grid after each
// message. The file is read back through SQLite's own C interface.

#include "KelvadiInput.h"

#include "Platform/QuorServiceDoubles.h"
#include "QuorImageProbe.h"

#include <QDate>

#include <sqlite3.h>

using namespace Quor;
using namespace QuorDemoTest;

namespace {

constexpr int Rows = 40;

// The first row of a query, as SQLite itself reads the file; "<null>" for a null value.
QStringList FileRow(const QString& path, const QString& sql) {
    sqlite3* db = nullptr;
    QStringList row;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const unsigned char* text = sqlite3_column_text(statement, i);
                row << (text ? QString::fromUtf8(reinterpret_cast<const char*>(text))
                             : QStringLiteral("<null>"));
            }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return row;
}

class KelvadiEditing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        Path = Dir.filePath(QStringLiteral("database.sqlite"));
        const Demo::TDemoDatabaseResult made = Demo::CreateDemoDatabase(Path, Rows);
        ASSERT_TRUE(made.Ok) << made.Error.toStdString();
        Form = std::make_unique<TMainForm>(Path);
        Form->show();
        Form->activateWindow(); // a real X server without a window manager activates nothing by itself
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        Settle();
    }
    void TearDown() override { Form.reset(); }

    TQuorDataGrid* Grid() const { return Form->GetGrid(); }
    TQuorGridTableView* View() const { return Form->GetView(); }
    int Column(const char* name) const { return ColumnIndex(View(), QLatin1String(name)); }
    TQuorGridTableCellGraphic* Cell(int row, const char* name) const {
        return View()->GetTableGraphic()->GetRowsLayout().GetCellGraphic(row, Column(name));
    }
    QString Shown(int row, const char* name) const { return ShownText(View(), row, Column(name)); }

    QTemporaryDir Dir;
    QString Path;
    std::unique_ptr<TMainForm> Form;
};

TEST_F(KelvadiEditing, ARecordTypedOnTheNewRowLineReachesTheFileWithItsKey) {
    TQuorScopedServices services; // a message here would be a failure: it is kept, not shown
    const TTypedRecord record;
    AddRecordOnTheNewRowLine(*Form, record);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(services.Dialogs().Messages().isEmpty())
        << services.Dialogs().Messages().join('\n').toStdString();
    EXPECT_FALSE(View()->IsNewRowEditing());
    EXPECT_EQ(View()->GetRowCount(), Rows + 1);

    // The file holds the record, the key SQLite gave it and the editors' defaults where nothing was typed.
    const QStringList stored =
        FileRow(Path, QStringLiteral("SELECT id, product, quantity, typeof(quantity), paid, order_date, "
                                     "(SELECT count(*) FROM data), city_id FROM data WHERE customer = '%1'")
                          .arg(record.Customer));
    ASSERT_EQ(stored.size(), 8) << "the record is not in the file";
    EXPECT_EQ(stored[0], QString::number(Rows + 1));
    EXPECT_EQ(stored[1], record.Product);
    EXPECT_EQ(stored[2], record.Quantity);
    EXPECT_EQ(stored[3], "integer");
    EXPECT_EQ(stored[4], "0");
    EXPECT_EQ(stored[5], QDate::currentDate().toString(Qt::ISODate));
    EXPECT_EQ(stored[6], QString::number(Rows + 1));
    EXPECT_EQ(stored[7], "<null>") << "no city was picked: none is named";

    // The grid shows it where the sort puts it (first by customer), focused, with the key read back.
    EXPECT_EQ(View()->GetFocusedRowIndex(), 0);
    EXPECT_EQ(Shown(0, "customer"), record.Customer);
    EXPECT_EQ(Shown(0, "id"), stored[0]);
    EXPECT_EQ(Shown(0, "product"), record.Product);
    EXPECT_NE(Shown(1, "customer"), "") << "the rows behind the new one are shown";
    EXPECT_EQ(QApplication::focusWidget(), Grid());

    const QString picture =
        QuorTest::SavePicture(Form->grab().toImage(), QStringLiteral("kelvadi_new_row.png"));
    EXPECT_FALSE(picture.isEmpty());
}

// A new row without the required customer is refused when it is left; it stays for the user to finish, and
// Esc takes it back without a trace.
TEST_F(KelvadiEditing, ANewRowWithoutACustomerStaysUntilEscTakesItBack) {
    TMessageBoxAnswerer answers;
    ClickOn(Grid(), View()->GetTableGraphic()->GetNewRowGraphic());
    ASSERT_TRUE(View()->IsNewRowEditing());
    PressKey(Qt::Key_Tab);
    PressKey(Qt::Key_Tab); // product
    TypeText(QStringLiteral("Drill"));
    PressKey(Qt::Key_Down);
    ASSERT_EQ(answers.Texts().size(), 1);
    EXPECT_TRUE(answers.Texts()[0].contains("Field 'customer' must have a value"))
        << answers.Texts()[0].toStdString();
    EXPECT_TRUE(View()->IsNewRowEditing());
    EXPECT_EQ(QApplication::focusWidget(), Grid());
    PressKey(Qt::Key_Escape);
    EXPECT_FALSE(View()->IsNewRowEditing());
    EXPECT_EQ(View()->GetRowCount(), Rows);
    EXPECT_EQ(FileRow(Path, QStringLiteral("SELECT count(*) FROM data")), QStringList{QString::number(Rows)});
    EXPECT_EQ(answers.Texts().size(), 1);
}

// An existing record whose customer is cleared: leaving the row is refused with the table's message, as long
// as the change stands. The first Esc takes back what the open editor holds, the second the row's change;
// then the row can be left and the file never saw the empty customer.
TEST_F(KelvadiEditing, ARefusedCustomerGivesWayToEscAndTheKeysComeBackToTheGrid) {
    TMessageBoxAnswerer answers;
    ClickOn(Grid(), Cell(2, "customer"));
    const QString id = Shown(2, "id");
    const QString before = Shown(2, "customer");
    ASSERT_FALSE(before.isEmpty());
    PressKey(Qt::Key_F2);
    ASSERT_TRUE(View()->IsEditing());
    PressKey(Qt::Key_A, Qt::ControlModifier);
    PressKey(Qt::Key_Backspace);
    PressKey(Qt::Key_Down); // posts the empty customer; leaving the row submits it
    ASSERT_EQ(answers.Texts().size(), 1);
    EXPECT_TRUE(answers.Texts()[0].contains("Field 'customer' must have a value"))
        << answers.Texts()[0].toStdString();
    EXPECT_EQ(QApplication::focusWidget(), Grid()) << "the keyboard is back on the grid after the message";
    EXPECT_EQ(View()->GetFocusedRowIndex(), 2);
    PressKey(Qt::Key_Down);
    EXPECT_EQ(answers.Texts().size(), 2) << "still refused while the change stands";
    EXPECT_EQ(View()->GetFocusedRowIndex(), 2);

    PressKey(Qt::Key_F2);
    TypeText(QStringLiteral("x"));
    ASSERT_TRUE(View()->IsEditing());
    PressKey(Qt::Key_Escape);
    EXPECT_FALSE(View()->IsEditing());
    EXPECT_EQ(Shown(2, "customer"), "") << "the first Esc takes back only the editor's value";
    PressKey(Qt::Key_Escape);
    EXPECT_EQ(Shown(2, "customer"), before) << "the second Esc takes back the row's change";
    PressKey(Qt::Key_Down);
    EXPECT_EQ(View()->GetFocusedRowIndex(), 3);
    EXPECT_EQ(answers.Texts().size(), 2);
    EXPECT_EQ(FileRow(Path, QStringLiteral("SELECT customer FROM data WHERE id = %1").arg(id)),
              QStringList{before});
}

} // namespace
