// In-place editing on a real SQLite file, driven with keys and clicks through the host: Enter, F2 and a typed
// character open, Enter posts, Esc cancels (the editor's value, then the row's), Tab moves on, the edit
// reaches the file when the row is left (the default edit strategy), a validation handler keeps the editor
// open, a database refusal is reported and loses nothing, hiding the edited column closes its editor, the
// new-row line adds a record with its generated id. The file is read back through SQLite's own C interface.

#include "TableViewTestSupport.h"

#include "DataGrid/Editors/QuorGridEditorKinds.h"
#include "DataGrid/Editors/QuorGridNumberBox.h"
#include "DataGrid/View/QuorGridViewActions.h"
#include "Platform/QuorServiceDoubles.h"
#include "QuorImageProbe.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>

#include <functional>

#include <sqlite3.h>

using namespace Quor;
using namespace Quor::Test;

namespace {

enum { ColId, ColName, ColCity, ColAmount };

class EditingTest : public ::testing::Test {
public:
    // Keys to the widget that has the keyboard, as a user's keys go (Qt's shortcut override included).
    void PressOnFocus(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_EQ(focus, F->Grid.get()) << "the grid has lost the keyboard";
        QTest::keyClick(focus, Qt::Key(key), modifiers);
        QApplication::processEvents();
    }
    void TypeOnFocus(const QString& text) {
        for (const QChar c : text) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_EQ(focus, F->Grid.get()) << "the grid has lost the keyboard";
            QTest::keyClick(focus, c.toLatin1());
        }
        QApplication::processEvents();
    }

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
    // The database refuses the name "bad", as a check constraint or another program's rule would.
    void RefuseBadNames() const {
        TRawDatabase db(F->Path());
        db.Exec("CREATE TRIGGER no_bad BEFORE UPDATE ON people WHEN NEW.name = 'bad' "
                "BEGIN SELECT RAISE(ABORT, 'names must not be bad'); END");
    }

    std::unique_ptr<TTableGridFixture> F;
};

TEST_F(EditingTest, ANewRepositoryStartsWithTheDefaultPolicy) {
    // The press on the focused cell, the double click and Enter, with F2 and a typed character (eaten by the
    // editor) added.
    EXPECT_EQ(DefaultEditorActivationPolicy, 46352u);
    EXPECT_EQ(View()->GetEditorRepository(View()->GetColumn(ColName))->GetEditorActivationPolicy(), 46352u);
    EXPECT_EQ(NormalizeActivationPolicy(DefaultEditorActivationPolicy),
              NormalizeActivationPolicy(eaActivateByMousePressFocused | eaActivateByDblClick |
                                        eaActivateByEditPress | eaActivateByKeyPress_WithEating));
    // The columns get their kinds from the file's types.
    EXPECT_NE(dynamic_cast<TQuorGridStringEditorRepository*>(
                  View()->GetEditorRepository(View()->GetColumn(ColName))),
              nullptr);
    auto* amount = dynamic_cast<TQuorGridNumericEditorRepository*>(
        View()->GetEditorRepository(View()->GetColumn(ColAmount)));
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

// F2 opens the editor on the cell's value; a typed character opens it with that character in place of the
// value. Either is the default and either can be turned off in the repository's policy; Home and End only
// move, as the arrows do.
TEST_F(EditingTest, F2AndATypedCharacterOpenTheEditorUnlessThePolicyTurnsThemOff) {
    struct TCase {
        const char* Name;
        int Column;
        TQuorGridEditorActivationPolicy Policy; // 0: the default
        std::function<void(EditingTest&)> Keys;
        bool Opens;
        QString Text; // what the editor's control shows then
    };
    const auto press = [](int key) { return [key](EditingTest& t) { t.PressOnFocus(key); }; };
    const auto type = [](const char* text) { return [text](EditingTest& t) { t.TypeOnFocus(text); }; };
    const TCase cases[] = {
        {"F2", ColName, 0, press(Qt::Key_F2), true, "Person 000002"},
        {"letter", ColName, 0, type("Q"), true, "Q"},
        {"word", ColName, 0, type("Quill"), true, "Quill"},
        {"digit", ColName, 0, type("7"), true, "7"},
        {"number", ColAmount, 0, type("42"), true, "42"},
        {"F2 off", ColName, DefaultEditorActivationPolicy & ~eaActivateByKeyPress_F2, press(Qt::Key_F2),
         false, ""},
        {"typing off", ColName, DefaultEditorActivationPolicy & ~eaActivateByKeyPress, type("Q"), false, ""},
        {"Home", ColName, 0, press(Qt::Key_Home), false, ""},
        {"End", ColName, 0, press(Qt::Key_End), false, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TQuorGridEditorRepositoryAbstract* repository =
            View()->GetEditorRepository(View()->GetColumn(c.Column));
        repository->SetEditorActivationPolicy(c.Policy ? c.Policy : DefaultEditorActivationPolicy);
        View()->SetCellFocus(1, c.Column, 0, {});
        c.Keys(*this);
        ASSERT_EQ(View()->IsEditing(), c.Opens);
        if (!c.Opens)
            continue;
        QWidget* control = View()->ActiveEditor()->GetCellWidget();
        ASSERT_NE(control, nullptr);
        if (auto* line = qobject_cast<QLineEdit*>(control)) // the number box is a line edit too
            EXPECT_EQ(line->text(), c.Text);
        else
            ADD_FAILURE() << "an editor of an unexpected kind";
        // Esc takes the typing back: nothing reaches the cell or the file.
        PressOnFocus(Qt::Key_Escape);
        EXPECT_FALSE(View()->IsEditing());
        EXPECT_EQ(F->CellText(1, ColName), "Person 000002");
        PressOnFocus(Qt::Key_Down);
        EXPECT_EQ(NameInFile(2), "Person 000002");
    }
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
    RefuseBadNames();
    TQuorScopedServices services; // the handler only listens: the message is still shown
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
    EXPECT_EQ(services.Dialogs().Messages().size(), 1);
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

// Another program on the same file changed the cell the user is typing into: leaving the row reports it and
// keeps the typed value; once the user takes the edit back and the table is refreshed the other value
// shows, and typing again writes. A change to another cell of the row is simply kept beside the user's.
TEST_F(EditingTest, AnotherProgramsChangeToTheSameCellIsReportedAndTheTypedValueKept) {
    TQuorScopedServices services;
    TRawDatabase other(F->Path());
    other.Exec("UPDATE people SET name = 'Theirs' WHERE id = 4");
    View()->SetCellFocus(3, ColName, 0, {});
    PressOnFocus(Qt::Key_Return);
    PressOnFocus(Qt::Key_A, Qt::ControlModifier);
    TypeOnFocus("Mine");
    PressOnFocus(Qt::Key_Down);
    ASSERT_EQ(services.Dialogs().Messages().size(), 1);
    EXPECT_TRUE(services.Dialogs().Messages()[0].contains(TSQLTable::ChangedByAnotherUserMessage))
        << services.Dialogs().Messages()[0].toStdString();
    EXPECT_EQ(View()->GetFocusedRowIndex(), 3);
    EXPECT_EQ(F->CellText(3, ColName), "Mine") << "the typed value is kept";
    EXPECT_EQ(NameInFile(4), "Theirs") << "the other program's value is not lost";

    PressOnFocus(Qt::Key_Escape);
    EXPECT_EQ(F->CellText(3, ColName), "Person 000004");
    F->Table.Refresh();
    QApplication::processEvents();
    EXPECT_EQ(F->CellText(3, ColName), "Theirs");
    PressOnFocus(Qt::Key_Return);
    PressOnFocus(Qt::Key_A, Qt::ControlModifier);
    TypeOnFocus("Mine");
    PressOnFocus(Qt::Key_Down);
    EXPECT_EQ(services.Dialogs().Messages().size(), 1);
    EXPECT_EQ(NameInFile(4), "Mine");

    other.Exec("UPDATE people SET city = 'Far' WHERE id = 6");
    View()->SetCellFocus(5, ColName, 0, {});
    PressOnFocus(Qt::Key_Return);
    PressOnFocus(Qt::Key_A, Qt::ControlModifier);
    TypeOnFocus("Near");
    PressOnFocus(Qt::Key_Down);
    EXPECT_EQ(services.Dialogs().Messages().size(), 1);
    EXPECT_EQ(FileText(F->Path(), "SELECT name || ' ' || city FROM people WHERE id = 6"), "Near Far");
}

// After a refusal the user is not held on the row: with an editor open the first Esc takes back its value,
// the next Esc the row's value that the database refused; then the row is left without another message.
TEST_F(EditingTest, EscTakesBackARefusedRowInTwoSteps) {
    RefuseBadNames();
    TQuorScopedServices services;
    View()->SetCellFocus(3, ColName, 0, {});
    PressOnFocus(Qt::Key_Return);
    PressOnFocus(Qt::Key_A, Qt::ControlModifier);
    TypeOnFocus("bad");
    PressOnFocus(Qt::Key_Down); // posts "bad" and leaves the row: refused
    ASSERT_EQ(services.Dialogs().Messages().size(), 1);
    EXPECT_TRUE(services.Dialogs().Messages()[0].contains("names must not be bad"));
    EXPECT_EQ(View()->GetFocusedRowIndex(), 3);
    PressOnFocus(Qt::Key_Down);
    EXPECT_EQ(services.Dialogs().Messages().size(), 2) << "refused again while the value stands";

    PressOnFocus(Qt::Key_F2);
    PressOnFocus(Qt::Key_End); // the editor takes it: the caret goes behind the refused value
    TypeOnFocus("der");
    ASSERT_TRUE(View()->IsEditing());
    EXPECT_EQ(LineEdit()->text(), "badder");
    PressOnFocus(Qt::Key_Escape);
    EXPECT_FALSE(View()->IsEditing());
    EXPECT_EQ(F->CellText(3, ColName), "bad");
    PressOnFocus(Qt::Key_Escape);
    EXPECT_EQ(F->CellText(3, ColName), "Person 000004");
    PressOnFocus(Qt::Key_Down);
    EXPECT_EQ(View()->GetFocusedRowIndex(), 4);
    EXPECT_EQ(services.Dialogs().Messages().size(), 2);
    EXPECT_EQ(NameInFile(4), "Person 000004");
    PressOnFocus(Qt::Key_Escape); // nothing left to take back anywhere
    EXPECT_EQ(F->CellText(4, ColName), "Person 000005");
}

// An OnError handler that only looks at the error leaves the message to the user; one that sets Handled
// takes it over.
TEST_F(EditingTest, AnErrorHandlerLeavesTheMessageToTheUserUnlessItHandlesIt) {
    RefuseBadNames();
    for (const bool handles : {false, true}) {
        SCOPED_TRACE(handles);
        TQuorScopedServices services;
        int calls = 0;
        View()->OnError = [&](TQuorGridViewBase*, TQuorGridErrorEventArgs& args) {
            ++calls;
            args.SetHandled(handles);
        };
        View()->SetCellFocus(5, ColName, 0, {});
        PressOnFocus(Qt::Key_Return);
        PressOnFocus(Qt::Key_A, Qt::ControlModifier);
        TypeOnFocus("bad");
        PressOnFocus(Qt::Key_Return);
        PressOnFocus(Qt::Key_Down);
        EXPECT_EQ(calls, 1);
        ASSERT_EQ(services.Dialogs().Messages().size(), handles ? 0 : 1);
        if (!handles) {
            EXPECT_EQ(services.Dialogs().Messages()[0],
                      "Error: Data Error. Can't submit data to the data model. Error: Cannot update table "
                      "'people': names must not be bad");
        }
        PressOnFocus(Qt::Key_Escape);
        PressOnFocus(Qt::Key_Down);
        EXPECT_EQ(View()->GetFocusedRowIndex(), 6);
    }
}

// Hiding the column being edited closes its editor first, as leaving the cell would: a value that can be
// posted is posted (and reaches the file with the row), one that cannot is cancelled. No hidden control is
// left to take the keys or to post later.
TEST_F(EditingTest, HidingTheEditedColumnClosesItsEditorFirst) {
    struct TCase {
        const char* Name;
        const char* Typed;
        bool Valid; // the validation handler accepts it
        const char* InFile;
    };
    const TCase cases[] = {{"posted", "Hidden", true, "Hidden"},
                           {"cancelled", "Nope", false, "Person 000003"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTableGridFixture f(10);
        f.Grid->setFocus();
        TQuorGridTableView* view = f.View();
        view->OnEditorValidate = [&](TQuorGridViewBase*, TQuorGridEditorValidationEventArgs& args) {
            args.SetHandled(true);
            args.SetValueValid(c.Valid);
        };
        view->SetCellFocus(2, ColName, 0, {});
        f.Key(Qt::Key_Return);
        ASSERT_TRUE(view->IsEditing());
        auto* editor = dynamic_cast<TQuorGridStringEditor*>(view->ActiveEditor());
        ASSERT_NE(editor, nullptr);
        f.Key(Qt::Key_A, Qt::ControlModifier);
        for (const char* k = c.Typed; *k; ++k)
            QTest::keyClick(f.Grid.get(), *k);
        // The user removes the column from its header's menu.
        const QPoint screen = f.Grid->mapToGlobal(
            f.Logical(TTableGridFixture::Centre(view->GetTableColumn(ColName)->GetGPrimitive())));
        ASSERT_TRUE(f.Grid->ShowContextMenu(screen));
        QMenu* menu = view->GetActions().GetOpenMenu();
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            if (action->text() == "Remove This Column")
                action->trigger();
        menu->close();
        f.Grid->activateWindow();
        f.Grid->setFocus();
        QApplication::processEvents();
        EXPECT_FALSE(view->GetTableColumn(ColName)->IsVisible());
        EXPECT_FALSE(view->IsEditing());
        EXPECT_FALSE(editor->IsEditMode());
        EXPECT_NE(view->GetFocusedColumnIndex(), ColName);
        // The keys go to the grid: Down moves on, and only a posted value reaches the file with the row.
        f.Key(Qt::Key_Down);
        EXPECT_EQ(view->GetFocusedRowIndex(), 3);
        EXPECT_EQ(FileText(f.Path(), "SELECT name FROM people WHERE id = 3"), c.InFile);
    }
}

// A column that is shown while no column has the focus takes it, so the keys have a cell to act on.
TEST_F(EditingTest, ShowingAColumnFocusesItWhenNoColumnIsFocused) {
    View()->SetCellFocus(1, ColName, 0, {});
    for (int column = 0; column < View()->GetColumnCount(); ++column)
        View()->GetTableColumn(column)->SetVisible(false);
    QApplication::processEvents();
    EXPECT_EQ(View()->GetFocusedColumnIndex(), -1);
    View()->GetTableColumn(ColCity)->SetVisible(true);
    QApplication::processEvents();
    EXPECT_EQ(View()->GetFocusedColumnIndex(), ColCity);
    View()->GetTableColumn(ColName)->SetVisible(true);
    QApplication::processEvents();
    EXPECT_EQ(View()->GetFocusedColumnIndex(), ColCity) << "a focused column keeps the focus";
    TypeOnFocus("W");
    ASSERT_TRUE(View()->IsEditing());
    EXPECT_EQ(LineEdit()->text(), "W");
}

TEST_F(EditingTest, TheNewRowLineAddsARecordWithItsGeneratedId) {
    TQuorGridTableView* view = View();
    view->GetOptions().SetNewRowPlace(TQuorGridNewRowPlace::NewRowTop);
    auto* id =
        dynamic_cast<TQuorGridNumericEditorRepository*>(view->GetEditorRepository(view->GetColumn(ColId)));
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
        {[](TTableGridFixture& f) {
             f.Grid->SetViewType(TQuorCustomDataGrid::TQuorGridViewType::UndefinedView);
         },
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
        ASSERT_TRUE(f.View()->IsEditing());
        auto* still = dynamic_cast<TQuorGridStringEditor*>(f.View()->ActiveEditor());
        ASSERT_NE(still, nullptr);
        EXPECT_TRUE(still->IsEditMode());
        ASSERT_NE(still->GetTextEdit(), nullptr);
        EXPECT_EQ(still->GetTextEdit()->text(), "changed") << "the typing is kept";
        EXPECT_EQ(f.View()->GetFocusedColumnIndex(), ColName);
        const TQuorGridRow* focused = f.View()->GetFocusedRow();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->GetModelRowIndex(), 2) << "the record it was opened on";
        // The cell on screen is the one the control stands on, and Enter posts to that record.
        TQuorGridTableCellGraphic* cell = f.Cell(f.View()->GetFocusedRowIndex(), ColName);
        ASSERT_NE(cell, nullptr) << "the edited row is out of sight";
        EXPECT_EQ(cell->GetEditor(), still);
        f.Key(Qt::Key_Return);
        EXPECT_FALSE(f.View()->IsEditing());
        EXPECT_EQ(f.CellText(f.View()->GetFocusedRowIndex(), ColName), "changed");
        f.Key(Qt::Key_Up);
        EXPECT_EQ(FileText(f.Path(), "SELECT name FROM people WHERE id = 3"), "changed");
    }
}

TEST_F(EditingTest, SortingWhileANewRowIsPendingKeepsItOnTheLine) {
    View()->GetOptions().SetNewRowPlace(TQuorGridNewRowPlace::NewRowTop);
    auto* id = dynamic_cast<TQuorGridNumericEditorRepository*>(
        View()->GetEditorRepository(View()->GetColumn(ColId)));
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
    const Variant time =
        Variant::FromDateTime(DateTimeFromQt(QDateTime(QDate(1899, 12, 30), QTime(7, 5, 9))));
    EXPECT_EQ(times.ValueToText(time), "07:05:09");
}

TEST(EditorKinds, DelphiAndQtFormatLettersTranslateBothWays) {
    const std::vector<std::pair<QString, QString>> cases = {{"yyyy-mm-dd", "yyyy-MM-dd"},
                                                            {"hh:nn:ss", "hh:mm:ss"},
                                                            {"dd/mm/yy hh:nn", "dd/MM/yy hh:mm"},
                                                            {"mmmm d, yyyy", "MMMM d, yyyy"},
                                                            {"h:m", "h:m"}};
    for (const auto& [delphi, qt] : cases)
        EXPECT_EQ(QtFormatFromDelphi(delphi), qt) << delphi.toStdString();
    EXPECT_EQ(DelphiFormatFromQt("yyyy-MM-dd hh:mm"), "yyyy-mm-dd hh:nn");
    EXPECT_EQ(QtFormatFromDelphi(DelphiFormatFromQt("dd.MM.yyyy HH:mm:ss")), "dd.MM.yyyy HH:mm:ss");
}

} // namespace
