// The column filter pop-up and the filter dialog on a real SQLite table: the values offered, what ticking
// and accepting builds, several columns joined by AND, blanks, the OK button's enabling, the pop-up's width,
// and the dialog's lines, operators, "Search in results" and Reset.

#include "TableViewTestSupport.h"

#include "QuorImageProbe.h"

#include "DataGrid/Editors/QuorGridEditorKinds.h"
#include "DataGrid/Model/QuorGridFilter.h"
#include "DataGrid/Model/QuorGridModelController.h"
#include "DataGrid/TableView/QuorGridFilterControls.h"
#include "DataGrid/TableView/QuorGridVirtualRowsLayout.h"
#include "DataGrid/View/QuorGridFilterPanel.h"
#include "DataGrid/View/QuorGridViewActions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTimer>
#include <QToolButton>

using namespace Quor;
using namespace Quor::Test;

namespace {

enum { ColId, ColName, ColCity, ColAmount };

class FilterControls : public ::testing::Test {
protected:
    FilterControls()
        : f(20, QSize(700, 400)) {}
    TQuorGridTableView* View() const { return f.View(); }
    TQuorGridTableColumn* Column(int index) const { return View()->GetTableColumn(index); }
    QString Presentation() const {
        QString text;
        TQuorGridFilter& filter = View()->GetFilter();
        filter.GetPresentation(filter.GetCondition(), text);
        return text;
    }
    TQuorGridFilterColumnPopup* Open(int column) {
        TQuorGridFilterColumnPopup* popup = View()->ShowColumnFilterPopup(Column(column), f.Grid->mapToGlobal(QPoint(10, 20)));
        QApplication::processEvents();
        return popup;
    }
    // Ticks the items with these titles, as the model's editor would store them.
    static void Tick(TQuorGridFilterColumnPopup* popup, const QStringList& titles) {
        TQuorGridFilterValueModel& model = popup->Widget()->Model();
        for (int row = 0; row < model.GetRowCount(TModelIndex::Null()); ++row)
            if (titles.contains(model.GetValues()[std::size_t(row)].title))
                model.SetData(model.CreateIndex(row, 0, TModelIndex::Null()), Variant(true), TModelItemDataRole::EditRole);
    }
    QStringList ShownCities() const {
        QStringList cities;
        for (int row = 0; row < View()->GetRowCount(); ++row) {
            Variant value;
            Column(ColCity)->GetDataBinding()->GetValue(View()->GetRow(row)->GetModelRowIndex(),
                                                        TModelItemDataRole::DisplayRole, value);
            if (!cities.contains(value.DisplayText()))
                cities << value.DisplayText();
        }
        cities.sort();
        return cities;
    }

    TTableGridFixture f;
};

TEST_F(FilterControls, ThePopupOffersEachDistinctTextOnceAndTickedValuesFilterTheColumn) {
    TQuorGridFilterColumnPopup* popup = Open(ColCity);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    QStringList titles;
    for (const auto& item : popup->Widget()->Model().GetValues())
        titles << item.title;
    titles.sort();
    EXPECT_EQ(titles, QStringList({"Arden", "Bel", "Cray", "Dun", "Esk"}));
    EXPECT_EQ(popup->Widget()->GridView()->GetRowCount(), 5);
    QuorTest::SavePicture(popup->grab().toImage(), "filter_popup.png");
    Tick(popup, {"Bel", "Dun"});
    popup->Accept();
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(View()->IsFilterPanelVisible());
    EXPECT_EQ(ShownCities(), QStringList({"Bel", "Dun"}));
    EXPECT_EQ(View()->GetRowCount(), 8);
    const QString text = Presentation();
    EXPECT_TRUE(text == "'city' = 'Bel' OR 'city' = 'Dun'" || text == "'city' = 'Dun' OR 'city' = 'Bel'")
        << text.toStdString();
    // The column's pop-up is kept and reopened with the same list.
    EXPECT_EQ(Open(ColCity), popup);
}

TEST_F(FilterControls, ASecondColumnsConditionJoinsTheFirstByAnd) {
    TQuorGridFilterColumnPopup* city = Open(ColCity);
    Tick(city, {"Bel", "Dun"});
    city->Accept();
    TQuorGridFilterColumnPopup* amount = Open(ColAmount);
    // Only the shown records' values are offered.
    EXPECT_EQ(amount->Widget()->Model().GetValues().size(), 8u);
    Tick(amount, {"1.50"});
    amount->Accept();
    TQuorGridFilterGroupCondition* root = View()->GetFilter().GetCondition();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->GetCount(), 2);
    TQuorGridFilterGroupOperator op;
    root->GetCondition(1, op);
    EXPECT_EQ(op, TQuorGridFilterGroupOperator::FilterAnd);
    EXPECT_EQ(View()->GetRowCount(), 1) << Presentation().toStdString();
}

TEST_F(FilterControls, AcceptingWithNothingTickedRemovesTheColumnsConditionAndHidesThePanel) {
    TQuorGridFilterColumnPopup* popup = Open(ColCity);
    Tick(popup, {"Esk"});
    popup->Accept();
    ASSERT_EQ(View()->GetRowCount(), 4);
    popup = Open(ColCity);
    popup->Widget()->Model().SetAllActive(false);
    popup->Accept();
    EXPECT_EQ(Column(ColCity)->GetFilterCondition(), nullptr);
    EXPECT_EQ(Column(ColCity)->ExistingFilterPopup(), nullptr); // let go, freed once idle
    EXPECT_FALSE(View()->IsFilterPanelVisible());
    EXPECT_EQ(View()->GetRowCount(), 20);
    QApplication::processEvents();
}

TEST_F(FilterControls, SelectAllLeavesOkDisabledAndAClickOnACheckBoxEnablesIt) {
    TQuorGridFilterColumnPopup* popup = Open(ColCity);
    EXPECT_FALSE(popup->OkButton()->isEnabled());
    popup->Widget()->Link(TQuorGridFilterColumnPopup::LinkSelectAll)->click();
    QApplication::processEvents();
    EXPECT_FALSE(popup->OkButton()->isEnabled());
    for (const auto& item : popup->Widget()->Model().GetValues())
        EXPECT_TRUE(item.active);
    popup->Widget()->Link(TQuorGridFilterColumnPopup::LinkUnselectAll)->click();
    QApplication::processEvents();
    for (const auto& item : popup->Widget()->Model().GetValues())
        EXPECT_FALSE(item.active);
    // A click on the first value's check box ticks it.
    TQuorDataGrid* grid = popup->Widget()->ValuesGrid();
    TQuorGridTableView* values = popup->Widget()->GridView();
    TQuorGridTableCellGraphic* box = values->GetTableGraphic()->GetRowsLayout().GetCellGraphic(0, 0);
    ASSERT_NE(box, nullptr);
    const QPoint point = grid->mapFromGlobal(grid->mapToGlobal(QPoint(0, 0))) +
                         QPoint(int(TTableGridFixture::Centre(box).X / grid->GetScaleFactor()),
                                int(TTableGridFixture::Centre(box).Y / grid->GetScaleFactor()));
    QTest::mouseMove(grid, point);
    QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, point);
    QApplication::processEvents();
    EXPECT_TRUE(popup->OkButton()->isEnabled());
    values->PostEditor();
    EXPECT_TRUE(popup->Widget()->Model().GetValues()[0].active);
}

// Clicks the check box of a value through the values grid's widget, the pointer arriving first.
void ClickValueBox(TQuorGridFilterColumnPopup* popup, int row) {
    TQuorDataGrid* grid = popup->Widget()->ValuesGrid();
    TQuorGridTableCellGraphic* box =
        popup->Widget()->GridView()->GetTableGraphic()->GetRowsLayout().GetCellGraphic(row, 0);
    ASSERT_NE(box, nullptr) << row;
    const QPoint point = LogicalPoint(*grid, TTableGridFixture::Centre(box));
    QTest::mouseMove(grid, point);
    QApplication::processEvents();
    QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, point);
    QApplication::processEvents();
}

// Each click on a value's box ticks that value and leaves the pop-up open, whichever row had the focus;
// OK then filters by exactly the values ticked. (Showing the box's control once closed every pop-up, and a
// press that moved the focus to another row reached a box that was not there.)
TEST_F(FilterControls, EveryClickOnAValuesCheckBoxTicksItAndKeepsThePopupOpen) {
    TQuorGridFilterColumnPopup* popup = Open(ColCity);
    const std::vector<int> rows = {0, 2, 3, 2};
    std::vector<bool> ticked(5, false);
    for (const int row : rows) {
        ClickValueBox(popup, row);
        ticked[std::size_t(row)] = !ticked[std::size_t(row)];
        EXPECT_TRUE(popup->isVisible()) << "closed by the click on row " << row;
        TQuorGridTableView* values = popup->Widget()->GridView();
        EXPECT_EQ(values->GetFocusedRowIndex(), row);
        // The box under the pointer shows the new state.
        const auto* editor = dynamic_cast<const TQuorGridCheckBoxEditor*>(values->ActiveEditor());
        ASSERT_NE(editor, nullptr) << row;
        EXPECT_EQ(editor->GetCheckEdit()->isChecked(), ticked[std::size_t(row)]) << row;
    }
    QuorTest::SavePicture(popup->grab().toImage(), "filter_popup_ticked.png");
    EXPECT_TRUE(popup->OkButton()->isEnabled());
    QTest::mouseClick(popup->OkButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(popup->isVisible());
    QStringList expected;
    const auto& items = popup->Widget()->Model().GetValues();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (ticked[i])
            expected << items[i].title;
    expected.sort();
    EXPECT_EQ(expected.size(), 2); // rows 0 and 3: row 2 was ticked and unticked
    EXPECT_EQ(ShownCities(), expected) << Presentation().toStdString();
}

QLineEdit* FindWhat(TQuorGridEditorSiteImpl* site);

QStringList Titles(TQuorGridFilterColumnPopup* popup) {
    QStringList titles;
    for (const auto& item : popup->Widget()->Model().GetValues())
        titles << item.title;
    return titles;
}

// The values come in the order the column sorts them, blanks first: texts by the grid's text order (case
// aside), numbers by value (10.50 after 9.00), dates by time whatever the order of their texts.
TEST(FilterValues, AreListedInTheOrderTheColumnSortsThemWithBlanksFirst) {
    TTableGridFixture f(12, QSize(700, 400));
    {
        TRawDatabase db(f.Path());
        db.Exec("UPDATE people SET city = 'bel' WHERE id = 6"); // lower case sorts with Bel
        db.Exec("UPDATE people SET city = '' WHERE id = 7");    // a blank
        db.Exec("UPDATE people SET city = 'Zed' WHERE id = 1");
        db.Exec("ALTER TABLE people ADD COLUMN born DATE");
        db.Exec("UPDATE people SET born = CASE id % 3 WHEN 0 THEN '2001-02-03' WHEN 1 THEN '1999-12-31' "
                "ELSE '2000-07-04' END");
    }
    f.View()->SetDataSource(nullptr);
    f.Table.Close();
    f.Table.Open();
    f.View()->SetDataSource(&f.Source);
    QApplication::processEvents();
    TQuorGridTableView* view = f.View();
    const auto open = [&](int column) {
        TQuorGridFilterColumnPopup* popup =
            view->ShowColumnFilterPopup(view->GetTableColumn(column), f.Grid->mapToGlobal(QPoint(10, 20)));
        QApplication::processEvents();
        return popup;
    };
    // Texts: the blank first, then the grid's text order.
    const QStringList cities = Titles(open(ColCity));
    const std::string shown = cities.join('|').toStdString();
    ASSERT_EQ(cities.size(), 8) << shown;
    EXPECT_EQ(cities.front(), "") << shown;
    EXPECT_EQ(cities[1], "Arden") << shown;
    // Bel and bel side by side (code points would put Zed between them).
    EXPECT_EQ(QSet<QString>({cities[2], cities[3]}), QSet<QString>({"Bel", "bel"})) << shown;
    EXPECT_EQ(cities.mid(4), QStringList({"Cray", "Dun", "Esk", "Zed"})) << shown;
    QuorTest::SavePicture(open(ColCity)->grab().toImage(), "filter_values_sorted.png");
    // Numbers by value: ids 1..12 give 1.50, 3.00, ... 18.00.
    const QStringList amounts = Titles(open(ColAmount));
    ASSERT_EQ(amounts.size(), 12);
    for (int i = 1; i < amounts.size(); ++i)
        EXPECT_LT(amounts[i - 1].toDouble(), amounts[i].toDouble()) << amounts.join('|').toStdString();
    // Dates by time.
    TQuorGridTableColumn* born = view->GetTableColumn(4);
    ASSERT_EQ(born->GetCaption(), "born");
    const std::vector<TQuorGridFilterValueModel::DataItem> dates = open(4)->Widget()->Model().GetValues();
    ASSERT_EQ(dates.size(), 3u);
    for (std::size_t i = 1; i < dates.size(); ++i) {
        EXPECT_TRUE(dates[i].value.IsNumeric() || !dates[i].value.IsString()) << dates[i].title.toStdString();
        EXPECT_LT(dates[i - 1].value.ToDouble(), dates[i].value.ToDouble())
            << dates[i - 1].title.toStdString() << " before " << dates[i].title.toStdString();
    }
}

// A condition that grows while the panel shows takes the room the panel has; it is cut only when it does
// not fit.
TEST_F(FilterControls, TheFilterPanelGivesAGrowingConditionTheRoomItHas) {
    TQuorGridFilterColumnPopup* popup = Open(ColCity);
    Tick(popup, {"Bel"});
    popup->Accept();
    QApplication::processEvents();
    TQuorGridShadeButtonPrimitive* text = View()->GetViewGraphic()->GetFilterPanel()->GetTextButton();
    const int shortWidth = text->GetWidth();
    EXPECT_EQ(shortWidth, text->SizeHint().cx);
    // The dialog adds to the condition; the panel keeps its size.
    TQuorGridFilterDialog dialog(View(), f.Grid.get(), View()->GetFilter().GetCondition());
    dialog.Columns1()->setCurrentIndex(dialog.Columns1()->findText("name"));
    QTest::keyClicks(FindWhat(dialog.Site1()), QStringLiteral("Person 0000"));
    dialog.AddToFilter()->setChecked(true);
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    ASSERT_EQ(dialog.GetCondition()->GetCount(), 2);
    View()->GetFilter().SetCondition(std::unique_ptr<TQuorGridFilterGroupCondition>(
        static_cast<TQuorGridFilterGroupCondition*>(dialog.GetCondition()->Clone().release())));
    View()->ShowFilterPanel();
    QApplication::processEvents();
    ASSERT_TRUE(text->GetText().contains("Person 0000")) << text->GetText().toStdString();
    EXPECT_GT(text->GetWidth(), shortWidth);
    EXPECT_EQ(text->GetWidth(), text->SizeHint().cx) << "the panel is 700 wide: the text fits";
    QuorTest::SavePicture(f.Grid->grab().toImage(), "filter_panel_grown.png");
    // Narrowed below the text, the panel cuts it to what is left.
    f.Grid->resize(300, 400);
    QApplication::processEvents();
    EXPECT_LT(text->GetWidth(), text->SizeHint().cx);
    EXPECT_LE(text->GetLeft() + text->GetWidth(), View()->GetViewGraphic()->GetFilterPanel()->GetWidth());
}

TEST_F(FilterControls, ThePopupIsBetween135And180Wide) {
    for (const auto& [width, expected] : {std::pair{40, 135}, std::pair{150, 150}, std::pair{400, 180}}) {
        Column(ColName)->SetWidth(width);
        TQuorGridFilterColumnPopup* popup = Open(ColName);
        EXPECT_EQ(popup->width(), expected) << width;
        popup->close();
    }
}

TEST_F(FilterControls, BlanksAndNoBlanksPickTheRowsWithoutAndWithAValue) {
    {
        TRawDatabase db(f.Path());
        db.Exec("UPDATE people SET city = NULL WHERE id IN (3, 7)");
    }
    f.Table.Refresh();
    QApplication::processEvents();
    ASSERT_EQ(f.CellText(2, ColCity), "");
    TQuorGridFilterColumnPopup* popup = Open(ColCity);
    popup->Widget()->Link(TQuorGridFilterColumnPopup::LinkBlanks)->click();
    QApplication::processEvents();
    EXPECT_EQ(View()->GetRowCount(), 2) << Presentation().toStdString();
    EXPECT_TRUE(View()->IsFilterPanelVisible());
    EXPECT_TRUE(View()->GetFilter().IsActive());
    Open(ColCity)->Widget()->Link(TQuorGridFilterColumnPopup::LinkNoBlanks)->click();
    QApplication::processEvents();
    EXPECT_EQ(View()->GetRowCount(), 18) << Presentation().toStdString();
}

// The dialog's find-what control is the column's own editor: a line edit for the name.
QLineEdit* FindWhat(TQuorGridEditorSiteImpl* site) {
    return site->GetEditor() ? qobject_cast<QLineEdit*>(site->GetEditor()->GetCellWidget()) : nullptr;
}

TEST_F(FilterControls, TheDialogsFirstLineFindsTextAnywhereAndReplacesTheEarlierCondition) {
    View()->SetCellFocus(0, ColName, 0, {});
    TQuorGridFilterDialog dialog(View(), f.Grid.get(), nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Filter Dialog");
    EXPECT_EQ(dialog.Columns1()->currentText(), "name"); // the focused column
    EXPECT_EQ(dialog.Columns1()->count(), 4);
    EXPECT_FALSE(dialog.IsSecondFieldEnabled());
    QLineEdit* edit = FindWhat(dialog.Site1());
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, QStringLiteral("Person 00001"));
    dialog.Confirm();
    ASSERT_EQ(dialog.GetCondition()->GetCount(), 1);
    TQuorGridFilterGroupOperator op;
    auto* line = dynamic_cast<TQuorGridFilterValueCondition*>(dialog.GetCondition()->GetCondition(0, op));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetValueOperator(), TQuorGridFilterValueOperator::FilterLike);
    EXPECT_EQ(line->GetValues().front().ToString(), "Person 00001");
    // Again without "Search in results": the earlier line is replaced.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Person 00002"));
    dialog.Confirm();
    ASSERT_EQ(dialog.GetCondition()->GetCount(), 1);
    line = dynamic_cast<TQuorGridFilterValueCondition*>(dialog.GetCondition()->GetCondition(0, op));
    EXPECT_EQ(line->GetValues().front().ToString(), "Person 00002");
    // With it, the new line is added.
    dialog.AddToFilter()->setChecked(true);
    dialog.Confirm();
    EXPECT_EQ(dialog.GetCondition()->GetCount(), 2);
}

TEST_F(FilterControls, TextThatCannotBeAPatternAddsNothingAndSaysWhy) {
    TQuorGridFilterDialog dialog(View(), f.Grid.get(), nullptr);
    dialog.Columns1()->setCurrentIndex(dialog.Columns1()->findText("name"));
    QTest::keyClicks(FindWhat(dialog.Site1()), QStringLiteral("Person (000"));
    dialog.Confirm();
    EXPECT_EQ(dialog.GetCondition()->GetCount(), 0);
    EXPECT_FALSE(dialog.ErrorLabel()->isHidden());
    EXPECT_FALSE(dialog.ErrorLabel()->text().isEmpty());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

// A column without an editor has nothing to type: OK adds no condition (never an "is blank" nobody asked
// for) and says why.
TEST_F(FilterControls, AColumnWithoutAnEditorAddsNoConditionAndSaysWhy) {
    Column(ColCity)->SetEditorType(TQuorGridEditorType::CustomEditType); // no repository class: no editor
    ASSERT_EQ(View()->GetEditorRepository(Column(ColCity)), nullptr);
    View()->SetCellFocus(0, ColCity, 0, {});
    TQuorGridFilterDialog dialog(View(), f.Grid.get(), nullptr);
    ASSERT_EQ(dialog.Columns1()->currentText(), "city");
    dialog.OkButton()->click();
    EXPECT_EQ(dialog.GetCondition()->GetCount(), 0);
    EXPECT_FALSE(dialog.ErrorLabel()->isHidden());
    EXPECT_TRUE(dialog.ErrorLabel()->text().contains("city")) << dialog.ErrorLabel()->text().toStdString();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(View()->GetRowCount(), 20);
}

TEST(FilterValues, ValuesThatShowTheSameTextShareOneItemThatKeepsAllTheirRows) {
    TTableGridFixture f(20, QSize(700, 400));
    {
        TRawDatabase db(f.Path());
        // Amounts that the column shows alike (two decimals): 1.501, 1.499 and id 1's 1.5 all read "1.50".
        db.Exec("UPDATE people SET amount = 1.501 WHERE id = 2");
        db.Exec("UPDATE people SET amount = 1.499 WHERE id = 3");
    }
    f.Table.Refresh();
    QApplication::processEvents();
    TQuorGridTableView* view = f.View();
    TQuorGridTableColumn* amount = view->GetTableColumn(ColAmount);
    const std::vector<TQuorGridFilterValueModel::DataItem> items = CollectFilterValues(amount);
    int shared = 0;
    for (const auto& item : items)
        if (item.values.size() == 3)
            ++shared;
    ASSERT_EQ(shared, 1);
    TQuorGridFilterColumnPopup* popup = view->ShowColumnFilterPopup(amount, f.Grid->mapToGlobal(QPoint(10, 20)));
    TQuorGridFilterValueModel& model = popup->Widget()->Model();
    for (int row = 0; row < model.GetRowCount(TModelIndex::Null()); ++row)
        if (model.GetValues()[std::size_t(row)].values.size() == 3)
            model.SetData(model.CreateIndex(row, 0, TModelIndex::Null()), Variant(true), TModelItemDataRole::EditRole);
    popup->Accept();
    EXPECT_EQ(view->GetRowCount(), 3);
}

TEST_F(FilterControls, TheSecondLineJoinsByTheChosenOperatorAndResetDropsIt) {
    TQuorGridFilterDialog dialog(View(), f.Grid.get(), nullptr);
    dialog.Columns1()->setCurrentIndex(dialog.Columns1()->findText("name"));
    QTest::keyClicks(FindWhat(dialog.Site1()), QStringLiteral("Person"));
    dialog.AndNotButton()->setChecked(true);
    EXPECT_TRUE(dialog.IsSecondFieldEnabled());
    dialog.Columns2()->setCurrentIndex(dialog.Columns2()->findText("city"));
    QLineEdit* city = FindWhat(dialog.Site2());
    ASSERT_NE(city, nullptr);
    QTest::keyClicks(city, QStringLiteral("Bel"));
    dialog.Confirm();
    ASSERT_EQ(dialog.GetCondition()->GetCount(), 2);
    TQuorGridFilterGroupOperator op;
    dialog.GetCondition()->GetCondition(1, op);
    EXPECT_EQ(op, TQuorGridFilterGroupOperator::FilterNot);
    // The filter evaluates it as AND NOT: every person but those in Bel.
    View()->GetFilter().SetCondition(std::unique_ptr<TQuorGridFilterGroupCondition>(
        static_cast<TQuorGridFilterGroupCondition*>(dialog.GetCondition()->Clone().release())));
    View()->ShowFilterPanel();
    View()->GetModelController().Refresh();
    QApplication::processEvents();
    EXPECT_EQ(ShownCities(), QStringList({"Arden", "Cray", "Dun", "Esk"}));
    // After Reset the second line is disabled and ignored.
    dialog.Reset();
    EXPECT_FALSE(dialog.IsSecondFieldEnabled());
    EXPECT_FALSE(dialog.AndNotButton()->isChecked());
    dialog.Confirm();
    EXPECT_EQ(dialog.GetCondition()->GetCount(), 1);
}

TEST_F(FilterControls, TheFilterActionRunsTheDialogAndInstallsWhatItConfirms) {
    View()->SetCellFocus(0, ColCity, 0, {});
    QTimer::singleShot(0, [this] {
        TQuorGridFilterDialog* dialog = View()->GetFilterDialog();
        ASSERT_NE(dialog, nullptr);
        QuorTest::SavePicture(dialog->grab().toImage(), "filter_dialog.png");
        QTest::keyClicks(FindWhat(dialog->Site1()), QStringLiteral("Cray"));
        dialog->OkButton()->click();
    });
    View()->GetActions().GetAction(TQuorGridActionId::Filter)->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(View()->IsFilterPanelVisible());
    EXPECT_EQ(ShownCities(), QStringList({"Cray"}));
    // Cancelled while the filter is active, the dialog is kept.
    QTimer::singleShot(0, [this] { View()->GetFilterDialog()->CancelButton()->click(); });
    EXPECT_FALSE(View()->ExecuteFilterDialog());
    EXPECT_EQ(ShownCities(), QStringList({"Cray"}));
}

} // namespace
