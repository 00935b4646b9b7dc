// The spreadsheet format of the export, through libxlsxwriter in its constant-memory mode: each row goes to
// disk as it is written, so a million records cost no more memory than one. Values keep their types
// (numbers, currency with two decimals, dates, Booleans, texts); groups become outline levels, folded where
// the user has folded them.

#include "DataGrid/TableView/QuorGridExport.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QTemporaryFile>

#include <cmath>
#include <cstdio>

#include <xlsxwriter.h>

namespace Quor {

namespace {

constexpr int MaxOutlineLevel = 7; // the spreadsheet format's limit
constexpr double MinColumnChars = 10;

class TQuorGridXlsxWriter : public TQuorGridExportWriter {
public:
    explicit TQuorGridXlsxWriter(const QString& fileName)
        : FFileName(fileName)
        , FPartial(QFileInfo(fileName).absolutePath() + QStringLiteral("/.") +
                   QFileInfo(fileName).fileName() + QStringLiteral(".XXXXXX")) {}
    ~TQuorGridXlsxWriter() override {
        if (FWorkbook)
            lxw_workbook_free(FWorkbook); // nothing written; the partial file goes with FPartial
    }

    bool Begin(const QStringList& captions) override {
        // A unique name beside the target: the library writes there, Commit renames it into place.
        if (!FPartial.open())
            return Error(FPartial.errorString());
        FPartialName = FPartial.fileName().toUtf8();
        lxw_workbook_options options = {};
        options.constant_memory = LXW_TRUE;
        FWorkbook = workbook_new_opt(FPartialName.constData(), &options);
        if (!FWorkbook)
            return Error(QObject::tr("The workbook could not be created"));
        FSheet = workbook_add_worksheet(FWorkbook, nullptr);
        FBold = workbook_add_format(FWorkbook);
        format_set_bold(FBold);
        FDate = workbook_add_format(FWorkbook);
        format_set_num_format(FDate, "yyyy-mm-dd");
        FDateTime = workbook_add_format(FWorkbook);
        format_set_num_format(FDateTime, "yyyy-mm-dd hh:mm:ss");
        FCurrency = workbook_add_format(FWorkbook);
        format_set_num_format(FCurrency, "#,##0.00");
        // Fold buttons on the group caption rows, which stand above their records.
        worksheet_outline_settings(FSheet, LXW_TRUE, LXW_FALSE, LXW_FALSE, LXW_FALSE);
        const QStringList& bands = BandCaptions();
        const lxw_row_t captionRow = bands.isEmpty() ? 0 : 1;
        worksheet_freeze_panes(FSheet, captionRow + 1, 0);
        if (!WriteBands(bands))
            return false;
        for (qsizetype i = 0; i < captions.size(); ++i)
            worksheet_set_column(FSheet, lxw_col_t(i), lxw_col_t(i),
                                 std::max(MinColumnChars, double(captions[i].size() + 2)), nullptr);
        for (qsizetype i = 0; i < captions.size(); ++i)
            if (!Check(worksheet_write_string(FSheet, captionRow, lxw_col_t(i),
                                              captions[i].toUtf8().constData(), FBold)))
                return false;
        FRow = captionRow + 1;
        return true;
    }
    bool WriteGroup(int depth, const QString& caption, bool collapsed) override {
        OpenGroups(depth);
        if (!SetRow(depth, collapsed) ||
            !Check(worksheet_write_string(FSheet, FRow, 0, caption.toUtf8().constData(), FBold)))
            return false;
        FFolded.push_back(collapsed);
        ++FRow;
        return true;
    }
    bool WriteRecord(int depth, const std::vector<TQuorGridExportCell>& cells) override {
        OpenGroups(depth);
        if (!SetRow(depth, false))
            return false;
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (!WriteCell(lxw_col_t(i), cells[i]))
                return false;
        ++FRow;
        return true;
    }
    // Inside the group's outline, so it folds with the records it sums.
    bool WriteGroupFooter(int depth, const QStringList& texts) override {
        OpenGroups(depth);
        if (!SetRow(depth, false))
            return false;
        for (qsizetype i = 0; i < texts.size(); ++i)
            if (!texts[i].isEmpty() && !Check(worksheet_write_string(FSheet, FRow, lxw_col_t(i),
                                                                     texts[i].toUtf8().constData(), FBold)))
                return false;
        ++FRow;
        return true;
    }
    bool WriteFooter(const QStringList& texts) override {
        FFolded.clear();
        for (qsizetype i = 0; i < texts.size(); ++i)
            if (!texts[i].isEmpty() && !Check(worksheet_write_string(FSheet, FRow, lxw_col_t(i),
                                                                     texts[i].toUtf8().constData(), FBold)))
                return false;
        ++FRow;
        return true;
    }
    bool Commit() override {
        lxw_workbook* workbook = FWorkbook;
        FWorkbook = nullptr; // closing frees it, whatever the outcome
        if (!Check(workbook_close(workbook)))
            return false;
        if (std::rename(FPartialName.constData(), QFile::encodeName(FFileName).constData()) != 0)
            return Error(QObject::tr("The file could not be moved into place: %1").arg(FFileName));
        FPartial.setAutoRemove(false);
        return true;
    }
    QString GetError() const override { return FError; }
    bool WritesTypedValues() const override { return true; }

private:
    // Each band's caption over its run of columns, merged across them.
    bool WriteBands(const QStringList& bands) {
        for (qsizetype i = 0; i < bands.size();) {
            qsizetype end = i + 1;
            while (end < bands.size() && bands[end] == bands[i])
                ++end;
            const QByteArray text = bands[i].toUtf8();
            const bool written =
                end - i > 1 ? Check(worksheet_merge_range(FSheet, 0, lxw_col_t(i), 0, lxw_col_t(end - 1),
                                                          text.constData(), FBold))
                            : Check(worksheet_write_string(FSheet, 0, lxw_col_t(i), text.constData(), FBold));
            if (!written)
                return false;
            i = end;
        }
        return true;
    }
    // Leaves the folding state of the groups around a line at `depth` levels.
    void OpenGroups(int depth) {
        while (int(FFolded.size()) > depth)
            FFolded.pop_back();
    }
    // Outline level, and hidden when a group around the row is folded.
    bool SetRow(int depth, bool collapsed) {
        lxw_row_col_options options = {};
        options.level = uint8_t(std::min(depth, MaxOutlineLevel));
        options.hidden = std::find(FFolded.begin(), FFolded.end(), true) != FFolded.end();
        options.collapsed = collapsed;
        if (options.level == 0 && !options.hidden && !options.collapsed)
            return true;
        return Check(worksheet_set_row_opt(FSheet, FRow, LXW_DEF_ROW_HEIGHT, nullptr, &options));
    }
    bool WriteCell(lxw_col_t column, const TQuorGridExportCell& cell) {
        const Variant& value = cell.Value;
        if (value.IsClear())
            return true;
        if (value.IsBoolean())
            return Check(worksheet_write_boolean(FSheet, FRow, column, value.ToBoolean(), nullptr));
        if (value.IsDateTime()) {
            const double serial = value.ToDateTime();
            const bool dateOnly = serial == std::floor(serial);
            return Check(worksheet_write_number(FSheet, FRow, column, serial, dateOnly ? FDate : FDateTime));
        }
        if (value.VarType() == TVarType::varCurrency)
            return Check(worksheet_write_number(FSheet, FRow, column, value.ToDouble(), FCurrency));
        if (value.IsNumeric())
            return Check(worksheet_write_number(FSheet, FRow, column, value.ToDouble(), nullptr));
        return Check(worksheet_write_string(FSheet, FRow, column, cell.Text.toUtf8().constData(), nullptr));
    }
    bool Check(lxw_error error) {
        return error == LXW_NO_ERROR || Error(QString::fromUtf8(lxw_strerror(error)));
    }
    bool Error(const QString& error) {
        FError = error.isEmpty() ? QObject::tr("The file could not be written") : error;
        return false;
    }

    QString FFileName;
    QTemporaryFile FPartial;
    QByteArray FPartialName;
    lxw_workbook* FWorkbook = nullptr;
    lxw_worksheet* FSheet = nullptr; // owned by the workbook, as are the formats
    lxw_format* FBold = nullptr;
    lxw_format* FDate = nullptr;
    lxw_format* FDateTime = nullptr;
    lxw_format* FCurrency = nullptr;
    lxw_row_t FRow = 0;
    std::vector<bool> FFolded; // per open group: folded by the user
    QString FError;
};

} // namespace

std::unique_ptr<TQuorGridExportWriter> CreateXlsxExportWriter(const QString& fileName) {
    return std::make_unique<TQuorGridXlsxWriter>(fileName);
}

} // namespace Quor
