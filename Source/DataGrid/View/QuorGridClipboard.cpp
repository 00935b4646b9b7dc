#include "DataGrid/View/QuorGridClipboard.h"

#include <algorithm>

namespace Quor {

namespace {

constexpr QChar Tab = u'\t';
constexpr QChar Quote = u'"';
constexpr QChar LineFeed = u'\n';
constexpr QChar Return = u'\r';

bool NeedsQuotes(QStringView text) {
    for (const QChar c : text)
        if (c == Tab || c == LineFeed || c == Return || c == Quote)
            return true;
    return false;
}

} // namespace

void AppendTsvField(QString& out, QStringView text) {
    if (!NeedsQuotes(text)) {
        out += text;
        return;
    }
    out += Quote;
    for (const QChar c : text) {
        if (c == Quote)
            out += Quote;
        out += c;
    }
    out += Quote;
}

// Runs of plain characters go in at once; only the characters HTML gives a meaning are replaced.
void AppendHtmlText(QString& out, QStringView text) {
    qsizetype plain = 0; // start of the run not yet written
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c != '&' && c != '<' && c != '>' && c != '"' && c != '\r' && c != '\n')
            continue;
        out += text.mid(plain, i - plain);
        switch (c) {
        case '&':
            out += u"&amp;";
            break;
        case '<':
            out += u"&lt;";
            break;
        case '>':
            out += u"&gt;";
            break;
        case '"':
            out += u"&quot;";
            break;
        case '\r':
            if (i + 1 < text.size() && text[i + 1] == LineFeed)
                ++i; // CR LF is one break
            out += u"<br>";
            break;
        default:
            out += u"<br>";
        }
        plain = i + 1;
    }
    out += text.mid(plain);
}

std::vector<QStringList> ParseTsv(QStringView text) {
    std::vector<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    const auto endField = [&] {
        row << field;
        field.clear();
        fieldStarted = false;
    };
    const auto endRow = [&] {
        endField();
        rows.push_back(row);
        row.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c != Quote)
                field += c;
            else if (i + 1 < text.size() && text[i + 1] == Quote)
                field += text[++i];
            else
                quoted = false; // what follows the closing quote up to the separator is kept as typed
            continue;
        }
        if (c == Quote && !fieldStarted && field.isEmpty()) {
            quoted = true;
            fieldStarted = true;
        } else if (c == Tab) {
            endField();
        } else if (c == Return || c == LineFeed) {
            if (c == Return && i + 1 < text.size() && text[i + 1] == LineFeed)
                ++i;
            endRow();
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    // A last line without a break is a row; a text ending in a break has no empty row after it.
    if (fieldStarted || !field.isEmpty() || !row.isEmpty())
        endRow();
    return rows;
}

TQuorGridClipboardWriter::TQuorGridClipboardWriter(const QStringList& captions, bool withHeaders)
    : FColumnCount(int(captions.size())) {
    // The HTML table always heads its columns; the text has the captions only when asked for.
    // Texts keep their tabs and runs of spaces in a reader that honours the style.
    FHtml += u"<html><head><meta charset=\"utf-8\"><style>td, th { white-space: pre-wrap; }</style></head>"
             u"<body>\n<table border=\"1\">\n<thead><tr>";
    for (const QString& caption : captions) {
        FHtml += u"<th>";
        AppendHtmlText(FHtml, caption);
        FHtml += u"</th>";
    }
    FHtml += u"</tr></thead>\n<tbody>\n";
    if (!withHeaders)
        return;
    for (qsizetype i = 0; i < captions.size(); ++i) {
        if (i > 0)
            FText += Tab;
        AppendTsvField(FText, captions[i]);
    }
    FText += LineFeed;
}

void TQuorGridClipboardWriter::AddField(QStringView text) {
    if (FField > 0)
        FText += Tab;
    else
        FHtml += u"<tr>";
    AppendTsvField(FText, text);
    FHtml += u"<td>";
    AppendHtmlText(FHtml, text);
    FHtml += u"</td>";
    ++FField;
}

void TQuorGridClipboardWriter::AddCaptionLine(QStringView text) {
    AppendTsvField(FText, text);
    FHtml += u"<tr><td colspan=\"";
    FHtml += QString::number(std::max(FColumnCount, 1));
    FHtml += u"\">";
    AppendHtmlText(FHtml, text);
    FHtml += u"</td></tr>\n";
    FText += LineFeed;
    ++FRowCount;
    FField = 0;
}

void TQuorGridClipboardWriter::EndRow() {
    FText += LineFeed;
    if (FField > 0)
        FHtml += u"</tr>\n";
    ++FRowCount;
    FField = 0;
}

void TQuorGridClipboardWriter::ExpectRows(double rows) {
    if (FRowCount <= 0 || rows <= FRowCount)
        return;
    // Generous: pages reserved but never written cost no memory, a late regrowth copies everything.
    const double growth = rows / FRowCount * 1.3;
    FText.reserve(qsizetype(double(FText.size()) * growth));
    FHtml.reserve(qsizetype(double(FHtml.size()) * growth));
}

void TQuorGridClipboardWriter::Finish() {
    FHtml += u"</tbody>\n</table>\n</body></html>\n";
}

} // namespace Quor
