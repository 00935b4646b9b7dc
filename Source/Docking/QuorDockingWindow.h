#pragma once
// Windows holding dock trees: the shared base, floating windows and the auto-hide strips.

#include "Docking/QuorDockAutoHideWindow.h"
#include "Docking/QuorDockCustomWindow.h"
#include "Docking/QuorDockWindow.h"
