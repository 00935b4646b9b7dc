// In-place editing on a real SQLite file, driven with keys and clicks through the host: Enter opens and posts,
// Esc cancels, Tab moves on, the edit reaches the file when the row is left (the default edit strategy), a
// validation handler keeps the editor open, a database refusal is reported and loses nothing, the new-row
// line adds a record with its generated id. The file is read back through SQLite's own C interface.

#include "TableViewTestSupport.h"

#include "DataGrid/Editors/QuorGridEditorKinds.h"
#include "DataGrid/Editors/QuorGridNumberBox.h"
#include "QuorImageProbe.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>

#include <functional>

#include <sqlite3.h>

using namespace Quor;
using namespace Quor::Test;

namespace {

enum { ColId, ColName, ColCity, ColAmount };

// One value of the file, as SQLite itself reads it.
QString FileText(const QString& path, const QString& sql) {
    sqlite3* db = nullptr;
    QString result;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            result = text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QStringLiteral("<null>");
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

class EditingTest : public ::testing::Test {
protected:
    void SetUp() override {
        F = std::make_unique<TTableGridFixture>(20);
        F->Grid->setFocus();
        QApplication::processEvents();
    }
    void TearDown() override { F.reset(); }
    TQuorGridTableView* View() const { return F->View(); }
    QLineEdit* LineEdit() const {
        auto* editor = dynamic_cast<TQuorGridStringEditor*>(View()->ActiveEditor());
        return editor ? editor->GetTextEdit() : nullptr;
    }
    void Type(const QString& text) {
        for (const QChar c : text)
            QTest::keyClick(F->Grid.get(), c.toLatin1());
        QApplication::processEvents();
    }
    QString NameInFile(int id) const {
        return FileText(F->Path(), QStringLiteral("SELECT name FROM people WHERE id = %1").arg(id));
    }

    std::unique_ptr<TTableGridFixture> F;
};

TEST_F(EditingTest, ANewRepositoryStartsWithTheDefaultPolicy) {
    EXPECT_EQ(DefaultEditorActivationPolicy, 4368u);
    EXPECT_EQ(View()->GetEditorRepository(View()->GetColumn(ColName))->GetEditorActivationPolicy(), 4368u);
    // The columns get their kinds from the file's types.
    EXPECT_NE(dynamic_cast<TQuorGridStringEditorRepository*>(View()->GetEditorRepository(View()->GetColumn(ColName))),
              nullptr);
    auto* amount =
        dynamic_cast<TQuorGridNumericEditorRepository*>(View()->GetEditorRepository(View()->GetColumn(ColAmount)));
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->GetDecimals(), 2);
    EXPECT_EQ(NormalizeActivationPolicy(eaActivateByEditPress), eaActivateByEnter | eaActivateByKeyPress_F2);
}

TEST_F(EditingTest, EnterEditsEnterPostsAndLeavingTheRowWritesTheFile) {
    View()->SetCellFocus(2, ColName, 0, {});
    F->Key(Qt::Key_Return);
    ASSERT_TRUE(View()->IsEditing());
    ASSERT_NE(LineEdit(), nullptr);
    EXPECT_EQ(LineEdit()->text(), "Person 000003");
    LineEdit()->selectAll();
    Type("Zed");
    EXPECT_EQ(LineEdit()->text(), "Zed");
    EXPECT_TRUE(View()->IsModified());
    F->Key(Qt::Key_Return);
    EXPECT_FALSE(View()->IsEditing());
    EXPECT_EQ(F->CellText(2, ColName), "Zed");
    EXPECT_EQ(NameInFile(3), "Person 000003"); // pending until the row is left
    F->Key(Qt::Key_Down);
    EXPECT_EQ(View()->GetFocusedRowIndex(), 3);
    EXPECT_EQ(NameInFile(3), "Zed");
}

TEST_F(EditingTest, F2OpensOnlyWhenAllowedAndEscCancelsWithTheFileUnchanged) {
    View()->SetCellFocus(1, ColName, 0, {});
    F->Key(Qt::Key_F2); // the default policy has Enter, not F2
    EXPECT_FALSE(View()->IsEditing());
    View()->GetEditorRepository(View()->GetColumn(ColName))->SetEditorActivationPolicy(eaActivateByEditPress);
    F->Key(Qt::Key_F2);
    ASSERT_TRUE(View()->IsEditing());
    LineEdit()->selectAll();
    Type("Gone");
    F->Key(Qt::Key_Escape);
    EXPECT_FALSE(View()->IsEditing());
    EXPECT_EQ(F->CellText(1, ColName), "Person 000002");
    F->Key(Qt::Key_Down);
    EXPECT_EQ(NameInFile(2), "Person 000002");
}

TEST_F(EditingTest, TabPostsAndMovesOnAndTheFieldStrategyWritesAtOnce) {
    View()->GetModelController().SetEditStrategy(TQuorGridEditStrategy::OnFieldChange);
    View()->SetCellFocus(4, ColName, 0, {});
    F->Key(Qt::Key_Return);
    LineEdit()->selectAll();
    Type("Tabbed");
    F->Key(Qt::Key_Tab);
    EXPECT_FALSE(View()->IsEditing());
    EXPECT_EQ(View()->GetFocusedColumnIndex(), ColCity);
    EXPECT_EQ(View()->GetFocusedRowIndex(), 4);
    EXPECT_EQ(NameInFile(5), "Tabbed");
}

TEST_F(EditingTest, APressOnTheFocusedCellOpensTheEditorAndAClickElsewherePosts) {
    TQuorGridTableCellGraphic* cell = F->Cell(5, ColName);
    ASSERT_NE(cell, nullptr);
    F->Click(cell); // focuses
    EXPECT_FALSE(View()->IsEditing());
    F->Click(F->Cell(5, ColName)); // a press on the focused cell opens
    ASSERT_TRUE(View()->IsEditing());
    LineEdit()->setText("Clicked");
    LineEdit()->textEdited("Clicked");
    F->Click(F->Cell(7, ColCity));
    EXPECT_FALSE(View()->IsEditing());
    EXPECT_EQ(NameInFile(6), "Clicked");
}

TEST_F(EditingTest, AValidationHandlerKeepsTheEditorOpenWithItsHint) {
    int calls = 0;
    View()->OnEditorValidate = [&](TQuorGridViewBase*, TQuorGridEditorValidationEventArgs& args) {
        ++calls;
        args.SetHandled(true);
        args.SetValueValid(!args.GetEditingValue().ToString().isEmpty());
        args.SetErrorHint("A name is needed.");
    };
    View()->SetCellFocus(0, ColName, 0, {});
    F->Key(Qt::Key_Return);
    LineEdit()->selectAll();
    F->Key(Qt::Key_Delete);
    EXPECT_EQ(LineEdit()->text(), "");
    F->Key(Qt::Key_Return);
    EXPECT_GE(calls, 1);
    EXPECT_TRUE(View()->IsEditing());
    EXPECT_TRUE(F->Grid->GetTooltip().IsOpen());
    EXPECT_EQ(F->Grid->GetTooltip().GetLabel()->GetText(), "A name is needed.");
    // The offscreen platform activates every window it shows, the hint's too (a real screen does not):
    // the grid takes the focus back as a user's click would give it.
    F->Grid->activateWindow();
    F->Grid->setFocus();
    QApplication::processEvents();
    // Moving away is refused as well, and the value stays as typed.
    F->Key(Qt::Key_Down);
    EXPECT_EQ(View()->GetFocusedRowIndex(), 0);
    Type("Ok");
    F->Key(Qt::Key_Return);
    EXPECT_FALSE(View()->IsEditing());
    EXPECT_EQ(F->CellText(0, ColName), "Ok");
}

TEST_F(EditingTest, ANumberIsTypedPostedAndWrittenAsANumber) {
    View()->SetCellFocus(2, ColAmount, 0, {});
    F->Key(Qt::Key_Return);
    auto* editor = dynamic_cast<TQuorGridNumericEditor*>(View()->ActiveEditor());
    ASSERT_NE(editor, nullptr);
    TQuorGridNumberBox* box = editor->GetNumericEdit();
    ASSERT_NE(box, nullptr);
    box->selectAll();
    Type("12.25");
    F->Key(Qt::Key_Return);
    EXPECT_FALSE(View()->IsEditing());
    EXPECT_EQ(F->CellText(2, ColAmount), QLocale().toString(12.25, 'f', 2));
    F->Key(Qt::Key_Down);
    EXPECT_EQ(FileText(F->Path(), "SELECT amount FROM people WHERE id = 3"), "12.25");
    EXPECT_EQ(FileText(F->Path(), "SELECT typeof(amount) FROM people WHERE id = 3"), "real");
}

TEST_F(EditingTest, ADatabaseRefusalIsReportedAndTheEditStaysPending) {
    {
        TRawDatabase db(F->Path());
        db.Exec("CREATE TRIGGER no_empty BEFORE UPDATE ON people WHEN NEW.name = 'bad' "
                "BEGIN SELECT RAISE(ABORT, 'names must not be bad'); END");
    }
    QStringList errors;
    View()->OnError = [&](TQuorGridViewBase*, TQuorGridErrorEventArgs& args) {
        errors << args.GetError() + " " + args.GetDescription();
    };
    View()->SetCellFocus(3, ColName, 0, {});
    F->Key(Qt::Key_Return);
    LineEdit()->selectAll();
    Type("bad");
    F->Key(Qt::Key_Return);
    F->Key(Qt::Key_Down); // the row is left: the write is refused
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("names must not be bad")) << errors[0].toStdString();
    EXPECT_EQ(View()->GetFocusedRowIndex(), 3);
    EXPECT_EQ(NameInFile(4), "Person 000004");
    EXPECT_EQ(F->CellText(3, ColName), "bad"); // nothing lost: the edit is still there to correct
    F->Key(Qt::Key_Return);
    LineEdit()->selectAll();
    Type("good");
    F->Key(Qt::Key_Return);
    F->Key(Qt::Key_Down);
    EXPECT_EQ(NameInFile(4), "good");
}

TEST_F(EditingTest, TheNewRowLineAddsARecordWithItsGeneratedId) {
    TQuorGridTableView* view = View();
    view->GetOptions().SetNewRowPlace(TQuorGridNewRowPlace::NewRowTop);
    auto* id = dynamic_cast<TQuorGridNumericEditorRepository*>(view->GetEditorRepository(view->GetColumn(ColId)));
    ASSERT_NE(id, nullptr);
    id->SetAutoGeneratedValue(true);
    QApplication::processEvents();
    F->Click(F->Root()->GetNewRowGraphic());
    ASSERT_TRUE(view->IsNewRowEditing());
    EXPECT_EQ(view->GetRowCount(), 21);
    view->SetCellFocus(view->GetFocusedRowIndex(), ColName, 0, {});
    F->Key(Qt::Key_Return);
    ASSERT_TRUE(view->IsEditing());
    Type("Newcomer");
    F->Key(Qt::Key_Return);
    EXPECT_TRUE(view->IsNewRowModified());
    F->Key(Qt::Key_Down); // leaves the new row: submitted
    EXPECT_FALSE(view->IsNewRowEditing());
    EXPECT_EQ(FileText(F->Path(), "SELECT count(*) FROM people"), "21");
    EXPECT_EQ(FileText(F->Path(), "SELECT id FROM people WHERE name = 'Newcomer'"), "21");
}

TEST_F(EditingTest, EscTakesBackANewRowThatWasNotSubmitted) {
    View()->GetOptions().SetNewRowPlace(TQuorGridNewRowPlace::NewRowBottom);
    View()->SetCellFocus(19, ColName, 0, {});
    F->Key(Qt::Key_Down);
    ASSERT_TRUE(View()->IsNewRowEditing());
    F->Key(Qt::Key_Escape);
    EXPECT_FALSE(View()->IsNewRowEditing());
    EXPECT_EQ(View()->GetRowCount(), 20);
    EXPECT_EQ(FileText(F->Path(), "SELECT count(*) FROM people"), "20");
}

// An open editor never outlives what it edits: the grid, the data source, its column or the view. Where the
// view survives, either the editor is gone or it still edits a live control on the cell it was opened on.
TEST_F(EditingTest, AnOpenEditorGoesQuietlyWithWhatItEdits) {
    struct TEnding {
        std::function<void(TTableGridFixture&)> Apply;
        bool EditorGone; // the edited thing went away, so must the editor
    };
    const std::vector<TEnding> endings = {
        {[](TTableGridFixture& f) { f.Grid.reset(); }, true},
        {[](TTableGridFixture& f) { f.View()->SetDataSource(nullptr); }, true},
        {[](TTableGridFixture& f) { f.View()->RemoveColumn(f.View()->GetColumn(ColName)); }, true},
        {[](TTableGridFixture& f) { f.Grid->SetViewType(TQuorCustomDataGrid::TQuorGridViewType::UndefinedView); },
         true},
        {[](TTableGridFixture& f) {
             f.View()->GetTableColumn(ColName)->SetEditorType(TQuorGridEditorType::NumericEditorType);
         },
         true},
        {[](TTableGridFixture& f) { f.View()->GetTableColumn(ColCity)->SetGroupIndex(0); }, false},
    };
    for (std::size_t i = 0; i < endings.size(); ++i) {
        SCOPED_TRACE(i);
        TTableGridFixture f(10);
        f.Grid->setFocus();
        f.View()->SetCellFocus(2, ColName, 0, {});
        f.Key(Qt::Key_Return);
        ASSERT_TRUE(f.View()->IsEditing());
        auto* editor = dynamic_cast<TQuorGridStringEditor*>(f.View()->ActiveEditor());
        ASSERT_NE(editor, nullptr);
        editor->GetTextEdit()->setText("changed");
        editor->GetTextEdit()->textEdited("changed");
        endings[i].Apply(f);
        QApplication::processEvents();
        if (!f.Grid || !f.View())
            continue;
        if (endings[i].EditorGone) {
            EXPECT_FALSE(f.View()->IsEditing());
            continue;
        }
        if (!f.View()->IsEditing())
            continue;
        auto* still = dynamic_cast<TQuorGridStringEditor*>(f.View()->ActiveEditor());
        ASSERT_NE(still, nullptr);
        EXPECT_TRUE(still->IsEditMode());
        EXPECT_NE(still->GetTextEdit(), nullptr);
        EXPECT_EQ(f.View()->GetFocusedColumnIndex(), ColName);
    }
}

TEST_F(EditingTest, SortingWhileANewRowIsPendingKeepsItOnTheLine) {
    View()->GetOptions().SetNewRowPlace(TQuorGridNewRowPlace::NewRowTop);
    auto* id = dynamic_cast<TQuorGridNumericEditorRepository*>(View()->GetEditorRepository(View()->GetColumn(ColId)));
    id->SetAutoGeneratedValue(true);
    ASSERT_TRUE(View()->ShowNewRowEditor());
    View()->SetCellFocus(View()->GetFocusedRowIndex(), ColName, 0, {});
    F->Key(Qt::Key_Return);
    Type("Zz");
    F->Key(Qt::Key_Return);
    View()->GetTableColumn(ColName)->SetSortOrder(TQuorGridSortOrder::SortDescending);
    QApplication::processEvents();
    EXPECT_TRUE(View()->IsNewRowEditing());
    EXPECT_TRUE(View()->CloseNewRowEditor());
    EXPECT_EQ(FileText(F->Path(), "SELECT count(*) FROM people WHERE name = 'Zz'"), "1");
}

TEST(EditorKinds, TextsOfNumbersDatesAndBooleansAndTheirBlanks) {
    TQuorGridNumericEditorRepository numbers;
    EXPECT_EQ(numbers.ValueToText(Variant(2.5)), "2");
    EXPECT_EQ(numbers.ValueToText(Variant(3.5)), "4");
    EXPECT_EQ(numbers.ValueToText(Variant::Null()), "");
    numbers.SetDecimals(2);
    EXPECT_EQ(numbers.ValueToText(Variant(2.5)), QLocale().toString(2.5, 'f', 2));
    // Whole numbers take the column's decimals too, so that a column reads in one format.
    EXPECT_EQ(numbers.ValueToText(Variant(3)), QLocale().toString(3.0, 'f', 2));
    numbers.SetPrefix("$");
    numbers.SetSuffix(" net");
    EXPECT_EQ(numbers.ValueToText(Variant(3)), "$" + QLocale().toString(3.0, 'f', 2) + " net");
    TQuorGridCheckBoxEditorRepository boxes;
    EXPECT_EQ(boxes.ValueToText(Variant(true)), "True");
    EXPECT_EQ(boxes.ValueToText(Variant::Null()), "");
    TQuorGridDateEditorRepository dates;
    dates.SetFormat("yyyy-mm-dd");
    const Variant day = Variant::FromDateTime(DateTimeFromQt(QDateTime(QDate(2024, 3, 9), QTime(0, 0))));
    EXPECT_EQ(dates.ValueToText(day), "2024-03-09");
    EXPECT_EQ(dates.ValueToText(Variant::Null()), "");
    TQuorGridTimeEditorRepository times;
    times.SetFormat("hh:nn:ss");
    const Variant time = Variant::FromDateTime(DateTimeFromQt(QDateTime(QDate(1899, 12, 30), QTime(7, 5, 9))));
    EXPECT_EQ(times.ValueToText(time), "07:05:09");
}

TEST(EditorKinds, DelphiAndQtFormatLettersTranslateBothWays) {
    const std::vector<std::pair<QString, QString>> cases = {
        {"yyyy-mm-dd", "yyyy-MM-dd"}, {"hh:nn:ss", "hh:mm:ss"}, {"dd/mm/yy hh:nn", "dd/MM/yy hh:mm"},
        {"mmmm d, yyyy", "MMMM d, yyyy"}, {"h:m", "h:m"}};
    for (const auto& [delphi, qt] : cases)
        EXPECT_EQ(QtFormatFromDelphi(delphi), qt) << delphi.toStdString();
    EXPECT_EQ(DelphiFormatFromQt("yyyy-MM-dd hh:mm"), "yyyy-mm-dd hh:nn");
    EXPECT_EQ(QtFormatFromDelphi(DelphiFormatFromQt("dd.MM.yyyy HH:mm:ss")), "dd.MM.yyyy HH:mm:ss");
}

} // namespace
