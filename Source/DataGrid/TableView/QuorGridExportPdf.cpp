// The printed format of the export: a PDF through Qt's own PDF engine, A4 landscape, the captions repeated
// at the top of every page.

#include "DataGrid/TableView/QuorGridExport.h"

#include <QFontMetricsF>
#include <QObject>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace Quor {

namespace {

// Device coordinates are in dots at this resolution, so the line height, column lefts and widths,
// and padding are all in these units; A4 landscape is 297 mm wide, and minus two 10 mm margins
// that leaves 277 mm, about 3272 dots.
constexpr int PdfResolution = 300;
constexpr double PdfMarginMm = 10;
constexpr double FontPoints = 8;
// Multiplied by the line height, not by the font's em, so each group level indents by 1.5 line
// heights.
constexpr double GroupIndentEm = 1.5;

// The PDF engine writes to a device; a QSaveFile as that device keeps the target untouched until Commit.
class TQuorGridPdfWriter : public TQuorGridExportWriter {
public:
    // Only stores the name and copies the columns; the file is opened in Begin, which must come
    // before any Write call.
    TQuorGridPdfWriter(const QString& fileName, const std::vector<TQuorGridExportPageColumn>& columns)
        : FFile(fileName)
        , FColumns(columns) {}

    // Returns false with FError set if the file cannot be opened or the painter cannot begin on
    // the writer.
    bool Begin(const QStringList& captions) override {
        if (!FFile.open(QIODevice::WriteOnly))
            return Error(FFile.errorString());
        FCaptions = captions;
        FWriter = std::make_unique<QPdfWriter>(&FFile);
        FWriter->setResolution(PdfResolution);
        // The resolution and page layout are set before the painter begins, so the first page
        // already uses them.
        FWriter->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                           QMarginsF(PdfMarginMm, PdfMarginMm, PdfMarginMm, PdfMarginMm),
                                           QPageLayout::Millimeter));
        FWriter->setCreator(QStringLiteral("Ostrelo data grid"));
        FPainter = std::make_unique<QPainter>();
        if (!FPainter->begin(FWriter.get()))
            return Error(QObject::tr("The PDF could not be started"));
        FFont = QFont(QStringLiteral("DejaVu Sans"));
        FFont.setPointSizeF(FontPoints);
        FBold = FFont;
        FBold.setBold(true);
        // Read after begin, so it is the page area inside the margins in device units, with its
        // origin at the top left.
        FPage = FPainter->viewport();
        // Measured against the writer, so the height is in 300-dpi units; every row, caption and
        // band line advances FY by this pitch.
        FLineHeight = QFontMetricsF(FFont, FWriter.get()).height() * 1.4;
        // Must follow FPage and FLineHeight: the scale uses the page width and the padding uses
        // the line height.
        PlaceColumns();
        // The Y position sits past the page bottom, so the first NextLine fails its fit test and
        // draws the captions without calling newPage.
        FY = FPage.height() + 1; // the first line starts a page
        return true;
    }
    // The folded flag is ignored: the printout shows every row.
    bool WriteGroup(int depth, const QString& caption, bool /*collapsed*/) override {
        NextLine();
        const QRectF line(0, FY, FTableWidth, FLineHeight);
        FPainter->fillRect(line, QColor(0xee, 0xee, 0xee));
        FPainter->setFont(FBold);
        // Example: depth 2 gives 2 × 1.5 × FLineHeight, an indent of three line heights before the
        // padding.
        const double indent = depth * GroupIndentEm * FLineHeight;
        DrawText(line.adjusted(FPad + indent, 0, -FPad, 0), caption, Qt::AlignLeft);
        FY += FLineHeight;
        return true;
    }
    // Cells beyond the known columns are dropped, and missing cells leave their columns blank.
    bool WriteRecord(int /*depth*/, const std::vector<TQuorGridExportCell>& cells) override {
        NextLine();
        FPainter->setFont(FFont);
        for (std::size_t i = 0; i < cells.size() && i < FLefts.size(); ++i)
            DrawCell(i, cells[i].Text);
        FY += FLineHeight;
        return true;
    }
    bool WriteGroupFooter(int /*depth*/, const QStringList& texts) override {
        NextLine();
        FPainter->setFont(FBold);
        for (qsizetype i = 0; i < texts.size() && std::size_t(i) < FLefts.size(); ++i)
            DrawCell(std::size_t(i), texts[i]);
        FY += FLineHeight;
        return true;
    }
    bool WriteFooter(const QStringList& texts) override {
        NextLine();
        FPainter->setPen(QPen(Qt::black, 0));
        // A zero-width pen is cosmetic, so the rule above the grand total is one device dot thick.
        FPainter->drawLine(QPointF(0, FY), QPointF(FTableWidth, FY));
        FPainter->setFont(FBold);
        for (qsizetype i = 0; i < texts.size() && std::size_t(i) < FLefts.size(); ++i)
            DrawCell(std::size_t(i), texts[i]);
        FY += FLineHeight;
        return true;
    }
    // The order matters: ending the painter writes the PDF out to FFile, the writer is destroyed,
    // and only then does the save file replace the target.
    bool Commit() override {
        // With no rows written no page has been started yet, so this draws the band and caption
        // lines on a first page.
        if (FPageCount == 0)
            NextLine(); // an empty table still shows its captions
        if (!FPainter->end())
            return Error(QObject::tr("The PDF could not be finished"));
        FWriter.reset();
        // If the commit fails, the target keeps its previous content.
        if (!FFile.commit())
            return Error(FFile.errorString());
        return true;
    }
    QString GetError() const override { return FError; }

private:
    // Example: widths 100, 200 and 100 (total 400) on a 3200-unit page give a scale of 8, lefts 0,
    // 800 and 2400, widths 800, 1600 and 800, and a table width of 3200. If the total is 0 the
    // scale is 1, and the columns keep their zero widths.
    void PlaceColumns() {
        double total = 0;
        for (const TQuorGridExportPageColumn& column : FColumns)
            total += column.Width;
        // The table fills the page's width, its columns in the view's proportions.
        const double scale = total > 0 ? FPage.width() / total : 1.0;
        double left = 0;
        for (const TQuorGridExportPageColumn& column : FColumns) {
            FLefts.push_back(left);
            FWidths.push_back(column.Width * scale);
            left += column.Width * scale;
        }
        FTableWidth = left;
        // This padding is kept on both sides of every cell, so the text gets the width minus 2 ×
        // FPad.
        FPad = FLineHeight * 0.2;
    }
    // Called before every line: it returns at once if one more line fits; otherwise it starts a
    // page and repeats the band and caption lines at its top.
    void NextLine() {
        if (FY + FLineHeight <= FPage.height())
            return;
        // The writer already holds its first page, so newPage is called only from the second page
        // on, and FPageCount counts that first page as well.
        if (FPageCount++ > 0)
            FWriter->newPage();
        FY = 0;
        FPainter->setFont(FBold);
        if (!BandCaptions().isEmpty()) {
            // Each band's caption across its columns.
            const QStringList& bands = BandCaptions();
            FPainter->fillRect(QRectF(0, FY, FTableWidth, FLineHeight), QColor(0xcc, 0xcc, 0xcc));
            // Adjacent equal band captions form one run, and both the column count and the band
            // count bound it. Example: bands A, A, B draw A centred over columns 0 and 1, and B
            // over column 2.
            for (std::size_t i = 0; i < FLefts.size() && qsizetype(i) < bands.size();) {
                std::size_t end = i + 1;
                while (end < FLefts.size() && qsizetype(end) < bands.size() &&
                       bands[qsizetype(end)] == bands[qsizetype(i)])
                    ++end;
                // The right edge of the run's last column.
                const double right = FLefts[end - 1] + FWidths[end - 1];
                DrawText(QRectF(FLefts[i] + FPad, FY, right - FLefts[i] - 2 * FPad, FLineHeight),
                         bands[qsizetype(i)], Qt::AlignHCenter);
                i = end;
            }
            FY += FLineHeight;
        }
        const QRectF line(0, FY, FTableWidth, FLineHeight);
        FPainter->fillRect(line, QColor(0xdd, 0xdd, 0xdd));
        for (std::size_t i = 0; i < FLefts.size() && qsizetype(i) < FCaptions.size(); ++i)
            DrawCell(i, FCaptions[qsizetype(i)]);
        FY += FLineHeight;
    }
    // The column must be below FLefts.size(); every caller checks this bound.
    void DrawCell(std::size_t column, const QString& text) {
        const QRectF cell(FLefts[column] + FPad, FY, FWidths[column] - 2 * FPad, FLineHeight);
        const Qt::Alignment alignment =
            FColumns[column].Alignment == TAlignment::taRightJustify ? Qt::AlignRight
            : FColumns[column].Alignment == TAlignment::taCenter     ? Qt::AlignHCenter
                                                                     : Qt::AlignLeft;
        DrawText(cell, text, alignment);
    }
    // One line per cell: line breaks and tabs inside a text print as spaces, a text too long is elided.
    void DrawText(const QRectF& rect, QString text, Qt::Alignment alignment) {
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        text.replace(QLatin1Char('\t'), QLatin1Char(' '));
        text.remove(QLatin1Char('\r'));
        // Measured against the writer so that the elision width is in the same device units as the
        // rectangle.
        const QFontMetricsF metrics(FPainter->font(), FWriter.get());
        const QString shown = metrics.elidedText(text, Qt::ElideRight, rect.width());
        // The pen is set again for every text, so the zero-width pen set by WriteFooter does not
        // carry over.
        FPainter->setPen(Qt::black);
        FPainter->drawText(rect, int(alignment | Qt::AlignVCenter | Qt::TextSingleLine), shown);
    }
    // An empty library message is replaced by a generic one, so a failure never reports an empty
    // error.
    bool Error(const QString& error) {
        FError = error.isEmpty() ? QObject::tr("The file could not be written") : error;
        return false;
    }

    QSaveFile FFile;
    std::vector<TQuorGridExportPageColumn> FColumns;
    QStringList FCaptions;
    // It is built on FFile, so it must be reset before FFile is committed.
    std::unique_ptr<QPdfWriter> FWriter;
    std::unique_ptr<QPainter> FPainter; // ends before the writer goes
    QFont FFont;
    QFont FBold;
    QRect FPage;
    double FLineHeight = 0;
    double FPad = 0;
    double FTableWidth = 0;
    // The top of the next line, measured from the top of the page area; it is reset to 0 on every
    // new page.
    double FY = 0;
    int FPageCount = 0;
    // Parallel to FWidths, with one entry per column of FColumns, filled once by PlaceColumns.
    std::vector<double> FLefts;
    std::vector<double> FWidths;
    QString FError;
};

} // namespace

// Opens nothing; errors show up only from Begin and later calls.
std::unique_ptr<TQuorGridExportWriter>
CreatePdfExportWriter(const QString& fileName, const std::vector<TQuorGridExportPageColumn>& columns) {
    return std::make_unique<TQuorGridPdfWriter>(fileName, columns);
}

} // namespace Quor
