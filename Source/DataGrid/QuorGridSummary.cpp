/*
 * Recomputes only when marked changed, counting each recomputation.
 */
#include "DataGrid/QuorGridSummary.h"

namespace Quor {

void TQuorGridSummary::Recalculate() {
    if (!FChanged)
        return;
    FChanged = false;
    ++FRecalculationCount;
}

} // namespace Quor
