#pragma once
// A real grid bound to a real SQLite file: a table of people with a name, a city (a few values, for
// grouping) and an amount, made fresh in a temporary folder; helpers that click and type through the host
// the way a user would and read back what the grid shows.

#include "DataTestSupport.h"

#include "DataGrid/TableView/QuorGridTableRowGraphics.h"
#include "DataGrid/TableView/QuorGridTableView.h"
#include "DataGrid/TableView/QuorGridTableViewGraphic.h"
#include "DataGrid/View/QuorDataGrid.h"
#include "Platform/Data/DataSource.h"
#include "Platform/Data/SQLConnection.h"
#include "Platform/Data/SQLTable.h"

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sqlite3.h>

namespace Quor::Test {

inline QString CityOf(int id) {
    static const char* cities[] = {"Arden", "Bel", "Cray", "Dun", "Esk"};
    return QString::fromLatin1(cities[id % 5]);
}

// Writes `rows` people (ids 1..rows, names "Person 000001"...) into a new SQLite file.
inline void MakePeopleFile(const QString& path, int rows) {
    TRawDatabase db(path);
    db.Exec("CREATE TABLE people (id INTEGER PRIMARY KEY, name TEXT, city TEXT, amount REAL)");
    db.Exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO people SELECT i, printf('Person %06d', i), "
                           "CASE i % 5 WHEN 0 THEN 'Arden' WHEN 1 THEN 'Bel' WHEN 2 THEN 'Cray' "
                           "WHEN 3 THEN 'Dun' ELSE 'Esk' END, (i % 97) * 1.5 FROM n")
                .arg(rows));
}

// One value of a file as SQLite itself reads it, through its own C interface ("<null>" for NULL, empty when
// the query gives no row).
inline QString FileText(const QString& path, const QString& sql) {
    sqlite3* db = nullptr;
    QString result;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            result = text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QStringLiteral("<null>");
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

// Host pixels to a grid's logical coordinates.
inline QPoint LogicalPoint(const TQuorDataGrid& grid, const TPoint& pixel) {
    const float scale = grid.GetScaleFactor();
    return QPoint(int((pixel.X + 0.5) / scale), int((pixel.Y + 0.5) / scale));
}

// Presses at `from`, moves past the drag threshold and on to `to`; `during` runs before the release.
inline void DragWithMouse(QWidget* widget, const QPoint& from, const QPoint& to,
                          const std::function<void()>& during = {}) {
    QTest::mouseMove(widget, from);
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(widget, from + QPoint(8, 0));
    QApplication::processEvents();
    QTest::mouseMove(widget, to);
    QApplication::processEvents();
    if (during)
        during();
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, to);
    QApplication::processEvents();
}

class TTableGridFixture {
public:
    explicit TTableGridFixture(int rows, QSize size = QSize(600, 300),
                               std::unique_ptr<TQuorDataGrid> grid = nullptr) {
        EXPECT_TRUE(FDir.isValid());
        FPath = FDir.filePath("people.db");
        MakePeopleFile(FPath, rows);
        Connection.SetParams({"Database=" + FPath, "DriverID=SQLite"});
        Table.SetConnection(&Connection);
        Table.SetTableName("people");
        Table.Open();
        Source.SetDataSet(&Table);
        Grid = grid ? std::move(grid) : std::make_unique<TQuorDataGrid>();
        Grid->resize(size);
        Grid->SetViewType(TQuorCustomDataGrid::TQuorGridViewType::TableView);
        View()->SetDataSource(&Source);
        Grid->show();
        QApplication::processEvents();
    }
    ~TTableGridFixture() {
        if (Grid && View())
            View()->SetDataSource(nullptr);
        Grid.reset();
    }

    TQuorGridTableView* View() const { return static_cast<TQuorGridTableView*>(Grid->GetRootView()); }
    TQuorGridTableViewGraphic* Root() const { return View()->GetTableGraphic(); }
    TQuorGridVirtualRowsLayout& Rows() const { return Root()->GetRowsLayout(); }
    const QString& Path() const { return FPath; }

    // Host pixels to the widget's logical coordinates.
    QPoint Logical(const TPoint& pixel) const { return LogicalPoint(*Grid, pixel); }
    // The centre of a primitive in host pixels.
    static TPoint Centre(const TQuorGraphicPrimitive* primitive) {
        return primitive->MapToSite(TPoint(primitive->GetWidth() / 2, primitive->GetHeight() / 2));
    }
    // The pointer moves over the primitive first, as a user's does.
    void Click(const TQuorGraphicPrimitive* primitive, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QPoint point = Logical(Centre(primitive));
        QTest::mouseMove(Grid.get(), point);
        QApplication::processEvents();
        QTest::mouseClick(Grid.get(), Qt::LeftButton, modifiers, point);
        QApplication::processEvents();
    }
    // A point of a primitive at fractions of its size, in the widget's logical coordinates.
    QPoint At(const TQuorGraphicPrimitive* primitive, double fx, double fy = 0.5) const {
        return Logical(
            primitive->MapToSite(TPoint(int(primitive->GetWidth() * fx), int(primitive->GetHeight() * fy))));
    }
    // Presses at `from`, moves past the drag threshold and on to `to`; `during` runs before the release.
    void Drag(const QPoint& from, const QPoint& to, const std::function<void()>& during = {}) {
        DragWithMouse(Grid.get(), from, to, during);
    }
    // The captions of the visible columns in visual order.
    QStringList Order() const {
        QStringList names;
        for (TQuorGridTableColumnBase* column : View()->GetVisibleColumnsInOrder())
            names << column->GetCaption();
        return names;
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Grid.get(), Qt::Key(key), modifiers);
        QApplication::processEvents();
    }
    // The cell primitive showing (row, column) now, nil when none.
    TQuorGridTableCellGraphic* Cell(int row, int column) const { return Rows().GetCellGraphic(row, column); }
    QString CellText(int row, int column) const {
        TQuorGridTableCellGraphic* cell = Cell(row, column);
        if (!cell)
            return QString();
        if (cell->IsDirty())
            cell->LoadData();
        return cell->GetDisplayText();
    }

    TSQLConnection Connection;
    TSQLTable Table;
    TDataSource Source;
    std::unique_ptr<TQuorDataGrid> Grid;

private:
    QTemporaryDir FDir;
    QString FPath;
};

// A table view that records what the editor framework would be asked to do.
class TRecordingTableView : public TQuorGridTableView {
public:
    using TQuorGridTableView::TQuorGridTableView;
    bool IsNewRowEditing() const override { return NewRowEditing; }
    bool ShowNewRowEditor() override {
        ++StartCalls;
        NewRowEditing = true;
        return true;
    }
    bool CloseNewRowEditor() override {
        ++CloseCalls;
        NewRowEditing = false;
        return true;
    }
    bool NewRowEditing = false;
    int StartCalls = 0;
    int CloseCalls = 0;
};

class TRecordingGrid : public TQuorDataGrid {
protected:
    std::unique_ptr<TQuorGridViewBase> CreateView(TQuorGridViewType type) override {
        if (type != TQuorGridViewType::TableView)
            return nullptr;
        auto view = std::make_unique<TRecordingTableView>(this);
        view->AfterConstruction();
        return view;
    }
};

} // namespace Quor::Test
