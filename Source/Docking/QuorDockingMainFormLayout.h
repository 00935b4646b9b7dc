#pragma once
// The root layout control of the main dock site.

#include "Docking/QuorDockMainFormLayout.h"
