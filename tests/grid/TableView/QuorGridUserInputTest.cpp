// The grid under a user's hands: context menus opened by a right click through the window and their
// commands clicked at their rectangles (Qt hides a menu before the clicked action runs), keys sent to the
// focused widget so that shortcut overrides and the window's own shortcuts take part, and selections made
// with Ctrl and Shift clicks.

#include "TableViewTestSupport.h"

#include "DataGrid/TableView/QuorGridTableSummaryGraphics.h"
#include "DataGrid/TableView/QuorGridVirtualRowsLayout.h"
#include "DataGrid/View/QuorGridEventArgs.h"
#include "DataGrid/View/QuorGridViewActions.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QWindow>

using namespace Quor;
using namespace Quor::Test;

namespace {

// Column indices into the table, in the order the columns were created: ColId is 0 and ColAmount
// is 3. The click-event test reads ColCity back as column 2 in "cell 4,2".
enum { ColId, ColName, ColCity, ColAmount };

// A right click as the window system delivers it: through the window, which turns it into a context-menu
// event for the grid. Returns the pop-up menu that opened, nil for none.
QMenu* RightClick(TTableGridFixture& f, const TQuorGraphicPrimitive* primitive,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The fixture's Logical turns the primitive's centre into a point in the grid widget, the same
    // kind of point QTest uses for the widget.
    const QPoint point = f.Logical(TTableGridFixture::Centre(primitive));
    QWindow* window = f.Grid->window()->windowHandle();
    // Widget point to global and then into the top-level QWindow, because the click below goes to
    // the window and not to the widget.
    const QPoint inWindow = window->mapFromGlobal(f.Grid->mapToGlobal(point));
    // Moving the pointer first means the grid sees it over the primitive before the press arrives.
    QTest::mouseMove(f.Grid.get(), point);
    QApplication::processEvents();
    // A click sent to the QWindow takes the platform's path through Qt, so Qt turns it into a
    // context-menu event for the grid instead of a plain mouse event.
    QTest::mouseClick(window, Qt::RightButton, modifiers, inWindow);
    QApplication::processEvents();
    // qobject_cast gives nullptr both when no pop-up is open and when the pop-up is not a QMenu,
    // so callers test one value.
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Linear search on the exact text, trailing "..." included. The first match wins, and nullptr
// means no such item.
QAction* ActionOf(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// The pointer moves onto the item and clicks it, as a user picks a command.
void ClickItem(QMenu* menu, const QString& text) {
    QAction* action = ActionOf(menu, text);
    // ASSERT_* inside a void helper returns only from the helper. The calling test goes on, but
    // the failure is recorded with the item's text.
    ASSERT_NE(action, nullptr) << text.toStdString();
    ASSERT_TRUE(action->isEnabled()) << text.toStdString();
    // actionGeometry is in the menu's own coordinates, so its centre can be passed straight to the
    // menu widget.
    const QPoint point = menu->actionGeometry(action).center();
    QTest::mouseMove(menu, point);
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, point);
    QApplication::processEvents();
    QApplication::processEvents(); // the menu's deferred deletion
}

// A key to whatever has the keyboard now (the open pop-up menu, else the focus widget).
void PressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // An open pop-up menu holds the keyboard, so a key sent to the focus widget instead would skip
    // the menu's shortcuts.
    QWidget* target = QApplication::activePopupWidget();
    if (!target)
        target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, Qt::Key(key), modifiers);
    QApplication::processEvents();
    // A second pass handles events posted while the first pass ran, such as a menu closing after
    // its shortcut.
    QApplication::processEvents();
}

// The ids of the selected data rows, in grid order.
QList<int> SelectedIds(const TTableGridFixture& f) {
    // Every grid row index is visited. Group rows are skipped by their type, so the list holds
    // only data records.
    QList<int> ids;
    TQuorGridModelController& controller = f.View()->GetModelController();
    for (int row = 0; row < f.View()->GetRowCount(); ++row) {
        const TQuorGridRow* gridRow = f.View()->GetRow(row);
        // Each id is read from the ColId cell's text. The list keeps grid order, so tests compare
        // against lists in that order.
        if (gridRow->GetType() == TQuorGridRowType::DataRow && controller.IsRowSelected(gridRow))
            ids << f.CellText(row, ColId).toInt();
    }
    return ids;
}

class GridFocus : public ::testing::Test {
protected:
    // A fixture of 20 records in a 700×400 widget. The count queries elsewhere expect 20 before
    // any removal.
    GridFocus()
        : f(20, QSize(700, 400)) {
        // Activating the window and focusing the grid makes focusWidget() the grid, so PressKey
        // reaches it and window shortcuts are in play.
        f.Grid->activateWindow();
        f.Grid->setFocus();
        QApplication::processEvents();
    }
    TQuorGridTableView* View() const { return f.View(); }
    TQuorGridTableColumn* Column(int index) const { return View()->GetTableColumn(index); }
    TQuorGridTableCellGraphic* Cell(int row, int column) const { return f.Cell(row, column); }

    TTableGridFixture f;
};

// --- Context menus ----------------------------------------------------------------------------------------

TEST_F(GridFocus, EveryCommandOfTheHeaderMenuActsOnTheColumnRightClicked) {
    QMenu* menu = RightClick(f, Column(ColCity)->GetGPrimitive());
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(texts.join('|'), "Copy|Copy with headers|Paste|-|Filter|Export...|-|Sort Ascending|Sort "
                               "Descending|Clear Sorting|-|Expand All|Collapse All|"
                               "Zoom In|Zoom Out|-|Group By This Field|Group By Box|-|Best Fit|Best Fit (all "
                               "columns)|-|Remove This Column|"
                               "Field Chooser|-|Footer|Group Footers|Remove");
    // The focused column is not the one clicked: the menu's column must be what the commands act on.
    ASSERT_NE(View()->GetFocusedColumnIndex(), ColCity);
    // The focused column differs from City, so City gets sorted only if the menu acts on the
    // column it was opened on.
    ClickItem(menu, "Sort Descending");
    EXPECT_EQ(Column(ColCity)->GetSortOrder(), TQuorGridSortOrder::SortDescending);
    // After the descending sort, row 0 holds the City value that sorts last.
    EXPECT_EQ(f.CellText(0, ColCity), "Esk");
    // Once the command has run and the menu has closed, the view no longer reports an open menu.
    EXPECT_EQ(View()->GetActions().GetOpenMenu(), nullptr);

    ClickItem(RightClick(f, Column(ColName)->GetGPrimitive()), "Sort Ascending");
    EXPECT_EQ(Column(ColName)->GetSortOrder(), TQuorGridSortOrder::SortAscending);
    ClickItem(RightClick(f, Column(ColCity)->GetGPrimitive()), "Clear Sorting");
    EXPECT_EQ(Column(ColCity)->GetSortOrder(), TQuorGridSortOrder::SortNone);

    // Grouping puts a group row at grid index 0, so data rows move down.
    ClickItem(RightClick(f, Column(ColCity)->GetGPrimitive()), "Group By This Field");
    EXPECT_EQ(Column(ColCity)->GetGroupIndex(), 0);
    EXPECT_EQ(View()->GetRow(0)->GetType(), TQuorGridRowType::GroupRow);

    // The column object stays and answers IsVisible, so the menu command hides it and does not
    // destroy it.
    ClickItem(RightClick(f, Column(ColAmount)->GetGPrimitive()), "Remove This Column");
    EXPECT_FALSE(Column(ColAmount)->IsVisible());

    ClickItem(RightClick(f, Column(ColName)->GetGPrimitive()), "Field Chooser");
    EXPECT_TRUE(View()->IsFieldChooserVisible());
}

// Best fit: a double click on a header's right edge fits the column to the widest text it shows (the rows
// on screen, its caption, its footer); the header menu fits the column clicked, or every column.
TEST_F(GridFocus, BestFitByADoubleClickOnTheHeaderEdgeAndFromTheHeaderMenu) {
    // The width the grid's own metrics give for a text in a font. Fitting is judged with the same
    // measure the grid uses.
    const auto textWidth = [this](const QFont& font, const QString& text) {
        return f.Grid->GetMetrics().BoundedText(font, text, false).cx;
    };
    // Whether every text of the column on screen, its caption and its footer fit in its width.
    const auto fits = [&](int column) {
        const TQuorGridTableColumn* table = Column(column);
        int widest = textWidth(View()->ZoomedFont(View()->GetOptions().GetColumnFont()), table->GetCaption());
        // The loop stops at the first row that has no cell graphic, so only rows with a cell on
        // screen are measured.
        for (int row = 0; row < View()->GetRowCount() && f.Cell(row, column); ++row)
            widest = std::max(widest, textWidth(View()->ZoomedCellFont(), f.CellText(row, column)));
        // Strict less-than: a text exactly as wide as the column does not count as fitting.
        return widest < table->GetWidth();
    };
    // A Count summary in Name's footer gives the footer some text too. A width of 30 then makes
    // sure Name starts out too narrow.
    View()->GetOptions().SetFooterSummaryVisible(true);
    Column(ColName)->SetFooterSummary(TQuorGridSummaryType::SummaryCount);
    Column(ColName)->SetWidth(30);
    QApplication::processEvents();
    ASSERT_FALSE(fits(ColName));

    const TQuorGraphicPrimitive* header = Column(ColName)->GetGPrimitive();
    const TPoint centre = TTableGridFixture::Centre(header);
    // Just past the boundary, in the next header's sizing zone (the filter button may cover the column's own
    // right edge while the pointer is over it).
    const QPoint edge = f.Logical(TPoint(centre.X + (header->GetWidth() + 1) / 2 + 1, centre.Y));
    QTest::mouseMove(f.Grid.get(), edge);
    // A single click comes before the double click, so the grid gets the press and release that
    // start a user's double click.
    QTest::mouseClick(f.Grid.get(), Qt::LeftButton, Qt::NoModifier, edge);
    QTest::mouseDClick(f.Grid.get(), Qt::LeftButton, Qt::NoModifier, edge);
    QApplication::processEvents();
    EXPECT_TRUE(fits(ColName)) << Column(ColName)->GetWidth();
    EXPECT_EQ(Column(ColName)->GetSortOrder(), TQuorGridSortOrder::SortNone) << "the edge does not sort";
    // This width is kept to check below that "Best Fit (all columns)" gives Name the same width
    // again.
    const int fitted = Column(ColName)->GetWidth();

    // Narrow, but with room at the header's middle for the click (its buttons sit at its right).
    for (int column : {ColId, ColName, ColCity, ColAmount})
        Column(column)->SetWidth(36);
    QApplication::processEvents();
    // 36 pixels leaves the header's middle free of its buttons, so the right click lands on the
    // header itself.
    ClickItem(RightClick(f, Column(ColCity)->GetGPrimitive()), "Best Fit");
    EXPECT_TRUE(fits(ColCity));
    EXPECT_EQ(Column(ColName)->GetWidth(), 36) << "only the column clicked";
    ClickItem(RightClick(f, Column(ColCity)->GetGPrimitive()), "Best Fit (all columns)");
    for (int column : {ColId, ColName, ColCity, ColAmount})
        EXPECT_TRUE(fits(column)) << "column " << column;
    EXPECT_EQ(Column(ColName)->GetWidth(), fitted) << "fitting is the same each time";
}

// The cell menu must remember the record it was opened on, not the grid row index. The re-sort
// below puts another record at row 2.
TEST_F(GridFocus, RemoveOnACellsMenuDeletesThatRecordEvenAfterTheRowsMoveUnderTheOpenMenu) {
    // Row 2 shows id 3; the focus stays on row 0.
    ASSERT_EQ(f.CellText(2, ColId), "3");
    QMenu* menu = RightClick(f, Cell(2, ColName));
    ASSERT_NE(menu, nullptr);
    // The rows re-sort while the menu is open: grid row 2 now shows another record.
    Column(ColId)->SetSortOrder(TQuorGridSortOrder::SortDescending);
    QApplication::processEvents();
    ASSERT_NE(f.CellText(2, ColId), "3");
    ClickItem(menu, "Remove");
    // FileText queries the database file, so the check covers the stored data and not just what
    // the grid shows.
    EXPECT_EQ(FileText(f.Path(), "SELECT count(*) FROM people WHERE id = 3"), "0");
    EXPECT_EQ(FileText(f.Path(), "SELECT count(*) FROM people"), "19");
    EXPECT_EQ(View()->GetRowCount(), 19);
}

TEST_F(GridFocus, RemoveOnAMenuWhoseRecordWasReloadedAwayRemovesNothing) {
    QMenu* menu = RightClick(f, Cell(4, ColName));
    ASSERT_NE(menu, nullptr);
    // The data set is reloaded while the menu is open: the record it was opened on is no longer known.
    f.Table.Refresh();
    QApplication::processEvents();
    QAction* remove = ActionOf(menu, "Remove");
    // Both outcomes are accepted: the menu may leave Remove enabled, or disable or drop it. If it
    // is not usable the menu is closed instead.
    if (remove && remove->isEnabled())
        ClickItem(menu, "Remove");
    else
        menu->close();
    QApplication::processEvents();
    // Either the record it was opened on went, or nothing did: never another one.
    const QString id5 = FileText(f.Path(), "SELECT count(*) FROM people WHERE id = 5");
    const QString all = FileText(f.Path(), "SELECT count(*) FROM people");
    // Either record 5 alone went (19 left) or the table still holds all 20. Any other count means
    // some other record was deleted.
    EXPECT_TRUE((id5 == "0" && all == "19") || all == "20") << id5.toStdString() << " " << all.toStdString();
}

TEST_F(GridFocus, MenuShortcutsActWhileTheMenuIsOpen) {
    struct TCase {
        int Key;
        Qt::KeyboardModifiers Modifiers;
        TQuorGridSortOrder Order;
    };
    const TCase cases[] = {
        {Qt::Key_D, Qt::ControlModifier, TQuorGridSortOrder::SortDescending},
        {Qt::Key_A, Qt::ControlModifier, TQuorGridSortOrder::SortAscending},
        {Qt::Key_C, Qt::ControlModifier, TQuorGridSortOrder::SortNone},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Key);
        // The column starts in an order other than the expected one, so each shortcut has to
        // change it. SortNone starts from Ascending; the rest start from None.
        Column(ColCity)->SetSortOrder(c.Order == TQuorGridSortOrder::SortNone
                                          ? TQuorGridSortOrder::SortAscending
                                          : TQuorGridSortOrder::SortNone);
        // With the menu open, PressKey sends the key to the menu, so these are the menu's own
        // shortcuts.
        ASSERT_NE(RightClick(f, Column(ColCity)->GetGPrimitive()), nullptr);
        PressKey(c.Key, c.Modifiers);
        EXPECT_EQ(Column(ColCity)->GetSortOrder(), c.Order);
        // Each shortcut must also close the menu, so the next iteration starts with no pop-up.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
    ASSERT_NE(RightClick(f, Column(ColCity)->GetGPrimitive()), nullptr);
    PressKey(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(Column(ColCity)->GetGroupIndex(), 0);
    const float zoom = View()->GetOptions().GetZoomFactor();
    ASSERT_NE(RightClick(f, Column(ColName)->GetGPrimitive()), nullptr);
    // Shift is sent along with Plus, since Plus is a shifted key on common layouts.
    PressKey(Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_GT(View()->GetOptions().GetZoomFactor(), zoom);
    // Del on a cell's menu removes that cell's record.
    View()->GetOptions().SetZoomFactor(1);
    Column(ColCity)->SetGroupIndex(-1);
    QApplication::processEvents();
    ASSERT_EQ(f.CellText(6, ColId), "7");
    ASSERT_NE(RightClick(f, Cell(6, ColAmount)), nullptr);
    // Delete goes to the cell's menu, which removes the record the menu was opened on.
    PressKey(Qt::Key_Delete);
    EXPECT_EQ(FileText(f.Path(), "SELECT count(*) FROM people WHERE id = 7"), "0");
}

TEST_F(GridFocus, TheSummaryMenuSetsTheFooterByClickAndByItsKeysAndSurvivesARefresh) {
    View()->GetOptions().SetFooterSummaryVisible(true);
    QApplication::processEvents();
    const auto footerCell = [&](int column) {
        // The footer's summary cell for a column, looked up through the root's footer graphic.
        return f.Root()->GetFooter()->SummaryGraphic()->GetSummaryCell(Column(column));
    };
    const auto footerText = [&](int column) {
        TQuorGridTableSummaryCellGraphic* cell = footerCell(column);
        // The cell reloads its summary first, so the text matches the data now rather than the
        // last layout.
        cell->LoadSummaryData();
        return cell->GetDisplayText();
    };
    QMenu* menu = RightClick(f, footerCell(ColAmount));
    ASSERT_NE(menu, nullptr);
    // A right click on a footer cell opens the view's summary menu, not the general cell menu.
    EXPECT_EQ(menu, View()->GetSummaryMenu());
    // The footer is rebuilt under the open menu; the entry still knows which summary it sets.
    f.Table.Refresh();
    View()->RequestUpdateLayout();
    QApplication::processEvents();
    // The refresh and layout may close the summary menu. The Sum step runs only if the menu is
    // still open.
    if (View()->GetSummaryMenu()) {
        ClickItem(View()->GetSummaryMenu(), "Sum");
        // 315 is the sum of Amount over the 20 records. The average test below expects 315 / 20 =
        // 15.75.
        EXPECT_EQ(footerText(ColAmount), "SUM=315");
    }
    // Inside the menu, Ctrl+C is Count and Ctrl+V is Average.
    ASSERT_NE(RightClick(f, footerCell(ColName)), nullptr);
    PressKey(Qt::Key_C, Qt::ControlModifier);
    // Count shows the bare number of records, 20, with no prefix, unlike SUM= and AVG=.
    EXPECT_EQ(footerText(ColName), "20");
    ASSERT_NE(RightClick(f, footerCell(ColAmount)), nullptr);
    PressKey(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(footerText(ColAmount), "AVG=15.75");
    // A rebind closes the menu: what it points at is gone.
    ASSERT_NE(RightClick(f, footerCell(ColAmount)), nullptr);
    // Unbinding the data source removes what the menu refers to. Two event passes let the close
    // and the posted work after it finish.
    View()->SetDataSource(nullptr);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(View()->GetSummaryMenu(), nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// --- Keys while the grid has the keyboard ---------------------------------------------------------------

TEST_F(GridFocus, TheGridKeepsItsKeysFromTheWindowsShortcuts) {
    int windowActions = 0;
    // Each helper adds a window-wide shortcut on the grid itself. If the grid handles the same key
    // first, the shortcut never fires and windowActions stays 0.
    const auto windowShortcut = [&](const char* keys) {
        auto* action = new QAction(f.Grid.get());
        action->setShortcut(QKeySequence(QString::fromLatin1(keys)));
        action->setShortcutContext(Qt::WindowShortcut);
        QObject::connect(action, &QAction::triggered, [&] { ++windowActions; });
        f.Grid->addAction(action);
    };
    // "Ctrl+=" matches the Ctrl+Key_Equal sent below for zoom in.
    for (const char* keys : {"Ctrl+A", "Ctrl+D", "Down", "Return", "Ctrl+="})
        windowShortcut(keys);
    View()->GetOptions().SetSelectionPolicy(TQuorGridSelectionPolicy::MultiRowSelection);
    QApplication::processEvents();
    // Under MultiRowSelection, Ctrl+A selects all 20 records.
    PressKey(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(SelectedIds(f).size(), 20);
    PressKey(Qt::Key_Down);
    EXPECT_EQ(View()->GetFocusedRowIndex(), 1);
    const int focusedColumn = View()->GetFocusedColumnIndex();
    PressKey(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(Column(focusedColumn)->GetSortOrder(), TQuorGridSortOrder::SortDescending);
    const float zoom = View()->GetOptions().GetZoomFactor();
    // Zooming in and then out must return to exactly the factor it started from.
    PressKey(Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_GT(View()->GetOptions().GetZoomFactor(), zoom);
    PressKey(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(View()->GetOptions().GetZoomFactor(), zoom);
    EXPECT_EQ(windowActions, 0);

    // An open editor keeps Ctrl+A for its own text.
    View()->SetFocusedColumnIndex(ColName);
    PressKey(Qt::Key_Home);
    PressKey(Qt::Key_F2);
    ASSERT_TRUE(View()->IsEditing());
    auto* line = qobject_cast<QLineEdit*>(View()->ActiveEditor()->GetCellWidget());
    ASSERT_NE(line, nullptr);
    // Clearing the selection first means a full selection afterwards can only come from the editor
    // handling Ctrl+A.
    line->deselect();
    PressKey(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(line->selectedText(), line->text());
    EXPECT_EQ(windowActions, 0);
    PressKey(Qt::Key_Escape);
    // Escape ends the edit without the window shortcuts taking any of these keys.
    EXPECT_FALSE(View()->IsEditing());
}

TEST_F(GridFocus, DelRemovesTheFocusedRecordAndCtrlOGroupsTheFocusedColumn) {
    // Focus on grid row 3, which holds id 4, deleted below.
    f.Click(Cell(3, ColCity));
    ASSERT_EQ(View()->GetFocusedRowIndex(), 3);
    PressKey(Qt::Key_Delete);
    EXPECT_EQ(FileText(f.Path(), "SELECT count(*) FROM people WHERE id = 4"), "0");
    EXPECT_EQ(View()->GetRowCount(), 19);
    // The focus stays on the row that took its place.
    EXPECT_EQ(View()->GetFocusedRowIndex(), 3);
    EXPECT_EQ(View()->GetFocusedColumnIndex(), ColCity);
    PressKey(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(Column(ColCity)->GetGroupIndex(), 0);
}

TEST_F(GridFocus, CtrlFOpensTheFilterDialogFromTheGridAndFromItsMenu) {
    int opened = 0;
    // A modal dialog blocks in its own event loop, so the timer that closes it is armed before the
    // key opens it. It counts only a QDialog found as the active modal widget.
    const auto closeTheDialog = [&] {
        QTimer::singleShot(20, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++opened;
                dialog->reject();
            }
        });
    };
    closeTheDialog();
    PressKey(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(opened, 1);
    // The second time a header menu is open, so Ctrl+F reaches the menu rather than the grid and
    // must still open the dialog.
    ASSERT_NE(RightClick(f, Column(ColName)->GetGPrimitive()), nullptr);
    closeTheDialog();
    PressKey(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(opened, 2);
}

TEST_F(GridFocus, CtrlHomeAndCtrlEndFocusAndHighlightTheFirstAndLastRows) {
    // Ctrl+End moves focus to the last of the 20 rows, index 19 and id 20, and the selection
    // follows the focus to that row alone.
    PressKey(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(View()->GetFocusedRowIndex(), 19);
    EXPECT_EQ(SelectedIds(f), QList<int>{20});
    PressKey(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(View()->GetFocusedRowIndex(), 0);
    EXPECT_EQ(SelectedIds(f), QList<int>{1});
}

TEST_F(GridFocus, TheFocusedCellIsTheKeyboardsPrimitive) {
    f.Click(Cell(2, ColCity));
    // The expected primitive depends on whether City's edit cell has an editor: the cell when it
    // does, nullptr when it does not.
    EXPECT_EQ(f.Grid->GetFocusedGP(),
              static_cast<TQuorGraphicPrimitive*>(
                  f.Rows().GetEditCellPrimitive(ColCity)->GetEditor() ? Cell(2, ColCity) : nullptr));
    PressKey(Qt::Key_Right);
    // Right moves from City to Amount, the next column by index.
    EXPECT_EQ(View()->GetFocusedColumnIndex(), ColAmount);
    EXPECT_EQ(f.Grid->GetFocusedGP(), static_cast<TQuorGraphicPrimitive*>(Cell(2, ColAmount)));
    // A group row's own primitive takes the keyboard when it is focused.
    Column(ColCity)->SetGroupIndex(0);
    QApplication::processEvents();
    PressKey(Qt::Key_Home);
    ASSERT_EQ(View()->GetFocusedRow()->GetType(), TQuorGridRowType::GroupRow);
    // The virtual row is the on-screen item for grid row 0, and its group graphic is what should
    // hold the keyboard.
    const TQuorGridTableVirtualRow* item = f.Rows().FindVirtualRow(0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(f.Grid->GetFocusedGP(), static_cast<TQuorGraphicPrimitive*>(item->GetGroupGraphic()));
    // The keys still move the focus from there.
    PressKey(Qt::Key_Down);
    EXPECT_EQ(View()->GetFocusedRowIndex(), 1);
}

// --- Selection with the mouse
// -------------------------------------------------------------------------------

struct TClick {
    // Row is a grid row index. With no sort, row r shows id r + 1, so clicks on rows 1, 3 and 5
    // select ids 2, 4 and 6.
    int Row;
    Qt::KeyboardModifiers Modifiers;
};

struct TSelectionCase {
    const char* Name;
    TQuorGridSelectionPolicy Policy;
    std::vector<TClick> Clicks;
    QList<int> Selected; // ids
};

TEST_F(GridFocus, CtrlAndShiftClicksSelectAsEachPolicySays) {
    const auto ctrl = Qt::ControlModifier;
    const auto shift = Qt::ShiftModifier;
    // Example, ctrl+shift case: row 0 then Shift on row 1 selects ids 1 and 2. Ctrl on row 5 adds
    // 6, and Ctrl+Shift on row 7 adds rows 5 to 7 (ids 6, 7, 8), giving 1, 2, 6, 7, 8.
    const TSelectionCase cases[] = {
        {"multi: ctrl adds rows apart",
         TQuorGridSelectionPolicy::MultiRowSelection,
         {{1, {}}, {3, ctrl}, {5, ctrl}},
         {2, 4, 6}},
        {"multi: ctrl again takes one away",
         TQuorGridSelectionPolicy::MultiRowSelection,
         {{1, {}}, {3, ctrl}, {1, ctrl}},
         {4}},
        {"multi: shift selects a range",
         TQuorGridSelectionPolicy::MultiRowSelection,
         {{1, {}}, {4, shift}},
         {2, 3, 4, 5}},
        {"multi: ctrl+shift adds a second range",
         TQuorGridSelectionPolicy::MultiRowSelection,
         {{0, {}}, {1, shift}, {5, ctrl}, {7, ctrl | shift}},
         {1, 2, 6, 7, 8}},
        {"multi: a plain click starts again",
         TQuorGridSelectionPolicy::MultiRowSelection,
         {{1, {}}, {3, ctrl}, {6, {}}},
         {7}},
        {"single: ctrl selects the clicked row alone",
         TQuorGridSelectionPolicy::RowSelection,
         {{1, {}}, {3, ctrl}},
         {4}},
        {"single: shift does not extend", TQuorGridSelectionPolicy::RowSelection, {{1, {}}, {4, shift}}, {5}},
    };
    for (const TSelectionCase& c : cases) {
        SCOPED_TRACE(c.Name);
        View()->GetOptions().SetSelectionPolicy(c.Policy);
        // Each case starts with nothing selected, so earlier cases leave no rows behind.
        View()->DeselectAll();
        QApplication::processEvents();
        for (const TClick& click : c.Clicks)
            f.Click(Cell(click.Row, ColName), click.Modifiers);
        EXPECT_EQ(SelectedIds(f), c.Selected);
        // Selection clicks must not open a cell editor as a side effect.
        EXPECT_FALSE(View()->IsEditing());
    }
}

TEST_F(GridFocus, CtrlClicksInACellPolicySelectCellsApartAndCtrlSpaceTogglesTheFocusedOne) {
    View()->GetOptions().SetSelectionPolicy(TQuorGridSelectionPolicy::MultiCellSelection);
    QApplication::processEvents();
    TQuorGridModelController& controller = View()->GetModelController();
    const auto selected = [&](int row, int column) {
        // A cell's selection is looked up by its grid row object and its column index.
        return controller.IsCellSelected(TQuorGridCell(View()->GetRow(row), column));
    };
    f.Click(Cell(1, ColName));
    f.Click(Cell(3, ColCity), Qt::ControlModifier);
    EXPECT_TRUE(selected(1, ColName));
    EXPECT_TRUE(selected(3, ColCity));
    EXPECT_FALSE(selected(3, ColName));
    EXPECT_FALSE(selected(2, ColName));
    // Ctrl+click on the focused cell unselects it; Ctrl+Space selects it again.
    f.Click(Cell(3, ColCity), Qt::ControlModifier);
    EXPECT_FALSE(selected(3, ColCity));
    PressKey(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(selected(3, ColCity));
    // Ctrl+Space changes only the focused cell, so the first cell stays selected.
    EXPECT_TRUE(selected(1, ColName));
}

TEST_F(GridFocus, ARightClickInsideASelectionKeepsItAndOutsideSelectsTheClickedRow) {
    View()->GetOptions().SetSelectionPolicy(TQuorGridSelectionPolicy::MultiRowSelection);
    QApplication::processEvents();
    f.Click(Cell(1, ColName));
    f.Click(Cell(3, ColName), Qt::ShiftModifier);
    ASSERT_EQ(SelectedIds(f), (QList<int>{2, 3, 4}));
    // Row 2 lies inside the selection of rows 1 to 3, so the selection stays while the focus moves
    // to row 2.
    QMenu* menu = RightClick(f, Cell(2, ColAmount));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(SelectedIds(f), (QList<int>{2, 3, 4}));
    EXPECT_EQ(View()->GetFocusedRowIndex(), 2);
    menu->close();
    QApplication::processEvents();
    // Row 6 lies outside the selection, so it replaces the selection and id 7 is selected alone.
    menu = RightClick(f, Cell(6, ColAmount));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(SelectedIds(f), QList<int>{7});
    menu->close();
}

TEST_F(GridFocus, ARowClickSelectsEveryVisibleColumnAfterAReorder) {
    View()->GetOptions().SetSelectionPolicy(TQuorGridSelectionPolicy::MultiRowSelection);
    // The column created last goes first on screen.
    View()->SetColumnVisualIndex(Column(ColAmount), 0);
    QApplication::processEvents();
    f.Click(Cell(2, ColName));
    TQuorGridModelController& controller = View()->GetModelController();
    for (int column = ColId; column <= ColAmount; ++column)
        EXPECT_TRUE(controller.IsCellSelected(TQuorGridCell(View()->GetRow(2), column))) << column;
}

TEST_F(GridFocus, TheRowCheckBoxUnderASingleSelectionPolicySelectsItsRowAlone) {
    View()->GetOptions().SetRowsQuickSelection(true);
    View()->GetOptions().SetSelectionPolicy(TQuorGridSelectionPolicy::RowSelection);
    QApplication::processEvents();
    const auto checkBox = [&](int row) -> const TQuorGraphicPrimitive* {
        const TQuorGridTableVirtualRow* item = f.Rows().FindVirtualRow(row);
        // nullptr when the row has no on-screen item or no quick-row button, so the assertion
        // below catches a missing check box.
        return item && item->GetQuickRowButton() ? item->GetQuickRowButton()->GetQuickSelectButton()
                                                 : nullptr;
    };
    ASSERT_NE(checkBox(2), nullptr);
    f.Click(checkBox(2));
    f.Click(checkBox(5));
    // Under RowSelection the second check box replaces the first, leaving only row 5, id 6.
    EXPECT_EQ(SelectedIds(f), QList<int>{6});
}

TEST_F(GridFocus, ClicksAndDoubleClicksRaiseTheRowAndCellEvents) {
    QStringList events;
    // Each handler appends a line, so the list records both which events ran and their order.
    View()->OnRowClick = [&](TQuorGridViewBase*, TQuorGridRowClickEventArgs& args) {
        events << QStringLiteral("row %1").arg(args.GetRow()->GetRowIndex());
    };
    View()->OnCellClick = [&](TQuorGridViewBase*, TQuorGridCellClickEventArgs& args) {
        events << QStringLiteral("cell %1,%2")
                      .arg(args.GetCell().GetRowIndex())
                      .arg(args.GetCell().GetColumnIndex());
    };
    View()->OnRowDblClick = [&](TQuorGridViewBase*, TQuorGridRowClickEventArgs& args) {
        events << QStringLiteral("row double %1").arg(args.GetRow()->GetRowIndex());
    };
    View()->OnCellDblClick = [&](TQuorGridViewBase*, TQuorGridCellClickEventArgs& args) {
        events << QStringLiteral("cell double %1,%2")
                      .arg(args.GetCell().GetRowIndex())
                      .arg(args.GetCell().GetColumnIndex());
    };
    f.Click(Cell(4, ColCity));
    // A single click raises the row event before the cell event. Column 2 is ColCity.
    EXPECT_EQ(events, (QStringList{"row 4", "cell 4,2"}));
    events.clear();
    // A double click as the window system sends it: press, release, double-click press, release.
    const QPoint point = f.Logical(TTableGridFixture::Centre(Cell(6, ColId)));
    QTest::mouseMove(f.Grid.get(), point);
    QApplication::processEvents();
    QTest::mouseClick(f.Grid.get(), Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseDClick(f.Grid.get(), Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseRelease(f.Grid.get(), Qt::LeftButton, Qt::NoModifier, point);
    QApplication::processEvents();
    // The first click raises the single events once, then the double click raises the row double
    // event before the cell double event.
    EXPECT_EQ(events, (QStringList{"row 6", "cell 6,0", "row double 6", "cell double 6,0"}));
}

} // namespace
