// Layout storage: round trips of column order (every permutation of four columns), widths, sort rules with
// their priority, grouping and the three options; the documented edge cases; and a folder of malformed
// layouts, each refused with the view unchanged, applied as documented, or raised as unreadable.

#include "TableViewTestSupport.h"

#include "DataGrid/TableView/QuorGridLayoutDocument.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QStringConverter>

#include <algorithm>

using namespace Quor;
using namespace Quor::Test;
using Order = TQuorGridSortOrder;

namespace {

enum { ColId, ColName, ColCity, ColAmount };

QString Sample(const char* name) {
    return QStringLiteral(QUOR_LAYOUT_SAMPLES "/%1").arg(QLatin1String(name));
}

// Everything a layout can change, as one comparable text.
QString Snapshot(TQuorGridTableView* view) {
    QStringList parts;
    for (int i = 0; i < view->GetColumnCountInOrder(); ++i) {
        auto* column = static_cast<TQuorGridTableColumn*>(view->GetColumnInOrder(i));
        parts << QStringLiteral("%1:w%2:s%3:g%4:v%5:a%6")
                     .arg(column->GetIndex())
                     .arg(column->GetWidth())
                     .arg(int(column->GetSortOrder()))
                     .arg(column->GetGroupIndex())
                     .arg(column->IsVisible())
                     .arg(int(column->GetTextAlignment()));
    }
    const TQuorGridSortColumnRules& rules = view->GetModelController().GetSortRules();
    QStringList sortRules;
    for (int i = 0; i < rules.GetSortRulesCount(); ++i)
        sortRules << QString::number(rules.GetSortRule(i)->DataBinding->GetColumn());
    parts << "rules " + sortRules.join(',');
    const TQuorGridTableViewOptions& options = view->GetOptions();
    parts << QStringLiteral("opts %1 %2 %3")
                 .arg(options.GetGroupsHeader())
                 .arg(options.GetFooterSummaryVisible())
                 .arg(int(options.GetGroupSummaryPlace()));
    return parts.join(' ');
}

QByteArray Save(TQuorDataGrid& grid) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(grid.SaveLayoutToStream(buffer));
    return buffer.data();
}

bool Load(TQuorDataGrid& grid, const QByteArray& data) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return grid.LoadLayoutFromStream(buffer);
}

class LayoutStorageTest : public ::testing::Test {
protected:
    void SetUp() override { F = std::make_unique<TTableGridFixture>(30); }
    void TearDown() override { F.reset(); }
    TQuorGridTableView* View() const { return F->View(); }
    TQuorGridTableColumn* Column(int i) const { return View()->GetTableColumn(i); }
    std::unique_ptr<TTableGridFixture> F;
};

TEST_F(LayoutStorageTest, EveryOrderOfFourColumnsComesBack) {
    std::vector<int> order = {0, 1, 2, 3};
    int permutations = 0;
    do {
        for (int visual = 0; visual < 4; ++visual)
            Column(order[std::size_t(visual)])->SetVisualIndex(visual);
        const QString saved = Snapshot(View());
        const QByteArray document = Save(*F->Grid);
        // Scramble, then load.
        Column(order[0])->SetVisualIndex(3);
        Column(order[3])->SetVisualIndex(0);
        ASSERT_TRUE(Load(*F->Grid, document));
        ASSERT_EQ(Snapshot(View()), saved) << document.toStdString();
        ++permutations;
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(permutations, 24);
}

TEST_F(LayoutStorageTest, WidthsSortPriorityGroupingAndOptionsComeBack) {
    Column(ColName)->SetWidth(140);
    Column(ColAmount)->SetWidth(55);
    Column(ColAmount)->SetSortOrder(Order::SortDescending);
    Column(ColName)->DoClick(TShiftState(ssShift)); // second rule: name after amount
    Column(ColCity)->SetGroupIndex(0);
    Column(ColId)->SetGroupIndex(1);
    View()->GetOptions().SetGroupsHeader(false);
    View()->GetOptions().SetFooterSummaryVisible(true);
    View()->GetOptions().SetGroupSummaryPlace(TQuorGridGroupSummaryPlace::GroupSummaryFooter);
    const QString saved = Snapshot(View());
    EXPECT_TRUE(saved.contains("rules 3,1")) << saved.toStdString();
    const QByteArray document = Save(*F->Grid);
    // Undo it all in another order.
    Column(ColName)->SetSortOrder(Order::SortNone);
    Column(ColAmount)->SetSortOrder(Order::SortNone);
    Column(ColName)->SetSortOrder(Order::SortAscending);
    Column(ColAmount)->SetSortOrder(Order::SortAscending);
    View()->ClearGrouping();
    Column(ColId)->SetGroupIndex(0);
    Column(ColName)->SetWidth(90);
    View()->GetOptions().SetGroupsHeader(true);
    View()->GetOptions().SetFooterSummaryVisible(false);
    ASSERT_NE(Snapshot(View()), saved);
    ASSERT_TRUE(Load(*F->Grid, document));
    EXPECT_EQ(Snapshot(View()), saved);
    EXPECT_TRUE(document.contains("SortIndex=\"1\"")) << document.toStdString();
}

TEST_F(LayoutStorageTest, AHiddenAndAGroupedColumnComeBackWithOneGroupingEvent) {
    while (View()->GetColumnCount() > 3)
        View()->RemoveColumn(View()->GetColumn(3));
    Column(ColName)->SetVisible(false);
    Column(ColCity)->SetGroupIndex(0);
    View()->GetOptions().SetGroupsHeader(true);
    const QByteArray document = Save(*F->Grid);
    Column(ColName)->SetVisible(true);
    Column(ColCity)->SetGroupIndex(-1);
    View()->GetOptions().SetGroupsHeader(false);
    int groupings = 0;
    View()->OnGrouping = [&](TQuorGridViewBase*, TQuorGridColumnGroupingArgs&) { ++groupings; };
    ASSERT_TRUE(Load(*F->Grid, document));
    EXPECT_FALSE(Column(ColName)->IsVisible());
    EXPECT_EQ(Column(ColCity)->GetGroupIndex(), 0);
    EXPECT_EQ(groupings, 1);
    EXPECT_TRUE(View()->GetOptions().GetGroupsHeader());
}

TEST_F(LayoutStorageTest, WidthsAreStoredZoomedAndRestoredAtTheCurrentZoom) {
    Column(ColName)->SetWidth(100);
    View()->GetOptions().SetZoomFactor(2);
    ASSERT_EQ(Column(ColName)->GetWidth(), 200);
    const QByteArray document = Save(*F->Grid);
    EXPECT_TRUE(document.contains("Width=\"200\"")) << document.toStdString();
    ASSERT_TRUE(Load(*F->Grid, document)); // same zoom: unchanged
    EXPECT_EQ(Column(ColName)->GetStoredWidth(), 100);
    View()->GetOptions().SetZoomFactor(1);
    ASSERT_TRUE(Load(*F->Grid, document));
    EXPECT_EQ(Column(ColName)->GetWidth(), 200);
    EXPECT_EQ(Column(ColName)->GetStoredWidth(), 200);
}

TEST_F(LayoutStorageTest, TheDocumentHasTheDocumentedShape) {
    const QByteArray document = Save(*F->Grid);
    const QString text = QString::fromUtf8(document);
    EXPECT_TRUE(text.contains("<Tavrin:GridStorage xmlns:Tavrin=\"urn:quor:grid-layout:1\" Type=\"layout\" "
                              "Version=\"1.0\">"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("<Tavrin:Column ID=\"1\" IconApperance=\"IconAlignLeft\" TextAlignment=\"0\" "
                              "TextElideMode=\"3\" Visible=\"True\">"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("<Tavrin:TabularData VisualIndex=\"1\" Width=\"65\" SortOrder=\"0\" GroupIndex=\"-1\"/>"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("<Tavrin:Options GroupsHeader=\"True\" FooterSummary=\"False\" GroupSummary=\"0\"/>"))
        << text.toStdString();
}

TEST_F(LayoutStorageTest, AFailedSaveLeavesTheOldFileAndAMissingFileRaises) {
    const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("quor-layout-%1.xml").arg(qApp->applicationPid()));
    ASSERT_TRUE(F->Grid->SaveLayoutToFile(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    EXPECT_THROW(F->Grid->SaveLayoutToFile(QStringLiteral("/nonexistent-folder/layout.xml")), EQuorGridLayoutError);
    EXPECT_THROW(F->Grid->LoadLayoutFromFile(QStringLiteral("/nonexistent-folder/layout.xml")), EQuorGridLayoutError);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();
    EXPECT_TRUE(F->Grid->LoadLayoutFromFile(path));
    QFile::remove(path);
}

enum class Outcome { Applied, Refused, Raised };

struct TSampleCase {
    const char* File;
    Outcome Expected;
};

class LayoutSamples : public ::testing::TestWithParam<TSampleCase> {};

TEST_P(LayoutSamples, AreRefusedAppliedOrRaisedAsDocumented) {
    const TSampleCase c = GetParam();
    TTableGridFixture f(10);
    TQuorGridTableView* view = f.View();
    const QString before = Snapshot(view);
    if (c.Expected == Outcome::Raised) {
        EXPECT_THROW(f.Grid->LoadLayoutFromFile(Sample(c.File)), EQuorGridLayoutError);
        EXPECT_EQ(Snapshot(view), before);
        return;
    }
    bool loaded = false;
    EXPECT_NO_THROW(loaded = f.Grid->LoadLayoutFromFile(Sample(c.File)));
    EXPECT_EQ(loaded, c.Expected == Outcome::Applied);
    if (c.Expected == Outcome::Refused)
        EXPECT_EQ(Snapshot(view), before);
    else
        EXPECT_NE(Snapshot(view), before);
    // Whatever came in, the order is still a permutation of the columns.
    std::vector<int> order;
    for (int i = 0; i < view->GetColumnCountInOrder(); ++i)
        order.push_back(view->GetColumnInOrder(i)->GetIndex());
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

INSTANTIATE_TEST_SUITE_P(
    Files, LayoutSamples,
    ::testing::Values(TSampleCase{"valid.xml", Outcome::Applied}, TSampleCase{"truncated.xml", Outcome::Raised},
                      TSampleCase{"wrong-root.xml", Outcome::Refused},
                      TSampleCase{"wrong-namespace.xml", Outcome::Refused},
                      TSampleCase{"version-1.1.xml", Outcome::Refused},
                      TSampleCase{"missing-columns.xml", Outcome::Refused},
                      TSampleCase{"missing-tabulardata.xml", Outcome::Refused},
                      TSampleCase{"unknown-column-id.xml", Outcome::Applied},
                      TSampleCase{"duplicate-column-id.xml", Outcome::Refused},
                      TSampleCase{"duplicate-visual-index.xml", Outcome::Applied},
                      TSampleCase{"out-of-range-visual-index.xml", Outcome::Applied},
                      TSampleCase{"duplicate-group-index.xml", Outcome::Applied},
                      TSampleCase{"out-of-range-group-index.xml", Outcome::Applied},
                      TSampleCase{"non-numeric-width.xml", Outcome::Refused},
                      TSampleCase{"huge-number.xml", Outcome::Refused}, TSampleCase{"huge-width.xml", Outcome::Refused},
                      TSampleCase{"unknown-enumeration.xml", Outcome::Refused},
                      TSampleCase{"dtd-entities.xml", Outcome::Raised}, TSampleCase{"empty.xml", Outcome::Raised}),
    [](const ::testing::TestParamInfo<TSampleCase>& info) {
        std::string name = info.param.File;
        name = name.substr(0, name.find('.'));
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

TEST_F(LayoutStorageTest, SamplesOfTiesAndClampsLandAsDocumented) {
    // Ties are applied in document order, so the later one takes the place: 2 and 3 both ask for 0 (3 wins
    // it, 2 follows), then 0 and 1 both for 1 (1 wins it, 0 follows).
    ASSERT_TRUE(F->Grid->LoadLayoutFromFile(Sample("duplicate-visual-index.xml")));
    std::vector<int> order;
    for (int i = 0; i < View()->GetColumnCountInOrder(); ++i)
        order.push_back(View()->GetColumnInOrder(i)->GetIndex());
    EXPECT_EQ(order, (std::vector<int>{3, 1, 0, 2}));
    // A group index beyond the grouped columns lands last.
    ASSERT_TRUE(F->Grid->LoadLayoutFromFile(Sample("out-of-range-group-index.xml")));
    EXPECT_EQ(Column(ColCity)->GetGroupIndex(), 0);
}

TEST_F(LayoutStorageTest, AUtf16DocumentWithItsByteOrderMarkLoads) {
    QFile file(Sample("valid.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    text.replace("encoding=\"UTF-8\"", "encoding=\"UTF-16\"");
    QByteArray utf16("\xFF\xFE", 2);
    for (const QChar c : text) {
        utf16.append(char(c.unicode() & 0xFF));
        utf16.append(char(c.unicode() >> 8));
    }
    ASSERT_TRUE(Load(*F->Grid, utf16));
    EXPECT_EQ(View()->GetColumnInOrder(0)->GetIndex(), ColAmount);
    EXPECT_EQ(Column(ColName)->GetWidth(), 120);
}

} // namespace
