#pragma once
// The tabbed layouts a control panel was last in, remembered so it can go back there when it is shown,
// docked or floated again. An owner that is destroyed reads as nil.

#include "Docking/QuorDockPanelBase.h"

#include <QPointer>

namespace Quor {

struct TQuorDockControlPanelInfo {
    QPointer<TQuorDockPanelBase> FloatingOwner;
    QPointer<TQuorDockPanelBase> DockingOwner;
    QPointer<TQuorDockPanelBase> LastOwner;

    void Clear() {
        FloatingOwner = nullptr;
        DockingOwner = nullptr;
        LastOwner = nullptr;
    }
    void Assign(const TQuorDockControlPanelInfo& source) { *this = source; }
};

using PQuorDockControlPanelInfo = TQuorDockControlPanelInfo*;

} // namespace Quor
