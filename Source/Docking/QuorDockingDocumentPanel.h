#pragma once
// The central panel, document panels, document layouts and document groups.

#include "Docking/QuorDockCentralControl.h"
#include "Docking/QuorDockDocumentLayoutPanel.h"
#include "Docking/QuorDockDocumentPanel.h"
#include "Docking/QuorDockDocumentTabbedLayoutPanel.h"
