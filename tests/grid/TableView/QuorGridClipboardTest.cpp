// Copy and paste through the user's keys and the application's real clipboard: texts with tabs, line breaks,
// quotes and non-ASCII letters copied from one grid and pasted into another reach the second grid's SQLite
// file unchanged; the captions' line; the HTML flavour read back by Qt's own HTML reader; a paste reaching
// past the last row; a value a column cannot take stopping the paste with the usual error.

#include "TableViewTestSupport.h"

#include "DataGrid/View/QuorGridClipboard.h"
#include "DataGrid/View/QuorGridViewActions.h"

#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QWindow>

namespace Quor::Test {

namespace {

constexpr int IdColumn = 0;
constexpr int NameColumn = 1;
constexpr int CityColumn = 2;
constexpr int AmountColumn = 3;

// Names no plain split on tabs and lines would keep.
const QStringList HardNames = {QStringLiteral("Tab\there"), QStringLiteral("Two\nlines"),
                               QStringLiteral("Say \"hi\""), QStringLiteral("Zoë Łódź 東京 ✓")};

// Writes the names into the first rows through the data set, the amounts as whole numbers.
void SetNames(TTableGridFixture& f, const QStringList& names) {
    // Starts at the first record so name i lands on id i + 1. Each Edit/Post pair writes one
    // record, and the amounts come out as 10, 20, 30, 40, which the paste test later reads back as
    // 10.0 * (i + 1).
    f.Table.First();
    for (int i = 0; i < names.size(); ++i) {
        f.Table.Edit();
        f.Table.FieldByName("name")->SetAsString(names[i]);
        f.Table.FieldByName("amount")->SetValue(Variant(qint64(10 * (i + 1))));
        f.Table.Post();
        f.Table.Next();
    }
    // Runs the queued events so the grid has caught up with the posts before the test reads it or
    // types into it.
    QApplication::processEvents();
}

// Sets cell focus and makes the grid the active, focused window, so the keys sent afterwards reach
// it. A failing ASSERT here returns only from this helper, not from the calling test.
void Focus(TTableGridFixture& f, int row, int column) {
    ASSERT_TRUE(f.View()->SetCellFocus(row, column, 0, {}));
    f.Grid->activateWindow();
    QApplication::setActiveWindow(f.Grid.get());
    f.Grid->setFocus();
    QApplication::processEvents();
}

QString ClipboardText() {
    // Reads only the plain-text flavour of the system clipboard; the HTML flavour is read through
    // mimeData where it is needed.
    return QGuiApplication::clipboard()->text();
}

// The rows of the first table of an HTML text as Qt's rich-text reader sees them.
std::vector<QStringList> HtmlRows(const QString& html) {
    // Walks the document's blocks until one lies inside a table, then reads that whole table row
    // by row and returns. Later tables are ignored, and an HTML text with no table gives an empty
    // result.
    QTextDocument document;
    document.setHtml(html);
    std::vector<QStringList> rows;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextCursor cursor(block);
        if (QTextTable* table = cursor.currentTable()) {
            for (int r = 0; r < table->rows(); ++r) {
                QStringList cells;
                for (int c = 0; c < table->columns(); ++c) {
                    const QTextTableCell cell = table->cellAt(r, c);
                    QTextCursor first = cell.firstCursorPosition();
                    // Selects from the cell's first to its last cursor position so the text spans
                    // the whole cell. selectedText reports a line break inside a block as
                    // QChar::LineSeparator, which is turned back into \n so a cell compares equal
                    // to its TSV field.
                    first.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                    cells << first.selectedText().replace(QChar::LineSeparator, u'\n');
                }
                rows.push_back(cells);
            }
            return rows;
        }
    }
    return rows;
}

QString Name(const TTableGridFixture& f, int id) {
    // Reads the name straight from the SQLite file, so it shows only posted values, never a
    // pending edit in the grid.
    return FileText(f.Path(), QStringLiteral("SELECT name FROM people WHERE id = %1").arg(id));
}

} // namespace

// AppendTsvField must quote a field only when it holds a tab, a line break or a quote, and must
// double inner quotes: say "x" becomes "say ""x""", and a lone quote becomes four quotes. Plain,
// empty and non-ASCII fields are written unchanged.
TEST(QuorGridClipboard, TsvQuotingAndParsingRoundTrip) {
    struct Case {
        QString Field;
        QString Written;
    } cases[] = {{"plain", "plain"},
                 {"a\tb", "\"a\tb\""},
                 {"a\nb", "\"a\nb\""},
                 {"a\r\nb", "\"a\r\nb\""},
                 {"say \"x\"", "\"say \"\"x\"\"\""},
                 {"\"", "\"\"\"\""},
                 {"", ""},
                 {"Zoë 東京", "Zoë 東京"}};
    // text gathers every case as one tab-separated row, and fields holds what ParseTsv must give
    // back for that row.
    QString text;
    QStringList fields;
    for (const Case& c : cases) {
        QString one;
        AppendTsvField(one, c.Field);
        EXPECT_EQ(one, c.Written) << c.Field.toStdString();
        // The tab goes between fields, never before the first one.
        if (!text.isEmpty())
            text += u'\t';
        AppendTsvField(text, c.Field);
        fields << c.Field;
    }
    // One row of every case, then the same again with CR LF line ends, with and without a last break.
    for (const QString& end : {QString("\n"), QString("\r\n"), QString()}) {
        // The first copy of the row ends in CR LF, and the second ends in LF, CR LF or nothing.
        // Each form must parse to exactly two rows, so a trailing break adds no empty row and the
        // breaks inside quoted fields stay in their field.
        const std::vector<QStringList> rows = ParseTsv(text + "\r\n" + text + end);
        ASSERT_EQ(rows.size(), 2u) << end.size();
        EXPECT_EQ(rows[0], fields);
        EXPECT_EQ(rows[1], fields);
    }
    // Empty input gives no rows, while a lone line break gives one row with one empty field. Two
    // adjacent tabs keep an empty field between them.
    EXPECT_TRUE(ParseTsv(QString()).empty());
    EXPECT_EQ(ParseTsv(u"\n"), std::vector<QStringList>{QStringList{QString()}});
    EXPECT_EQ(ParseTsv(u"a\t\tb"), std::vector<QStringList>({QStringList{"a", "", "b"}}));
}

TEST(QuorGridClipboard, CopiedCellsPastedIntoAnotherGridReachItsFileUnchanged) {
    // Source and target grids have eight records each. Only the source's first four names are
    // replaced by the hard ones.
    TTableGridFixture from(8);
    TTableGridFixture to(8);
    SetNames(from, HardNames);
    // Multi-cell selection lets Shift with the arrows grow a rectangular block instead of whole
    // rows.
    from.View()->GetOptions().SetSelectionPolicy(TQuorGridSelectionPolicy::MultiCellSelection);
    // The block name..amount of the first four rows, selected with Shift and the arrows.
    Focus(from, 0, NameColumn);
    for (int i = 0; i < 3; ++i)
        from.Key(Qt::Key_Down, Qt::ShiftModifier);
    for (int i = 0; i < 2; ++i)
        from.Key(Qt::Key_Right, Qt::ShiftModifier);
    from.Key(Qt::Key_C, Qt::ControlModifier);
    // The amount is compared with the grid's displayed text, since that is what the copy wrote,
    // while the names must come back through ParseTsv exactly as set.
    const std::vector<QStringList> copied = ParseTsv(ClipboardText());
    ASSERT_EQ(copied.size(), 4u) << ClipboardText().toStdString();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(copied[std::size_t(i)],
                  QStringList({HardNames[i], CityOf(i + 1), from.CellText(i, AmountColumn)}));

    // Into the other grid from its third row on.
    Focus(to, 2, NameColumn);
    // Pasting at row 2 of the target writes the four lines into ids 3 to 6. Amounts are compared
    // as numbers so the stored text form does not matter.
    to.Key(Qt::Key_V, Qt::ControlModifier);
    for (int i = 0; i < 4; ++i) {
        const int id = i + 3;
        EXPECT_EQ(Name(to, id), HardNames[i]);
        EXPECT_EQ(FileText(to.Path(), QStringLiteral("SELECT city FROM people WHERE id = %1").arg(id)),
                  CityOf(i + 1));
        EXPECT_EQ(
            FileText(to.Path(), QStringLiteral("SELECT amount FROM people WHERE id = %1").arg(id)).toDouble(),
            10.0 * (i + 1));
    }
    // Rows outside the block are as they were.
    EXPECT_EQ(Name(to, 2), QStringLiteral("Person 000002"));
    // Ids 2 and 7 are the records just above and just below the pasted block.
    EXPECT_EQ(Name(to, 7), QStringLiteral("Person 000007"));
}

TEST(QuorGridClipboard, KeysForCopyAndPaste) {
    struct Case {
        const char* Name;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        bool Headers;
    } cases[] = {{"Ctrl+C", Qt::Key_C, Qt::ControlModifier, false},
                 {"Ctrl+Insert", Qt::Key_Insert, Qt::ControlModifier, false},
                 {"Ctrl+Shift+C", Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, true}};
    TTableGridFixture f(5);
    for (const Case& c : cases) {
        // Clearing first means a key that copied nothing fails the comparison, instead of passing
        // on the text left by the previous case.
        QGuiApplication::clipboard()->clear();
        Focus(f, 1, NameColumn);
        f.Key(c.Key, c.Modifiers);
        // The row policy copies the focused row's every visible column.
        QString expected =
            QStringLiteral("2\tPerson 000002\t%1\t%2\n").arg(CityOf(2), f.CellText(1, AmountColumn));
        if (c.Headers)
            expected.prepend(f.Order().join(u'\t') + u'\n');
        EXPECT_EQ(ClipboardText(), expected) << c.Name;
    }
    // Shift+Insert pastes like Ctrl+V.
    QGuiApplication::clipboard()->setText(QStringLiteral("Pasted\tPlace"));
    Focus(f, 3, NameColumn);
    f.Key(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(Name(f, 4), QStringLiteral("Pasted"));
    EXPECT_EQ(FileText(f.Path(), "SELECT city FROM people WHERE id = 4"), QStringLiteral("Place"));
}

TEST(QuorGridClipboard, CopyWithHeadersAndHtmlFlavour) {
    TTableGridFixture f(6);
    SetNames(f, HardNames);
    // Multi-row selection, with three Shift+Down from row 0, selects four whole rows.
    f.View()->GetOptions().SetSelectionPolicy(TQuorGridSelectionPolicy::MultiRowSelection);
    Focus(f, 0, NameColumn);
    for (int i = 0; i < 3; ++i)
        f.Key(Qt::Key_Down, Qt::ShiftModifier);
    f.Key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const std::vector<QStringList> text = ParseTsv(ClipboardText());
    // Five lines: the captions line plus the four records.
    ASSERT_EQ(text.size(), 5u);
    EXPECT_EQ(text[0], f.Order());
    // The same copy also places an HTML flavour, which HtmlRows reads back through Qt's rich-text
    // reader.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data && data->hasHtml());
    const std::vector<QStringList> html = HtmlRows(data->html());
    ASSERT_EQ(html.size(), 5u) << data->html().toStdString();
    EXPECT_EQ(html[0], f.Order());
    for (std::size_t i = 1; i < 5; ++i) {
        EXPECT_EQ(text[i][NameColumn], HardNames[int(i) - 1]);
        // Each HTML row must match its TSV row cell for cell, including the names with tabs,
        // breaks, quotes and non-ASCII letters.
        EXPECT_EQ(html[i], text[i]);
    }
}

TEST(QuorGridClipboard, OnCopyChangesOrRefusesWhatIsCopied) {
    TTableGridFixture f(4);
    Focus(f, 0, NameColumn);
    // The handler sees a single row and edits the text in the args, and the clipboard receives the
    // edited text.
    f.View()->OnCopy = [](TQuorGridViewBase*, TQuorGridCopyEventArgs& args) {
        EXPECT_EQ(args.GetRowCount(), 1);
        args.Text().replace(QStringLiteral("Person"), QStringLiteral("Someone"));
    };
    f.Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(ClipboardText().contains(QStringLiteral("Someone 000001"))) << ClipboardText().toStdString();
    // A handler that marks the copy handled keeps the grid from writing, so copying row 2 leaves
    // the earlier Someone 000001 text on the clipboard.
    f.View()->OnCopy = [](TQuorGridViewBase*, TQuorGridCopyEventArgs& args) { args.SetHandled(true); };
    Focus(f, 2, NameColumn);
    f.Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(ClipboardText().contains(QStringLiteral("Someone 000001")));
}

TEST(QuorGridClipboard, GroupRowsCopyAsTheirCaptionLine) {
    TTableGridFixture f(10);
    // Grouping by city puts group rows into the view, and ExpandAll shows the data rows under
    // them.
    f.View()->GetTableColumn(CityColumn)->SetGroupIndex(0);
    QApplication::processEvents();
    f.View()->ExpandAll();
    f.View()->GetOptions().SetSelectionPolicy(TQuorGridSelectionPolicy::MultiRowSelection);
    QApplication::processEvents();
    // Row 0 is then a group row. Two Shift+Down select it and the next two rows, which gives three
    // lines.
    Focus(f, 0, NameColumn);
    f.Key(Qt::Key_Down, Qt::ShiftModifier);
    f.Key(Qt::Key_Down, Qt::ShiftModifier);
    f.Key(Qt::Key_C, Qt::ControlModifier);
    const std::vector<QStringList> rows = ParseTsv(ClipboardText());
    ASSERT_EQ(rows.size(), 3u) << ClipboardText().toStdString();
    // A group row copies as a single field holding its caption, which starts with the city
    // column's caption and ": ". A data row copies one field per visible column.
    EXPECT_EQ(rows[0], QStringList{f.View()->GetGroupRowCaption(*f.View()->GetRow(0))});
    EXPECT_TRUE(rows[0][0].startsWith(f.View()->GetTableColumn(CityColumn)->GetCaption() + ": "));
    EXPECT_EQ(rows[1].size(), f.Order().size());
}

TEST(QuorGridClipboard, PasteLargerThanTheGridStopsAtItsEdges) {
    TTableGridFixture f(3);
    // Pasted at row 1's city in a three-record grid, the fields past amount and the lines past id
    // 3 are dropped, and no record is added.
    QGuiApplication::clipboard()->setText(QStringLiteral("Cardiff\t1\textra\tmore\n"
                                                         "Derry\t2\textra\n"
                                                         "Ely\t3\n"
                                                         "Fife\t4\n"));
    Focus(f, 1, CityColumn);
    f.Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(FileText(f.Path(), "SELECT count(*) FROM people"), QStringLiteral("3"));
    // Only ids 2 and 3 change. Id 1 keeps Bel=1.5, and a pasted 1 reads back as 1.0 from the file.
    EXPECT_EQ(FileText(f.Path(), "SELECT group_concat(city || '=' || amount, ',') FROM people ORDER BY id"),
              QStringLiteral("Bel=1.5,Cardiff=1.0,Derry=2.0"));
    // The name column, left of where the paste started, is untouched.
    EXPECT_EQ(Name(f, 2), QStringLiteral("Person 000002"));
}

TEST(QuorGridClipboard, BadValueStopsThePasteWithTheRowPending) {
    TTableGridFixture f(5);
    QStringList errors;
    // Each error is recorded as its text and description joined by a bar, and is marked handled.
    f.View()->OnError = [&errors](TQuorGridViewBase*, TQuorGridErrorEventArgs& args) {
        errors << args.GetError() + u'|' + args.GetDescription();
        args.SetHandled(true);
    };
    QGuiApplication::clipboard()->setText(QStringLiteral("Ayr\t11\nBute\tnot a number\nColl\t33\n"));
    Focus(f, 0, CityColumn);
    f.Key(Qt::Key_V, Qt::ControlModifier);
    // Exactly one error: the paste stops at the first refused value, so the Coll line is never
    // applied.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("Data Error."))) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("not a number"))) << errors[0].toStdString();
    const auto city = [&f](int id) {
        return FileText(f.Path(), QStringLiteral("SELECT city FROM people WHERE id = %1").arg(id));
    };
    // The first row is posted; the second's city is pending, not in the file; the third is untouched.
    EXPECT_EQ(city(1), QStringLiteral("Ayr"));
    EXPECT_EQ(FileText(f.Path(), "SELECT amount FROM people WHERE id = 1").toDouble(), 11.0);
    EXPECT_EQ(city(2), CityOf(2));
    // The grid shows Bute for row 1 while the file still holds the old city, so the row is edited
    // but not posted. Focus stays on amount, the cell whose value was refused.
    EXPECT_EQ(f.CellText(1, CityColumn), QStringLiteral("Bute"));
    EXPECT_EQ(FileText(f.Path(), "SELECT amount FROM people WHERE id = 2").toDouble(), 3.0);
    EXPECT_EQ(city(3), CityOf(3));
    EXPECT_EQ(f.View()->GetFocusedRowIndex(), 1);
    EXPECT_EQ(f.View()->GetFocusedColumnIndex(), AmountColumn);
    // The pending change goes the usual way: moving off the row posts it.
    f.Key(Qt::Key_Down);
    EXPECT_EQ(city(2), QStringLiteral("Bute"));
    EXPECT_EQ(city(3), CityOf(3));
}

// With the new row at the bottom, the lines past the last row become new records, each posted as the new row
// posts one; a refused value leaves that new row open with what was pasted so far.
TEST(QuorGridClipboard, PasteAppendsRecordsWhenTheViewHasANewRow) {
    TTableGridFixture f(3);
    // With a new row at the bottom and an id generated automatically, the appended records need no
    // id from the pasted text.
    f.View()->GetOptions().SetNewRowPlace(TQuorGridNewRowPlace::NewRowBottom);
    f.View()->GetEditorRepository(f.View()->GetColumn(IdColumn))->SetAutoGeneratedValue(true);
    QStringList errors;
    f.View()->OnError = [&errors](TQuorGridViewBase*, TQuorGridErrorEventArgs& args) {
        errors << args.GetDescription();
        args.SetHandled(true);
    };
    // Pasted at row 1's city of three records, Cardiff and Derry overwrite ids 2 and 3, and Ely
    // and Fife become two new records, five in all. The subquery orders by id so group_concat
    // follows that order.
    QGuiApplication::clipboard()->setText(QStringLiteral("Cardiff\t1\nDerry\t2\nEly\t3\nFife\t4\n"));
    Focus(f, 1, CityColumn);
    f.Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    EXPECT_EQ(
        FileText(f.Path(),
                 "SELECT group_concat(city || '=' || amount, ',') FROM (SELECT * FROM people ORDER BY id)"),
        QStringLiteral("Bel=1.5,Cardiff=1.0,Derry=2.0,Ely=3.0,Fife=4.0"));
    // After a clean paste no new row is left open.
    EXPECT_FALSE(f.View()->IsNewRowEditing());

    // Row 4 is Fife's record, id 5. Gwent overwrites it, and Hoy goes into a new row whose amount
    // is refused, so the count stays 5 and that new row stays in editing.
    QGuiApplication::clipboard()->setText(QStringLiteral("Gwent\t5\nHoy\tnot a number\n"));
    Focus(f, 4, CityColumn);
    f.Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(FileText(f.Path(), "SELECT count(*) FROM people"), QStringLiteral("5"));
    EXPECT_EQ(FileText(f.Path(), "SELECT city FROM people WHERE id = 5"), QStringLiteral("Gwent"));
    EXPECT_TRUE(f.View()->IsNewRowEditing());
    // Two Escapes cancel the open new row without posting it, which leaves five records.
    f.Key(Qt::Key_Escape);
    f.Key(Qt::Key_Escape);
    EXPECT_FALSE(f.View()->IsNewRowEditing());
    EXPECT_EQ(FileText(f.Path(), "SELECT count(*) FROM people"), QStringLiteral("5"));
}

// Lines go to the rows the user saw from the focused one down, though each post re-sorts and regroups them:
// amounts that reverse the order still reach the records they were pasted on, and group rows take no line.
TEST(QuorGridClipboard, PasteIntoAGroupedSortedViewReachesTheRowsThatWereShown) {
    TTableGridFixture f(12);
    TQuorGridTableView* view = f.View();
    // Grouping by city and sorting by amount ascending means each posted amount can move its row
    // within the view.
    view->GetTableColumn(CityColumn)->SetGroupIndex(0);
    view->GetTableColumn(AmountColumn)->SetSortOrder(TQuorGridSortOrder::SortAscending);
    view->ExpandAll();
    QApplication::processEvents();
    QStringList shownIds;
    int firstData = -1;
    // Collects the ids of the first four data rows in display order, skipping group rows.
    // firstData keeps the index of the first of them.
    for (int row = 0; row < view->GetRowCount() && shownIds.size() < 4; ++row)
        if (view->GetRow(row)->GetType() == TQuorGridRowType::DataRow) {
            firstData = firstData < 0 ? row : firstData;
            shownIds << f.CellText(row, IdColumn);
        }
    ASSERT_EQ(shownIds.size(), 4);
    // 400 down to 100 run against the ascending sort. Line i must still reach shownIds[i], the
    // record shown there before any post.
    QGuiApplication::clipboard()->setText(QStringLiteral("400\n300\n200\n100\n"));
    Focus(f, firstData, AmountColumn);
    f.Key(Qt::Key_V, Qt::ControlModifier);
    const QStringList amounts = {"400.0", "300.0", "200.0", "100.0"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(
            FileText(f.Path(), QStringLiteral("SELECT amount FROM people WHERE id = %1").arg(shownIds[i])),
            amounts[i])
            << "id " << shownIds[i].toStdString();
    // Exactly four records must reach 100 or more, so no other record took a pasted amount. On
    // failure the message lists every amount and the shown ids.
    EXPECT_EQ(FileText(f.Path(), "SELECT count(*) FROM people WHERE amount >= 100"), QStringLiteral("4"))
        << FileText(f.Path(), "SELECT group_concat(id || '=' || amount, ',') FROM people").toStdString()
        << " shown " << shownIds.join(u',').toStdString();
}

// The view's validation handler sees each pasted value with its cell focused, may change it, and may refuse
// it with its own message, which stops the paste there.
TEST(QuorGridClipboard, PastedValuesGoThroughTheValidationHandler) {
    TTableGridFixture f(4);
    QStringList errors;
    f.View()->OnError = [&errors](TQuorGridViewBase*, TQuorGridErrorEventArgs& args) {
        errors << args.GetDescription();
        args.SetHandled(true);
    };
    QStringList seen;
    // The handler acts only while city is focused, so amounts pass untouched. It records each
    // value, refuses "nowhere" with its own hint and upper-cases the rest.
    f.View()->OnEditorValidate = [&](TQuorGridViewBase* view, TQuorGridEditorValidationEventArgs& args) {
        if (view->GetFocusedColumnIndex() != CityColumn)
            return;
        seen << args.GetEditingValue().ToString();
        args.SetHandled(true);
        if (args.GetEditingValue().ToString() == QStringLiteral("nowhere")) {
            args.SetValueValid(false);
            args.SetErrorHint(QStringLiteral("No such city."));
        } else
            args.SetEditingValue(args.GetEditingValue().ToString().toUpper());
    };
    QGuiApplication::clipboard()->setText(QStringLiteral("ayr\t1\nnowhere\t2\ncoll\t3\n"));
    Focus(f, 0, CityColumn);
    f.Key(Qt::Key_V, Qt::ControlModifier);
    // Only ayr and nowhere are seen, because the refusal stops the paste before coll.
    EXPECT_EQ(seen, QStringList({"ayr", "nowhere"}));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("No such city."))) << errors[0].toStdString();
    // AYR in the file shows that the value changed by the handler is the one posted. Ids 2 and 3
    // keep their cities.
    EXPECT_EQ(FileText(f.Path(), "SELECT city FROM people WHERE id = 1"), QStringLiteral("AYR"));
    EXPECT_EQ(FileText(f.Path(), "SELECT city FROM people WHERE id = 2"), CityOf(2));
    EXPECT_EQ(FileText(f.Path(), "SELECT city FROM people WHERE id = 3"), CityOf(3));
}

// The cell's menu, opened by a right click on the cell as a user's is.
TEST(QuorGridClipboard, CellMenuCopiesWithHeadersAndPastes) {
    TTableGridFixture f(4);
    f.View()->GetOptions().SetMainMenuEnabled(true);
    // Moves the pointer onto the primitive's centre first, then right-clicks the window handle at
    // the matching window point. Returns the popup that became active, or null if none did.
    const auto rightClick = [&f](const TQuorGraphicPrimitive* primitive) {
        const QPoint point = f.Logical(TTableGridFixture::Centre(primitive));
        QWindow* window = f.Grid->window()->windowHandle();
        QTest::mouseMove(f.Grid.get(), point);
        QApplication::processEvents();
        QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier,
                          window->mapFromGlobal(f.Grid->mapToGlobal(point)));
        QApplication::processEvents();
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    };
    // Hides the menu before triggering so the action runs with no popup open. Returns false when
    // no action carries exactly that text.
    const auto choose = [](QMenu* menu, const QString& text) {
        for (QAction* action : menu->actions())
            if (action->text() == text) {
                menu->hide();
                action->trigger();
                QApplication::processEvents();
                return true;
            }
        return false;
    };
    // The menu opened on the focused row 2 copies that row, id 3, with the captions line first.
    Focus(f, 2, NameColumn);
    QMenu* menu = rightClick(f.Cell(2, NameColumn));
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(choose(menu, QStringLiteral("Copy with headers")));
    EXPECT_EQ(ParseTsv(ClipboardText()),
              std::vector<QStringList>(
                  {f.Order(), QStringList{"3", "Person 000003", CityOf(3), f.CellText(2, AmountColumn)}}));
    QGuiApplication::clipboard()->setText(QStringLiteral("From the menu"));
    // The right click lands on row 1, so Paste writes the clipboard text into the name of id 2.
    menu = rightClick(f.Cell(1, NameColumn));
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(choose(menu, QStringLiteral("Paste")));
    EXPECT_EQ(Name(f, 2), QStringLiteral("From the menu"));
}

} // namespace Quor::Test
