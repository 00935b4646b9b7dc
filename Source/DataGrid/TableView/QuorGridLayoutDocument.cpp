/*
 * Reads and writes the layout element tree with Qt's XML stream classes, and parses the C-locale
 * numbers, booleans and header attributes that views store in it. Writing recurses over the tree
 * and declares the namespace on the root alone. Reading first skips to the root's start element,
 * then ReadTree builds the tree on an explicit stack, and last the input after the root is
 * checked. The optional-attribute readers treat an absent attribute as success and leave their
 * output untouched, so callers keep their defaults; every failure to read or write is raised as
 * EQuorGridLayoutError.
 */
#include "DataGrid/TableView/QuorGridLayoutDocument.h"

#include <QIODevice>
#include <QLocale>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Quor {

namespace {

// The part of a qualified name before its first colon, "Tavrin" for "Tavrin:Column"; empty when
// there is no colon, so an unprefixed name has no prefix to hand on to its children.
QString PrefixOf(const QString& name) {
    const int colon = name.indexOf(':');
    return colon < 0 ? QString() : name.left(colon);
}

// The namespace is declared on the root alone, and every prefixed descendant resolves through it;
// attributes go out in the order they were set.
void WriteNode(QXmlStreamWriter& writer, const TQuorLayoutNode& node, bool root) {
    writer.writeStartElement(node.GetName());
    if (root)
        writer.writeNamespace(QString::fromLatin1(LayoutNamespaceUri), QString::fromLatin1(LayoutPrefix));
    for (const auto& [name, value] : node.GetAttributes())
        writer.writeAttribute(name, value);
    for (const TQuorLayoutNode& child : node.GetChildren())
        WriteNode(writer, child, false);
    writer.writeEndElement();
}

// The qualified name is kept as read, prefix included, and the namespace URI is stored beside it,
// so callers can check the namespace whatever prefix the file bound to it.
TQuorLayoutNode StartNode(const QXmlStreamReader& reader) {
    TQuorLayoutNode node(reader.qualifiedName().toString());
    node.SetNamespaceUri(reader.namespaceUri().toString());
    for (const QXmlStreamAttribute& attribute : reader.attributes())
        node.SetAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
    return node;
}

EQuorGridLayoutError NotWellFormed(const QXmlStreamReader& reader) {
    return EQuorGridLayoutError(QStringLiteral("The layout is not well-formed XML: %1 (line %2)")
                                    .arg(reader.errorString())
                                    .arg(reader.lineNumber()));
}

// Reads the element the reader stands on with everything inside it. Open elements wait on a stack of their
// own rather than the call stack, and a document nested deeper than MaxLayoutDepth is refused before its
// tree grows: no file, however deep, can exhaust the stack here or when the tree is freed.
TQuorLayoutNode ReadTree(QXmlStreamReader& reader) {
    std::vector<TQuorLayoutNode> open;
    open.push_back(StartNode(reader));
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            // The check comes before the push, so `open` never holds more than MaxLayoutDepth
            // nodes: with 32, the 33rd nested start element throws.
            if (int(open.size()) >= MaxLayoutDepth)
                throw EQuorGridLayoutError(
                    QStringLiteral(
                        "The layout nests elements more than %1 levels deep (line %2); a grid layout "
                        "needs only a few.")
                        .arg(MaxLayoutDepth)
                        .arg(reader.lineNumber()));
            open.push_back(StartNode(reader));
            break;
        case QXmlStreamReader::EndElement: {
            // A finished element is moved into its parent only when it closes, so children keep
            // document order; the root's end tag empties the stack and returns the whole tree.
            TQuorLayoutNode done = std::move(open.back());
            open.pop_back();
            if (open.empty())
                return done;
            open.back().AppendChild(std::move(done));
            break;
        }
        case QXmlStreamReader::DTD:
            throw EQuorGridLayoutError(QStringLiteral("A layout document may not carry a DTD."));
        default:
            break; // text, comments and processing instructions carry nothing of the layout
        }
    }
    // Input ran out, or the reader stopped on an error, while elements were still open.
    throw NotWellFormed(reader);
}

} // namespace

// Setting an existing name replaces its value where it stands, so the attribute keeps its first
// position; lookup is a linear scan.
void TQuorLayoutNode::SetAttribute(const QString& name, const QString& value) {
    for (auto& attribute : FAttributes)
        if (attribute.first == name) {
            attribute.second = value;
            return;
        }
    FAttributes.emplace_back(name, value);
}

bool TQuorLayoutNode::HasAttribute(const QString& name) const {
    for (const auto& attribute : FAttributes)
        if (attribute.first == name)
            return true;
    return false;
}

// An empty string for a missing attribute as well, so a caller that must tell absent from empty
// asks HasAttribute first.
QString TQuorLayoutNode::GetAttribute(const QString& name) const {
    for (const auto& attribute : FAttributes)
        if (attribute.first == name)
            return attribute.second;
    return QString();
}

TQuorLayoutNode& TQuorLayoutNode::AddChild(const QString& name) {
    const QString prefix = PrefixOf(FName);
    // AddChild("Column") on "Tavrin:Columns" gives "Tavrin:Column"; a name that already has a
    // colon, or a parent without a prefix, keeps the name as given.
    const QString qualified = name.contains(':') || prefix.isEmpty() ? name : prefix + ':' + name;
    FChildren.emplace_back(qualified);
    // The reference points into FChildren and becomes invalid when the next child is added to this
    // node.
    return FChildren.back();
}

// The first child whose qualified name matches exactly; a child read under another prefix is not
// found by a "Tavrin:" name.
const TQuorLayoutNode* TQuorLayoutNode::FindChild(const QString& name) const {
    for (const TQuorLayoutNode& child : FChildren)
        if (child.GetName() == name)
            return &child;
    return nullptr;
}

void WriteLayoutDocument(QIODevice& device, const TQuorLayoutNode& root) {
    QXmlStreamWriter writer(&device);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    WriteNode(writer, root, true);
    writer.writeEndDocument();
    if (writer.hasError())
        throw EQuorGridLayoutError(QStringLiteral("The layout could not be written."));
}

TQuorLayoutNode ReadLayoutDocument(QIODevice& device) {
    QXmlStreamReader reader(&device);
    // Entities come only from a DTD: without one there is nothing to expand.
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::DTD)
            throw EQuorGridLayoutError(QStringLiteral("A layout document may not carry a DTD."));
        // The first start element is the root; ReadTree consumes everything up to its matching end
        // tag.
        if (token == QXmlStreamReader::StartElement) {
            TQuorLayoutNode root = ReadTree(reader);
            // The rest must be well-formed too (nothing but comments and white space).
            while (!reader.atEnd()) {
                const QXmlStreamReader::TokenType rest = reader.readNext();
                if (rest == QXmlStreamReader::DTD || rest == QXmlStreamReader::StartElement)
                    throw EQuorGridLayoutError(
                        QStringLiteral("The layout document has content after its root."));
            }
            // Checked after the loop, because the reader reaches atEnd both on a clean end and on
            // an error.
            if (reader.hasError())
                throw NotWellFormed(reader);
            return root;
        }
    }
    // No start element came: either an XML error stopped the reader first, or the input held only
    // a prolog, comments or nothing.
    if (reader.hasError())
        throw NotWellFormed(reader);
    throw EQuorGridLayoutError(QStringLiteral("The layout document is empty."));
}

QString LayoutNumber(double value) {
    // Seventeen significant digits in 'g' form write a value the reader turns back into the same
    // double; 65.5 is written as "65.5".
    return QLocale::c().toString(value, 'g', 17);
}

bool ParseLayoutInt(const QString& text, int& value) {
    bool ok = false;
    // Trimming lets " 12 " read as 12; on failure `value` keeps what it held.
    const int parsed = QLocale::c().toInt(text.trimmed(), &ok);
    if (ok)
        value = parsed;
    return ok;
}

bool ParseLayoutDouble(const QString& text, double& value) {
    bool ok = false;
    const double parsed = QLocale::c().toDouble(text.trimmed(), &ok);
    // A parse that yields infinity or NaN is refused, and `value` is left as it was.
    if (!ok || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

bool ParseLayoutBool(const QString& text, bool& value) {
    const QString trimmed = text.trimmed();
    // The match ignores case, so "true" and "TRUE" read as well, though only "True" and "False"
    // are written.
    if (trimmed.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) {
        value = true;
        return true;
    }
    if (trimmed.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) {
        value = false;
        return true;
    }
    return false;
}

namespace {

// A name's index is the enumerator's value: the writer indexes with int(icon), and the reader
// turns the position it finds back into the enumerator.
const char* const IconApperanceNames[] = {"IconInvisible", "IconOnly", "IconAlignLeft", "IconAlignRight"};

} // namespace

QString LayoutBoolText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// With low 0 and high 2, "3" returns false and leaves `out` empty; an absent attribute returns
// true with `out` untouched.
bool ReadLayoutInt(const TQuorLayoutNode& node, const QString& name, int low, int high,
                   std::optional<int>& out) {
    if (!node.HasAttribute(name))
        return true;
    int value = 0;
    if (!ParseLayoutInt(node.GetAttribute(name), value) || value < low || value > high)
        return false;
    out = value;
    return true;
}

bool ReadLayoutBool(const TQuorLayoutNode& node, const QString& name, std::optional<bool>& out) {
    if (!node.HasAttribute(name))
        return true;
    bool value = false;
    if (!ParseLayoutBool(node.GetAttribute(name), value))
        return false;
    out = value;
    return true;
}

bool ReadLayoutColumnKey(const TQuorLayoutNode& node, TQuorLayoutColumnKey& key) {
    std::optional<int> instance;
    // ID is required: a missing one reads as an empty string, which fails to parse. Instance is
    // optional, must not be negative, and becomes 0 when absent.
    if (!ParseLayoutInt(node.GetAttribute(QStringLiteral("ID")), key.ID) ||
        !ReadLayoutInt(node, QStringLiteral("Instance"), 0, std::numeric_limits<int>::max(), instance))
        return false;
    key.Instance = instance.value_or(0);
    return true;
}

void WriteLayoutHeaderSettings(TQuorLayoutNode& node, TQuorIconApperance icon, TAlignment alignment,
                               TQuorTextElideMode elide, bool visible) {
    node.SetAttribute(QStringLiteral("IconApperance"), QLatin1String(IconApperanceNames[int(icon)]));
    node.SetAttribute(QStringLiteral("TextAlignment"), QString::number(int(alignment)));
    node.SetAttribute(QStringLiteral("TextElideMode"), QString::number(int(elide)));
    node.SetAttribute(QStringLiteral("Visible"), LayoutBoolText(visible));
}

bool ReadLayoutHeaderSettings(const TQuorLayoutNode& node, TQuorLayoutHeaderSettings& settings) {
    if (node.HasAttribute(QStringLiteral("IconApperance"))) {
        const QString text = node.GetAttribute(QStringLiteral("IconApperance"));
        const auto* found = std::find_if(std::begin(IconApperanceNames), std::end(IconApperanceNames),
                                         [&](const char* name) { return text == QLatin1String(name); });
        if (found == std::end(IconApperanceNames))
            return false; // a name that is no member
        settings.IconApperance = TQuorIconApperance(found - std::begin(IconApperanceNames));
    }
    std::optional<int> alignment;
    std::optional<int> elide;
    // Reading stops at the first malformed attribute, but an icon appearance already stored in
    // `settings` stays changed; the ranges allow alignments 0 to 2 and elide modes 0 to 3.
    if (!ReadLayoutInt(node, QStringLiteral("TextAlignment"), 0, 2, alignment) ||
        !ReadLayoutInt(node, QStringLiteral("TextElideMode"), 0, 3, elide) ||
        !ReadLayoutBool(node, QStringLiteral("Visible"), settings.Visible))
        return false;
    // Only attributes that were present overwrite `settings`, so absent ones keep the caller's
    // values.
    if (alignment)
        settings.TextAlignment = TAlignment(*alignment);
    if (elide)
        settings.TextElideMode = TQuorTextElideMode(*elide);
    return true;
}

} // namespace Quor
