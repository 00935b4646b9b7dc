#pragma once
// Splitters between docked panels and of the auto-hide slide-out.

#include "Docking/QuorDockAutoHidePanelSplitter.h"
#include "Docking/QuorDockPanelSplitter.h"
#include "Docking/QuorDockSplitterBase.h"
