#pragma once
// Constants shared by the docking units: sizes in logical units, colours, and the press position that means
// "not pressed".

#include "Platform/QuorTypes.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

namespace Quor {

// Thickness of a splitter between two docked panels and of the auto-hide slide-out's splitter.
inline constexpr qreal PM_SplitterWidth = 5;
inline constexpr qreal PM_DockControlFrameWidth = 3;
inline constexpr qreal PM_DockControlTitleMargin = 3;
inline constexpr qreal PM_TabBarTabVSpace = 1;
inline constexpr qreal SplitterGapConst = 0;
inline constexpr TAlphaColor PanelDefaultColor = 0xFFFFFAFA;
inline constexpr QPointF CursorPositionInvalid(-100, -100);
// Preferred size of a new panel.
inline constexpr QSizeF DockPanelDefaultSize(150, 150);
// Size limits of a panel that sets none.
inline constexpr qreal DockPanelMaxSize = 100000;
inline constexpr qreal DockControlPanelMaxSize = 10000;
// Length of the auto-hide slide, in milliseconds.
inline constexpr int AutoHideAnimationDuration = 100;
inline constexpr int AutoHideAnimationInterval = 1;
// The class names FindPanels compares exactly: a subclass is not found under its base's name.
inline const QString ControlPanelClassName = QStringLiteral("TQuorDockControlPanel");
inline const QString DocumentPanelClassName = QStringLiteral("TQuorDockDocumentPanel");
inline const QString TabbedLayoutClassName = QStringLiteral("TQuorDockTabbedLayoutPanel");
inline const QString DocumentLayoutClassName = QStringLiteral("TQuorDockDocumentLayoutPanel");
// Indent of a tab strip from the edge its tabs run along.
inline constexpr int TabBarIndent = 5;

} // namespace Quor

namespace Quor {

// Element names, attribute names and truth values of the stored docking layout; the writer and the reader
// share them.
inline const QString PanelsTagNameXML = QStringLiteral("Panels");
inline const QString PanelTagNameXML = QStringLiteral("Panel");
inline const QString PanelInfoTagNameXML = QStringLiteral("Info");
inline const QString LayoutPanelsTagNameXML = QStringLiteral("Layouts");
inline const QString ChildPanelsTagNameXML = QStringLiteral("Children");
inline const QString WindowsTagNameXML = QStringLiteral("Windows");
inline const QString WindowTagNameXML = QStringLiteral("Window");
inline const QString RootPanelTagNameXML = QStringLiteral("RootPanel");
inline const QString CentralPanelTagNameXML = QStringLiteral("CentralPanel");
inline const QString IDAttrXML = QStringLiteral("ID");
inline const QString ParentPanelXML = QStringLiteral("Parent");
inline const QString ClassNameAttrXML = QStringLiteral("ClassName");
inline const QString OwnerInfoAttrXML = QStringLiteral("Owner");
inline const QString FloatingInfoAttrXML = QStringLiteral("Floating");
inline const QString LastInfoAttrXML = QStringLiteral("Last");
inline const QString DockSizeXAttrXML = QStringLiteral("SizeX");
inline const QString DockSizeYAttrXML = QStringLiteral("SizeY");
inline const QString DockAreaAttrXML = QStringLiteral("DockArea");
inline const QString TopAttrXML = QStringLiteral("Top");
inline const QString BottomAttrXML = QStringLiteral("Bottom");
inline const QString LeftAttrXML = QStringLiteral("Left");
inline const QString RightAttrXML = QStringLiteral("Right");
inline const QString HorizontalValueXML = QStringLiteral("Horizontal");
inline const QString VisibleValueXML = QStringLiteral("Visible");
inline const QString TrueValueXML = QStringLiteral("True");
inline const QString FalseValueXML = QStringLiteral("False");

} // namespace Quor
