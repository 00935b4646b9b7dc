#pragma once
// Kelvadi's main form on a small generated demo database, and helpers that read colours out of grabs.

#include "DemoDatabase.h"
#include "MainForm.h"

#include "DataGrid/TableView/QuorGridTableView.h"
#include "DataGrid/TableView/QuorGridTableViewGraphic.h"
#include "DataGrid/View/QuorDataGrid.h"
#include "DemoSettingsFrame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>

namespace QuorDemoTest {

// The grid lays out and repaints on a short timer after a change; wait for it as a user's eye would.
inline void Settle() {
    QApplication::processEvents();
    QTest::qWait(30);
}

inline constexpr int DemoRows = 300;

// One database for the whole program: the forms only read it.
inline const QString& DemoDatabasePath() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("database.sqlite"));
        const Quor::Demo::TDemoDatabaseResult made = Quor::Demo::CreateDemoDatabase(file, DemoRows);
        EXPECT_TRUE(made.Ok) << made.Error.toStdString();
        return file;
    }();
    return path;
}

class TMainFormFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Form = std::make_unique<Quor::TMainForm>(DemoDatabasePath());
        Form->show();
        Settle();
    }
    void TearDown() override { Form.reset(); }

    Quor::TQuorDataGrid* Grid() const { return Form->GetGrid(); }
    Quor::TQuorGridTableView* View() const { return Form->GetView(); }
    Quor::TQuorGridTableViewOptions& Options() const { return View()->GetOptions(); }
    Quor::TQuorDataGridSettingsFrame& Frame() const { return *Form->GetSettingsFrame(); }

    QByteArray LayoutBytes() const {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(Grid()->SaveLayoutToStream(buffer));
        return buffer.data();
    }

    std::unique_ptr<Quor::TMainForm> Form;
};

// The colour most pixels of `rect` (image pixels) have: the fill of a header section or a selected cell,
// whatever text and lines run across it.
inline QRgb DominantColor(const QImage& image, const QRect& rect) {
    std::map<QRgb, int> counts;
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb best = 0;
    int most = -1;
    for (const auto& [color, count] : counts)
        if (count > most) {
            best = color;
            most = count;
        }
    return best;
}

inline int Lightness(QRgb color) {
    return QColor::fromRgb(color).lightness();
}

// A primitive's rectangle in the grid's pixels.
inline QRect PixelRect(const Quor::TQuorGraphicPrimitive* primitive) {
    const Quor::TPoint origin = primitive->MapToSite(Quor::TPoint(0, 0));
    return QRect(origin.X, origin.Y, primitive->GetWidth(), primitive->GetHeight());
}

} // namespace QuorDemoTest
