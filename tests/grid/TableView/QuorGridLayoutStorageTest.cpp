// Layout storage: round trips of column order (every permutation of four columns), widths, sort rules with
// their priority, grouping and the three options; the documented edge cases; and a folder of malformed
// layouts, each refused with the view unchanged, applied as documented, or raised as unreadable. Files are
// real files in a temporary folder, read through LoadLayoutFromFile.

#include "TableViewTestSupport.h"

#include "DataGrid/TableView/QuorGridLayoutDocument.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QStringConverter>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>

using namespace Quor;
using namespace Quor::Test;
using Order = TQuorGridSortOrder;

namespace {

// Model column indices 0 to 3 of the fixture's four columns. Snapshots print these numbers, so
// "rules 3,1" reads as amount first, then name.
enum { ColId, ColName, ColCity, ColAmount };

QString Sample(const char* name) {
    // QUOR_LAYOUT_SAMPLES must expand to a string literal, because it is pasted in front of "/%1"
    // at compile time. The file name is inserted as Latin-1.
    return QStringLiteral(QUOR_LAYOUT_SAMPLES "/%1").arg(QLatin1String(name));
}

// Everything a layout can change, as one comparable text.
QString Snapshot(TQuorGridTableView* view) {
    // One part per column, taken in visual order, so the column order is compared as well as each
    // column's own settings.
    QStringList parts;
    for (int i = 0; i < view->GetColumnCountInOrder(); ++i) {
        // The cast is unchecked; every column in the fixture's view is taken to be a table column.
        auto* column = static_cast<TQuorGridTableColumn*>(view->GetColumnInOrder(i));
        parts << QStringLiteral("%1:w%2:s%3:g%4:v%5:a%6")
                     .arg(column->GetIndex())
                     .arg(column->GetWidth())
                     .arg(int(column->GetSortOrder()))
                     .arg(column->GetGroupIndex())
                     .arg(column->IsVisible())
                     .arg(int(column->GetTextAlignment()));
    }
    // Rules are listed by model column in priority order, so the same rules in another priority
    // give a different text.
    const TQuorGridSortColumnRules& rules = view->GetModelController().GetSortRules();
    QStringList sortRules;
    for (int i = 0; i < rules.GetSortRulesCount(); ++i)
        sortRules << QString::number(rules.GetSortRule(i)->DataBinding->GetColumn());
    parts << "rules " + sortRules.join(',');
    const TQuorGridTableViewOptions& options = view->GetOptions();
    // Only these three options go into the text; other options a layout might carry are not
    // compared here.
    parts << QStringLiteral("opts %1 %2 %3")
                 .arg(options.GetGroupsHeader())
                 .arg(options.GetFooterSummaryVisible())
                 .arg(int(options.GetGroupSummaryPlace()));
    // Everything is joined on spaces into one string, so a failed EXPECT_EQ prints both layouts
    // side by side.
    return parts.join(' ');
}

// EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions that return
// void. After a failed save the test goes on with whatever bytes the buffer holds.
QByteArray Save(TQuorDataGrid& grid) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(grid.SaveLayoutToStream(buffer));
    return buffer.data();
}

// An open failure is recorded but the path is still returned. The QFile closes when it goes out of
// scope, so the bytes are on disk before a load reads them.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// Returns an empty array if the file cannot be opened, besides recording the failure.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// A document around the given Columns content.
QByteArray Document(const QByteArray& columns, const QByteArray& after = QByteArray()) {
    // The root carries the namespace, Type and Version a layout needs. `after` goes between
    // Columns and the closing root tag, which is where the depth test puts its Misc element.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<Tavrin:GridStorage xmlns:Tavrin=\"urn:quor:grid-layout:1\" Type=\"layout\" Version=\"1.0\">\n"
           "<Tavrin:Columns>" +
           columns + "</Tavrin:Columns>" + after + "</Tavrin:GridStorage>\n";
}

// Each column is visible, unsorted (SortOrder 0) and ungrouped (GroupIndex -1). The width is raw
// bytes, so cases can pass text such as "wide" or "1e999" that is no integer.
QByteArray ColumnElement(int id, int visualIndex, const QByteArray& width) {
    return QStringLiteral("<Tavrin:Column ID=\"%1\" Visible=\"True\"><Tavrin:TabularData VisualIndex=\"%2\" "
                          "Width=\"%3\" SortOrder=\"0\" GroupIndex=\"-1\"/></Tavrin:Column>")
        .arg(id)
        .arg(visualIndex)
        .arg(QString::fromLatin1(width))
        .toUtf8();
}

// The visual order as model columns.
std::vector<int> VisualOrder(const TQuorGridTableView* view) {
    // For example {3,1,2,0} means amount stands first and id last.
    std::vector<int> order;
    for (int i = 0; i < view->GetColumnCountInOrder(); ++i)
        order.push_back(view->GetColumnInOrder(i)->GetIndex());
    return order;
}

// true means the layout was applied; false means it was refused. Exceptions pass through to the
// caller.
bool Load(TQuorDataGrid& grid, const QByteArray& data) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return grid.LoadLayoutFromStream(buffer);
}

// Each test gets a new fixture, so changes one test makes to the view do not reach the next.
class LayoutStorageTest : public ::testing::Test {
protected:
    void SetUp() override { F = std::make_unique<TTableGridFixture>(30); }
    // Destroys the grid inside TearDown, so any failure while it is torn down is reported against
    // the test.
    void TearDown() override { F.reset(); }
    TQuorGridTableView* View() const { return F->View(); }
    // Looks a column up by model index, not by visual position.
    TQuorGridTableColumn* Column(int i) const { return View()->GetTableColumn(i); }
    std::unique_ptr<TTableGridFixture> F;
};

TEST_F(LayoutStorageTest, EveryOrderOfFourColumnsComesBack) {
    // next_permutation only visits all 24 orders when it starts from the sorted sequence.
    std::vector<int> order = {0, 1, 2, 3};
    int permutations = 0;
    do {
        // Setting positions 0 to 3 in turn yields exactly `order`. Each call moves one column, and
        // the later calls do not disturb the places already set.
        for (int visual = 0; visual < 4; ++visual)
            Column(order[std::size_t(visual)])->SetVisualIndex(visual);
        const QString saved = Snapshot(View());
        const QByteArray document = Save(*F->Grid);
        // Scramble, then load.
        Column(order[0])->SetVisualIndex(3);
        Column(order[3])->SetVisualIndex(0);
        ASSERT_TRUE(Load(*F->Grid, document));
        // On failure the saved document is printed, so the failing permutation can be read off it.
        ASSERT_EQ(Snapshot(View()), saved) << document.toStdString();
        ++permutations;
    } while (std::next_permutation(order.begin(), order.end()));
    // Guards the loop itself: 4! = 24 orders must have been tried.
    EXPECT_EQ(permutations, 24);
}

TEST_F(LayoutStorageTest, WidthsSortPriorityGroupingAndOptionsComeBack) {
    Column(ColName)->SetWidth(140);
    Column(ColAmount)->SetWidth(55);
    // Amount becomes the first sort rule. The shift-click on name then adds a second rule instead
    // of replacing the first.
    Column(ColAmount)->SetSortOrder(Order::SortDescending);
    Column(ColName)->DoClick(TShiftState(ssShift)); // second rule: name after amount
    // City is grouped first and id second, so grouping order is checked as well.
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
    // Id is regrouped alone at index 0, so the load must both add city back and move id to index
    // 1.
    View()->ClearGrouping();
    Column(ColId)->SetGroupIndex(0);
    Column(ColName)->SetWidth(90);
    View()->GetOptions().SetGroupsHeader(true);
    View()->GetOptions().SetFooterSummaryVisible(false);
    // Proves the undo changed the view, so the equality after loading means something.
    ASSERT_NE(Snapshot(View()), saved);
    ASSERT_TRUE(Load(*F->Grid, document));
    EXPECT_EQ(Snapshot(View()), saved);
    // The second rule's priority is written as SortIndex="1" in the document.
    EXPECT_TRUE(document.contains("SortIndex=\"1\"")) << document.toStdString();
}

TEST_F(LayoutStorageTest, AHiddenAndAGroupedColumnComeBackWithOneGroupingEvent) {
    // Removes the column at position 3 until three columns remain: id, name and city.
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
    // The handler is installed only after the manual undo, so it counts only the grouping events
    // the load raises.
    View()->OnGrouping = [&](TQuorGridViewBase*, TQuorGridColumnGroupingArgs&) { ++groupings; };
    ASSERT_TRUE(Load(*F->Grid, document));
    EXPECT_FALSE(Column(ColName)->IsVisible());
    EXPECT_EQ(Column(ColCity)->GetGroupIndex(), 0);
    // Hiding name, grouping city and switching the header must arrive together as a single
    // grouping event.
    EXPECT_EQ(groupings, 1);
    EXPECT_TRUE(View()->GetOptions().GetGroupsHeader());
}

TEST_F(LayoutStorageTest, WidthsAreStoredZoomedAndRestoredAtTheCurrentZoom) {
    Column(ColName)->SetWidth(100);
    // Zoom 2 doubles the displayed width from 100 to 200.
    View()->GetOptions().SetZoomFactor(2);
    ASSERT_EQ(Column(ColName)->GetWidth(), 200);
    const QByteArray document = Save(*F->Grid);
    // The document stores the zoomed width, not the stored width of 100.
    EXPECT_TRUE(document.contains("Width=\"200\"")) << document.toStdString();
    ASSERT_TRUE(Load(*F->Grid, document)); // same zoom: unchanged
    // Loading at the zoom the document was saved at leaves the stored width at 100.
    EXPECT_EQ(Column(ColName)->GetStoredWidth(), 100);
    View()->GetOptions().SetZoomFactor(1);
    // At zoom 1 the saved 200 is applied as the current width, so the stored width also becomes
    // 200.
    ASSERT_TRUE(Load(*F->Grid, document));
    EXPECT_EQ(Column(ColName)->GetWidth(), 200);
    EXPECT_EQ(Column(ColName)->GetStoredWidth(), 200);
}

TEST_F(LayoutStorageTest, TheDocumentHasTheDocumentedShape) {
    // Saves the untouched fixture, so the expected values are its defaults: column 1 at visual
    // index 1 with width 65, a groups header, no footer summary.
    const QByteArray document = Save(*F->Grid);
    const QString text = QString::fromUtf8(document);
    EXPECT_TRUE(text.contains("<Tavrin:GridStorage xmlns:Tavrin=\"urn:quor:grid-layout:1\" Type=\"layout\" "
                              "Version=\"1.0\">"))
        << text.toStdString();
    // Attribute names, values and their order are matched as exact text. Any change in what the
    // writer emits fails here.
    EXPECT_TRUE(text.contains("<Tavrin:Column ID=\"1\" IconApperance=\"IconAlignLeft\" TextAlignment=\"0\" "
                              "TextElideMode=\"3\" Visible=\"True\">"))
        << text.toStdString();
    EXPECT_TRUE(text.contains(
        "<Tavrin:TabularData VisualIndex=\"1\" Width=\"65\" SortOrder=\"0\" GroupIndex=\"-1\"/>"))
        << text.toStdString();
    EXPECT_TRUE(
        text.contains("<Tavrin:Options GroupsHeader=\"True\" FooterSummary=\"False\" GroupSummary=\"0\"/>"))
        << text.toStdString();
}

// Writes beyond a size limit fail (EFBIG) for as long as the guard lives, as on a full disk.
class TFileSizeLimit {
public:
    // Keeps the old limit and the old SIGXFSZ handler for the destructor. Ignoring SIGXFSZ matters
    // because its default action ends the process; ignored, a write past the limit fails with
    // EFBIG instead.
    explicit TFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &FOld);
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = FOld;
        // Only the soft limit changes; the hard limit is kept from FOld.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Restores the limit before the signal handler, so no write can go past the old limit while
    // SIGXFSZ is still ignored.
    ~TFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }
    // Copies are deleted, so each saved limit is restored by exactly one destructor.
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit FOld{};
    void (*FOldHandler)(int) = nullptr;
};

TEST_F(LayoutStorageTest, AFailedSaveLeavesTheOldFileAndAMissingFileRaises) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("layout.xml"));
    ASSERT_TRUE(F->Grid->SaveLayoutToFile(path));
    const QByteArray before = ReadFile(path);
    // The first save must be well over 64 bytes, or the limited save below could succeed whole.
    ASSERT_GT(before.size(), 200);
    // The same file again, with another arrangement, on a disk that takes no more than 64 bytes per file: the
    // save fails part way and the file keeps its old bytes.
    Column(ColName)->SetVisualIndex(3);
    Column(ColAmount)->SetWidth(150);
    {
        // The limit lasts only to the closing brace, so ReadFile and the loads below run without
        // it.
        const TFileSizeLimit full(64);
        EXPECT_THROW(F->Grid->SaveLayoutToFile(path), EQuorGridLayoutError);
    }
    EXPECT_EQ(ReadFile(path), before);
    // Only layout.xml is left in the folder; the failed save leaves no second file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("layout.xml")});
    // The old layout still loads and brings the old arrangement back.
    EXPECT_TRUE(F->Grid->LoadLayoutFromFile(path));
    // Visual index 1 and width 65 are the fixture's defaults, which the first save held.
    EXPECT_EQ(Column(ColName)->GetVisualIndex(), 1);
    EXPECT_EQ(Column(ColAmount)->GetWidth(), 65);
    // A folder that does not exist raises EQuorGridLayoutError on both save and load, instead of
    // returning false.
    EXPECT_THROW(F->Grid->SaveLayoutToFile(QStringLiteral("/nonexistent-folder/layout.xml")),
                 EQuorGridLayoutError);
    EXPECT_THROW(F->Grid->LoadLayoutFromFile(QStringLiteral("/nonexistent-folder/layout.xml")),
                 EQuorGridLayoutError);
}

// Applied: the load returns true and the view changes. Refused: it returns false and the view
// stays as it was. Raised: it throws EQuorGridLayoutError and the view stays as it was.
enum class Outcome { Applied, Refused, Raised };

struct TSampleCase {
    const char* File;
    Outcome Expected;
};

class LayoutSamples : public ::testing::TestWithParam<TSampleCase> {};

TEST_P(LayoutSamples, AreRefusedAppliedOrRaisedAsDocumented) {
    const TSampleCase c = GetParam();
    // Each sample gets its own fixture, so earlier samples cannot affect this one.
    TTableGridFixture f(10);
    TQuorGridTableView* view = f.View();
    const QString before = Snapshot(view);
    if (c.Expected == Outcome::Raised) {
        EXPECT_THROW(f.Grid->LoadLayoutFromFile(Sample(c.File)), EQuorGridLayoutError);
        // A thrown load must also leave every column, rule and option untouched.
        EXPECT_EQ(Snapshot(view), before);
        return;
    }
    bool loaded = false;
    // The assignment sits inside EXPECT_NO_THROW, so an unexpected exception is recorded and
    // `loaded` stays false.
    EXPECT_NO_THROW(loaded = f.Grid->LoadLayoutFromFile(Sample(c.File)));
    EXPECT_EQ(loaded, c.Expected == Outcome::Applied);
    if (c.Expected == Outcome::Refused)
        EXPECT_EQ(Snapshot(view), before);
    else
        EXPECT_NE(Snapshot(view), before);
    // Whatever came in, the order is still a permutation of the columns.
    std::vector<int> order;
    // Duplicate or out-of-range indices in a sample must still leave each of the four model
    // columns in the order exactly once.
    for (int i = 0; i < view->GetColumnCountInOrder(); ++i)
        order.push_back(view->GetColumnInOrder(i)->GetIndex());
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

INSTANTIATE_TEST_SUITE_P(Files, LayoutSamples,
                         ::testing::Values(TSampleCase{"valid.xml", Outcome::Applied},
                                           TSampleCase{"truncated.xml", Outcome::Raised},
                                           TSampleCase{"wrong-root.xml", Outcome::Refused},
                                           TSampleCase{"wrong-namespace.xml", Outcome::Refused},
                                           TSampleCase{"version-1.1.xml", Outcome::Refused},
                                           TSampleCase{"missing-columns.xml", Outcome::Refused},
                                           TSampleCase{"missing-tabulardata.xml", Outcome::Refused},
                                           TSampleCase{"unknown-column-id.xml", Outcome::Applied},
                                           TSampleCase{"unknown-column-unread.xml", Outcome::Applied},
                                           TSampleCase{"second-instance.xml", Outcome::Applied},
                                           TSampleCase{"malformed-instance.xml", Outcome::Refused},
                                           TSampleCase{"duplicate-column-id.xml", Outcome::Refused},
                                           TSampleCase{"duplicate-visual-index.xml", Outcome::Applied},
                                           TSampleCase{"out-of-range-visual-index.xml", Outcome::Applied},
                                           TSampleCase{"duplicate-group-index.xml", Outcome::Applied},
                                           TSampleCase{"out-of-range-group-index.xml", Outcome::Applied},
                                           TSampleCase{"non-numeric-width.xml", Outcome::Refused},
                                           TSampleCase{"huge-number.xml", Outcome::Refused},
                                           TSampleCase{"huge-width.xml", Outcome::Applied},
                                           TSampleCase{"negative-width.xml", Outcome::Applied},
                                           TSampleCase{"non-finite-width.xml", Outcome::Refused},
                                           TSampleCase{"unknown-enumeration.xml", Outcome::Refused},
                                           TSampleCase{"dtd-entities.xml", Outcome::Raised},
                                           TSampleCase{"empty.xml", Outcome::Raised},
                                           TSampleCase{"deep-nesting.xml", Outcome::Raised}),
                         [](const ::testing::TestParamInfo<TSampleCase>& info) {
                             // Builds gtest names. For example, "duplicate-visual-index.xml"
                             // becomes "duplicate_visual_index". Everything from the first '.' is
                             // cut, so "version-1.1.xml" becomes "version_1". Hyphens are replaced
                             // because they are not allowed in gtest names.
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
    // Amount (3) first, then name (1), id (0) and city (2), as the ties above resolve.
    EXPECT_EQ(order, (std::vector<int>{3, 1, 0, 2}));
    // A group index beyond the grouped columns lands last.
    ASSERT_TRUE(F->Grid->LoadLayoutFromFile(Sample("out-of-range-group-index.xml")));
    // City ends up at group index 0, so the last grouped place here is the first one.
    EXPECT_EQ(Column(ColCity)->GetGroupIndex(), 0);
    // A visual index below 0 puts its column first (name, -5), one beyond the last puts it last (id, 99).
    ASSERT_TRUE(F->Grid->LoadLayoutFromFile(Sample("out-of-range-visual-index.xml")));
    // VisualOrder builds a new vector on each call; front and back are read from two separate
    // calls.
    EXPECT_EQ(VisualOrder(View()).front(), ColName);
    EXPECT_EQ(VisualOrder(View()).back(), ColId);
}

// A document nested deeper than a layout can be is raised as unreadable before its tree is built, however
// deep: 100,000 levels took the recursive reader through the stack.
struct TDepthCase {
    const char* Name;
    // Levels counts only the Note elements; the root and Misc add two more levels above them.
    int Levels; // elements nested inside Misc
    bool Loads;
};

class LayoutDepth : public ::testing::TestWithParam<TDepthCase> {};

TEST_P(LayoutDepth, DeeperThanTheLimitRaisesAndLeavesTheViewAlone) {
    const TDepthCase c = GetParam();
    TTableGridFixture f(10);
    const QString before = Snapshot(f.View());
    QByteArray nested;
    // Each level adds 13 bytes for the opening tag and 14 for the closing one, so 30 per level is
    // enough space for the whole string.
    nested.reserve(c.Levels * 30);
    for (int i = 0; i < c.Levels; ++i)
        nested += "<Tavrin:Note>";
    for (int i = 0; i < c.Levels; ++i)
        nested += "</Tavrin:Note>";
    QTemporaryDir dir;
    const QString path =
        WriteFile(dir, QStringLiteral("deep.xml"),
                  Document(ColumnElement(0, 3, "70"), "<Tavrin:Misc>" + nested + "</Tavrin:Misc>"));
    if (c.Loads) {
        EXPECT_TRUE(f.Grid->LoadLayoutFromFile(path)) << c.Name;
        // Checks that the layout really came in, not only that the load returned true.
        EXPECT_EQ(f.View()->GetTableColumn(ColId)->GetVisualIndex(), 3) << c.Name;
        return;
    }
    // A load that throws anything other than EQuorGridLayoutError leaves the test through gtest's
    // own exception handling and fails it.
    try {
        f.Grid->LoadLayoutFromFile(path);
        ADD_FAILURE() << c.Name << ": loaded";
    } catch (const EQuorGridLayoutError& error) {
        // The message must name the configured depth limit, for example "more than 64 levels" if
        // MaxLayoutDepth is 64.
        EXPECT_TRUE(error.Message().contains(QStringLiteral("more than %1 levels").arg(MaxLayoutDepth)))
            << error.Message().toStdString();
    }
    // Also checked after the catch, so a refusal by exception leaves no partly applied layout.
    EXPECT_EQ(Snapshot(f.View()), before) << c.Name;
}

// Root, Misc and the notes: the deepest note of `MaxLayoutDepth - 2` levels stands at the limit.
INSTANTIATE_TEST_SUITE_P(Levels, LayoutDepth,
                         ::testing::Values(TDepthCase{"AtTheLimit", MaxLayoutDepth - 2, true},
                                           TDepthCase{"OneBeyond", MaxLayoutDepth - 1, false},
                                           TDepthCase{"AHundredThousand", 100'000, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Widths through SetWidth: one outside the column's limits (20 to 10000) leaves the width as it was while
// the rest of the document applies; one that is no finite number refuses the document.
struct TWidthCase {
    const char* Name;
    // Raw attribute text, passed through ColumnElement as it stands.
    const char* Width;
    bool Loads;
    // 65 is the fixture's default width, which the ASSERT below checks before loading.
    int Expected; // name's width afterwards
};

class LayoutWidth : public ::testing::TestWithParam<TWidthCase> {};

TEST_P(LayoutWidth, OutsideTheLimitsIsIgnoredAndMalformedRefuses) {
    const TWidthCase c = GetParam();
    TTableGridFixture f(10);
    // The cases' Expected values depend on this starting width.
    ASSERT_EQ(f.View()->GetTableColumn(ColName)->GetWidth(), 65);
    QTemporaryDir dir;
    const QString path =
        WriteFile(dir, QStringLiteral("width.xml"),
                  Document(ColumnElement(ColName, 3, c.Width) + ColumnElement(ColId, 2, "90")));
    EXPECT_EQ(f.Grid->LoadLayoutFromFile(path), c.Loads) << c.Name;
    EXPECT_EQ(f.View()->GetTableColumn(ColName)->GetWidth(), c.Expected) << c.Name;
    // The rest of the document came in with it, or nothing did.
    EXPECT_EQ(f.View()->GetTableColumn(ColName)->GetVisualIndex(), c.Loads ? 3 : 1) << c.Name;
    EXPECT_EQ(f.View()->GetTableColumn(ColId)->GetWidth(), c.Loads ? 90 : 65) << c.Name;
    if (!c.Loads) {
        // Name's ID is 1, so the refusal text must point at that column.
        EXPECT_TRUE(f.View()->GetLayoutRefusal().contains(QStringLiteral("Column 1"))) << c.Name;
    }
}

// 19 and 10001 lie one step outside 20 to 10000. They, -40, and 1e300 (a finite double but beyond
// int) load while leaving 65. INF, NaN and 1e999 (beyond a double's range) refuse the document.
INSTANTIATE_TEST_SUITE_P(Values, LayoutWidth,
                         ::testing::Values(TWidthCase{"InsideTheLimits", "150", true, 150},
                                           TWidthCase{"AtTheMinimum", "20", true, 20},
                                           TWidthCase{"AtTheMaximum", "10000", true, 10000},
                                           TWidthCase{"BelowTheMinimum", "19", true, 65},
                                           TWidthCase{"AboveTheMaximum", "10001", true, 65},
                                           TWidthCase{"Negative", "-40", true, 65},
                                           TWidthCase{"BeyondInt", "1e300", true, 65},
                                           TWidthCase{"NotANumber", "wide", false, 65},
                                           TWidthCase{"Infinite", "INF", false, 65},
                                           TWidthCase{"NaN", "NaN", false, 65},
                                           TWidthCase{"OverflowsADouble", "1e999", false, 65}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Column elements the view has no column for are skipped without being read: what they hold may be anything,
// even what would refuse a column the view has.
TEST_F(LayoutStorageTest, ColumnsTheViewDoesNotHaveAreSkippedUnread) {
    QTemporaryDir dir;
    // Amount at 0 with width 80 and id at 3 with width 90 are the only columns the view has. The
    // unknown IDs 9 and -3, and a second instance of name, carry malformed values that would
    // refuse a real column.
    const QString path = WriteFile(
        dir, QStringLiteral("unknown.xml"),
        Document(
            ColumnElement(ColAmount, 0, "80") +
            "<Tavrin:Column ID=\"9\" Visible=\"maybe\"/>"
            "<Tavrin:Column ID=\"-3\"><Tavrin:TabularData Width=\"wide\"/></Tavrin:Column>"
            "<Tavrin:Column ID=\"1\" Instance=\"1\"><Tavrin:TabularData VisualIndex=\"x\"/></Tavrin:Column>" +
            ColumnElement(ColId, 3, "90")));
    ASSERT_TRUE(F->Grid->LoadLayoutFromFile(path)) << View()->GetLayoutRefusal().toStdString();
    // Amount moved first and id last; name and city keep their places between them.
    EXPECT_EQ(VisualOrder(View()), (std::vector<int>{3, 1, 2, 0}));
    EXPECT_EQ(Column(ColAmount)->GetWidth(), 80);
    EXPECT_EQ(Column(ColId)->GetWidth(), 90);
    // The same malformed content on a column the view has refuses the document.
    const QString bad =
        WriteFile(dir, QStringLiteral("bad.xml"),
                  Document("<Tavrin:Column ID=\"2\" Visible=\"maybe\"/>" + ColumnElement(ColId, 0, "70")));
    const QString before = Snapshot(View());
    EXPECT_FALSE(F->Grid->LoadLayoutFromFile(bad));
    EXPECT_EQ(Snapshot(View()), before);
    // The refusal text is checked in full, so its wording is part of what the test holds.
    EXPECT_EQ(View()->GetLayoutRefusal(),
              QStringLiteral("Column 2 of the layout has a malformed header setting."));
}

// Two view columns on one model column: the document tells them apart, so each comes back to its own column.
TEST_F(LayoutStorageTest, TwoColumnsOnOneModelColumnComeBackEachToItsOwn) {
    // A second view column bound to model column 1, added after the four existing ones.
    TQuorGridTableColumn* second = View()->AddColumn(ColName, QStringLiteral("Name again"));
    ASSERT_NE(second, nullptr);
    Column(ColName)->SetWidth(120);
    second->SetWidth(45);
    second->SetVisualIndex(0);
    Column(ColName)->SetVisible(false);
    Column(ColName)->SetTextAlignment(TAlignment::taRightJustify);
    // Lets queued events run before the snapshot is taken.
    QApplication::processEvents();
    const QString saved = Snapshot(View());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("twice.xml"));
    ASSERT_TRUE(F->Grid->SaveLayoutToFile(path));
    const QByteArray document = ReadFile(path);
    // Both view columns are written with ID 1; only one of them carries Instance="1", which tells
    // them apart.
    EXPECT_EQ(document.count("<Tavrin:Column ID=\"1\""), 2) << document.toStdString();
    EXPECT_EQ(document.count("Instance=\"1\""), 1) << document.toStdString();
    // Undo it all, then load.
    Column(ColName)->SetWidth(65);
    second->SetWidth(65);
    // Visual index 4 is the last of the five columns.
    second->SetVisualIndex(4);
    Column(ColName)->SetVisible(true);
    Column(ColName)->SetTextAlignment(TAlignment::taLeftJustify);
    ASSERT_NE(Snapshot(View()), saved);
    ASSERT_TRUE(F->Grid->LoadLayoutFromFile(path)) << View()->GetLayoutRefusal().toStdString();
    EXPECT_EQ(Snapshot(View()), saved);
    EXPECT_EQ(second->GetVisualIndex(), 0);
    EXPECT_EQ(second->GetWidth(), 45);
    EXPECT_FALSE(Column(ColName)->IsVisible());
    EXPECT_TRUE(second->IsVisible());
}

// Restoring sort rules touches only what differs: the same rules raise no OnSorting, a changed direction one,
// and rules out of their saved order come back in it.
TEST_F(LayoutStorageTest, RestoringSortRulesRaisesOnSortingOnlyForWhatDiffers) {
    Column(ColAmount)->SetSortOrder(Order::SortDescending);
    Column(ColName)->DoClick(TShiftState(ssShift)); // second rule: name after amount
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sorted.xml"));
    ASSERT_TRUE(F->Grid->SaveLayoutToFile(path));
    const QString saved = Snapshot(View());
    ASSERT_TRUE(saved.contains("rules 3,1")) << saved.toStdString();
    QStringList sortings;
    // Each entry is model column and int(order), for example "1:1" for name.
    View()->OnSorting = [&](TQuorGridViewBase*, TQuorGridColumnSortingArgs& args) {
        sortings << QStringLiteral("%1:%2").arg(args.GetColumn()->GetIndex()).arg(int(args.GetOrder()));
    };
    ASSERT_TRUE(F->Grid->LoadLayoutFromFile(path));
    // Identical rules: the load must raise no OnSorting at all.
    EXPECT_EQ(sortings, QStringList());
    EXPECT_EQ(Snapshot(View()), saved);

    // The handler is cleared while the direction is changed by hand, so only the load's events are
    // recorded.
    View()->OnSorting = nullptr;
    Column(ColName)->SetSortOrder(Order::SortDescending); // keeps its place, other direction
    View()->OnSorting = [&](TQuorGridViewBase*, TQuorGridColumnSortingArgs& args) {
        sortings << QStringLiteral("%1:%2").arg(args.GetColumn()->GetIndex()).arg(int(args.GetOrder()));
    };
    ASSERT_TRUE(F->Grid->LoadLayoutFromFile(path));
    // Only name differs, so a single event puts it back to its saved order value 1.
    EXPECT_EQ(sortings, QStringList{QStringLiteral("1:1")});
    EXPECT_EQ(Snapshot(View()), saved);

    View()->OnSorting = nullptr;
    // Clearing amount and sorting it again appends it as the last rule, giving "rules 1,3".
    Column(ColAmount)->SetSortOrder(Order::SortNone);
    Column(ColAmount)->SetSortOrder(Order::SortDescending); // now after name
    ASSERT_TRUE(Snapshot(View()).contains("rules 1,3"));
    // Clears the previous load's entry so only this load's events are compared.
    sortings.clear();
    View()->OnSorting = [&](TQuorGridViewBase*, TQuorGridColumnSortingArgs& args) {
        sortings << QStringLiteral("%1:%2").arg(args.GetColumn()->GetIndex()).arg(int(args.GetOrder()));
    };
    ASSERT_TRUE(F->Grid->LoadLayoutFromFile(path));
    EXPECT_EQ(Snapshot(View()), saved);
    // amount stands first and is in place; name, out of place behind it, is taken off and added again.
    EXPECT_EQ(sortings, (QStringList{QStringLiteral("1:0"), QStringLiteral("1:1")}));
}

TEST_F(LayoutStorageTest, AUtf16DocumentWithItsByteOrderMarkLoads) {
    QFile file(Sample("valid.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The sample is read as UTF-8, so its text can be written out again in UTF-16.
    QString text = QString::fromUtf8(file.readAll());
    // The declaration must match the new encoding, or the reader would be told the wrong one.
    text.replace("encoding=\"UTF-8\"", "encoding=\"UTF-16\"");
    // FF FE is the little-endian byte order mark, so each code unit that follows is written low
    // byte first.
    QByteArray utf16("\xFF\xFE", 2);
    // QString iterates UTF-16 code units, so a surrogate pair would come out as two units in the
    // right order.
    for (const QChar c : text) {
        utf16.append(char(c.unicode() & 0xFF));
        utf16.append(char(c.unicode() >> 8));
    }
    ASSERT_TRUE(Load(*F->Grid, utf16));
    // valid.xml puts amount first and gives name a width of 120; these two values show the
    // document was read.
    EXPECT_EQ(View()->GetColumnInOrder(0)->GetIndex(), ColAmount);
    EXPECT_EQ(Column(ColName)->GetWidth(), 120);
}

} // namespace
