#pragma once
// The central panel.

#include "Docking/QuorDockCentralControl.h"
