#pragma once
// A form bundling a root layout and a panel manager.

#include "Docking/QuorDockMainForm.h"
