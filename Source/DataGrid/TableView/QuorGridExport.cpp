/*
 * Writes the rows of a table view to a file writer. The constructor fixes the visible columns in
 * visual order, with one reader per column holding its binding, text formatter and currency flag.
 * Export walks the records in order; at each record it closes the groups that ended, writes the
 * headers of groups that start there, reads values in blocks and turns each record into cells for
 * the writer. After the last record it closes the remaining groups, writes the footer and commits.
 * A TProgress counts every line, raises the view's progress event and may show a dialog; a false
 * answer from it stops the export as cancelled.
 */
#include "DataGrid/TableView/QuorGridExport.h"

#include "DataGrid/BandedView/QuorGridTableBand.h"
#include "DataGrid/Editors/QuorGridEditorKinds.h"
#include "DataGrid/Editors/QuorGridEditors.h"
#include "DataGrid/Model/QuorGridModelController.h"
#include "DataGrid/Model/QuorGridModelDataBinding.h"
#include "DataGrid/TableView/QuorGridTableSummaryGraphics.h"
#include "DataGrid/TableView/QuorGridTableView.h"
#include "DataGrid/View/QuorDataGrid.h"
#include "DataGrid/View/QuorGridEventArgs.h"
#include "Platform/QuorAssert.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QProgressDialog>

QUOR_UNIT("Source/DataGrid/TableView/QuorGridExport");

namespace Quor {

namespace {

// Progress is looked at once per this many lines, and shown at most this often: a check costs a mask test.
constexpr long long ProgressLineMask = 1023;
// Once the dialog is up, its value is set and events are processed no more than once per 50 ms of
// export time.
constexpr qint64 ProgressRepaintMs = 50;
// The dialog runs from 0 to 1000 whatever the line count: 512 lines done of 2048 show as 250.
constexpr int ProgressSteps = 1000;
// Records are read from the model this many at a time, each column in one call.
constexpr int ReadAheadRecords = 4096;

} // namespace

// The suffix is the text after the last dot, lowercased, so "Report.CSV" gives Csv and
// "a.tar.xlsx" gives Xlsx; a name with no known suffix returns false and leaves format as it was.
bool ExportFormatOfFileName(const QString& fileName, TQuorGridExportFormat& format) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("csv"))
        format = TQuorGridExportFormat::Csv;
    else if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        format = TQuorGridExportFormat::Html;
    else if (suffix == QLatin1String("pdf"))
        format = TQuorGridExportFormat::Pdf;
    else if (suffix == QLatin1String("xlsx"))
        format = TQuorGridExportFormat::Xlsx;
    else
        return false;
    return true;
}

// --- Progress
// ------------------------------------------------------------------------------------------------

// Raises the view's progress event and, once the export has run for the delay, shows a dialog whose Cancel
// stops it. Cheap between checks: lines are counted and looked at in blocks.
class TQuorGridExporter::TProgress {
public:
    // The total is at least 1, so the divisions by FTotal in Report and OpenDialog never divide by
    // zero.
    TProgress(TQuorGridTableView* view, long long total, int delayMs, bool showDialog)
        : FView(view)
        , FTotal(std::max(1LL, total))
        , FDelayMs(delayMs)
        , FShowDialog(showDialog) {
        // The dialog delay counts from the start of the export, not from the first report.
        FClock.start();
    }
    // Disconnecting first keeps the destroyed signal from running the lambda against a TProgress
    // that is being destroyed; a dialog that is already gone leaves the QPointer null and nothing
    // is deleted.
    ~TProgress() {
        if (FDialog) {
            QObject::disconnect(FDialogGone);
            delete FDialog.data();
        }
    }
    // False when the user or the application cancelled.
    bool Step() {
        ++FDone;
        // Only every 1024th line reports: FDone 1024, 2048 and so on; all other calls return true
        // at once.
        if ((FDone & ProgressLineMask) != 0)
            return true;
        return Report();
    }
    bool Report() {
        // The event comes first, so a handler can cancel before any dialog exists or any events
        // are processed.
        if (FView->OnExportProgress) {
            TQuorGridExportProgressEventArgs args(FDone, FTotal);
            FView->OnExportProgress(FView, args);
            if (args.IsCancel())
                return false;
        }
        const qint64 elapsed = FClock.elapsed();
        if (FShowDialog && !FDialog && elapsed >= FDelayMs)
            OpenDialog();
        // FLastPaint starts at -50, so the first report after the dialog opens always repaints:
        // elapsed minus -50 is at least 50.
        if (FDialog && elapsed - FLastPaint >= ProgressRepaintMs) {
            FLastPaint = elapsed;
            // The product is taken in long long before the cast: 3072 lines done of 10241 gives
            // 299.
            FDialog->setValue(int(FDone * ProgressSteps / FTotal));
            QApplication::processEvents(); // the Cancel button's click arrives here
        }
        // While the dialog lives, its Cancel decides; once it has been destroyed, FDialogClosed is
        // true and the export stops; before any dialog, the export goes on.
        return !FDialog.isNull() ? !FDialog->wasCanceled() : !FDialogClosed;
    }
    QProgressDialog* GetDialog() const { return FDialog; }

private:
    void OpenDialog() {
        FDialog = new QProgressDialog(QObject::tr("Exporting..."), QObject::tr("Cancel"), 0, ProgressSteps,
                                      FView->GetGrid() ? FView->GetGrid()->window() : nullptr);
        FDialog->setObjectName(QStringLiteral("QuorGridExportProgress"));
        FDialog->setWindowTitle(QObject::tr("Export"));
        FDialog->setWindowModality(Qt::WindowModal);
        // With auto reset and auto close off, reaching the maximum neither resets nor hides the
        // dialog; the minimum duration is 0 because the delay was already applied by Report.
        FDialog->setAutoReset(false);
        FDialog->setAutoClose(false);
        FDialog->setMinimumDuration(0);
        FDialog->setValue(int(FDone * ProgressSteps / FTotal));
        FDialog->show();
        FDialogClosed = false;
        // Set by the dialog's destruction, so a dialog closed and deleted by its window counts as
        // a cancel in Report.
        FDialogGone = QObject::connect(FDialog, &QObject::destroyed, [this] { FDialogClosed = true; });
        // Lets the new dialog paint before the export goes on.
        QApplication::processEvents();
    }

    TQuorGridTableView* FView;
    long long FTotal;
    long long FDone = 0;
    int FDelayMs;
    bool FShowDialog;
    QElapsedTimer FClock;
    qint64 FLastPaint = -ProgressRepaintMs;
    QPointer<QProgressDialog> FDialog;
    bool FDialogClosed = false; // a dialog shown and gone (its window closed) cancels too
    QMetaObject::Connection FDialogGone;
};

// --- Exporter
// ------------------------------------------------------------------------------------------------

TQuorGridExporter::TQuorGridExporter(TQuorGridTableView* view)
    : FView(view) {
    QUOR_ASSERT(view);
    // FReaders is filled in the same order, so FReaders[i] always belongs to FColumns[i].
    FColumns = view->GetVisibleColumnsInOrder();
    for (TQuorGridTableColumnBase* column : FColumns) {
        TColumn& reader = FReaders.emplace_back();
        reader.Column = column;
        reader.Binding = column->GetDataBinding();
        const TQuorGridEditorRepositoryAbstract* repository = view->GetEditorRepository(column);
        // Without a repository there is no formatter, and TakeRecord falls back to the value's own
        // display text.
        if (repository)
            reader.Formatter = repository->CreateTextFormatter();
        const auto* numbers = dynamic_cast<const TQuorGridNumericEditorRepository*>(repository);
        // A numeric repository marked as currency, or a binding whose value type is ftCurrency,
        // makes the column's numbers leave as currency.
        reader.Currency =
            (numbers && numbers->IsCurrency()) ||
            (reader.Binding && TFieldType(reader.Binding->GetValueType()) == TFieldType::ftCurrency);
    }
}

TQuorGridExporter::~TQuorGridExporter() = default;

QStringList TQuorGridExporter::GetCaptions() const {
    QStringList captions;
    for (const TQuorGridTableColumnBase* column : FColumns)
        captions << column->GetCaption();
    return captions;
}

QStringList TQuorGridExporter::GetBandCaptions() const {
    QStringList bands;
    for (const TQuorGridTableColumnBase* column : FColumns) {
        // All or nothing: a single column that is not a banded column makes the whole list empty;
        // a banded column without a parent band gives an empty caption.
        const auto* banded = dynamic_cast<const TQuorGridBandedTableColumn*>(column);
        if (!banded)
            return {};
        bands << (banded->GetParentBand() ? banded->GetParentBand()->GetCaption() : QString());
    }
    return bands;
}

// Written as the group row writes it: the grouping column's caption and its value by the column's repository.
QString TQuorGridExporter::GroupCaption(int groupIndex) const {
    // groupIndex must be a valid index into the controller's groups; it is not checked here. The
    // result reads like "Country: France", with an empty caption when no column has the group's
    // binding.
    const TQuorGridModelGroup& group = FView->GetModelController().GetGroups()[std::size_t(groupIndex)];
    const TQuorGridColumnBase* column = FView->GetColumnByDataBinding(group.DataBinding);
    const TQuorGridEditorRepositoryAbstract* repository =
        column ? FView->GetEditorRepository(column) : nullptr;
    const QString text =
        repository ? repository->ValueToText(group.GroupValue) : group.GroupValue.DisplayText();
    return (column ? column->GetCaption() : QString()) + QStringLiteral(": ") + text;
}

bool TQuorGridExporter::HasFooter() const {
    // True only when the footer is switched on and at least one bound column has a footer summary
    // of some type other than none.
    if (!FView->GetOptions().GetFooterSummaryVisible())
        return false;
    const TQuorGridSummary& summary = FView->GetModelController().GetSummary();
    for (const TColumn& reader : FReaders)
        if (reader.Binding &&
            summary.GetFooterSummaryValue(reader.Binding).SummaryType != TQuorGridSummaryType::SummaryNone)
            return true;
    return false;
}

namespace {

// The value a summary cell hands to the text events: an average as the mean, not the sum it keeps.
Variant ShownSummaryValue(const TQuorGridSummaryValue& value) {
    // The average keeps the sum: a sum of 30 over 4 values hands 7.5 to the event. With a count of
    // 0 or a clear value, the stored value is handed on unchanged.
    if (value.SummaryType == TQuorGridSummaryType::SummaryAverage && value.Count != 0 &&
        !value.Value.IsClear())
        return Variant(value.Value.ToDouble() / value.Count);
    return value.Value;
}

} // namespace

// The footer's texts as its cells write them, the view's footer text event included.
QStringList TQuorGridExporter::FooterTexts() const {
    TQuorGridSummary& summary = FView->GetModelController().GetSummary();
    // Recalculated here as well, so the footer texts match the current records when this is called
    // outside Export.
    summary.Recalculate();
    QStringList texts;
    for (const TColumn& reader : FReaders) {
        const TQuorGridSummaryValue value =
            reader.Binding ? summary.GetFooterSummaryValue(reader.Binding) : TQuorGridSummaryValue{};
        if (value.SummaryType == TQuorGridSummaryType::SummaryNone) {
            // An empty text keeps each later text under its own column.
            texts << QString();
            continue;
        }
        // The default text comes first; a handler of the footer text event may replace it.
        QString text = SummaryDisplayText(FView, reader.Column, value);
        if (FView->OnSummaryFooterText) {
            TQuorGridSummaryTextEventArgs args(reader.Binding, FView->GetOptions().GetCellPalette(), text,
                                               ShownSummaryValue(value), value.SummaryType);
            FView->OnSummaryFooterText(FView, args);
            text = args.GetText();
        }
        texts << text;
    }
    return texts;
}

QStringList TQuorGridExporter::GroupSummaryTexts(int groupIndex) const {
    if (FView->GetOptions().GetGroupSummaryPlace() == TQuorGridGroupSummaryPlace::GroupSummaryHide)
        return {};
    TQuorGridModelController& controller = FView->GetModelController();
    const TQuorGridModelGroup& group = controller.GetGroups()[std::size_t(groupIndex)];
    TQuorGridSummary& summary = controller.GetSummary();
    // The grouping column's index is handed to the event, -1 when the group has no binding.
    const int groupColumn = group.DataBinding ? group.DataBinding->GetColumn() : -1;
    QStringList texts;
    bool any = false;
    for (const TColumn& reader : FReaders) {
        const TQuorGridSummaryValue value =
            reader.Binding ? summary.GetGroupSummaryValue(&group, reader.Binding) : TQuorGridSummaryValue{};
        if (value.SummaryType == TQuorGridSummaryType::SummaryNone) {
            texts << QString();
            continue;
        }
        any = true;
        QString text = SummaryDisplayText(FView, reader.Column, value);
        if (FView->OnSummaryGroupText) {
            TQuorGridSummaryGroupTextEventArgs args(reader.Binding, FView->GetOptions().GetCellPalette(),
                                                    text, ShownSummaryValue(value), value.SummaryType,
                                                    groupColumn);
            FView->OnSummaryGroupText(FView, args);
            text = args.GetText();
        }
        texts << text;
    }
    // When no column has a summary for this group, the list is empty and Export writes no group
    // footer.
    return any ? texts : QStringList();
}

std::vector<TQuorGridExportPageColumn> TQuorGridExporter::PageColumns() const {
    std::vector<TQuorGridExportPageColumn> columns;
    for (const TQuorGridTableColumnBase* column : FColumns)
        columns.push_back({std::max(1, column->GetWidth()), column->GetTextAlignment()});
    return columns;
}

void TQuorGridExporter::ReadAhead(int first, int count) {
    const TQuorGridModelController& controller = FView->GetModelController();
    // FModelRows is reused from block to block; the records are mapped to model rows first, so
    // each column then needs a single GetValues call.
    FModelRows.resize(std::size_t(count));
    for (int i = 0; i < count; ++i)
        FModelRows[std::size_t(i)] = controller.GetModelRowIndexByRecord(first + i);
    for (TColumn& reader : FReaders) {
        if (reader.Binding)
            reader.Binding->GetValues(FModelRows, reader.Binding->GetDisplayRole(), reader.Values);
        else
            reader.Values.assign(FModelRows.size(), Variant());
    }
}

void TQuorGridExporter::TakeRecord(std::size_t offset, bool typedValues,
                                   std::vector<TQuorGridExportCell>& cells) {
    cells.resize(FReaders.size());
    for (std::size_t i = 0; i < FReaders.size(); ++i) {
        TColumn& reader = FReaders[i];
        TQuorGridExportCell& cell = cells[i];
        // The value is moved out of the read-ahead buffer, so each offset can be taken only once.
        cell.Value = std::move(reader.Values[offset]);
        // The currency conversion is done only for typed writers, and only for numbers that are
        // not Booleans.
        if (reader.Currency && typedValues && cell.Value.IsNumeric() && !cell.Value.IsBoolean())
            try {
                cell.Value = Variant::FromCurrency(cell.Value.ToCurrency());
            } catch (const EVariantTypeCastError&) {
                // beyond the currency range: it leaves as the number it is
            }
        const Variant& value = cell.Value;
        cell.Text.truncate(0); // the cell's text keeps its capacity from record to record
        // A typed writer stores these values itself, so their text is left empty.
        if (typedValues && (value.IsNumeric() || value.IsDateTime() || value.IsBoolean()))
            continue;
        // Copied as characters: appending a whole string to an empty one would share the formatter's buffer,
        // and the formatter's next write would then allocate a new one.
        if (reader.Formatter)
            cell.Text += QStringView(reader.Formatter->Text(value));
        else
            cell.Text = value.DisplayText();
    }
}

bool TQuorGridExporter::Fail(const QString& error) {
    // Returning false lets a caller write "return Fail(...)".
    FLastError = error;
    return false;
}

bool TQuorGridExporter::Export(const QString& fileName, TQuorGridExportFormat format) {
    std::unique_ptr<TQuorGridExportWriter> writer;
    switch (format) {
    case TQuorGridExportFormat::Csv:
        writer = CreateCsvExportWriter(fileName);
        break;
    case TQuorGridExportFormat::Html:
        writer = CreateHtmlExportWriter(fileName);
        break;
    case TQuorGridExportFormat::Pdf:
        // Only the PDF writer needs the column widths and alignments.
        writer = CreatePdfExportWriter(fileName, PageColumns());
        break;
    case TQuorGridExportFormat::Xlsx:
        writer = CreateXlsxExportWriter(fileName);
        break;
    }
    if (!writer)
        return Fail(QObject::tr("This format is not available in this build"));
    return Export(*writer);
}

// Groups come in the order their headers show (depth first); a group's header goes before its first record.
bool TQuorGridExporter::Export(TQuorGridExportWriter& writer) {
    // The flag and the error are cleared, so each run reports only its own outcome.
    FCancelled = false;
    FLastError.clear();
    TQuorGridModelController& controller = FView->GetModelController();
    const int recordCount = controller.GetRecordCount();
    const int groupCount = controller.ModelGroupCount();
    const bool footer = HasFooter();
    // Progress counts one step per group header and one per record, against a total of both counts
    // plus one.
    TProgress progress(FView, (long long)recordCount + groupCount + 1, FProgressDelayMs, FShowProgress);
    // Set before Begin, because Begin writes the band captions above the captions.
    writer.SetBandCaptions(GetBandCaptions());
    if (!writer.Begin(GetCaptions()))
        return Fail(writer.GetError());
    controller.GetSummary().Recalculate();
    const std::vector<TQuorGridModelGroup>& groups = controller.GetGroups();
    std::vector<TQuorGridExportCell> cells;
    // Fixed for the whole run: it decides whether TakeRecord fills in texts for typed values.
    const bool typedValues = writer.WritesTypedValues();
    std::vector<int> openGroups; // the groups around the current line, outermost first
    // Closes the groups that end before `record`, each with its summaries after its last record.
    const auto closeGroups = [&](int record) {
        // The innermost groups close first, each at the depth of its own records: with groups 0
        // and 1 open and both ending at record 9, record 10 writes group 1's footer at depth 2,
        // then group 0's at depth 1.
        while (!openGroups.empty() && groups[std::size_t(openGroups.back())].LastRecord < record) {
            const int closing = openGroups.back();
            openGroups.pop_back();
            const QStringList summaries = GroupSummaryTexts(closing);
            if (!summaries.isEmpty() && !writer.WriteGroupFooter(int(openGroups.size()) + 1, summaries))
                return false;
        }
        return true;
    };
    int nextGroup = 0;
    for (int record = 0; record < recordCount; ++record) {
        if (!closeGroups(record))
            return Fail(writer.GetError());
        // This relies on groups ordered by first record, depth first, so nested groups that start
        // on the same record come outer first; each header counts as a progress step.
        for (; nextGroup < groupCount && groups[std::size_t(nextGroup)].FirstRecord == record; ++nextGroup) {
            const TQuorGridModelGroup& group = groups[std::size_t(nextGroup)];
            if (!writer.WriteGroup(group.Depth, GroupCaption(nextGroup), !group.Expanded))
                return Fail(writer.GetError());
            openGroups.push_back(nextGroup);
            if (!progress.Step())
                return FCancelled = true, Fail(QObject::tr("Export cancelled"));
        }
        // Blocks start at multiples of 4096: for 10000 records the reads are 4096, 4096 and 1808
        // records long, and record 9000 is taken at offset 808.
        if (record % ReadAheadRecords == 0)
            ReadAhead(record, std::min(ReadAheadRecords, recordCount - record));
        TakeRecord(std::size_t(record % ReadAheadRecords), typedValues, cells);
        // The record's depth is the number of groups open around it.
        if (!writer.WriteRecord(int(openGroups.size()), cells))
            return Fail(writer.GetError());
        if (!progress.Step())
            return FCancelled = true, Fail(QObject::tr("Export cancelled"));
    }
    // Closes every group still open whose last record lies before recordCount, with its footer.
    if (!closeGroups(recordCount))
        return Fail(writer.GetError());
    // HasFooter was checked before any line was written, so the decision does not depend on the
    // rows.
    if (footer && !writer.WriteFooter(FooterTexts()))
        return Fail(writer.GetError());
    // One last event with the final count, after the footer; a cancel here still comes before
    // Commit, so nothing is moved into place.
    if (!progress.Report())
        return FCancelled = true, Fail(QObject::tr("Export cancelled"));
    if (!writer.Commit())
        return Fail(writer.GetError());
    return true;
}

#ifndef QUOR_HAVE_XLSXWRITER
// Built without the spreadsheet library, so Export(fileName, format) reports the format as not
// available.
std::unique_ptr<TQuorGridExportWriter> CreateXlsxExportWriter(const QString& /*fileName*/) {
    return nullptr;
}
#endif

} // namespace Quor
