// Painter and colour throughput: what a grid repaint costs per cell.
#include "Base/QuorGraphics.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

using namespace Quor;

namespace {

QImage MakeTarget(qreal scale) {
    // With the device pixel ratio set, painting is in logical units; at 1.5 the image covers about
    // 1067 by 800 of them.
    QImage image(1600, 1200, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    // A new QImage's pixels are uninitialised, so the image is filled first.
    image.fill(Qt::white);
    return image;
}

// One grid cell: background, right and bottom grid lines, elided text.
void PaintCells(benchmark::State& state, qreal scale) {
    QImage image = MakeTarget(scale);
    TQuorPainter painter(&image);
    QFont font("DejaVu Sans");
    font.setPixelSize(12);
    painter.SetFont(font);
    // Cells step through a 16 by 60 grid of 100 by 20 rectangles; cell 17 sits at x 100, y 20, and
    // the grid wraps after 960 cells.
    int cell = 0;
    for (auto _ : state) {
        const TRect r = CreateRect((cell % 16) * 100, ((cell / 16) % 60) * 20, 100, 20);
        painter.FillRect(r, 0xFFFAFAFA);
        // Pen and text colour are set for every cell, as a repaint per cell would.
        painter.SetPenThickness(1);
        painter.SetPenColor(0xFFD0D0D0);
        painter.DrawLine(TPoint(r.Right - 1, r.Top), TPoint(r.Right - 1, r.Bottom));
        painter.DrawLine(TPoint(r.Left, r.Bottom - 1), TPoint(r.Right, r.Bottom - 1));
        painter.SetTextColor(0xFF202020);
        // The 3-unit inset on each side leaves 94 units of width for the text.
        painter.DrawText(AdjustedRect(r, 3, 0, -3, 0), QStringLiteral("Cell text %1 that is long").arg(cell),
                         false, 0, TAlignment::taLeftJustify, TVerticalAlignment::taVerticalCenter,
                         TTextTrimming::Character);
        ++cell;
    }
    // One item per iteration, so throughput is reported in cells per second.
    state.SetItemsProcessed(state.iterations());
}

void BM_PaintCell_Scale1(benchmark::State& state) {
    PaintCells(state, 1.0);
}
void BM_PaintCell_Scale1_5(benchmark::State& state) {
    PaintCells(state, 1.5);
}

void BM_FillRect(benchmark::State& state) {
    QImage image = MakeTarget(1.5);
    TQuorPainter painter(&image);
    int i = 0;
    for (auto _ : state) {
        // x steps from 0 to 980 in 20s at a fixed y of 40.
        painter.FillRect(CreateRect((i++ % 50) * 20, 40, 100, 20), 0xFF336699);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_MakeColorLighter(benchmark::State& state) {
    TAlphaColor c = 0xFF102030;
    for (auto _ : state) {
        // The XOR flips the low bit of each channel so every call gets new input, and
        // DoNotOptimize keeps the result alive.
        c = MakeColorLighter(c ^ 0x00010101, 120);
        benchmark::DoNotOptimize(c);
    }
}

} // namespace

BENCHMARK(BM_PaintCell_Scale1);
BENCHMARK(BM_PaintCell_Scale1_5);
BENCHMARK(BM_FillRect);
BENCHMARK(BM_MakeColorLighter);

int main(int argc, char** argv) {
    // Defaults to the offscreen platform so no display is needed, while an explicit setting is
    // kept.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // Fonts and text painting need a QGuiApplication.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
