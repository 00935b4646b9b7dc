#pragma once
// Windows holding dock trees: the shared base and the auto-hide strips.

#include "Docking/QuorDockAutoHideWindow.h"
#include "Docking/QuorDockCustomWindow.h"
