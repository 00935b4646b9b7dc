// Kelvadi's context menus, opened by a right click on a header or on a cell, each command clicked where the
// menu shows it: sorting both ways and clearing it, grouping by the column, removing the column, and
// removing the record, from the grid and from the file.

#include "JourneySupport.h"

using namespace QuorJourney;

namespace {

constexpr int CompareRows = 80;

const QString Id = QStringLiteral("id");
const QString Customer = QStringLiteral("customer");
const QString Quantity = QStringLiteral("quantity");
const QString Product = QStringLiteral("product");
const QString Notes = QStringLiteral("notes");

class KelvadiContextMenuJourney : public TKelvadiJourney {
protected:
    // Right-clicks a primitive of the grid; the menu that pops up there.
    QMenu* OpenMenuOn(const TQuorGraphicPrimitive* primitive) {
        Pointer.RightClick(Grid(), At(primitive));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !QTest::qWaitForWindowExposed(menu, WindowSystemWaitMs))
            return nullptr;
        return menu;
    }
    // Clicks a command where the menu shows it, as the pointer finds it on the screen.
    void ClickCommand(QMenu* menu, const QString& text) {
        QAction* command = nullptr;
        for (QAction* action : menu->actions())
            if (action->isVisible() && action->text() == text)
                command = action;
        ASSERT_NE(command, nullptr) << "no command " << text.toStdString();
        ASSERT_TRUE(command->isEnabled()) << text.toStdString();
        const QRect rect = menu->actionGeometry(command);
        const QPoint global = menu->mapToGlobal(rect.center());
        ASSERT_TRUE(menu->screen()->geometry().contains(global)) << "the command is on the screen";
        ASSERT_EQ(QApplication::widgetAt(global), menu) << "nothing covers the command";
        const QPointer<QMenu> open(menu);
        Pointer.Click(menu, menu->mapFromGlobal(global));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !open || !open->isVisible(); }, WindowSystemWaitMs))
            << "the menu closes";
        Settle();
    }
    void RunFromMenuOn(const TQuorGraphicPrimitive* primitive, const QString& command) {
        QMenu* menu = OpenMenuOn(primitive);
        ASSERT_NE(menu, nullptr) << "a menu opens for " << command.toStdString();
        ClickCommand(menu, command);
    }
    void ExpectIdsInOrder(const QString& orderBy) const {
        const QStringList shown = ShownIds();
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown, FileRows(QStringLiteral("SELECT id FROM data ORDER BY ") + orderBy, CompareRows)
                             .mid(0, shown.size()))
            << orderBy.toStdString();
    }
};

TEST_F(KelvadiContextMenuJourney, AHeaderMenuOpensAtThePointerWithTheColumnsCommands) {
    QMenu* menu = OpenMenuOn(Header(Quantity));
    ASSERT_NE(menu, nullptr);
    EXPECT_LE((menu->geometry().topLeft() - Pointer.Global()).manhattanLength(), 2);
    QStringList enabled;
    for (const QAction* action : menu->actions())
        if (action->isVisible() && action->isEnabled() && !action->isSeparator())
            enabled << action->text();
    for (const char* command :
         {"Sort Ascending", "Sort Descending", "Clear Sorting", "Group By This Field", "Remove This Column"})
        EXPECT_TRUE(enabled.contains(QLatin1String(command))) << command;
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return QApplication::activePopupWidget() == nullptr; }, WindowSystemWaitMs));
    EXPECT_EQ(View()->GetColumnSortOrder(Column(Quantity)), TQuorGridSortOrder::SortNone);
}

// Each command clicked in the menu: Qt hides the menu (aboutToHide) before the clicked action triggers.

TEST_F(KelvadiContextMenuJourney, AHeaderMenuSortsAscendingDescendingAndClears) {
    RunFromMenuOn(Header(Quantity), QStringLiteral("Sort Ascending"));
    EXPECT_EQ(View()->GetColumnSortOrder(Column(Quantity)), TQuorGridSortOrder::SortAscending);
    ExpectIdsInOrder(QStringLiteral("quantity, id"));

    RunFromMenuOn(Header(Quantity), QStringLiteral("Sort Descending"));
    EXPECT_EQ(View()->GetColumnSortOrder(Column(Quantity)), TQuorGridSortOrder::SortDescending);
    ExpectIdsInOrder(QStringLiteral("quantity DESC, id"));

    RunFromMenuOn(Header(Quantity), QStringLiteral("Clear Sorting"));
    EXPECT_EQ(View()->GetColumnSortOrder(Column(Quantity)), TQuorGridSortOrder::SortNone);
    ExpectIdsInOrder(QStringLiteral("id"));
}

TEST_F(KelvadiContextMenuJourney, AHeaderMenuGroupsByItsColumn) {
    RunFromMenuOn(Header(Product), QStringLiteral("Group By This Field"));
    EXPECT_EQ(Column(Product)->GetGroupIndex(), 0);
    ASSERT_EQ(GroupPanel()->GetTabs().size(), 1u);
    const QStringList products =
        FileColumn(Path(), QStringLiteral("SELECT DISTINCT product FROM data ORDER BY product"));
    QStringList groupRows;
    for (const QString& shown : ShownRowsOf(Id))
        if (shown.startsWith(QLatin1Char('[')))
            groupRows << shown;
    QStringList expected;
    for (const QString& product : products)
        expected << QStringLiteral("[product: %1]").arg(product);
    EXPECT_EQ(groupRows, expected);
}

TEST_F(KelvadiContextMenuJourney, AHeaderMenuRemovesItsColumn) {
    ASSERT_TRUE(Column(Notes)->IsVisible());
    const int notes = FileCount(Path(), QStringLiteral("SELECT COUNT(notes) FROM data"));
    RunFromMenuOn(Header(Notes), QStringLiteral("Remove This Column"));
    EXPECT_FALSE(Column(Notes)->IsVisible());
    for (TQuorGridTableColumnBase* column : View()->GetVisibleColumnsInOrder())
        EXPECT_NE(column, Column(Notes));
    // Only the view lost it: the file keeps the column's values.
    EXPECT_EQ(FileCount(Path(), QStringLiteral("SELECT COUNT(notes) FROM data")), notes);
}

TEST_F(KelvadiContextMenuJourney, ACellMenuRemovesItsRecordFromTheFile) {
    const int before = FileCount(Path(), QStringLiteral("SELECT COUNT(*) FROM data"));
    // The third row, which is not the focused one: the menu acts on the row clicked.
    const QString removed = ShownIds().value(2);
    ASSERT_EQ(removed, QStringLiteral("3"));
    RunFromMenuOn(Cell(2, Customer), QStringLiteral("Remove"));
    EXPECT_EQ(FileCount(Path(), QStringLiteral("SELECT COUNT(*) FROM data")), before - 1);
    EXPECT_EQ(FileCount(Path(), QStringLiteral("SELECT COUNT(*) FROM data WHERE id = %1").arg(removed)), 0);
    EXPECT_EQ(View()->GetRowCount(), before - 1);
    ExpectIdsInOrder(QStringLiteral("id"));
    EXPECT_EQ(ShownIds().mid(0, 4), QStringList({"1", "2", "4", "5"}));
}

} // namespace
