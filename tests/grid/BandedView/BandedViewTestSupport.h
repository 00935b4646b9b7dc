#pragma once
// A banded grid on the SQLite people table (id, name, city, amount) of the table view's tests, with helpers
// that drag headers through the host as a user would and read back where bands, headers and cells are.

#include "../TableView/TableViewTestSupport.h"

#include "DataGrid/BandedView/QuorGridBandedHeaderGraphic.h"
#include "DataGrid/BandedView/QuorGridBandedTableView.h"

#include <functional>

namespace Quor::Test {

enum { ColId, ColName, ColCity, ColAmount };

class TBandedGridFixture {
public:
    explicit TBandedGridFixture(int rows, QSize size = QSize(700, 320)) {
        EXPECT_TRUE(FDir.isValid());
        const QString path = FDir.filePath("people.db");
        MakePeopleFile(path, rows);
        Connection.SetParams({"Database=" + path, "DriverID=SQLite"});
        Table.SetConnection(&Connection);
        Table.SetTableName("people");
        Table.Open();
        Source.SetDataSet(&Table);
        Grid = std::make_unique<TQuorDataGrid>();
        Grid->resize(size);
        Grid->SetViewType(TQuorCustomDataGrid::TQuorGridViewType::BandedTableView);
        View()->SetDataSource(&Source);
        Grid->show();
        QApplication::processEvents();
    }
    ~TBandedGridFixture() {
        if (Grid && View())
            View()->SetDataSource(nullptr);
        Grid.reset();
    }

    TQuorGridBandedTableView* View() const {
        return static_cast<TQuorGridBandedTableView*>(Grid->GetRootView());
    }
    TQuorGridBandedTableViewGraphic* Root() const {
        return static_cast<TQuorGridBandedTableViewGraphic*>(View()->GetTableGraphic());
    }
    TQuorGridBandedTableColumn* Column(int index) const { return View()->GetBandedColumn(index); }
    TQuorGridColumnPrimitive* Header(const TQuorGridColumnBase* item) const { return item->GetGPrimitive(); }
    // The header's rectangle in host pixels.
    static TRect SiteRect(const TQuorGraphicPrimitive* primitive) {
        const TPoint topLeft = primitive->MapToSite(TPoint());
        return TRect(topLeft.X, topLeft.Y, topLeft.X + primitive->GetWidth(),
                     topLeft.Y + primitive->GetHeight());
    }
    // The cell of (row, column) in host pixels, relative to its data row.
    TRect CellRect(int row, int column) const {
        TQuorGridTableCellGraphic* cell = Root()->GetRowsLayout().GetCellGraphic(row, column);
        return cell ? cell->GetRect() : TRect();
    }
    QPoint Logical(const TPoint& pixel) const { return LogicalPoint(*Grid, pixel); }
    // A point inside a primitive at fractions of its size, in the widget's logical coordinates.
    QPoint At(const TQuorGraphicPrimitive* primitive, double fx, double fy = 0.5) const {
        return Logical(
            primitive->MapToSite(TPoint(int(primitive->GetWidth() * fx), int(primitive->GetHeight() * fy))));
    }
    // Presses at `from`, moves past the drag threshold and on to `to`; `during` runs before the release.
    void Drag(const QPoint& from, const QPoint& to, const std::function<void()>& during = {}) {
        DragWithMouse(Grid.get(), from, to, during);
    }
    TQuorGridBandedTableDragColumnObject* DragObject() const {
        return dynamic_cast<TQuorGridBandedTableDragColumnObject*>(Grid->GetDragDropObject());
    }
    // Captions of the columns of a band, row by row: "id name | city" for two rows.
    static QString Rows(const TQuorGridBandedTableView* view, const TQuorGridTableBand* band) {
        QStringList rows;
        for (int row = 0; row < view->GetColumnRowCount(band); ++row) {
            QStringList names;
            for (const TQuorGridBandedTableColumn* column : band->GetNestedColumns())
                if (view->GetColumnRowIndex(column) == row && column->IsVisible())
                    names << column->GetCaption();
            rows << names.join(' ');
        }
        return rows.join(QStringLiteral(" | "));
    }

    TSQLConnection Connection;
    TSQLTable Table;
    TDataSource Source;
    std::unique_ptr<TQuorDataGrid> Grid;

private:
    QTemporaryDir FDir;
};

// Two band levels: root "Person" (the default band, renamed) over "Who" (id, name) and "Where" (city,
// amount), every column on the first row.
struct TTwoLevelBands {
    TQuorGridTableBand* Person = nullptr;
    TQuorGridTableBand* Who = nullptr;
    TQuorGridTableBand* Where = nullptr;
};

inline TTwoLevelBands MakeTwoLevelBands(TQuorGridBandedTableView* view) {
    TQuorGridViewUpdate update(*view);
    TTwoLevelBands bands;
    bands.Person = view->GetBand(0);
    bands.Person->SetCaption(QStringLiteral("Person"));
    bands.Who = view->AddBand(QStringLiteral("Who"));
    bands.Where = view->AddBand(QStringLiteral("Where"));
    bands.Who->SetBandIndex(bands.Person->GetListIndex());
    bands.Where->SetBandIndex(bands.Person->GetListIndex());
    view->GetBandedColumn(ColId)->SetBandIndex(bands.Who->GetListIndex());
    view->GetBandedColumn(ColName)->SetBandIndex(bands.Who->GetListIndex());
    view->GetBandedColumn(ColCity)->SetBandIndex(bands.Where->GetListIndex());
    view->GetBandedColumn(ColAmount)->SetBandIndex(bands.Where->GetListIndex());
    return bands;
}

} // namespace Quor::Test
