// The banded layout through the grid's XML file: a three-level band tree with column rows and row spans
// comes back whole after the view was rearranged, a column that changed bands lands at its saved row and
// visual index, a hidden band stays hidden whatever the order of the file, and the banded samples of the
// malformed-layout folder are refused with the view unchanged, or applied as documented. A column resized
// last and then removed is never read again by the next layout.

#include "BandedViewTestSupport.h"

#include "DataGrid/TableView/QuorGridLayoutDocument.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

using namespace Quor;
using namespace Quor::Test;

namespace {

QString Sample(const char* name) {
    return QStringLiteral(QUOR_LAYOUT_SAMPLES "/%1").arg(QLatin1String(name));
}

// Everything the banded layout keeps, as one comparable text: the band tree, then each column's band, row,
// span, place in its band, width and visibility.
QString Snapshot(const TQuorGridBandedTableView* view) {
    QStringList parts;
    for (int i = 0; i < view->GetBandCount(); ++i) {
        const TQuorGridTableBand* band = view->GetBand(i);
        parts << QStringLiteral("B%1(%2):p%3:v%4:w%5:%6")
                     .arg(i)
                     .arg(band->GetCaption())
                     .arg(band->GetBandIndex())
                     .arg(view->GetColumnVisualIndex(band))
                     .arg(band->GetWidth())
                     .arg(band->IsVisible());
    }
    for (int i = 0; i < view->GetColumnCount(); ++i) {
        const TQuorGridBandedTableColumn* column = view->GetBandedColumn(i);
        parts << QStringLiteral("C%1:b%2:r%3:s%4:v%5:w%6:%7")
                     .arg(i)
                     .arg(column->GetBandIndex())
                     .arg(column->GetRowIndex())
                     .arg(column->GetRowSpan())
                     .arg(view->GetColumnVisualIndex(column))
                     .arg(column->GetWidth())
                     .arg(column->IsVisible());
    }
    return parts.join(' ');
}

// Root "All" over "Mid" over "Left" (id spanning two rows beside name, city below name) and "Right" (amount);
// a second root "Extra" with no columns.
void MakeThreeLevels(TQuorGridBandedTableView* view) {
    TQuorGridViewUpdate update(*view);
    TQuorGridTableBand* all = view->GetBand(0);
    all->SetCaption("All");
    TQuorGridTableBand* mid = view->AddBand("Mid");
    TQuorGridTableBand* left = view->AddBand("Left");
    TQuorGridTableBand* right = view->AddBand("Right");
    view->AddBand("Extra");
    mid->SetBandIndex(all->GetListIndex());
    left->SetBandIndex(mid->GetListIndex());
    right->SetBandIndex(mid->GetListIndex());
    view->GetBandedColumn(ColAmount)->SetBandIndex(right->GetListIndex());
    view->GetBandedColumn(ColCity)->SetRowIndex(1);
    view->GetBandedColumn(ColId)->SetRowSpan(2);
    view->GetBandedColumn(ColName)->SetVisualIndex(0);
    view->GetBandedColumn(ColName)->SetWidth(110);
}

class BandedLayoutStorage : public ::testing::Test {
protected:
    BandedLayoutStorage()
        : f(20) {}
    TQuorGridBandedTableView* View() const { return f.View(); }
    TBandedGridFixture f;
};

TEST_F(BandedLayoutStorage, AThreeLevelBandLayoutWithRowSpansComesBackThroughTheFile) {
    MakeThreeLevels(View());
    QApplication::processEvents();
    const QString saved = Snapshot(View());
    ASSERT_EQ(View()->GetBand(0)->GetLevelCount(), 2);
    const QString path =
        QDir::temp().filePath(QStringLiteral("banded-layout-%1.xml").arg(QCoreApplication::applicationPid()));
    ASSERT_TRUE(f.Grid->SaveLayoutToFile(path));
    // Rearrange everything: the tree flattened and reversed, rows and spans undone, a band hidden.
    {
        TQuorGridViewUpdate update(*View());
        for (int i = View()->GetBandCount() - 1; i >= 0; --i)
            View()->GetBand(i)->SetBandIndex(-1);
        View()->GetBand(4)->SetBandIndex(3);
        View()->GetBandedColumn(ColId)->SetBandIndex(4);
        View()->GetBandedColumn(ColCity)->SetBandIndex(1);
        View()->GetBandedColumn(ColId)->SetRowSpan(1);
        View()->GetBand(1)->SetVisible(false);
    }
    QApplication::processEvents();
    ASSERT_NE(Snapshot(View()), saved);
    ASSERT_TRUE(f.Grid->LoadLayoutFromFile(path));
    QApplication::processEvents();
    EXPECT_EQ(Snapshot(View()), saved);
    // The header shows it: id spans the two rows of "Left", city sits below name.
    const TRect id = TBandedGridFixture::SiteRect(f.Header(View()->GetBandedColumn(ColId)));
    const TRect name = TBandedGridFixture::SiteRect(f.Header(View()->GetBandedColumn(ColName)));
    const TRect city = TBandedGridFixture::SiteRect(f.Header(View()->GetBandedColumn(ColCity)));
    EXPECT_EQ(id.Height(), 2 * name.Height());
    EXPECT_EQ(city.Top, id.Bottom);
    QFile::remove(path);
}

TEST_F(BandedLayoutStorage, TheDocumentHasTheBandsFirstAndBandedDataPerColumn) {
    MakeThreeLevels(View());
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(f.Grid->SaveLayoutToStream(buffer));
    const QString text = QString::fromUtf8(buffer.data());
    EXPECT_LT(text.indexOf("<Tavrin:Bands>"), text.indexOf("<Tavrin:Columns>"));
    EXPECT_TRUE(text.contains(QRegularExpression(
        R"(<Tavrin:Band ID="2" BID="1" Width="[0-9.]+" VisualIndex="0" IconApperance="IconAlignLeft" )"
        R"(TextAlignment="0" TextElideMode="3" Visible="True"/>)")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(R"(<Tavrin:BandedData BID="2" RowIndex="0" RowSpan="2"/>)"))
        << text.toStdString();
    EXPECT_EQ(text.count("<Tavrin:Band "), 5);
    EXPECT_EQ(text.count("<Tavrin:BandedData "), 4);
}

TEST_F(BandedLayoutStorage, AColumnThatChangedBandsLandsAtItsSavedRowAndVisualIndex) {
    MakeThreeLevels(View());
    // city on the second row of "Left" after name; then it moves to "Right" in front of amount.
    const QString saved = Snapshot(View());
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(f.Grid->SaveLayoutToStream(buffer));
    TQuorGridBandedTableColumn* city = View()->GetBandedColumn(ColCity);
    city->SetBandIndex(3);
    city->SetVisualIndex(0);
    ASSERT_EQ(city->GetBandIndex(), 3);
    buffer.close();
    buffer.open(QIODevice::ReadOnly);
    ASSERT_TRUE(f.Grid->LoadLayoutFromStream(buffer));
    EXPECT_EQ(city->GetBandIndex(), 2);
    EXPECT_EQ(city->GetRowIndex(), 1);
    EXPECT_EQ(TBandedGridFixture::Rows(View(), View()->GetBand(2)), "name id | city");
    EXPECT_EQ(Snapshot(View()), saved);
}

enum class Outcome { Applied, Refused };

struct TSampleCase {
    const char* File;
    Outcome Expected;
};

class BandedLayoutSamples : public ::testing::TestWithParam<TSampleCase> {};

// The samples are written for bands 0 { 1 (id, name), 2 (city, amount) }.
TEST_P(BandedLayoutSamples, AreRefusedWithTheViewUnchangedOrAppliedAsDocumented) {
    const TSampleCase c = GetParam();
    TBandedGridFixture f(10);
    TQuorGridBandedTableView* view = f.View();
    {
        TQuorGridViewUpdate update(*view);
        view->AddBand("Left")->SetBandIndex(0);
        view->AddBand("Right")->SetBandIndex(0);
        view->GetBandedColumn(ColCity)->SetBandIndex(2);
        view->GetBandedColumn(ColAmount)->SetBandIndex(2);
    }
    const QString before = Snapshot(view);
    bool loaded = false;
    EXPECT_NO_THROW(loaded = f.Grid->LoadLayoutFromFile(Sample(c.File)));
    EXPECT_EQ(loaded, c.Expected == Outcome::Applied);
    if (c.Expected == Outcome::Refused)
        EXPECT_EQ(Snapshot(view), before);
    else
        EXPECT_NE(Snapshot(view), before);
    // Whatever came in, the bands form a tree and every column of a band has dense rows.
    for (int i = 0; i < view->GetBandCount(); ++i) {
        const TQuorGridTableBand* band = view->GetBand(i);
        EXPECT_NE(view->GetTopLevelBand(band), nullptr);
        std::vector<bool> used(band->GetNestedColumns().size() + 1, false);
        for (const TQuorGridBandedTableColumn* column : band->GetNestedColumns()) {
            ASSERT_LT(std::size_t(column->GetRowIndex()), used.size());
            used[std::size_t(column->GetRowIndex())] = true;
        }
        for (std::size_t row = 1; row < used.size(); ++row)
            EXPECT_TRUE(!used[row] || used[row - 1]) << c.File << " band " << i << " row " << row;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BandedLayoutSamples,
                         ::testing::Values(TSampleCase{"banded-valid.xml", Outcome::Applied},
                                           TSampleCase{"banded-missing-bands.xml", Outcome::Refused},
                                           TSampleCase{"banded-missing-bandeddata.xml", Outcome::Refused},
                                           TSampleCase{"banded-band-cycle.xml", Outcome::Refused},
                                           TSampleCase{"banded-own-parent.xml", Outcome::Refused},
                                           TSampleCase{"banded-duplicate-band-id.xml", Outcome::Refused},
                                           TSampleCase{"banded-unknown-parent.xml", Outcome::Applied},
                                           TSampleCase{"banded-unknown-column-band.xml", Outcome::Applied},
                                           TSampleCase{"banded-unknown-band-foreign-parent.xml",
                                                       Outcome::Applied},
                                           TSampleCase{"banded-huge-row-span.xml", Outcome::Refused},
                                           TSampleCase{"banded-negative-row-index.xml", Outcome::Refused},
                                           TSampleCase{"banded-non-numeric-band-width.xml", Outcome::Refused},
                                           TSampleCase{"banded-unknown-band-id.xml", Outcome::Applied},
                                           TSampleCase{"banded-sparse-rows.xml", Outcome::Applied}),
                         [](const ::testing::TestParamInfo<TSampleCase>& info) {
                             std::string name = info.param.File;
                             name = name.substr(0, name.find('.'));
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(BandedLayoutSample, SparseRowsAreCompactedInTheirSavedOrder) {
    TBandedGridFixture f(10);
    TQuorGridBandedTableView* view = f.View();
    {
        TQuorGridViewUpdate update(*view);
        view->AddBand("Left")->SetBandIndex(0);
        view->AddBand("Right")->SetBandIndex(0);
        view->GetBandedColumn(ColCity)->SetBandIndex(2);
        view->GetBandedColumn(ColAmount)->SetBandIndex(2);
    }
    ASSERT_TRUE(f.Grid->LoadLayoutFromFile(Sample("banded-sparse-rows.xml")));
    // amount at row 7 and city at row 3 of "Right": two rows, city's first.
    EXPECT_EQ(TBandedGridFixture::Rows(view, view->GetBand(2)), "city | amount");
}

// What names no band of the view is skipped and the rest applies: a band whose parent is not there keeps its
// parent, a column whose band is not there keeps its band, a band that is not there is not read.
TEST(BandedLayoutSample, WhatNamesNoBandIsSkippedAndTheRestApplies) {
    struct TCase {
        const char* File;
        std::function<void(const TQuorGridBandedTableView*)> Check;
    };
    const TCase cases[] = {
        {"banded-unknown-parent.xml",
         [](const TQuorGridBandedTableView* view) {
             EXPECT_EQ(view->GetBand(1)->GetBandIndex(), 0); // BID 9: stays under band 0
             EXPECT_EQ(view->GetBand(2)->GetBandIndex(), 0);
             EXPECT_EQ(view->GetBandedColumn(ColId)->GetRowSpan(), 2);
         }},
        {"banded-unknown-column-band.xml",
         [](const TQuorGridBandedTableView* view) {
             EXPECT_EQ(view->GetBandedColumn(ColAmount)->GetBandIndex(), 2); // BID 9: stays in "Right"
             EXPECT_TRUE(view->GetBandedColumn(ColAmount)->IsVisible());
             EXPECT_EQ(view->GetBandedColumn(ColCity)->GetBandIndex(), 2);
             EXPECT_EQ(view->GetBandedColumn(ColId)->GetRowSpan(), 2);
         }},
        {"banded-unknown-band-foreign-parent.xml",
         [](const TQuorGridBandedTableView* view) {
             EXPECT_EQ(view->GetBandCount(), 3);
             EXPECT_EQ(view->GetColumnVisualIndex(view->GetBand(2)), 0); // the bands it has came in
             EXPECT_EQ(view->GetBandedColumn(ColId)->GetRowSpan(), 2);
         }},
    };
    for (const TCase& c : cases) {
        TBandedGridFixture f(10);
        TQuorGridBandedTableView* view = f.View();
        {
            TQuorGridViewUpdate update(*view);
            view->AddBand("Left")->SetBandIndex(0);
            view->AddBand("Right")->SetBandIndex(0);
            view->GetBandedColumn(ColCity)->SetBandIndex(2);
            view->GetBandedColumn(ColAmount)->SetBandIndex(2);
        }
        ASSERT_TRUE(f.Grid->LoadLayoutFromFile(Sample(c.File)))
            << c.File << " " << view->GetLayoutRefusal().toStdString();
        SCOPED_TRACE(c.File);
        c.Check(view);
    }
}

// Showing a band shows what lies below it; a child listed before its parent (bands are written in visual
// order, and the child is first among its siblings) must still come back hidden.
TEST_F(BandedLayoutStorage, AHiddenBandStaysHiddenWhenItsChildComesFirstInTheFile) {
    TQuorGridTableBand* parent = View()->AddBand(QStringLiteral("Parent"));
    TQuorGridTableBand* child = View()->AddBand(QStringLiteral("Child"));
    child->SetBandIndex(parent->GetListIndex());
    View()->GetBandedColumn(ColCity)->SetBandIndex(child->GetListIndex());
    child->SetVisible(false);
    QApplication::processEvents();
    ASSERT_TRUE(parent->IsVisible());
    const QString saved = Snapshot(View());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hidden.xml"));
    ASSERT_TRUE(f.Grid->SaveLayoutToFile(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray document = file.readAll();
    ASSERT_LT(document.indexOf("<Tavrin:Band ID=\"2\""), document.indexOf("<Tavrin:Band ID=\"1\""))
        << document.toStdString();
    parent->SetVisible(false); // hides the child with it
    QApplication::processEvents();
    ASSERT_NE(Snapshot(View()), saved);
    ASSERT_TRUE(f.Grid->LoadLayoutFromFile(path)) << View()->GetLayoutRefusal().toStdString();
    QApplication::processEvents();
    EXPECT_TRUE(parent->IsVisible());
    EXPECT_FALSE(child->IsVisible());
    EXPECT_FALSE(View()->IsColumnVisible(View()->GetBandedColumn(ColCity)));
    EXPECT_EQ(Snapshot(View()), saved);
}

// The view remembers the item resized last for the next layout. With auto width, a column resized and then
// removed within one update is freed when the update ends, before the layout that reads the remembered item
// (the sanitizer build reports a use after free when the view keeps it).
TEST_F(BandedLayoutStorage, AColumnResizedLastAndThenRemovedIsNotReadByTheNextLayout) {
    const TTwoLevelBands bands = MakeTwoLevelBands(View());
    View()->GetOptions().SetColumnAutoWidth(true);
    QApplication::processEvents();
    for (int round = 0; round < 3; ++round) {
        TQuorGridBandedTableColumn* victim = View()->GetBandedColumn(0);
        const int model = victim->GetDataBinding()->GetColumn();
        {
            TQuorGridViewUpdate update(*View());
            victim->SetWidth(victim->GetWidth() - 10);
            View()->RemoveColumn(victim);
        }
        QApplication::processEvents();
        f.Grid->grab();
        // A new column may be allocated where the removed one was; it must not be taken for it.
        View()
            ->AddColumn(model, QStringLiteral("again %1").arg(round))
            ->SetBandIndex(bands.Who->GetListIndex());
        QApplication::processEvents();
        f.Grid->grab();
    }
    EXPECT_EQ(View()->GetColumnCount(), 4);
    // The bands still fill the header as auto width wants.
    EXPECT_LE(View()->CalculateMinHeaderWidth(), f.Root()->GetHeader()->GetColumnsWidth());
    EXPECT_GT(bands.Who->GetWidth(), 0);
}

} // namespace
