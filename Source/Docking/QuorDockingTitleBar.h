#pragma once
// Title bars of control panels.

#include "Docking/QuorDockTitleBar.h"
