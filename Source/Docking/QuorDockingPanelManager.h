#pragma once
// The panel manager, its theme manager and the layout engine it owns.

#include "Docking/QuorDockLayoutEngine.h"
#include "Docking/QuorDockPanelManager.h"
#include "Docking/QuorDockPanelManagerBase.h"
