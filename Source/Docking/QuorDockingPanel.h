#pragma once
// Dock panel model: the panel base, layout panel bases, enumerations, sets and size limits.

#include "Docking/QuorDockLayoutEngineBase.h"
#include "Docking/QuorDockLayoutPanel.h"
#include "Docking/QuorDockPanelBase.h"
#include "Docking/QuorDockPanelManagerBase.h"
#include "Docking/QuorDockTypes.h"
#include "Docking/QuorDockWindowBase.h"
#include "Docking/QuorDockingConst.h"
#include "Docking/QuorForm.h"
