#pragma once
#include "Docking/QuorDockDragDropObject.h"
