#pragma once
// A user's hands on Kelvadi's grid: clicks on primitives through the grid widget, keys to whichever widget
// has the keyboard (so that Qt's shortcut override takes part, as it does for a real key), the texts of cells
// as the grid shows them, and an answer to each message box that opens.

#include "DemoTestSupport.h"

#include "DataGrid/TableView/QuorGridTableRowGraphics.h"
#include "DataGrid/TableView/QuorGridVirtualRowsLayout.h"

#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace QuorDemoTest {

// The centre of a primitive in the grid's logical coordinates.
inline QPoint CentreOf(const Quor::TQuorDataGrid& grid, const Quor::TQuorGraphicPrimitive* primitive) {
    const Quor::TPoint pixel =
        primitive->MapToSite(Quor::TPoint(primitive->GetWidth() / 2, primitive->GetHeight() / 2));
    const float scale = grid.GetScaleFactor();
    return QPoint(int((pixel.X + 0.5) / scale), int((pixel.Y + 0.5) / scale));
}

// The pointer moves over the primitive, then clicks it.
inline void ClickOn(Quor::TQuorDataGrid* grid, const Quor::TQuorGraphicPrimitive* primitive) {
    const QPoint point = CentreOf(*grid, primitive);
    QTest::mouseMove(grid, point);
    QApplication::processEvents();
    QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, point);
    Settle();
}

// A key to the widget with the keyboard focus; none means the key would be lost.
inline void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "no widget has the keyboard";
    QTest::keyClick(focus, key, modifiers);
    Settle();
}

inline void TypeText(const QString& text) {
    for (const QChar c : text) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "no widget has the keyboard";
        QTest::keyClick(focus, c.toLatin1());
    }
    Settle();
}

inline int ColumnIndex(const Quor::TQuorGridTableView* view, const QString& name) {
    return view->IndexOfColumn(view->GetColumnByModelColumnName(name));
}

// What the grid shows in a cell now ("<none>" when the cell is not on screen).
inline QString ShownText(const Quor::TQuorGridTableView* view, int row, int column) {
    Quor::TQuorGridTableCellGraphic* cell =
        view->GetTableGraphic()->GetRowsLayout().GetCellGraphic(row, column);
    if (!cell)
        return QStringLiteral("<none>");
    if (cell->IsDirty())
        cell->LoadData();
    return cell->GetDisplayText();
}

// Answers every message box that opens with Enter, as a user who has read it, and keeps its text.
class TMessageBoxAnswerer {
public:
    TMessageBoxAnswerer() {
        FTimer.setInterval(10);
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Answer(); });
        FTimer.start();
    }
    const QStringList& Texts() const { return FTexts; }

private:
    void Answer() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box == FAnswered)
            return;
        FAnswered = box;
        FTexts << box->text();
        QTest::keyClick(box, Qt::Key_Return);
    }

    QTimer FTimer;
    QPointer<QMessageBox> FAnswered;
    QStringList FTexts;
};

// What a user types on the new-row line: a customer that sorts before every generated one, a product and a
// quantity.
struct TTypedRecord {
    QString Customer = QStringLiteral("AAA Newcomer");
    QString Product = QStringLiteral("Lathe");
    QString Quantity = QStringLiteral("12");
};

// Sorts by customer with a click on its header, clicks the new-row line, types the record's values into the
// editors (a typed character opens the editor, Tab posts it and moves on, Enter posts the last) and leaves
// the row with Down.
inline void AddRecordOnTheNewRowLine(Quor::TMainForm& form, const TTypedRecord& record) {
    Quor::TQuorGridTableView* view = form.GetView();
    Quor::TQuorDataGrid* grid = form.GetGrid();
    ClickOn(grid, view->GetColumnByModelColumnName(QStringLiteral("customer"))->GetGPrimitive());
    ClickOn(grid, view->GetTableGraphic()->GetNewRowGraphic());
    ASSERT_TRUE(view->IsNewRowEditing());
    ASSERT_EQ(view->GetFocusedColumnIndex(), ColumnIndex(view, QStringLiteral("id")));
    PressKey(Qt::Key_Tab);
    ASSERT_EQ(view->GetFocusedColumnIndex(), ColumnIndex(view, QStringLiteral("customer")));
    TypeText(record.Customer);
    EXPECT_TRUE(view->IsEditing());
    PressKey(Qt::Key_Tab);
    TypeText(record.Product);
    PressKey(Qt::Key_Tab); // notes
    PressKey(Qt::Key_Tab);
    ASSERT_EQ(view->GetFocusedColumnIndex(), ColumnIndex(view, QStringLiteral("quantity")));
    TypeText(record.Quantity);
    PressKey(Qt::Key_Return); // Down would step the number box
    PressKey(Qt::Key_Down);
}

} // namespace QuorDemoTest
