// The text formats of the export: CSV (UTF-8, RFC 4180) and HTML (one table).

#include "DataGrid/TableView/QuorGridExport.h"

#include <QObject>
#include <QSaveFile>

namespace Quor {

namespace {

// Lines gather in memory and reach the file, as UTF-8, in blocks of about this many characters.
constexpr qsizetype FlushChars = qsizetype(1) << 19;

// Writes through a QSaveFile: nothing reaches the target until Commit.
class TQuorGridExportTextWriter : public TQuorGridExportWriter {
public:
    // The file stays closed until a subclass's Begin calls Open.
    explicit TQuorGridExportTextWriter(const QString& fileName)
        : FFile(fileName) {}

    // Pending text is written first; if that or the commit fails, FError is set and the target is
    // left as it was.
    bool Commit() override {
        if (!Flush())
            return false;
        if (!FFile.commit())
            return Error(FFile.errorString());
        return true;
    }
    QString GetError() const override { return FError; }

protected:
    bool Open() {
        if (!FFile.open(QIODevice::WriteOnly))
            return Error(FFile.errorString());
        // FlushChars is 2^19 = 524288 characters; the extra quarter lets a full block plus the
        // line that pushes it over fit without a reallocation.
        FPending.reserve(FlushChars + FlushChars / 4);
        return true;
    }
    // The block is flushed only once it reaches FlushChars. Example: 524000 pending characters
    // plus a 500-character line give 524500 ≥ 524288, so it is written now. This returns false
    // only when a flush fails.
    bool Put(const QString& text) {
        FPending += text;
        return FPending.size() < FlushChars || Flush();
    }
    bool Flush() {
        if (FPending.isEmpty())
            return true;
        const QByteArray bytes = FPending.toUtf8();
        FPending.truncate(0); // keeps its capacity for the next block
        // A short write counts as a failure.
        if (FFile.write(bytes) != bytes.size())
            return Error(FFile.errorString());
        return true;
    }
    bool Error(const QString& error) {
        FError = error.isEmpty() ? QObject::tr("The file could not be written") : error;
        return false;
    }

private:
    QSaveFile FFile;
    QString FPending;
    QString FError;
};

// --- CSV
// -----------------------------------------------------------------------------------------------------

// RFC 4180: fields separated by commas, lines ended by CR LF; a field holding a comma, a quote or a line
// break is quoted, its quotes doubled.
class TQuorGridCsvWriter : public TQuorGridExportTextWriter {
public:
    using TQuorGridExportTextWriter::TQuorGridExportTextWriter;

    // Writes the band line only when bands exist, then the caption line; the && chain stops at the
    // first failure. The column count is kept for padding group lines.
    bool Begin(const QStringList& captions) override {
        FColumnCount = int(captions.size());
        return Open() && (BandCaptions().isEmpty() || WriteLine(BandCaptions())) && WriteLine(captions);
    }
    bool WriteGroupFooter(int /*depth*/, const QStringList& texts) override { return WriteLine(texts); }
    // The group caption goes in the first field, and commas pad the line to the column count.
    // Example: 4 columns give caption,,, and 0 or 1 columns add no comma.
    bool WriteGroup(int /*depth*/, const QString& caption, bool /*collapsed*/) override {
        FLine.clear();
        AppendField(caption);
        for (int i = 1; i < FColumnCount; ++i)
            FLine += QLatin1Char(',');
        return EndLine();
    }
    // Records are not padded: a line has exactly as many fields as there are cells.
    bool WriteRecord(int /*depth*/, const std::vector<TQuorGridExportCell>& cells) override {
        FLine.clear();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i)
                FLine += QLatin1Char(',');
            AppendField(cells[i].Text);
        }
        return EndLine();
    }
    bool WriteFooter(const QStringList& texts) override { return WriteLine(texts); }

private:
    bool WriteLine(const QStringList& fields) {
        FLine.clear();
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (i)
                FLine += QLatin1Char(',');
            AppendField(fields[i]);
        }
        return EndLine();
    }
    // Scans for a comma, quote, CR or LF first; fields without any are appended unchanged, so tabs
    // alone never cause quoting. Example: He said "hi" becomes "He said ""hi""".
    void AppendField(const QString& text) {
        bool quote = false;
        for (const QChar c : text)
            if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\n') ||
                c == QLatin1Char('\r')) {
                quote = true;
                break;
            }
        if (!quote) {
            FLine += text;
            return;
        }
        FLine += QLatin1Char('"');
        for (const QChar c : text) {
            if (c == QLatin1Char('"'))
                FLine += QLatin1Char('"');
            FLine += c;
        }
        FLine += QLatin1Char('"');
    }
    bool EndLine() {
        // Every line ends with CR LF, including the last one.
        FLine += QLatin1String("\r\n");
        return Put(FLine);
    }

    int FColumnCount = 0;
    QString FLine; // reused from line to line
};

// --- HTML
// ----------------------------------------------------------------------------------------------------

// One table, well formed as XML too: captions in its head, group rows as one cell across the table indented
// by depth, the footer in its foot. Line breaks inside a text become <br/>.
class TQuorGridHtmlWriter : public TQuorGridExportTextWriter {
public:
    using TQuorGridExportTextWriter::TQuorGridExportTextWriter;

    // The whole document head, style, band row and caption row go out as one Put, after Open
    // succeeds.
    bool Begin(const QStringList& captions) override {
        FColumnCount = int(captions.size());
        if (!Open())
            return false;
        QString head = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\"/>\n"
                                      "<style>table{border-collapse:collapse}th,td{border:1px solid #bbb;"
                                      "padding:2px 6px}tr.group td{background:#eee;font-weight:bold}"
                                      "tr.groupfooter td{font-style:italic}tfoot td{font-weight:bold}"
                                      "</style>\n</head>\n<body>\n<table>\n<thead>");
        head += BandRow();
        head += QStringLiteral("<tr>");
        for (const QString& caption : captions)
            head += QStringLiteral("<th>") + Escaped(caption) + QStringLiteral("</th>");
        head += QStringLiteral("</tr></thead>\n<tbody>\n");
        return Put(head);
    }
    bool WriteGroup(int depth, const QString& caption, bool /*collapsed*/) override {
        // The colspan is at least 1 even when there are no captions; the padding is depth × 1.5
        // em. Example: depth 2 gives padding-left:3em.
        return Put(QStringLiteral("<tr class=\"group\"><td colspan=\"%1\" style=\"padding-left:%2em\">")
                       .arg(std::max(1, FColumnCount))
                       .arg(depth * 1.5) +
                   Escaped(caption) + QStringLiteral("</td></tr>\n"));
    }
    bool WriteRecord(int /*depth*/, const std::vector<TQuorGridExportCell>& cells) override {
        FLine = QStringLiteral("<tr>");
        for (const TQuorGridExportCell& cell : cells)
            FLine += QStringLiteral("<td>") + Escaped(cell.Text) + QStringLiteral("</td>");
        FLine += QStringLiteral("</tr>\n");
        return Put(FLine);
    }
    bool WriteGroupFooter(int /*depth*/, const QStringList& texts) override {
        FLine = QStringLiteral("<tr class=\"groupfooter\">");
        for (const QString& text : texts)
            FLine += QStringLiteral("<td>") + Escaped(text) + QStringLiteral("</td>");
        FLine += QStringLiteral("</tr>\n");
        return Put(FLine);
    }
    // Only kept here; Commit writes it after the body, and a later call replaces an earlier
    // footer.
    bool WriteFooter(const QStringList& texts) override {
        FFooter = QStringLiteral("<tfoot><tr>");
        for (const QString& text : texts)
            FFooter += QStringLiteral("<td>") + Escaped(text) + QStringLiteral("</td>");
        FFooter += QStringLiteral("</tr></tfoot>\n");
        return true;
    }
    bool Commit() override {
        // The closing tags go into the pending block before the base Commit flushes and commits
        // it; if that Put fails the file is not committed.
        return Put(QStringLiteral("</tbody>\n") + FFooter + QStringLiteral("</table>\n</body>\n</html>\n")) &&
               TQuorGridExportTextWriter::Commit();
    }

private:
    // One header cell per run of columns under the same band.
    QString BandRow() const {
        // Example: bands A, A, B give <th colspan="2">A</th><th colspan="1">B</th>; with no bands
        // there is no extra row.
        const QStringList& bands = BandCaptions();
        if (bands.isEmpty())
            return QString();
        QString row = QStringLiteral("<tr>");
        for (qsizetype i = 0; i < bands.size();) {
            qsizetype end = i + 1;
            while (end < bands.size() && bands[end] == bands[i])
                ++end;
            row += QStringLiteral("<th colspan=\"%1\">").arg(end - i) + Escaped(bands[i]) +
                   QStringLiteral("</th>");
            i = end;
        }
        return row + QStringLiteral("</tr>");
    }
    static QString Escaped(const QString& text) {
        // Escaping comes first, so the inserted <br/> stays markup. CR LF is reduced to LF so that
        // it yields a single break; a lone CR is left as it is.
        QString escaped = text.toHtmlEscaped();
        escaped.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        escaped.replace(QLatin1Char('\n'), QLatin1String("<br/>"));
        return escaped;
    }

    int FColumnCount = 0;
    QString FLine;
    QString FFooter;
};

} // namespace

std::unique_ptr<TQuorGridExportWriter> CreateCsvExportWriter(const QString& fileName) {
    return std::make_unique<TQuorGridCsvWriter>(fileName);
}

std::unique_ptr<TQuorGridExportWriter> CreateHtmlExportWriter(const QString& fileName) {
    return std::make_unique<TQuorGridHtmlWriter>(fileName);
}

} // namespace Quor
