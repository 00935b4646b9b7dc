#pragma once
// The stored docking layout: an XML document of the control panels (by ID), the layout panels, the floating
// windows with their screen positions, the main root and the central panel.
//
// Reading happens in two stages so that a refused document never touches the arrangement: the text is read
// into plain records (TQuorDockLayoutDocument), the records are checked against the engine whose panels they
// name, and only a document that passed every check is built into a new engine.

#include "Platform/QuorTypes.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

class QByteArray;
class QXmlStreamWriter;

namespace Quor {

class TQuorDockLayoutEngine;

// The envelope's root element, type and version, and the namespace of the root element.
inline const QString DockLayoutRootElement = QStringLiteral("Ostrelo:XMLStorage");
inline const QString DockLayoutNamespace = QStringLiteral("urn:ostrelo:docking");
inline const QString DockLayoutType = QStringLiteral("docking_layout");
inline const QString DockLayoutVersion = QStringLiteral("1.0");
inline const QString DockWindowClassName = QStringLiteral("TQuorDockWindow");

// The limits of a stored layout. A document beyond any of them is refused with the limit named; each is far
// beyond what a person arranges, and they keep loading time and the depth of the widget tree bounded.
// Layout panels in the document (splits, groups, auto-hide and document layouts together).
inline constexpr int MaxDockLayoutPanels = 16384;
// Floating windows in the document.
inline constexpr int MaxDockWindows = 256;
// Layouts on the way from a tree's root down to its deepest layout, the root counting one.
inline constexpr int MaxDockNestingDepth = 1024;

struct TQuorDockStoredPanel {
    QString ID;
    std::optional<QSizeF> DockSize;
    bool HasParent = false;
    // Empty when not stored.
    QString Owner;
    QString Floating;
    QString Last;
};

struct TQuorDockStoredLayout {
    TQuorDockStoredPanel Panel;
    QString ClassName;
    bool Horizontal = false;
    std::optional<int> DockArea;
    QStringList Children;
};

struct TQuorDockStoredWindow {
    QString ClassName;
    std::optional<QSizeF> DockSize;
    TRect ScreenRect;
    bool Visible = false;
    QString RootID;
};

struct TQuorDockLayoutDocument {
    QList<TQuorDockStoredPanel> Panels;
    QList<TQuorDockStoredLayout> Layouts;
    QList<TQuorDockStoredWindow> Windows;
    std::optional<QString> RootID;
    std::optional<TQuorDockStoredPanel> Central;
};

// Reads a stored layout. Refuses (nullopt, with the reason in `error`) text that is not well-formed XML,
// carries a document type declaration or entity references, has another root, type or version, or holds a
// number that is not a plain finite number within the limits of a layout.
std::optional<TQuorDockLayoutDocument> ReadDockLayoutDocument(const QByteArray& text, QString& error);

// Whether the document can be built from the panels of `source` without any failure half-way: every ID is
// known and unique, every class and side is one of ours, every reference names a panel of the right kind,
// and the children lists form trees whose roots are the main root, the windows' roots and the auto-hide
// layouts.
bool CheckDockLayoutDocument(const TQuorDockLayoutDocument& document, const TQuorDockLayoutEngine& source,
                             QString& error);

// Writes the envelope and the engine's tree. The engine's panels must have been numbered.
void WriteDockLayoutDocument(QXmlStreamWriter& writer, const TQuorDockLayoutEngine& engine);

} // namespace Quor
