#pragma once
// Export of a table view to files: what the user sees leaves the grid. The records that pass the filters in
// the view's order, the visible columns in visual order with their captions as the first line, each group as
// a caption line before its records and the footer summaries as the last line. Groups are written whether
// the user has collapsed them or not (a file has no collapsed state; the spreadsheet format keeps it in its
// outline instead). Texts are the cells' display texts, written by each column's repository.
//
// A file is written to a temporary file beside the target and moved into place at the end, so a failure or
// a cancelled export leaves the target as it was.

#include "Platform/QuorEventArgs.h"
#include "Platform/QuorTypes.h"
#include "Platform/QuorVariant.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace Quor {

class TQuorGridTableView;
class TQuorGridTableColumnBase;
class TQuorGridModelDataBinding;
class TQuorGridValueTextFormatter;

enum class TQuorGridExportFormat { Csv, Html, Pdf, Xlsx };

// The format a file name's extension asks for; false when it names none of them.
bool ExportFormatOfFileName(const QString& fileName, TQuorGridExportFormat& format);

// Raised while an export runs; setting Cancel stops it and leaves no file.
class TQuorGridExportProgressEventArgs : public TQuorBaseEventArgs {
public:
    TQuorGridExportProgressEventArgs(long long done, long long total)
        : FDone(done)
        , FTotal(total) {}
    long long GetDone() const { return FDone; }
    long long GetTotal() const { return FTotal; }
    bool IsCancel() const { return FCancel; }
    void SetCancel(bool value) { FCancel = value; }

private:
    long long FDone;
    long long FTotal;
    bool FCancel = false;
};

// One cell of an exported record: the value as the model gives it and the text the cell shows.
struct TQuorGridExportCell {
    Variant Value;
    QString Text;
};

// What a format writer receives, line by line, in the order of the view.
class TQuorGridExportWriter {
public:
    virtual ~TQuorGridExportWriter() = default;
    virtual bool Begin(const QStringList& captions) = 0;
    // depth 0 is the outermost group; collapsed tells whether the user sees the group folded.
    virtual bool WriteGroup(int depth, const QString& caption, bool collapsed) = 0;
    // depth is the number of groups around the record.
    virtual bool WriteRecord(int depth, const std::vector<TQuorGridExportCell>& cells) = 0;
    // The summaries of a group, after its last record (depth as its records').
    virtual bool WriteGroupFooter(int depth, const QStringList& texts) = 0;
    virtual bool WriteFooter(const QStringList& texts) = 0;
    // Moves the written file into place.
    virtual bool Commit() = 0;
    virtual QString GetError() const = 0;
    // A writer that stores numbers, dates and Booleans as values needs no text for them.
    virtual bool WritesTypedValues() const { return false; }
    // A banded view's bands: each column's band caption, written above the captions by Begin.
    void SetBandCaptions(const QStringList& bands) { FBandCaptions = bands; }

protected:
    const QStringList& BandCaptions() const { return FBandCaptions; }

private:
    QStringList FBandCaptions;
};

std::unique_ptr<TQuorGridExportWriter> CreateCsvExportWriter(const QString& fileName);
std::unique_ptr<TQuorGridExportWriter> CreateHtmlExportWriter(const QString& fileName);
// The printed table shares the page width among the columns as the view's widths share the screen.
struct TQuorGridExportPageColumn {
    int Width = 0;
    TAlignment Alignment = TAlignment::taLeftJustify;
};
std::unique_ptr<TQuorGridExportWriter>
CreatePdfExportWriter(const QString& fileName, const std::vector<TQuorGridExportPageColumn>& columns);
// nullptr when the suite was built without the spreadsheet library.
std::unique_ptr<TQuorGridExportWriter> CreateXlsxExportWriter(const QString& fileName);

// Walks a table view the way the user reads it and feeds a writer.
class TQuorGridExporter {
public:
    // The progress dialog appears only when an export takes longer than this.
    static constexpr int DefaultProgressDelayMs = 500;

    explicit TQuorGridExporter(TQuorGridTableView* view);
    ~TQuorGridExporter();
    TQuorGridExporter(const TQuorGridExporter&) = delete;
    TQuorGridExporter& operator=(const TQuorGridExporter&) = delete;

    bool Export(const QString& fileName, TQuorGridExportFormat format);
    bool Export(TQuorGridExportWriter& writer);

    void SetProgressDelay(int ms) { FProgressDelayMs = ms; }
    // No dialog at all (a batch export); progress events are still raised.
    void SetShowProgress(bool value) { FShowProgress = value; }
    bool IsCancelled() const { return FCancelled; }
    const QString& GetLastError() const { return FLastError; }

    // What the export writes, line by line (for writers and tests alike).
    const std::vector<TQuorGridTableColumnBase*>& GetColumns() const { return FColumns; }
    QStringList GetCaptions() const;
    // Each column's band caption in a banded view; empty for other views.
    QStringList GetBandCaptions() const;
    QString GroupCaption(int groupIndex) const;
    QStringList FooterTexts() const;
    // The group's summaries as its summary cells show them; empty when the view shows none for it.
    QStringList GroupSummaryTexts(int groupIndex) const;
    bool HasFooter() const;
    std::vector<TQuorGridExportPageColumn> PageColumns() const;

private:
    class TProgress;
    struct TColumn {
        TQuorGridTableColumnBase* Column = nullptr;
        TQuorGridModelDataBinding* Binding = nullptr;
        std::unique_ptr<TQuorGridValueTextFormatter> Formatter; // null: the value's own display text
        bool Currency = false;       // a money field or a currency column: its numbers leave as currency
        std::vector<Variant> Values; // of the records read ahead
    };
    // Reads the values of records [first, first + count) column by column, one model call per column.
    void ReadAhead(int first, int count);
    // The record read ahead at `offset` as cells; numbers, dates and Booleans without texts when typed.
    void TakeRecord(std::size_t offset, bool typedValues, std::vector<TQuorGridExportCell>& cells);
    bool Fail(const QString& error);

    TQuorGridTableView* FView; // not owned
    std::vector<TQuorGridTableColumnBase*> FColumns;
    std::vector<TColumn> FReaders;
    std::vector<int> FModelRows; // of the records read ahead
    int FProgressDelayMs = DefaultProgressDelayMs;
    bool FShowProgress = true;
    bool FCancelled = false;
    QString FLastError;
};

} // namespace Quor
