#pragma once
// The grid's clipboard formats: tab-separated text quoted the way spreadsheets read it, an HTML table, and
// the parser that turns pasted tab-separated text back into rows of fields. The view walks its rows and
// appends each text straight into the final strings, so a large copy holds every text once per format.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace Quor {

// Writes the plain-text and HTML flavours of a copied block as it is walked, row by row.
class TQuorGridClipboardWriter {
public:
    // Starts the HTML table; with headers the captions become its header row (and the first text line).
    TQuorGridClipboardWriter(const QStringList& captions, bool withHeaders);
    // One field of the current row; empty fields keep their place.
    void AddField(QStringView text);
    // A group row: one field holding its caption, spanning the table in HTML.
    void AddCaptionLine(QStringView text);
    void EndRow();
    // Makes room for about this many rows in all, judged by the rows written so far: a large copy then
    // grows its strings once instead of doubling and copying them again and again.
    void ExpectRows(double rows);
    // Closes the table; the writer is spent afterwards.
    void Finish();
    int GetRowCount() const { return FRowCount; }
    QString& Text() { return FText; }
    QString& Html() { return FHtml; }

private:
    QString FText;
    QString FHtml;
    int FColumnCount;
    int FField = 0;
    int FRowCount = 0;
};

// A field as spreadsheets read it: quoted, with inner quotes doubled, when it holds a tab, a line break or
// a quote; as it is otherwise.
void AppendTsvField(QString& out, QStringView text);
// A text escaped for HTML content (&, <, >, "), line breaks as <br>.
void AppendHtmlText(QString& out, QStringView text);
// Tab-separated text into rows of fields: quoted fields may hold tabs, line breaks and doubled quotes;
// CR LF and LF end rows; a last line break adds no empty row.
std::vector<QStringList> ParseTsv(QStringView text);

} // namespace Quor
