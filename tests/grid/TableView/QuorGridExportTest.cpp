// Export of a table view read back from the files: CSV through an RFC 4180 parser, HTML through an XML
// reader, PDF through poppler's pdftotext. The expected lines come from what the grid shows on screen (its
// cells' and group rows' texts with every group expanded), so the export is held to the user's view.

#include "TableViewTestSupport.h"

#include "DataGrid/Model/QuorGridFilter.h"
#include "DataGrid/TableView/QuorGridExport.h"
#include "DataGrid/TableView/QuorGridTableSummaryGraphics.h"
#include "DataGrid/TableView/QuorGridVirtualRowsLayout.h"
#include "DataGrid/View/QuorGridViewActions.h"
#include "Platform/QuorServiceDoubles.h"
#include "Platform/QuorServices.h"
#include "QuorImageProbe.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QWindow>
#include <QXmlStreamReader>

using namespace Quor;
using namespace Quor::Test;

namespace {

// Column indexes of the fixture's table as the tests pass them; the view below shows them in
// another order.
enum { ColId, ColName, ColCity, ColAmount };

using TLines = QList<QStringList>;

// RFC 4180: comma-separated fields, CR LF between records, quoted fields may hold commas, quotes (doubled)
// and line breaks. Fails the test on anything else.
TLines ParseCsv(const QByteArray& bytes) {
    const QString text = QString::fromUtf8(bytes);
    TLines lines;
    QStringList fields;
    QString field;
    // quoted is set while inside quotes; fieldQuoted marks that the current field opened with a
    // quote, so any text after its closing quote is reported.
    qsizetype i = 0;
    bool quoted = false;
    bool fieldQuoted = false;
    while (i < text.size()) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote adds one quote and skips both; a lone quote closes the
            // field, and every other character, line breaks included, is kept.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                i += 2;
                continue;
            }
            if (c == '"')
                quoted = false;
            else
                field += c;
            ++i;
            continue;
        }
        if (c == '"') {
            EXPECT_TRUE(field.isEmpty() && !fieldQuoted) << "a quote inside an unquoted field at " << i;
            quoted = fieldQuoted = true;
        } else if (c == ',') {
            fields << field;
            field.clear();
            fieldQuoted = false;
        } else if (c == '\r') {
            EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "a CR without LF at " << i;
            fields << field;
            lines << fields;
            fields.clear();
            field.clear();
            fieldQuoted = false;
            ++i;
        } else {
            EXPECT_NE(c, QChar('\n')) << "a bare LF outside quotes at " << i;
            EXPECT_FALSE(fieldQuoted) << "text after a closing quote at " << i;
            field += c;
        }
        ++i;
    }
    EXPECT_FALSE(quoted) << "an unterminated quote";
    // A field or fields still pending means the last record had no CR LF.
    EXPECT_TRUE(field.isEmpty() && fields.isEmpty()) << "the last line has no CR LF";
    return lines;
}

// The rows of the HTML table: header cells, body rows (a group row is its one cell) and the footer;
// <br/> read back as a line break.
struct THtmlTable {
    QStringList Header;
    TLines Body;
    QStringList Groups;
    QStringList Footer;
};

// QXmlStreamReader needs well-formed XML, so a malformed export fails through hasError below.
THtmlTable ParseHtml(const QByteArray& bytes) {
    THtmlTable table;
    QXmlStreamReader xml(bytes);
    QString section;
    QStringList row;
    QString cell;
    bool inCell = false;
    bool group = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString name = xml.name().toString();
            // The current section decides where a finished row goes; a second header row would
            // replace the first.
            if (name == "thead" || name == "tbody" || name == "tfoot")
                section = name;
            else if (name == "tr") {
                row.clear();
                // A row counts as a group row only when its class attribute is exactly "group".
                group = xml.attributes().value("class") == QLatin1String("group");
            } else if (name == "td" || name == "th") {
                cell.clear();
                inCell = true;
            } else if (name == "br" && inCell)
                cell += '\n';
        } else if (xml.isCharacters() && inCell) {
            // Text is gathered while inside a cell, so text in child elements joins the cell's
            // text.
            cell += xml.text();
        } else if (xml.isEndElement()) {
            const QString name = xml.name().toString();
            if (name == "td" || name == "th") {
                row << cell;
                inCell = false;
            } else if (name == "tr") {
                if (section == "thead")
                    table.Header = row;
                else if (section == "tfoot")
                    table.Footer = row;
                else {
                    table.Body << row;
                    // A group row goes into Body as well, keeping Body's rows in the file's order;
                    // Groups holds its first cell.
                    if (group)
                        table.Groups << row.value(0);
                }
            }
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return table;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // A file that can't be opened gives empty bytes, so checks on its content fail instead of
    // crashing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // Up to 60 seconds; a non-zero exit reports the tool's stderr, and the output is read as
    // UTF-8.
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": "
                                     << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Names that a careless writer breaks: separators, quotes, line breaks and letters beyond ASCII.
const QStringList HardNames = {QStringLiteral("Smith, \"Jo\""), QStringLiteral("two\nlines"),
                               QStringLiteral("Åsa Öberg — 東京"), QStringLiteral("\"quoted\""),
                               QStringLiteral("tab\there")};

class GridExport : public ::testing::Test {
protected:
    // 20 rows on a grid 1000 pixels tall, so every expanded row is on screen for Shown.
    GridExport()
        : f(20, QSize(900, 1000)) {
        {
            TRawDatabase db(f.Path());
            for (int i = 0; i < HardNames.size(); ++i) {
                // The hard names go to ids 8..12; single quotes are doubled for the SQL, and the
                // table is refreshed to pick up the change.
                QString name = HardNames[i];
                db.Exec(QStringLiteral("UPDATE people SET name = '%1' WHERE id = %2")
                            .arg(name.replace('\'', "''"))
                            .arg(8 + i));
            }
        }
        f.Table.Refresh();
        // The user's view: id hidden, amount moved before name, grouped by city, amounts above 10 only
        // (ids 7..20), the footer summing the amounts.
        Column(ColId)->SetVisible(false);
        Column(ColAmount)->SetVisualIndex(0);
        Column(ColCity)->SetGroupIndex(0);
        // Amount greater than 10, by the displayed value; the filter owns the condition once it is
        // moved in.
        auto root = std::make_unique<TQuorGridFilterGroupCondition>(&View()->GetFilter());
        root->AddValue(ColAmount, TModelItemDataRole::DisplayRole, TQuorGridFilterGroupOperator::FilterAnd,
                       TQuorGridFilterValueOperator::FilterGreater, Variant(10.0));
        View()->GetFilter().SetCondition(std::move(root));
        View()->GetFilter().SetActive(true);
        View()->GetOptions().SetFooterSummaryVisible(true);
        Column(ColAmount)->SetFooterSummary(TQuorGridSummaryType::SummarySum);
        // Expanded, laid out and given an event round, so every row graphic exists before Shown
        // reads them.
        View()->ExpandAll();
        View()->RequestUpdateLayout();
        QApplication::processEvents();
    }
    TQuorGridTableView* View() const { return f.View(); }
    TQuorGridTableColumn* Column(int index) const { return View()->GetTableColumn(index); }
    QString File(const QString& name) const { return FDir.filePath(name); }

    // The lines the user sees, read from the grid's own row primitives: captions, then each grid row (a
    // group row as its caption in the first field), then the footer cells.
    TLines Shown() const {
        TLines lines;
        lines << f.Order();
        const std::vector<TQuorGridTableColumnBase*> columns = View()->GetVisibleColumnsInOrder();
        for (int row = 0; row < View()->GetRowCount(); ++row) {
            TQuorGridTableVirtualRow* shown = f.Rows().FindVirtualRow(row);
            // FindVirtualRow gives null for a row that is not on screen; such a row is reported
            // and left out.
            EXPECT_NE(shown, nullptr) << "grid row " << row << " is off screen: make the grid taller";
            if (!shown)
                continue;
            QStringList line;
            if (View()->GetRow(row)->GetType() == TQuorGridRowType::GroupRow) {
                line << shown->GetGroupGraphic()->GetText();
                // A group row is padded with empty fields to the count of visible columns, as a
                // CSV record has them.
                while (line.size() < qsizetype(columns.size()))
                    line << QString();
            } else
                for (TQuorGridTableColumnBase* column : columns)
                    line << f.CellText(row, column->GetIndex());
            lines << line;
        }
        QStringList footer;
        for (TQuorGridTableColumnBase* column : columns) {
            TQuorGridTableSummaryCellGraphic* cell =
                f.Root()->GetFooter()->SummaryGraphic()->GetSummaryCell(column);
            // The summary is loaded before its text is read, so the footer shows the current
            // total.
            cell->LoadSummaryData();
            footer << cell->GetDisplayText();
        }
        lines << footer;
        return lines;
    }

    TTableGridFixture f;
    QTemporaryDir FDir;
};

TEST_F(GridExport, TheViewIsWhatTheTestThinksItIs) {
    const TLines shown = Shown();
    // The checks of the other tests rely on amount being the first field and id being gone.
    ASSERT_EQ(shown.first().indexOf("amount"), 0);
    EXPECT_FALSE(shown.first().contains("id"));
    // 14 records (ids 7..20) under 5 cities, captions and footer.
    EXPECT_EQ(shown.size(), 1 + 14 + 5 + 1);
    // The footer's first field is the amount's sum, since amount is the first visible column.
    EXPECT_EQ(shown.last()[0], "SUM=283.5");
}

TEST_F(GridExport, CsvReadBackIsTheViewLineForLine) {
    const QString path = File("view.csv");
    ASSERT_TRUE(View()->ExportToCsv(path)) << View()->GetExportError().toStdString();
    const TLines lines = ParseCsv(ReadAll(path));
    const TLines shown = Shown();
    ASSERT_EQ(lines.size(), shown.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], shown[i]) << "line " << i << ": " << lines[i].join('|').toStdString();
    // The hard texts came through whole, and the file is UTF-8 without a byte-order mark.
    QStringList names;
    for (const QStringList& line : lines)
        names << line.value(1);
    for (const QString& name : HardNames)
        EXPECT_TRUE(names.contains(name)) << name.toStdString();
    EXPECT_FALSE(ReadAll(path).startsWith("\xEF\xBB\xBF"));
    // In the raw bytes, a field with a comma is quoted and its quotes doubled: Smith, "Jo" becomes
    // "Smith, ""Jo""".
    EXPECT_TRUE(ReadAll(path).contains("\"Smith, \"\"Jo\"\"\""));
}

TEST_F(GridExport, CollapsedGroupsStillExportTheirRecords) {
    const QString expanded = File("expanded.csv");
    ASSERT_TRUE(View()->ExportToCsv(expanded));
    View()->CollapseAll();
    QApplication::processEvents();
    // Collapsed, only the 5 group rows are left on screen, yet the file must be byte for byte the
    // expanded one.
    ASSERT_EQ(View()->GetRowCount(), 5);
    const QString collapsed = File("collapsed.csv");
    ASSERT_TRUE(View()->ExportToCsv(collapsed));
    EXPECT_EQ(ReadAll(collapsed), ReadAll(expanded));
}

TEST_F(GridExport, HtmlReadBackIsTheView) {
    const QString path = File("view.html");
    ASSERT_TRUE(View()->ExportToHtml(path)) << View()->GetExportError().toStdString();
    const THtmlTable table = ParseHtml(ReadAll(path));
    const TLines shown = Shown();
    EXPECT_EQ(table.Header, shown.first());
    EXPECT_EQ(table.Footer, shown.last());
    // Header and footer are taken off Shown's lines; the rest has to match the body row for row.
    ASSERT_EQ(table.Body.size(), shown.size() - 2);
    for (qsizetype i = 0; i < table.Body.size(); ++i) {
        QStringList expected = shown[i + 1];
        // A group row's one cell is compared with the first field of Shown's padded line only.
        if (table.Body[i].size() == 1) // a group row: one cell across the table
            expected = expected.mid(0, 1);
        EXPECT_EQ(table.Body[i], expected) << "row " << i;
    }
    EXPECT_EQ(table.Groups.size(), 5);
}

TEST_F(GridExport, PdfTextHoldsCaptionsGroupsRecordsAndFooter) {
    const QString path = File("view.pdf");
    ASSERT_TRUE(View()->ExportToPdf(path)) << View()->GetExportError().toStdString();
    ASSERT_TRUE(ReadAll(path).startsWith("%PDF-"));
    // -layout keeps the page's columns, and "-" sends the text to standard output; the checks ask
    // for containment only, since spacing on the page varies.
    const QString text = RunTool("pdftotext", {"-layout", path, "-"});
    const TLines shown = Shown();
    for (const QString& caption : shown.first())
        EXPECT_TRUE(text.contains(caption)) << caption.toStdString();
    // The first field of every line between captions and footer: an amount or a group caption.
    for (qsizetype i = 1; i + 1 < shown.size(); ++i) {
        const QString first = shown[i][0];
        EXPECT_TRUE(text.contains(first)) << first.toStdString();
    }
    EXPECT_TRUE(text.contains("Åsa Öberg")) << text.toStdString();
    EXPECT_TRUE(text.contains("Smith, \"Jo\""));
    EXPECT_TRUE(text.contains("two lines")) << "a line break prints as a space";
    EXPECT_TRUE(text.contains(shown.last()[0]));
    // A picture of the first page, to look at.
    const QString prefix = File("page");
    // The first page only, at 80 dpi, as a PNG named from the prefix.
    RunTool("pdftoppm", {"-png", "-r", "80", "-f", "1", "-l", "1", path, prefix});
    QImage page(prefix + "-1.png");
    ASSERT_FALSE(page.isNull());
    QuorTest::SavePicture(page, "export_pdf_page1.png");
}

// One row of a worksheet as its XML holds it: outline attributes and each cell's type and text.
struct TSheetRow {
    // 0 when the row has no outlineLevel attribute, as toInt gives 0 on an empty value.
    int Level = 0;
    bool Hidden = false;
    bool Collapsed = false;
    QStringList Types; // "n" for numbers, "inlineStr", "b", "s", ...
    QStringList Texts;
};

QList<TSheetRow> ReadSheet(const QString& xlsx) {
    QProcess unzip;
    // unzip -p writes the one sheet entry to standard output without extracting it.
    unzip.start("unzip", {"-p", xlsx, "xl/worksheets/sheet1.xml"});
    EXPECT_TRUE(unzip.waitForFinished(60000));
    EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardError().toStdString();
    QXmlStreamReader xml(unzip.readAllStandardOutput());
    QList<TSheetRow> rows;
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("row")) {
            TSheetRow row;
            const QXmlStreamAttributes a = xml.attributes();
            row.Level = a.value("outlineLevel").toInt();
            row.Hidden = a.value("hidden") == QLatin1String("1");
            row.Collapsed = a.value("collapsed") == QLatin1String("1");
            // Each row's r attribute has to be its one-based position, so no row is skipped.
            EXPECT_EQ(a.value("r").toInt(), rows.size() + 1) << "rows are consecutive";
            rows << row;
        } else if (xml.isStartElement() && xml.name() == QLatin1String("c")) {
            const QString type = xml.attributes().value("t").toString();
            // A cell without a t attribute is a number and is recorded as "n".
            rows.last().Types << (type.isEmpty() ? QStringLiteral("n") : type);
            text.clear();
        } else if (xml.isCharacters() && !rows.isEmpty()) {
            // Characters since the last cell start join the text, whether a <v> or an inline
            // string holds them; the start of the next cell clears it.
            text += xml.text();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("c")) {
            rows.last().Texts << text;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return rows;
}

TEST_F(GridExport, XlsxSheetKeepsTypesOutlineAndFolding) {
    // A false result means no xlsx support in the build, and the test is skipped.
    if (!CreateXlsxExportWriter(File("probe.xlsx")))
        GTEST_SKIP() << "built without libxlsxwriter";
    // The user folds the second group (Bel); the spreadsheet folds it too.
    View()->GetModelController().CollapseGroup(&View()->GetModelController().GetGroups()[1]);
    QApplication::processEvents();
    const QString path = File("view.xlsx");
    ASSERT_TRUE(View()->ExportToXlsx(path)) << View()->GetExportError().toStdString();
    const QList<TSheetRow> rows = ReadSheet(path);
    // Expanded again after the export, because Shown needs every row on screen.
    View()->ExpandAll();
    View()->RequestUpdateLayout();
    QApplication::processEvents();
    const TLines shown = Shown();
    ASSERT_EQ(rows.size(), shown.size());
    EXPECT_EQ(rows.first().Texts, shown.first());
    EXPECT_EQ(rows.last().Texts.value(0), shown.last().value(0));
    int group = -1;
    for (qsizetype i = 1; i + 1 < rows.size(); ++i) {
        const TSheetRow& row = rows[i];
        // A group row writes one cell; record rows write three.
        const bool isGroup = row.Texts.size() == 1;
        if (isGroup) {
            ++group;
            EXPECT_EQ(row.Texts[0], shown[i][0]);
            EXPECT_EQ(row.Level, 0);
            // Only the second group's row carries the collapsed mark, and only its records are
            // hidden.
            EXPECT_EQ(row.Collapsed, group == 1) << "row " << i;
            EXPECT_FALSE(row.Hidden);
            continue;
        }
        EXPECT_EQ(row.Level, 1) << "row " << i;
        EXPECT_EQ(row.Hidden, group == 1) << "row " << i;
        ASSERT_EQ(row.Texts.size(), 3);
        // amount is a number (the cell shows it with two decimals), name and city are texts.
        EXPECT_EQ(row.Types[0], "n");
        // Compared as numbers: the sheet holds the value, while the cell shows it with two
        // decimals.
        EXPECT_DOUBLE_EQ(row.Texts[0].toDouble(), shown[i][0].toDouble()) << "row " << i;
        EXPECT_EQ(row.Types[1], "inlineStr");
        EXPECT_EQ(row.Texts[1], shown[i][1]);
        EXPECT_EQ(row.Texts[2], shown[i][2]);
    }
    // group ends at 4 after the 5 groups, 0 through 4.
    EXPECT_EQ(group, 4);
    // No file named like view.xlsx with anything added remains beside the export.
    EXPECT_TRUE(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden).filter("view.xlsx.").isEmpty())
        << "no partial file is left";
}

// Group summaries follow each group's last record in every format, written as the grid's summary cells
// write them; the application's text events restyle them in the file as on screen.
TEST_F(GridExport, GroupSummariesAndSummaryTextEventsReachTheFile) {
    View()->GetOptions().SetGroupSummaryPlace(TQuorGridGroupSummaryPlace::GroupSummaryFooter);
    Column(ColAmount)->SetDefaultGroupSummary(TQuorGridSummaryType::SummarySum);
    Column(ColName)->SetDefaultGroupSummary(TQuorGridSummaryType::SummaryCount);
    // The footer text becomes "Total" and the sum; QString::arg writes 283.5 as "283.5".
    View()->OnSummaryFooterText = [](TQuorGridViewBase*, TQuorGridSummaryTextEventArgs& args) {
        args.SetText(QStringLiteral("Total %1").arg(args.GetValue().ToDouble()));
    };
    View()->OnSummaryGroupText = [](TQuorGridViewBase*, TQuorGridSummaryTextEventArgs& args) {
        // Only the count summaries are restyled; sums keep their "SUM=" text.
        if (args.SummaryType() == TQuorGridSummaryType::SummaryCount)
            args.SetText(QStringLiteral("%1 people").arg(args.GetValue().ToInt64()));
    };
    QApplication::processEvents();
    const QString csv = File("sums.csv");
    ASSERT_TRUE(View()->ExportToCsv(csv)) << View()->GetExportError().toStdString();
    const TLines lines = ParseCsv(ReadAll(csv));
    // Captions, then per city: its caption, its records, its summaries; then the footer.
    int groups = 0;
    double groupSum = 0;
    int groupCount = 0;
    // A summary line starts with "SUM=" and has to equal the running sum of its group's records; a
    // caption line has empty name and city fields and starts a new sum; every other line is a
    // record.
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        const QStringList& line = lines[i];
        if (line[0].startsWith(QStringLiteral("SUM="))) {
            ++groups;
            EXPECT_DOUBLE_EQ(line[0].mid(4).toDouble(), groupSum) << "line " << i;
            EXPECT_EQ(line[1], QStringLiteral("%1 people").arg(groupCount)) << "line " << i;
            // The city column has no group summary, so its field stays empty.
            EXPECT_TRUE(line[2].isEmpty());
            continue;
        }
        if (line[1].isEmpty() && line[2].isEmpty()) { // a group's caption
            groupSum = 0;
            groupCount = 0;
            continue;
        }
        groupSum += line[0].toDouble();
        ++groupCount;
    }
    EXPECT_EQ(groups, 5);
    EXPECT_EQ(lines.last()[0], QStringLiteral("Total 283.5"));

    const QString html = File("sums.html");
    ASSERT_TRUE(View()->ExportToHtml(html));
    // One group footer row per city in the HTML.
    EXPECT_EQ(ReadAll(html).count("<tr class=\"groupfooter\">"), 5);
    EXPECT_TRUE(ReadAll(html).contains("Total 283.5"));

    // Returns rather than skipping, so the CSV and HTML checks still count without xlsx support.
    if (!CreateXlsxExportWriter(File("probe.xlsx")))
        return;
    const QString xlsx = File("sums.xlsx");
    ASSERT_TRUE(View()->ExportToXlsx(xlsx));
    const QList<TSheetRow> rows = ReadSheet(xlsx);
    // The sheet has as many rows as the CSV has lines, so line i and row i are the same grid row.
    ASSERT_EQ(rows.size(), lines.size());
    for (qsizetype i = 1; i + 1 < rows.size(); ++i)
        if (lines[i][0].startsWith(QStringLiteral("SUM="))) {
            EXPECT_EQ(rows[i].Texts.value(0), lines[i][0]);
            EXPECT_EQ(rows[i].Level, 1) << "a group's summaries fold with its records";
        }
    EXPECT_EQ(rows.last().Texts.value(0), QStringLiteral("Total 283.5"));
}

// Dates, Booleans and currency keep their types in the spreadsheet: dates as serial numbers with a date
// format, Booleans as Booleans, currency as numbers with two decimals.
TEST(GridExportTypes, XlsxKeepsDatesBooleansAndCurrency) {
    QTemporaryDir dir;
    const QString path = dir.filePath("typed.db");
    {
        TRawDatabase db(path);
        // DATE, BOOLEAN and MONEY columns, with an all-NULL third row.
        db.Exec("CREATE TABLE t (id INTEGER PRIMARY KEY, born DATE, active BOOLEAN, price MONEY)");
        db.Exec("INSERT INTO t VALUES (1, '2024-02-29', 1, 12.5), (2, '1999-12-31', 0, 1234.5678), "
                "(3, NULL, NULL, NULL)");
    }
    TSQLConnection connection;
    connection.SetParams({"Database=" + path, "DriverID=SQLite"});
    TSQLTable table;
    table.SetConnection(&connection);
    table.SetTableName("t");
    table.Open();
    TDataSource source;
    source.SetDataSet(&table);
    TQuorDataGrid grid;
    grid.SetViewType(TQuorCustomDataGrid::TQuorGridViewType::TableView);
    auto* view = static_cast<TQuorGridTableView*>(grid.GetRootView());
    view->SetDataSource(&source);
    grid.resize(600, 300);
    grid.show();
    QApplication::processEvents();
    // The probe file is written only to learn whether xlsx support is built in.
    if (!CreateXlsxExportWriter(dir.filePath("probe.xlsx")))
        GTEST_SKIP() << "built without libxlsxwriter";
    const QString xlsx = dir.filePath("typed.xlsx");
    ASSERT_TRUE(view->ExportToXlsx(xlsx)) << view->GetExportError().toStdString();
    const QList<TSheetRow> rows = ReadSheet(xlsx);
    ASSERT_EQ(rows.size(), 4);
    // id, born, active and price: the date is a number, the Boolean has type b, the price is a
    // number.
    EXPECT_EQ(rows[1].Types, QStringList({"n", "n", "b", "n"}));
    // Spreadsheet serial days count from 1899-12-30.
    EXPECT_EQ(rows[1].Texts[1].toDouble(), double(QDate(1899, 12, 30).daysTo(QDate(2024, 2, 29))));
    EXPECT_EQ(rows[2].Texts[1].toDouble(), double(QDate(1899, 12, 30).daysTo(QDate(1999, 12, 31))));
    EXPECT_EQ(rows[1].Texts[2], "1");
    EXPECT_EQ(rows[2].Texts[2], "0");
    EXPECT_DOUBLE_EQ(rows[1].Texts[3].toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(rows[2].Texts[3].toDouble(), 1234.5678);
    EXPECT_EQ(rows[3].Types.size(), 1) << "blanks write no cells";
    // The styles: the date cells and the currency cells carry their number formats.
    QProcess unzip;
    unzip.start("unzip", {"-p", xlsx, "xl/styles.xml"});
    ASSERT_TRUE(unzip.waitForFinished(60000));
    const QByteArray styles = unzip.readAllStandardOutput();
    // The date picture and the two-decimal currency picture have to appear among the sheet's
    // number formats.
    EXPECT_TRUE(styles.contains("formatCode=\"yyyy-mm-dd\"")) << styles.toStdString();
    EXPECT_TRUE(styles.contains("formatCode=\"#,##0.00\"")) << styles.toStdString();
}

// Cancelling leaves no file where there was none and the old file where there was one.
TEST_F(GridExport, CancelLeavesNoPartialFile) {
    struct TCase {
        const char* Name;
        bool Existing;
    };
    // Each case has its own name, so no case's file can match another's filter below.
    for (const TCase& c : {TCase{"new.csv", false}, TCase{"old.csv", true}, TCase{"old.html", true},
                           TCase{"new.pdf", false}, TCase{"old.xlsx", true}, TCase{"new.xlsx", false}}) {
        const QString path = File(c.Name);
        if (c.Existing) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("before");
        }
        // The hook cancels at its first call, before the export can finish.
        View()->OnExportProgress = [](TQuorGridViewBase*, TQuorGridExportProgressEventArgs& args) {
            args.SetCancel(true);
        };
        TQuorGridExportFormat format;
        ASSERT_TRUE(ExportFormatOfFileName(path, format));
        EXPECT_FALSE(View()->ExportToFile(path, format)) << c.Name;
        EXPECT_TRUE(View()->IsExportCancelled());
        EXPECT_EQ(QFile::exists(path), c.Existing) << c.Name;
        if (c.Existing) {
            EXPECT_EQ(ReadAll(path), "before") << c.Name;
        }
        // filter keeps names containing the case's name: exactly the old file when there was one,
        // none otherwise.
        EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden).filter(c.Name).size(),
                  c.Existing ? 1 : 0)
            << "no temporary file is left beside it";
        // The hook is cleared before the next case sets it again.
        View()->OnExportProgress = nullptr;
    }
}

TEST_F(GridExport, AFileThatCannotBeWrittenFailsWithAReason) {
    EXPECT_FALSE(View()->ExportToCsv(File("no/such/folder/view.csv")));
    EXPECT_FALSE(View()->GetExportError().isEmpty());
    // A failed write gives a reason and is not taken as a cancel.
    EXPECT_FALSE(View()->IsExportCancelled());
}

// A long export shows its progress dialog; its Cancel button stops the export and leaves nothing.
TEST(GridExportProgress, TheDialogShowsAndItsCancelButtonStopsTheExport) {
    // 20000 records, so the export is still running when the first progress event comes.
    TTableGridFixture f(20000, QSize(600, 300));
    QTemporaryDir dir;
    const QString path = dir.filePath("long.csv");
    TQuorGridTableView* view = f.View();
    // A delay of 0 shows the dialog from the first progress report.
    view->SetExportProgressDelay(0);
    QProgressDialog* seen = nullptr;
    long long cancelledAt = -1;
    view->OnExportProgress = [&](TQuorGridViewBase*, TQuorGridExportProgressEventArgs& args) {
        auto* dialog = f.Grid->window()->findChild<QProgressDialog*>("QuorGridExportProgress");
        // seen makes the checks and the click happen at the first event that finds the dialog;
        // later calls return at once.
        if (!dialog || seen)
            return;
        seen = dialog;
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_GT(dialog->value(), 0);
        QuorTest::SavePicture(dialog->grab().toImage(), "export_progress_dialog.png");
        QPushButton* cancel = dialog->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        cancelledAt = args.GetDone();
        QTest::mouseClick(cancel, Qt::LeftButton);
    };
    EXPECT_FALSE(view->ExportToCsv(path));
    ASSERT_NE(seen, nullptr) << "the dialog never showed";
    EXPECT_TRUE(view->IsExportCancelled());
    // Cancelled before all 20000 records were written.
    EXPECT_LT(cancelledAt, 20000);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    // The dialog is gone after the export returns.
    EXPECT_EQ(f.Grid->window()->findChild<QProgressDialog*>("QuorGridExportProgress"), nullptr);
    // Without the hook and with the default delay a short export shows no dialog and finishes.
    view->OnExportProgress = nullptr;
    view->SetExportProgressDelay(TQuorGridExporter::DefaultProgressDelayMs);
    EXPECT_TRUE(view->ExportToCsv(path));
    // 20001 lines: the captions and the 20000 records.
    EXPECT_EQ(ParseCsv(ReadAll(path)).size(), 20001);
}

// The Export... entry of the cell's context menu, clicked; the extension picks the format.
TEST_F(GridExport, TheContextMenuExportsInTheFormatOfTheChosenName) {
    // The empty name answers the file dialog as if it were cancelled.
    for (const char* name : {"menu.csv", "menu.html", "menu.pdf", ""}) {
        const QString path = *name ? File(name) : QString();
        auto answer = std::make_unique<TQuorScriptedDialogs>();
        answer->QueueFileName(path);
        TQuorScriptedDialogs* service = answer.get();
        // The scripted dialogs replace the dialog service for this pass; the previous service is
        // put back at its end.
        std::unique_ptr<IQuorDialogService> previous = Services().SetDialogs(std::move(answer));
        TQuorGridTableCellGraphic* cell = f.Cell(1, ColName);
        ASSERT_NE(cell, nullptr);
        const QPoint point = f.Logical(TTableGridFixture::Centre(cell));
        QWindow* window = f.Grid->window()->windowHandle();
        // The right click goes to the window, at the cell's centre mapped from the grid through
        // global coordinates.
        QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier,
                          window->mapFromGlobal(f.Grid->mapToGlobal(point)));
        QApplication::processEvents();
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction* action = View()->GetActions().GetAction(TQuorGridActionId::Export);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(menu->actions().contains(action));
        ASSERT_EQ(action->text(), "Export...");
        const QPoint at = menu->actionGeometry(action).center();
        QTest::mouseMove(menu, at);
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, at);
        // Two event rounds, so work queued during the first also finishes before the checks.
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(service->FileDialogs().size(), 1);
        EXPECT_TRUE(service->Messages().isEmpty()) << service->Messages().join('\n').toStdString();
        if (path.endsWith(".csv"))
            EXPECT_EQ(ParseCsv(ReadAll(path)), Shown());
        else if (path.endsWith(".html"))
            EXPECT_EQ(ParseHtml(ReadAll(path)).Footer, Shown().last());
        else if (path.endsWith(".pdf"))
            EXPECT_TRUE(ReadAll(path).startsWith("%PDF-"));
        else
            EXPECT_TRUE(QDir(FDir.path()).entryList(QDir::Files).filter("menu").size() == 3)
                << "a cancelled dialog writes nothing";
        Services().SetDialogs(std::move(previous));
    }
}

TEST(GridExportFormats, TheExtensionNamesTheFormat) {
    struct TCase {
        const char* Name;
        bool Known;
        TQuorGridExportFormat Format;
    };
    // The extension is matched in any case, a dot in a folder name doesn't count, .htm and .html
    // are both HTML, and a name with no dot is unknown.
    for (const TCase& c :
         {TCase{"a.csv", true, TQuorGridExportFormat::Csv}, TCase{"a.CSV", true, TQuorGridExportFormat::Csv},
          TCase{"dir.x/a.xlsx", true, TQuorGridExportFormat::Xlsx},
          TCase{"a.htm", true, TQuorGridExportFormat::Html},
          TCase{"a.html", true, TQuorGridExportFormat::Html},
          TCase{"a.pdf", true, TQuorGridExportFormat::Pdf}, TCase{"a.txt", false, {}},
          TCase{"csv", false, {}}}) {
        // Preset to Csv; for unknown names the output is not checked.
        TQuorGridExportFormat format = TQuorGridExportFormat::Csv;
        EXPECT_EQ(ExportFormatOfFileName(c.Name, format), c.Known) << c.Name;
        if (c.Known) {
            EXPECT_EQ(format, c.Format) << c.Name;
        }
    }
}

} // namespace
