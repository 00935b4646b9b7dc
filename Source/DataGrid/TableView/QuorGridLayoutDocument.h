#pragma once
// The XML document of a saved grid layout, as a small element tree: views fill it when saving and read it
// when loading. Elements carry the "Tavrin" prefix, bound to the namespace below. Numbers are written and
// read in the C locale ("65.5", never "65,5"), so a layout moves between machines and languages unchanged.
// Reading refuses DTDs (and with them entity expansion), anything that is not well-formed XML, and elements
// nested deeper than MaxLayoutDepth.

#include "Base/QuorText.h"
#include "DataGrid/TableView/QuorGridLayoutHeaderSettings.h"
#include "Platform/QuorTypes.h"

#include <QString>

#include <compare>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

class QIODevice;

namespace Quor {

inline constexpr const char* LayoutNamespaceUri = "urn:quor:grid-layout:1";
inline constexpr const char* LayoutPrefix = "Tavrin";
// The deepest element nesting a layout document may have. The format itself needs four levels (root,
// Columns, Column, TabularData; bands are listed flat and name their parents); the rest is room for
// additions, as the docking layout's reader allows.
inline constexpr int MaxLayoutDepth = 32;

// A layout file that cannot be read: not well-formed, a DTD, an unreadable or unwritable file.
class EQuorGridLayoutError : public std::runtime_error {
public:
    explicit EQuorGridLayoutError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
    QString Message() const { return QString::fromStdString(what()); }
};

class TQuorLayoutNode {
public:
    TQuorLayoutNode() = default;
    // The qualified name, "Tavrin:Column".
    explicit TQuorLayoutNode(QString name)
        : FName(std::move(name)) {}

    const QString& GetName() const { return FName; }
    // The namespace the element was read in (empty for one written here before saving).
    const QString& GetNamespaceUri() const { return FNamespaceUri; }
    void SetNamespaceUri(const QString& uri) { FNamespaceUri = uri; }

    // Attributes keep the order they were set in.
    void SetAttribute(const QString& name, const QString& value);
    bool HasAttribute(const QString& name) const;
    QString GetAttribute(const QString& name) const;
    const std::vector<std::pair<QString, QString>>& GetAttributes() const { return FAttributes; }

    // A child with a local name gets the prefix of this element ("Column" under "Tavrin:Columns").
    TQuorLayoutNode& AddChild(const QString& name);
    void AppendChild(TQuorLayoutNode child) { FChildren.push_back(std::move(child)); }
    const TQuorLayoutNode* FindChild(const QString& name) const;
    const std::vector<TQuorLayoutNode>& GetChildren() const { return FChildren; }

private:
    QString FName;
    QString FNamespaceUri;
    std::vector<std::pair<QString, QString>> FAttributes;
    std::vector<TQuorLayoutNode> FChildren;
};

// Writes the tree as an XML document (UTF-8, with the namespace declared on the root).
void WriteLayoutDocument(QIODevice& device, const TQuorLayoutNode& root);
// Reads a document; raises EQuorGridLayoutError for malformed XML, for a DTD and for nesting deeper than
// MaxLayoutDepth.
TQuorLayoutNode ReadLayoutDocument(QIODevice& device);

// Numbers in the C locale. The integer reader answers false for anything but a whole number in int's range,
// the floating-point reader for anything but a finite number.
QString LayoutNumber(double value);
bool ParseLayoutInt(const QString& text, int& value);
bool ParseLayoutDouble(const QString& text, double& value);
bool ParseLayoutBool(const QString& text, bool& value);
// "True" or "False".
QString LayoutBoolText(bool value);

// Optional attributes: true when absent (nothing read) or well-formed and in range (read into `out`), false
// for a malformed one.
bool ReadLayoutInt(const TQuorLayoutNode& node, const QString& name, int low, int high,
                   std::optional<int>& out);
bool ReadLayoutBool(const TQuorLayoutNode& node, const QString& name, std::optional<bool>& out);

// Which view column a "Column" element names: `ID`, the model column, and `Instance`, the column's place
// among the view's columns on that model column (written after the header settings and only when not 0, so a
// view that shows each model column once writes the documented element and reads files from before the
// attribute). False when either is missing or malformed.
struct TQuorLayoutColumnKey {
    int ID = 0;
    int Instance = 0;
    auto operator<=>(const TQuorLayoutColumnKey&) const = default;
};
bool ReadLayoutColumnKey(const TQuorLayoutNode& node, TQuorLayoutColumnKey& key);

// The header settings of a column or band element: IconApperance (by enumeration name), TextAlignment,
// TextElideMode and Visible, written in that order; each optional when read.
void WriteLayoutHeaderSettings(TQuorLayoutNode& node, TQuorIconApperance icon, TAlignment alignment,
                               TQuorTextElideMode elide, bool visible);
// False for a malformed value or an icon appearance that names no member.
bool ReadLayoutHeaderSettings(const TQuorLayoutNode& node, TQuorLayoutHeaderSettings& settings);

} // namespace Quor
