#pragma once
// Layout kinds: split, tabbed and auto-hide layouts, and the tab strips they use.

#include "Docking/QuorDockAutoHideLayoutPanel.h"
#include "Docking/QuorDockSplitLayoutPanel.h"
#include "Docking/QuorDockTabBar.h"
#include "Docking/QuorDockTabbedLayoutPanel.h"
