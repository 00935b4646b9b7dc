#pragma once
// Control panels: the panel, its inner layout and its remembered owners.

#include "Docking/QuorDockControlPanel.h"
#include "Docking/QuorDockControlPanelInfo.h"
#include "Docking/QuorDockControlPanelLayout.h"
