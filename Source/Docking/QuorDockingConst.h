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
