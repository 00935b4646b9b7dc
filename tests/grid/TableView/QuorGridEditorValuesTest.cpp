// Values as users type and see them, on a real SQLite file of many column types: what is typed is stored
// exactly or refused with a message (never changed into another value), numbers show from their own value in
// one format per column, blanks show blank, long texts and date-times keep every part. The file is read back
// through SQLite's own C interface.

#include "TableViewTestSupport.h"

#include "DataGrid/Editors/QuorGridEditorKinds.h"
#include "DataGrid/Editors/QuorGridNumberBox.h"
#include "Platform/QuorFormatFloat.h"
#include "Platform/QuorServiceDoubles.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <cmath>
#include <limits>
#include <random>

#include <sqlite3.h>

using namespace Quor;
using namespace Quor::Test;

namespace {

// Column indexes of the grid, in the order the CREATE TABLE below declares the columns of items;
// the tests pass them as both the view's column index and the cell column.
enum { ColId, ColQty, ColSmall, ColWeight, ColNote, ColAt, ColCity };

// A grid on a table of typed columns: rows 1..3, row 2 with every value but the id NULL.
class ValuesGrid {
public:
    // Each ValuesGrid makes a fresh temporary file with the same three rows, so every test case
    // starts from the same data; the inner scope ends the raw database object before the
    // connection opens the file.
    ValuesGrid() {
        // A constructor has no return type, so an ASSERT macro can't be used here; a directory
        // that can't be created is reported and construction goes on.
        EXPECT_TRUE(FDir.isValid());
        FPath = FDir.filePath("values.db");
        {
            TRawDatabase db(FPath);
            db.Exec(
                "CREATE TABLE items (id INTEGER PRIMARY KEY, qty INTEGER, small INT, weight REAL, note TEXT, "
                "at DATETIME, city_id INTEGER)");
            // Row 3's qty is 2^53 + 1, which no double can hold, so a shown text that went through
            // a double would differ; weights 11.0 and 11.4 let a test see one format for both.
            db.Exec("INSERT INTO items VALUES (1, 5, 7, 11.0, 'short', '2024-03-09 14:25:36', 3), "
                    "(2, NULL, NULL, NULL, NULL, NULL, NULL), "
                    "(3, 9007199254740993, -2, 11.4, 'x', '2023-12-31 23:59:59', 4)");
        }
        // Wiring runs connection, table, open, source, then the view on the source; the grid is
        // shown, focused and given an event round so its cell graphics exist and key clicks reach
        // it.
        Connection.SetParams({"Database=" + FPath, "DriverID=SQLite"});
        Table.SetConnection(&Connection);
        Table.SetTableName("items");
        Table.Open();
        Source.SetDataSet(&Table);
        Grid = std::make_unique<TQuorDataGrid>();
        Grid->resize(900, 300);
        Grid->SetViewType(TQuorCustomDataGrid::TQuorGridViewType::TableView);
        View()->SetDataSource(&Source);
        Grid->show();
        Grid->setFocus();
        QApplication::processEvents();
    }
    ~ValuesGrid() {
        // The view lets go of the source before the grid is destroyed, while Source, Table and
        // Connection are still alive.
        View()->SetDataSource(nullptr);
        Grid.reset();
    }
    TQuorGridTableView* View() const { return static_cast<TQuorGridTableView*>(Grid->GetRootView()); }
    const QString& Path() const { return FPath; }
    void Key(int key) {
        // Every key is followed by an event round, so the grid's reaction (an editor opening, a
        // record posting) has happened before the next check.
        QTest::keyClick(Grid.get(), Qt::Key(key));
        QApplication::processEvents();
    }
    // Keys to the grid, which hands them to its open editor.
    void Type(const QString& text) {
        // toLatin1 types each character as one key; the texts typed here are ASCII digits, signs,
        // letters and '!'.
        for (const QChar c : text)
            QTest::keyClick(Grid.get(), c.toLatin1());
        QApplication::processEvents();
    }
    QString CellText(int row, int column) const {
        // A cell that is not laid out gives "<no cell>", a text that no expected value equals; a
        // dirty cell is reloaded first so the text is the current record's.
        TQuorGridTableCellGraphic* cell =
            View()->GetTableGraphic()->GetRowsLayout().GetCellGraphic(row, column);
        if (!cell)
            return QStringLiteral("<no cell>");
        if (cell->IsDirty())
            cell->LoadData();
        return cell->GetDisplayText();
    }
    // Focuses the cell and opens its editor with Enter.
    void Edit(int row, int column) {
        // Focus first, then Return opens the editor of exactly that cell.
        View()->SetCellFocus(row, column, 0, {});
        Key(Qt::Key_Return);
    }
    QString Stored(const char* column, int id) const {
        // Read through FileText on the path, outside the grid's connection, so only what was
        // written to the file is seen; column and id go into the SQL as they are, so callers pass
        // fixed expressions such as "length(note)".
        return FileText(FPath, QStringLiteral("SELECT %1 FROM items WHERE id = %2").arg(column).arg(id));
    }
    QString StoredType(const char* column, int id) const {
        // typeof gives SQLite's storage class of the stored value, e.g. "integer", "real", "text"
        // or "null".
        return FileText(FPath,
                        QStringLiteral("SELECT typeof(%1) FROM items WHERE id = %2").arg(column).arg(id));
    }
    QString Hint() const {
        // An empty text when no tooltip is open, so a contains() check on it fails when no message
        // shows.
        return Grid->GetTooltip().IsOpen() ? Grid->GetTooltip().GetLabel()->GetText() : QString();
    }

    TSQLConnection Connection;
    TSQLTable Table;
    TDataSource Source;
    std::unique_ptr<TQuorDataGrid> Grid;

private:
    QTemporaryDir FDir;
    QString FPath;
};

TQuorGridNumberBox* NumberBox(TQuorGridViewBase* view) {
    // Null when no editor is open or the open one is not numeric; each caller asserts on that
    // before using the box.
    auto* editor = dynamic_cast<TQuorGridNumericEditor*>(view->ActiveEditor());
    return editor ? editor->GetNumericEdit() : nullptr;
}

// Typed numbers against the column's type: what fits is stored exactly (SQLite INTEGER holds 64 bits),
// what does not is refused with a message, and the file keeps its old value.
TEST(EditorValues, TypedNumbersAreStoredExactlyOrRefusedWithAMessage) {
    struct TCase {
        int Column;
        const char* Name;
        QString Typed;
        QString Stored; // empty: refused
    };
    // Edges: 9223372036854775807 and -9223372036854775808 are the 64-bit limits and one past the
    // top is refused; the INT column small takes 2147483647 but refuses 3000000000, so it is held
    // to 32 bits; 1e20 reads back as SQLite's text of that REAL; 1e400 overflows a double.
    const TCase cases[] = {
        {ColQty, "qty", "99999999999999", "99999999999999"},
        {ColQty, "qty", "9223372036854775807", "9223372036854775807"},
        {ColQty, "qty", "-9223372036854775808", "-9223372036854775808"},
        {ColQty, "qty", "9223372036854775808", ""},
        {ColQty, "qty", "99999999999999999999", ""},
        {ColSmall, "small", "2147483647", "2147483647"},
        {ColSmall, "small", "3000000000", ""},
        {ColWeight, "weight", "1e20", "1.0e+20"},
        {ColWeight, "weight", "0.1", "0.1"},
        {ColWeight, "weight", "1e400", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typed.toStdString());
        // A fresh grid per case, so a refused editor left open can't carry into the next case.
        ValuesGrid g;
        // The old value is read from the file before editing, to prove a refusal leaves it
        // untouched.
        const QString before = g.Stored(c.Name, 1);
        g.Edit(0, c.Column);
        TQuorGridNumberBox* box = NumberBox(g.View());
        ASSERT_NE(box, nullptr);
        // Selecting all makes the typed text replace the old value instead of joining it.
        box->selectAll();
        g.Type(c.Typed);
        // The box takes every character, even of a value that will be refused: refusal comes when
        // the value is posted, not while typing.
        EXPECT_EQ(box->text(), c.Typed);
        g.Key(Qt::Key_Return);
        if (c.Stored.isEmpty()) {
            EXPECT_TRUE(g.View()->IsEditing());
            // The message has to quote what was typed; "from" is checked as part of its wording.
            EXPECT_TRUE(g.Hint().contains(c.Typed)) << g.Hint().toStdString();
            EXPECT_TRUE(g.Hint().contains("from")) << g.Hint().toStdString();
            // Focus is put back on the grid so the Down key goes to it.
            g.Grid->activateWindow();
            g.Grid->setFocus();
            g.Key(Qt::Key_Down); // leaving the row is refused too
            EXPECT_EQ(g.View()->GetFocusedRowIndex(), 0);
            EXPECT_EQ(g.Stored(c.Name, 1), before);
            continue;
        }
        // A closed editor after Return means the value was accepted; Down then leaves the row,
        // which posts the record, so the file is read only after it.
        EXPECT_FALSE(g.View()->IsEditing());
        g.Key(Qt::Key_Down);
        EXPECT_EQ(g.Stored(c.Name, 1), c.Stored);
        // The value has to reach SQLite as a number, not as the text that was typed.
        EXPECT_NE(g.StoredType(c.Name, 1), "text");
    }
}

TEST(EditorValues, NumbersShowFromTheirOwnValueAndBlanksShowBlank) {
    ValuesGrid g;
    // 2^53 + 1 is not a double: shown from the integer it is.
    EXPECT_EQ(g.CellText(2, ColQty), QLocale().toString(qint64(9007199254740993)));
    // Row 2 is all NULL: nothing shows, not 0.
    for (int column : {ColQty, ColSmall, ColWeight, ColCity, ColNote})
        EXPECT_EQ(g.CellText(1, column), "") << column;
    // One format per column: the REAL column shows 11.0 as it shows 11.4.
    EXPECT_EQ(g.CellText(0, ColWeight), QLocale().toString(11.0, 'f', 2));
    EXPECT_EQ(g.CellText(2, ColWeight), QLocale().toString(11.4, 'f', 2));
    // Sorting puts blanks first, not among the zeros.
    g.View()->GetTableColumn(ColQty)->SetSortOrder(TQuorGridSortOrder::SortAscending);
    QApplication::processEvents();
    EXPECT_EQ(g.CellText(0, ColId), "2");
}

// The texts of numbers, by repository settings: integers from their integer value, reals beyond the exact
// range and non-finite reals as what they are, a picture format for every value of the column.
TEST(EditorValues, NumberTextsByKindAndFormat) {
    const double inf = std::numeric_limits<double>::infinity();
    struct TCase {
        int Decimals;
        QString Format;
        Variant Value;
        QString Text;
    };
    // The default locale, so expected texts carry its separators; literals such as "2" or "INF"
    // hold no locale characters.
    const QLocale l;
    // Decimals 0 and no picture: 2.5 gives "2" and 3.5 gives "4", ties going to the even digit;
    // 1e20 is past the exact range and shows with 15 significant digits; with a picture, e.g.
    // "0.00;(0.00);zero", the sections take positive, negative and zero values, so -1.5 shows
    // "(1.50)" and 0.0 shows "zero".
    const TCase cases[] = {
        {0, "", Variant(qint64(9007199254740993)), l.toString(qint64(9007199254740993))},
        {0, "", Variant(std::numeric_limits<qint64>::min()), l.toString(std::numeric_limits<qint64>::min())},
        {0, "", Variant(2.5), "2"},
        {0, "", Variant(3.5), "4"},
        {0, "", Variant(1e20), l.toString(1e20, 'g', 15)},
        {0, "", Variant(inf), "INF"},
        {0, "", Variant(-inf), "-INF"},
        {0, "", Variant(std::nan("")), "NAN"},
        {2, "", Variant(2.5), l.toString(2.5, 'f', 2)},
        {2, "", Variant(3), l.toString(3.0, 'f', 2)},
        {2, "", Variant(1e20), l.toString(1e20, 'f', 2)},
        {2, "0.00", Variant(11), "11" + QString(l.decimalPoint()) + "00"},
        {2, "0.00", Variant(11.4), "11" + QString(l.decimalPoint()) + "40"},
        {0, "#,##0.0", Variant(1234567.26),
         "1" + l.groupSeparator() + "234" + l.groupSeparator() + "567" + QString(l.decimalPoint()) + "3"},
        {0, "0.##", Variant(2.5), "2" + QString(l.decimalPoint()) + "5"},
        {0, "0.##", Variant(2), "2"},
        {0, "0.00;(0.00);zero", Variant(-1.5), "(1" + QString(l.decimalPoint()) + "50)"},
        {0, "0.00;(0.00);zero", Variant(0.0), "zero"},
        {0, "0.00E+00", Variant(12345.0), "1" + QString(l.decimalPoint()) + "23E+04"},
        {0, "0.00", Variant(inf), "INF"},
        {0, "", Variant::Null(), ""},
        {0, "", Variant("abc"), "abc"},
    };
    for (const TCase& c : cases) {
        // A fresh repository per case, so no setting of one case reaches the next.
        TQuorGridNumericEditorRepository numbers;
        numbers.SetDecimals(c.Decimals);
        numbers.SetFormat(c.Format);
        EXPECT_EQ(numbers.ValueToText(c.Value), c.Text)
            << c.Value.DisplayText().toStdString() << " with '" << c.Format.toStdString() << "'";
    }
}

TEST(EditorValues, ALongTextIsEditedWhole) {
    ValuesGrid g;
    // 40000 'a's plus "tail" is 40004 characters; after "!" is added the file must hold 40005,
    // ending "tail!". The text has no quote, so it can go straight into the UPDATE.
    const QString longText = QString(40000, QChar('a')) + "tail";
    {
        TRawDatabase db(g.Path());
        db.Exec(QStringLiteral("UPDATE items SET note = '%1' WHERE id = 1").arg(longText));
    }
    // The row was changed behind the table's back by the raw connection; Refresh reloads it before
    // the editor opens.
    g.Table.Refresh();
    QApplication::processEvents();
    g.Edit(0, ColNote);
    auto* editor = dynamic_cast<TQuorGridStringEditor*>(g.View()->ActiveEditor());
    ASSERT_NE(editor, nullptr);
    QLineEdit* line = editor->GetTextEdit();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text().size(), longText.size());
    // end(false) moves the cursor to the end without selecting, so "!" is appended rather than
    // replacing the text.
    line->end(false);
    g.Type("!");
    g.Key(Qt::Key_Return);
    g.Key(Qt::Key_Down);
    EXPECT_EQ(g.Stored("length(note)", 1), QString::number(longText.size() + 1));
    EXPECT_EQ(g.Stored("substr(note, -5)", 1), "tail!");
}

TEST(EditorValues, ADateTimeColumnKeepsItsTimeWhenItsDateIsEdited) {
    ValuesGrid g;
    auto* repository = dynamic_cast<TQuorGridDateAndTimeEditorRepository*>(
        g.View()->GetEditorRepository(g.View()->GetColumn(ColAt)));
    ASSERT_NE(repository, nullptr);
    // In this picture mm is the month and nn the minutes, as the expected cell text 2024-03-09
    // 14:25:36 shows.
    repository->SetFormat("yyyy-mm-dd hh:nn:ss");
    EXPECT_EQ(g.CellText(0, ColAt), "2024-03-09 14:25:36");
    g.Edit(0, ColAt);
    auto* editor = dynamic_cast<TQuorGridDateTimeEditor*>(g.View()->ActiveEditor());
    ASSERT_NE(editor, nullptr);
    QDateTimeEdit* edit = editor->GetDateTimeEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->dateTime(), QDateTime(QDate(2024, 3, 9), QTime(14, 25, 36)));
    // The day field is the last of the date: Up moves it on by one, the time stays.
    edit->setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(edit, Qt::Key_Up);
    g.Key(Qt::Key_Return);
    g.Key(Qt::Key_Down);
    // Date and time are checked by parts, so the test does not hang on the exact text the driver
    // writes for a DATETIME.
    EXPECT_TRUE(g.Stored("at", 1).startsWith("2024-03-10")) << g.Stored("at", 1).toStdString();
    EXPECT_TRUE(g.Stored("at", 1).contains("14:25:36")) << g.Stored("at", 1).toStdString();
}

// Each setting of an editor kind reaches the control the editor opens, or the text it paints.
TEST(EditorValues, EditorSettingsReachTheirControls) {
    // Set runs on the column's repository before the editor opens; Check runs on the editor that
    // then opens.
    struct TCase {
        const char* Name;
        int Column;
        TQuorGridEditorType Kind; // the column's own kind with AutoEditorType
        std::function<void(TQuorGridEditorRepositoryAbstract*)> Set;
        std::function<void(TQuorGridEditorAbstract*)> Check;
    };
    // Own keeps the column's own editor kind; only the other kinds are set on the column.
    constexpr auto Own = TQuorGridEditorType::AutoEditorType;
    // A plain cast: only used on ColQty, whose INTEGER column gets a numeric repository.
    const auto numeric = [](TQuorGridEditorRepositoryAbstract* r) {
        return static_cast<TQuorGridNumericEditorRepository*>(r);
    };
    const std::vector<TCase> cases = {
        {"input mask", ColNote, Own,
         [](auto* r) { static_cast<TQuorGridStringEditorRepository*>(r)->SetInputMask("99-99;_"); },
         [](TQuorGridEditorAbstract* e) {
             EXPECT_EQ(static_cast<TQuorGridStringEditor*>(e)->GetTextEdit()->inputMask(), "99-99;_");
         }},
        {"max length cuts the painted text", ColNote, Own,
         [](auto* r) { static_cast<TQuorGridStringEditorRepository*>(r)->SetMaxLength(3); },
         [](TQuorGridEditorAbstract* e) {
             EXPECT_EQ(static_cast<TQuorGridStringEditor*>(e)->GetTextEdit()->maxLength(), 3);
             // A max length of 3 cuts the painted text too: "abcdef" paints as "abc".
             EXPECT_EQ(e->GetEditorRepository()->ValueToText(Variant("abcdef")), "abc");
         }},
        {"wrapping", ColQty, Own,
         [&](auto* r) {
             numeric(r)->SetRange(0, 10);
             numeric(r)->SetWrapping(true);
         },
         [&](TQuorGridEditorAbstract* e) {
             TQuorGridNumberBox* box = static_cast<TQuorGridNumericEditor*>(e)->GetNumericEdit();
             // Both start at -1, so the checks fail if GetRange doesn't write them.
             double low = -1;
             double high = -1;
             numeric(e->GetEditorRepository())->GetRange(low, high);
             EXPECT_EQ(low, 0);
             EXPECT_EQ(high, 10);
             // Range 0..10 with wrapping: Up from 10 goes round to 0, Down from 0 goes round to
             // 10.
             box->setText("10");
             QTest::keyClick(box, Qt::Key_Up);
             EXPECT_EQ(box->text(), "0");
             QTest::keyClick(box, Qt::Key_Down);
             EXPECT_EQ(box->text(), "10");
         }},
        {"an empty box shows 0", ColQty, Own, [](auto*) {},
         [](TQuorGridEditorAbstract* e) {
             TQuorGridNumberBox* box = static_cast<TQuorGridNumericEditor*>(e)->GetNumericEdit();
             // The box's own SetText is used here, unlike setText above: given an empty text, it
             // reads back "0".
             box->SetText("");
             EXPECT_EQ(box->text(), "0");
         }},
        {"clear button", ColAt, TQuorGridEditorType::DateEditorType,
         [](auto* r) { static_cast<TQuorGridDateTimeEditorRepository*>(r)->SetClearButtonVisible(true); },
         [](TQuorGridEditorAbstract* e) {
             // The clear button belongs to the QLineEdit inside the QDateTimeEdit, so that child
             // is looked up.
             auto* line =
                 static_cast<TQuorGridDateTimeEditor*>(e)->GetDateTimeEdit()->findChild<QLineEdit*>();
             ASSERT_NE(line, nullptr);
             EXPECT_TRUE(line->isClearButtonEnabled());
         }},
        {"memo settings", ColNote, TQuorGridEditorType::MemoEditorType,
         [](auto* r) {
             auto* memo = static_cast<TQuorGridMemoEditorRepository*>(r);
             memo->SetTabChangesFocus(true);
             memo->SetOverwriteMode(true);
             memo->SetUndoRedoEnabled(false);
             memo->SetCursorWidth(3);
             memo->SetTabStopWidth(40);
             memo->SetDocumentTitle("Notes");
         },
         [](TQuorGridEditorAbstract* e) {
             QPlainTextEdit* memo = static_cast<TQuorGridMemoEditor*>(e)->GetMemo();
             EXPECT_TRUE(memo->tabChangesFocus());
             EXPECT_TRUE(memo->overwriteMode());
             EXPECT_FALSE(memo->isUndoRedoEnabled());
             EXPECT_EQ(memo->cursorWidth(), 3);
             EXPECT_EQ(memo->tabStopDistance(), 40);
             EXPECT_EQ(memo->documentTitle(), "Notes");
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ValuesGrid g;
        // The editor type changes only for cases that ask for another kind.
        if (c.Kind != Own)
            g.View()->GetTableColumn(c.Column)->SetEditorType(c.Kind);
        // The repository is fetched after any type change, so Set works on the repository of the
        // new kind.
        c.Set(g.View()->GetEditorRepository(g.View()->GetColumn(c.Column)));
        g.Edit(0, c.Column);
        ASSERT_TRUE(g.View()->IsEditing());
        c.Check(g.View()->ActiveEditor());
        // Escape closes the editor without posting, before the grid of this case is destroyed.
        g.Key(Qt::Key_Escape);
    }
}

// A hyperlink column: the pointer over one of its cells is a pointing hand, and the arrow again outside it.
TEST(EditorValues, AHyperlinkColumnShowsTheHandOverItsCells) {
    // Declared before the grid, so it outlives it; the cursor checks read what the grid set
    // through these services.
    TQuorScopedServices services;
    ValuesGrid g;
    static_cast<TQuorGridStringEditorRepository*>(g.View()->GetEditorRepository(g.View()->GetColumn(ColNote)))
        ->SetHLink(true);
    TQuorGridVirtualRowsLayout& rows = g.View()->GetTableGraphic()->GetRowsLayout();
    // The cell's centre, mapped from the cell's own coordinates to the site and then to a point on
    // the grid widget.
    const auto centre = [&](int row, int column) {
        const TQuorGraphicPrimitive* cell = rows.GetCellGraphic(row, column);
        return LogicalPoint(*g.Grid, cell->MapToSite(TPoint(cell->GetWidth() / 2, cell->GetHeight() / 2)));
    };
    QTest::mouseMove(g.Grid.get(), centre(0, ColNote));
    QApplication::processEvents();
    EXPECT_EQ(services.Cursor().GetCursor(), crHandPoint);
    // qty is not a hyperlink column, so the pointer must leave the hand there.
    QTest::mouseMove(g.Grid.get(), centre(0, ColQty));
    QApplication::processEvents();
    EXPECT_NE(services.Cursor().GetCursor(), crHandPoint);
}

TEST(EditorValues, DateSettingsAndTheEmptyMask) {
    ValuesGrid g;
    g.View()->GetTableColumn(ColAt)->SetEditorType(TQuorGridEditorType::DateEditorType);
    auto* dates = static_cast<TQuorGridDateEditorRepository*>(
        g.View()->GetEditorRepository(g.View()->GetColumn(ColAt)));
    dates->SetFormat("yyyy-mm-dd");
    // An empty Variant and a NULL differ: the empty one paints the picture's mask, one underscore
    // per digit place, while NULL paints nothing.
    EXPECT_EQ(dates->ValueToText(Variant()), "____-__-__");
    EXPECT_EQ(dates->ValueToText(Variant::Null()), "");
    // Both set before the editor opens; the checks are on the control it opens with.
    dates->SetCalendarPicker(true);
    dates->SetWeekNumbersVisible(true);
    g.Edit(0, ColAt);
    auto* editor = dynamic_cast<TQuorGridDateTimeEditor*>(g.View()->ActiveEditor());
    ASSERT_NE(editor, nullptr);
    QDateTimeEdit* edit = editor->GetDateTimeEdit();
    EXPECT_TRUE(edit->calendarPopup());
    ASSERT_NE(edit->calendarWidget(), nullptr);
    EXPECT_EQ(edit->calendarWidget()->verticalHeaderFormat(), QCalendarWidget::ISOWeekNumbers);
    g.Key(Qt::Key_Escape);
}

TEST(EditorValues, CheckBoxNativeStyleAndTristate) {
    ValuesGrid g;
    g.View()->GetTableColumn(ColCity)->SetEditorType(TQuorGridEditorType::CheckBoxEditorType);
    auto* boxes = static_cast<TQuorGridCheckBoxEditorRepository*>(
        g.View()->GetEditorRepository(g.View()->GetColumn(ColCity)));
    boxes->SetNativeStyle(false);
    boxes->SetTristate(true);
    EXPECT_TRUE(boxes->IsTristate());
    QApplication::processEvents();
    // Only focused, not opened with Enter: the check box is reached through the cell graphic's
    // editor, not ActiveEditor.
    g.View()->SetCellFocus(1, ColCity, 0, {});
    QApplication::processEvents();
    TQuorGridTableCellGraphic* cell = g.View()->GetTableGraphic()->GetRowsLayout().GetCellGraphic(1, ColCity);
    ASSERT_NE(cell, nullptr);
    auto* editor = dynamic_cast<TQuorGridCheckBoxEditor*>(cell->GetEditor());
    ASSERT_NE(editor, nullptr);
    auto* box = static_cast<TQuorGridCheckEdit*>(editor->GetCellWidget());
    EXPECT_FALSE(box->GetNativeStyle());
    EXPECT_TRUE(box->isTristate());
    // Row 2's city is NULL: neither checked nor unchecked.
    EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);
}

TEST(EditorValues, FormatFloatPictures) {
    // The C locale keeps ',' and '.' whatever the test machine's locale is.
    const QLocale c(QLocale::C);
    // "#" drops an insignificant zero, so 0 gives ""; 1.005 is a double slightly below 1.005, so
    // "0.0#" gives "1.0"; -0.001 rounds to "0.00" with no sign; "0%" gives "5%" from 5; quoted '$'
    // and '-' are literal text.
    const std::vector<std::tuple<QString, double, QString>> cases = {
        {"0", 2.4, "2"},         {"0", 2.6, "3"},
        {"000", 7, "007"},       {"#", 0, ""},
        {"0.0#", 1.005, "1.0"},  {"#,##0", 1234567, "1,234,567"},
        {"'$'0.00", 3, "$3.00"}, {"0.00", -0.001, "0.00"},
        {"0;-0;'-'", 0, "-"},    {"0.0E-0", 0.00123, "1.2E-3"},
        {"0%", 5, "5%"},         {"0.00", 1e20, "100000000000000000000.00"},
    };
    for (const auto& [format, value, text] : cases)
        EXPECT_EQ(FormatFloat(format, value, c), text) << format.toStdString() << " " << value;
}

// A copy or an export writes through a formatter made once per column; every text must be the one the
// cell shows. Locales with other groupings (Indian, Swiss, none), other digits and currency patterns, and
// values at the edges of the fast path (ties, values that round to zero, the exact-double limit).
TEST(EditorValues, AFormatterWritesWhatTheCellShows) {
    const QLocale saved;
    // A fixed seed, so every run checks the same values.
    std::mt19937_64 random(7);
    std::vector<Variant> values = {Variant(0),
                                   Variant(-0.0),
                                   Variant(0.125),
                                   Variant(-0.125),
                                   Variant(2.675),
                                   Variant(-0.001),
                                   Variant(0.005),
                                   Variant(999.995),
                                   Variant(1e14 + 0.5),
                                   Variant(9.99e14),
                                   Variant(1e15),
                                   Variant(1e16),
                                   Variant(-1e17),
                                   Variant(std::numeric_limits<qint64>::min()),
                                   Variant(qint64(999)),
                                   Variant(qint64(1000)),
                                   Variant(qint64(-10000)),
                                   Variant(qint64(123456)),
                                   Variant::FromUInt64(18446744073709551615ULL),
                                   Variant(true),
                                   Variant("12x"),
                                   Variant::Null(),
                                   Variant(std::numeric_limits<double>::infinity())};
    for (int i = 0; i < 300; ++i) {
        // whole lies in [-10^12, 10^12); shifted right by 0..39 bits it gives integers of every
        // size down to 0 or -1, and divided by 10^0..10^7 reals with up to 7 decimals.
        const qint64 whole = qint64(random() % 2000000000000ULL) - 1000000000000LL;
        values.push_back(Variant(whole >> (random() % 40)));
        values.push_back(Variant(double(whole) / std::pow(10.0, double(random() % 8))));
        values.push_back(Variant::FromCurrency(TCurrency::FromScaled(whole)));
    }
    for (const char* name : {"C", "en_US", "de_DE", "fr_FR", "es_ES", "de_CH", "hi_IN", "ar_EG", "pt_BR"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        // 2 currency settings × 3 decimal counts × 2 prefixes make 12 repositories per locale,
        // each formatter checked on 23 fixed and 900 random values.
        for (const bool currency : {false, true})
            for (const int decimals : {0, 2, 4})
                for (const QString& prefix : {QString(), QStringLiteral("~")}) {
                    TQuorGridNumericEditorRepository numbers;
                    numbers.SetDecimals(decimals);
                    numbers.SetCurrency(currency);
                    numbers.SetPrefix(prefix);
                    // The formatter is made after every setting, as an export makes it once, then
                    // held to ValueToText value by value.
                    const auto formatter = numbers.CreateTextFormatter();
                    for (const Variant& value : values)
                        ASSERT_EQ(formatter->Text(value), numbers.ValueToText(value))
                            << name << " " << value.DisplayText().toStdString() << " currency " << currency
                            << " decimals " << decimals;
                }
    }
    QLocale::setDefault(saved);

    ValuesGrid g;
    g.View()->GetTableColumn(ColAt)->SetEditorType(TQuorGridEditorType::DateTimeEditorType);
    const TQuorGridEditorRepositoryAbstract* dates =
        g.View()->GetEditorRepository(g.View()->GetColumn(ColAt));
    const auto formatter = dates->CreateTextFormatter();
    for (int i = 0; i < 200; ++i) {
        // Repeated instants come from the formatter's store; each must still be its own text.
        const Variant value = Variant::FromDateTime(double(40000 + random() % 50) + double(random() % 4) / 8);
        ASSERT_EQ(formatter->Text(value), dates->ValueToText(value)) << value.DisplayText().toStdString();
    }
    EXPECT_EQ(formatter->Text(Variant()), dates->ValueToText(Variant()));
    // A NULL gives an empty text, while the empty Variant above has to match the repository's
    // text.
    EXPECT_EQ(formatter->Text(Variant::Null()), QString());
}

} // namespace
