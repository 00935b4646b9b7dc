#include "DataGrid/TableView/QuorGridExport.h"

#include "DataGrid/Editors/QuorGridEditors.h"
#include "DataGrid/Model/QuorGridModelController.h"
#include "DataGrid/Model/QuorGridModelDataBinding.h"
#include "DataGrid/TableView/QuorGridTableSummaryGraphics.h"
#include "DataGrid/TableView/QuorGridTableView.h"
#include "DataGrid/View/QuorDataGrid.h"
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
constexpr qint64 ProgressRepaintMs = 50;
constexpr int ProgressSteps = 1000;
// Records are read from the model this many at a time, each column in one call.
constexpr int ReadAheadRecords = 4096;

} // namespace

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
    TProgress(TQuorGridTableView* view, long long total, int delayMs, bool showDialog)
        : FView(view)
        , FTotal(std::max(1LL, total))
        , FDelayMs(delayMs)
        , FShowDialog(showDialog) {
        FClock.start();
    }
    ~TProgress() {
        if (FDialog) {
            QObject::disconnect(FDialogGone);
            delete FDialog.data();
        }
    }
    // False when the user or the application cancelled.
    bool Step() {
        ++FDone;
        if ((FDone & ProgressLineMask) != 0)
            return true;
        return Report();
    }
    bool Report() {
        if (FView->OnExportProgress) {
            TQuorGridExportProgressEventArgs args(FDone, FTotal);
            FView->OnExportProgress(FView, args);
            if (args.IsCancel())
                return false;
        }
        const qint64 elapsed = FClock.elapsed();
        if (FShowDialog && !FDialog && elapsed >= FDelayMs)
            OpenDialog();
        if (FDialog && elapsed - FLastPaint >= ProgressRepaintMs) {
            FLastPaint = elapsed;
            FDialog->setValue(int(FDone * ProgressSteps / FTotal));
            QApplication::processEvents(); // the Cancel button's click arrives here
        }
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
        FDialog->setAutoReset(false);
        FDialog->setAutoClose(false);
        FDialog->setMinimumDuration(0);
        FDialog->setValue(int(FDone * ProgressSteps / FTotal));
        FDialog->show();
        FDialogClosed = false;
        FDialogGone = QObject::connect(FDialog, &QObject::destroyed, [this] { FDialogClosed = true; });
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
    FColumns = view->GetVisibleColumnsInOrder();
    for (TQuorGridTableColumnBase* column : FColumns) {
        TColumn& reader = FReaders.emplace_back();
        reader.Column = column;
        reader.Binding = column->GetDataBinding();
        if (const TQuorGridEditorRepositoryAbstract* repository = view->GetEditorRepository(column))
            reader.Formatter = repository->CreateTextFormatter();
    }
}

TQuorGridExporter::~TQuorGridExporter() = default;

QStringList TQuorGridExporter::GetCaptions() const {
    QStringList captions;
    for (const TQuorGridTableColumnBase* column : FColumns)
        captions << column->GetCaption();
    return captions;
}

// Written as the group row writes it: the grouping column's caption and its value by the column's repository.
QString TQuorGridExporter::GroupCaption(int groupIndex) const {
    const TQuorGridModelGroup& group = FView->GetModelController().GetGroups()[std::size_t(groupIndex)];
    const TQuorGridColumnBase* column = FView->GetColumnByDataBinding(group.DataBinding);
    const TQuorGridEditorRepositoryAbstract* repository =
        column ? FView->GetEditorRepository(column) : nullptr;
    const QString text =
        repository ? repository->ValueToText(group.GroupValue) : group.GroupValue.DisplayText();
    return (column ? column->GetCaption() : QString()) + QStringLiteral(": ") + text;
}

bool TQuorGridExporter::HasFooter() const {
    if (!FView->GetOptions().GetFooterSummaryVisible())
        return false;
    const TQuorGridSummary& summary = FView->GetModelController().GetSummary();
    for (const TColumn& reader : FReaders)
        if (reader.Binding &&
            summary.GetFooterSummaryValue(reader.Binding).SummaryType != TQuorGridSummaryType::SummaryNone)
            return true;
    return false;
}

// The footer's texts as its cells write them.
QStringList TQuorGridExporter::FooterTexts() const {
    TQuorGridSummary& summary = FView->GetModelController().GetSummary();
    summary.Recalculate();
    QStringList texts;
    for (const TColumn& reader : FReaders) {
        if (!reader.Binding) {
            texts << QString();
            continue;
        }
        const TQuorGridSummaryValue value = summary.GetFooterSummaryValue(reader.Binding);
        texts << (value.SummaryType == TQuorGridSummaryType::SummaryNone
                      ? QString()
                      : SummaryDisplayText(FView, static_cast<const TQuorGridTableColumnBase*>(reader.Column),
                                           value));
    }
    return texts;
}

std::vector<TQuorGridExportPageColumn> TQuorGridExporter::PageColumns() const {
    std::vector<TQuorGridExportPageColumn> columns;
    for (const TQuorGridTableColumnBase* column : FColumns)
        columns.push_back({std::max(1, column->GetWidth()), column->GetTextAlignment()});
    return columns;
}

void TQuorGridExporter::ReadAhead(int first, int count) {
    const TQuorGridModelController& controller = FView->GetModelController();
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
        cell.Value = std::move(reader.Values[offset]);
        const Variant& value = cell.Value;
        cell.Text.truncate(0); // the cell's text keeps its capacity from record to record
        if (typedValues && (value.IsNumeric() || value.IsDateTime() || value.IsBoolean()))
            continue;
        if (reader.Formatter)
            cell.Text += reader.Formatter->Text(value);
        else
            cell.Text = value.DisplayText();
    }
}

bool TQuorGridExporter::Fail(const QString& error) {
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
    FCancelled = false;
    FLastError.clear();
    TQuorGridModelController& controller = FView->GetModelController();
    const int recordCount = controller.GetRecordCount();
    const int groupCount = controller.ModelGroupCount();
    const bool footer = HasFooter();
    TProgress progress(FView, (long long)recordCount + groupCount + 1, FProgressDelayMs, FShowProgress);
    if (!writer.Begin(GetCaptions()))
        return Fail(writer.GetError());
    const std::vector<TQuorGridModelGroup>& groups = controller.GetGroups();
    std::vector<TQuorGridExportCell> cells;
    const bool typedValues = writer.WritesTypedValues();
    std::vector<int> openLastRecord; // the last record of each group around the current line
    int nextGroup = 0;
    for (int record = 0; record < recordCount; ++record) {
        while (!openLastRecord.empty() && openLastRecord.back() < record)
            openLastRecord.pop_back();
        for (; nextGroup < groupCount && groups[std::size_t(nextGroup)].FirstRecord == record; ++nextGroup) {
            const TQuorGridModelGroup& group = groups[std::size_t(nextGroup)];
            if (!writer.WriteGroup(group.Depth, GroupCaption(nextGroup), !group.Expanded))
                return Fail(writer.GetError());
            openLastRecord.push_back(group.LastRecord);
            if (!progress.Step())
                return FCancelled = true, Fail(QObject::tr("Export cancelled"));
        }
        if (record % ReadAheadRecords == 0)
            ReadAhead(record, std::min(ReadAheadRecords, recordCount - record));
        TakeRecord(std::size_t(record % ReadAheadRecords), typedValues, cells);
        if (!writer.WriteRecord(int(openLastRecord.size()), cells))
            return Fail(writer.GetError());
        if (!progress.Step())
            return FCancelled = true, Fail(QObject::tr("Export cancelled"));
    }
    if (footer && !writer.WriteFooter(FooterTexts()))
        return Fail(writer.GetError());
    if (!progress.Report())
        return FCancelled = true, Fail(QObject::tr("Export cancelled"));
    if (!writer.Commit())
        return Fail(writer.GetError());
    return true;
}

#ifndef QUOR_HAVE_XLSXWRITER
std::unique_ptr<TQuorGridExportWriter> CreateXlsxExportWriter(const QString& /*fileName*/) {
    return nullptr;
}
#endif

} // namespace Quor
