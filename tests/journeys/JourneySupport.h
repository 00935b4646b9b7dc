#pragma once
// Kelvadi as a person meets it: the program's main form as a top-level window that a window manager
// manages, on a copy of the demo database the build makes, and a hand that moves the pointer, clicks,
// drags, turns the wheel and types. What the grid shows is read from the cells and group rows on screen;
// what reached the file is read back through SQLite's own C interface.

#include "KelvadiInput.h"
#include "QuorTestPrinters.h"

#include "DataGrid/TableView/QuorGridTableGroupPanel.h"
#include "Platform/QuorServices.h"

#include <QFile>
#include <QMenu>
#include <QScreen>
#include <QWheelEvent>
#include <QWindow>

#include <sqlite3.h>

namespace QuorJourney {

using namespace Quor;
using namespace QuorDemoTest;

// How long a person's eye waits for the window system to answer: an exposed window, a hover, a pop-up.
constexpr int WindowSystemWaitMs = 5000;
// Pointer moves of a drag, after the press: a hand passes through many points on its way.
constexpr int DragSteps = 8;
// One notch of a mouse wheel, in eighths of a degree.
constexpr int WheelNotch = 120;

// ---------------------------------------------------------------------------------------------------------
// The file as SQLite reads it.

// Rows of a query's first column as texts ("<null>" for NULL), straight from the file.
inline QStringList FileColumn(const QString& path, const QString& sql) {
    sqlite3* db = nullptr;
    QStringList result;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK)
            while (sqlite3_step(statement) == SQLITE_ROW) {
                const unsigned char* text = sqlite3_column_text(statement, 0);
                result << (text ? QString::fromUtf8(reinterpret_cast<const char*>(text))
                                : QStringLiteral("<null>"));
            }
        else
            ADD_FAILURE() << "SQLite: " << sqlite3_errmsg(db) << " in " << sql.toStdString();
        sqlite3_finalize(statement);
    } else {
        ADD_FAILURE() << "SQLite cannot open " << path.toStdString();
    }
    sqlite3_close(db);
    return result;
}

inline int FileCount(const QString& path, const QString& sql) {
    const QStringList values = FileColumn(path, sql);
    return values.size() == 1 ? values.front().toInt() : -1;
}

// ---------------------------------------------------------------------------------------------------------
// The hand on the mouse.

// Where the pointer is and whether its left button is held. Synthetic events neither press the X server's
// buttons nor move its pointer while a button is held, so the grid asks this hand instead of the server
// (the platform's mouse service is there to be replaced by tests).
class TPointer {
public:
    QPoint Global() const { return FGlobal; }
    bool IsLeftDown() const { return FLeftDown; }

    // Moves over a point of a widget. With no button held the X server's pointer moves too, so the widget
    // hears of it as of a real move, after the server's round trip.
    void MoveTo(QWidget* widget, const QPoint& local) {
        FGlobal = widget->mapToGlobal(local);
        QTest::mouseMove(widget, local);
        Settle();
    }
    void Press(QWidget* widget, const QPoint& local, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        FGlobal = widget->mapToGlobal(local);
        if (button == Qt::LeftButton)
            FLeftDown = true;
        QTest::mousePress(widget, button, modifiers, local);
        Settle();
    }
    void Release(QWidget* widget, const QPoint& local, Qt::MouseButton button = Qt::LeftButton,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        FGlobal = widget->mapToGlobal(local);
        if (button == Qt::LeftButton)
            FLeftDown = false;
        QTest::mouseRelease(widget, button, modifiers, local);
        Settle();
    }
    // Moves there, then presses and releases.
    void Click(QWidget* widget, const QPoint& local, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        MoveTo(widget, local);
        Press(widget, local, Qt::LeftButton, modifiers);
        Release(widget, local, Qt::LeftButton, modifiers);
    }
    // Presses at `from`, passes through DragSteps points on the way to `to` and releases there.
    void Drag(QWidget* widget, const QPoint& from, const QPoint& to) {
        MoveTo(widget, from);
        Press(widget, from);
        for (int step = 1; step <= DragSteps; ++step)
            MoveHeld(widget, from + (to - from) * step / DragSteps);
        Release(widget, to);
    }
    // A click as the window system delivers it, through the widget's window: Qt decides who gets it (an
    // open pop-up closes at a press outside itself).
    void ClickThroughWindow(QWidget* widget, const QPoint& local) {
        MoveTo(widget, local);
        QWindow* window = widget->window()->windowHandle();
        const QPoint inWindow = window->mapFromGlobal(FGlobal);
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, inWindow);
        Settle();
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, inWindow);
        Settle();
    }
    // A right click as the window system delivers it: through the widget's window, so that Qt turns the
    // press into the context-menu event as it does for a real button (an event sent to the widget itself
    // would only be a press).
    void RightClick(QWidget* widget, const QPoint& local) {
        MoveTo(widget, local);
        QWindow* window = widget->window()->windowHandle();
        QTest::mousePress(window, Qt::RightButton, Qt::NoModifier, window->mapFromGlobal(FGlobal));
        Settle();
        // The menu that opened takes the release, as it takes every event while it is up.
        QWidget* popup = QApplication::activePopupWidget();
        QWidget* receiver = popup ? popup : widget;
        QTest::mouseRelease(receiver, Qt::RightButton, Qt::NoModifier, receiver->mapFromGlobal(FGlobal));
        Settle();
    }
    // Turns the wheel over a point of a widget by whole notches (up is positive): one event a notch, as a
    // wheel sends them.
    void Wheel(QWidget* widget, const QPoint& local, int notches, Qt::KeyboardModifiers modifiers) {
        MoveTo(widget, local);
        const QPoint notch(0, notches > 0 ? WheelNotch : -WheelNotch);
        for (int turned = 0; turned < std::abs(notches); ++turned) {
            QWheelEvent event(QPointF(local), QPointF(FGlobal), QPoint(), notch, Qt::NoButton, modifiers,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(widget, &event);
            Settle();
        }
    }

private:
    void MoveHeld(QWidget* widget, const QPoint& local) {
        FGlobal = widget->mapToGlobal(local);
        QTest::mouseMove(widget, local);
        Settle();
    }

    QPoint FGlobal{-1, -1};
    bool FLeftDown = false;
};

class TPointerMouseService : public IQuorMouseService {
public:
    explicit TPointerMouseService(const TPointer& pointer)
        : FPointer(pointer) {}
    QPointF GetMousePos() const override { return QPointF(FPointer.Global()); }
    bool IsLeftButtonDown() const override { return FPointer.IsLeftDown(); }

private:
    const TPointer& FPointer;
};

// A point of a primitive at fractions of its size, in its grid widget's coordinates.
inline QPoint PointOf(const TQuorDataGrid& grid, const TQuorGraphicPrimitive* primitive, double fx = 0.5,
                      double fy = 0.5) {
    const TPoint pixel =
        primitive->MapToSite(TPoint(int(primitive->GetWidth() * fx), int(primitive->GetHeight() * fy)));
    const float scale = grid.GetScaleFactor();
    return QPoint(int((pixel.X + 0.5) / scale), int((pixel.Y + 0.5) / scale));
}

// A number as the grid shows it ("1,304") as the file holds it ("1304").
inline QString Digits(QString shown) {
    shown.remove(QLatin1Char(','));
    return shown;
}

// ---------------------------------------------------------------------------------------------------------
// Kelvadi on its own copy of the demo database.

inline QString SourceDatabase() {
    return QStringLiteral(QUOR_DEMO_DATABASE);
}

class TKelvadiJourney : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "needs a real X server";
        ASSERT_TRUE(QFile::exists(SourceDatabase())) << "build the target demo_database first";
        ASSERT_TRUE(FDir.isValid());
        FPath = FDir.filePath(QStringLiteral("database.sqlite"));
        ASSERT_TRUE(QFile::copy(SourceDatabase(), FPath));
        QFile::setPermissions(FPath, QFile::ReadOwner | QFile::WriteOwner);
        FPreviousMouse = Services().SetMouse(std::make_unique<TPointerMouseService>(Pointer));
        Form = std::make_unique<TMainForm>(FPath);
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get(), WindowSystemWaitMs));
        // A window manager puts its frame around the window; without one the frame is the window itself.
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return Form->frameGeometry() != Form->geometry(); }, WindowSystemWaitMs))
            << "no window manager: run under scripts/run-with-openbox.sh";
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get(), WindowSystemWaitMs));
        Settle();
        // Every journey starts with the table's first record at the top.
        ASSERT_GT(View()->GetRowCount(), 0);
        ASSERT_EQ(ShownIds().value(0), QStringLiteral("1"));
    }
    void TearDown() override {
        Form.reset();
        Services().SetMouse(std::move(FPreviousMouse));
    }

    TQuorDataGrid* Grid() const { return Form->GetGrid(); }
    TQuorGridTableView* View() const { return Form->GetView(); }
    TQuorGridTableViewGraphic* Root() const { return View()->GetTableGraphic(); }
    const QString& Path() const { return FPath; }

    TQuorGridTableColumn* Column(const QString& name) const {
        return static_cast<TQuorGridTableColumn*>(View()->GetColumnByModelColumnName(name));
    }
    TQuorGraphicPrimitive* Header(const QString& name) const { return Column(name)->GetGPrimitive(); }
    TQuorGridTableGroupPanelGraphic* GroupPanel() const { return Root()->GetHeader()->GetGroupPanel(); }

    // A point of a primitive at fractions of its size, in the grid widget's coordinates.
    QPoint At(const TQuorGraphicPrimitive* primitive, double fx = 0.5, double fy = 0.5) const {
        return PointOf(*Grid(), primitive, fx, fy);
    }
    void ClickOn(const TQuorGraphicPrimitive* primitive, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Pointer.Click(Grid(), At(primitive), modifiers);
    }
    // The cell of a grid row and a column on screen.
    TQuorGridTableCellGraphic* Cell(int row, const QString& column) const {
        return Root()->GetRowsLayout().GetCellGraphic(row, ColumnIndex(View(), column));
    }

    // What the rows on screen show, top to bottom: a data row's text in the column, a group row's text in
    // brackets. Rows cut off at the bottom count as shown.
    QStringList ShownRowsOf(const QString& column) const {
        QApplication::processEvents();
        TQuorGridVirtualRowsLayout& rows = Root()->GetRowsLayout();
        QStringList shown;
        for (int row = rows.GetTopRow(); row >= 0 && row <= rows.GetBottomRow(); ++row) {
            const TQuorGridRow* gridRow = View()->GetRow(row);
            if (!gridRow)
                break;
            if (gridRow->GetType() == TQuorGridRowType::GroupRow) {
                const TQuorGridTableVirtualRow* item = rows.FindVirtualRow(row);
                const TQuorGridTableGroupRowGraphic* group = item ? item->GetGroupGraphic() : nullptr;
                shown << QStringLiteral("[%1]").arg(group ? group->GetText() : QStringLiteral("<none>"));
            } else {
                shown << ShownText(View(), row, ColumnIndex(View(), column));
            }
        }
        return shown;
    }
    // The ids of the data rows on screen, top to bottom, as the file writes them.
    QStringList ShownIds() const {
        QStringList ids;
        for (const QString& shown : ShownRowsOf(QStringLiteral("id")))
            if (!shown.startsWith(QLatin1Char('[')))
                ids << Digits(shown);
        return ids;
    }
    // The first `count` rows of a query's column, to compare with the first rows on screen.
    QStringList FileRows(const QString& sql, int count) const {
        return FileColumn(FPath, sql + QStringLiteral(" LIMIT %1").arg(count));
    }
    // The value of a column in every data row of the grid, in grid order, read through the column's
    // binding as the cells read it.
    QStringList AllRowsOf(const QString& column) const {
        TQuorGridModelDataBinding* binding = Column(column)->GetDataBinding();
        QStringList values;
        for (int row = 0; row < View()->GetRowCount(); ++row) {
            const TQuorGridRow* gridRow = View()->GetRow(row);
            if (gridRow->GetType() != TQuorGridRowType::DataRow)
                continue;
            Variant value;
            binding->GetValue(gridRow->GetModelRowIndex(), TModelItemDataRole::DisplayRole, value);
            values << value.ToString();
        }
        return values;
    }
    // The ids of the selected data rows, in grid order.
    QStringList SelectedIds() const {
        QStringList ids;
        TQuorGridModelController& controller = View()->GetModelController();
        TQuorGridModelDataBinding* binding = Column(QStringLiteral("id"))->GetDataBinding();
        for (int row = 0; row < View()->GetRowCount(); ++row) {
            const TQuorGridRow* gridRow = View()->GetRow(row);
            if (gridRow->GetType() != TQuorGridRowType::DataRow || !controller.IsRowSelected(gridRow))
                continue;
            Variant value;
            binding->GetValue(gridRow->GetModelRowIndex(), TModelItemDataRole::DisplayRole, value);
            ids << Digits(value.ToString());
        }
        return ids;
    }

    TPointer Pointer;
    std::unique_ptr<TMainForm> Form;

private:
    QTemporaryDir FDir;
    QString FPath;
    std::unique_ptr<IQuorMouseService> FPreviousMouse;
};

} // namespace QuorJourney
