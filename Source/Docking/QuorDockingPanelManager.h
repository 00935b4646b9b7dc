#pragma once
// The layout engine (the panel manager joins it here).

#include "Docking/QuorDockLayoutEngine.h"
#include "Docking/QuorDockPanelManagerBase.h"
