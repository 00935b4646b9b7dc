/*
 * Shares out a view width among column widths. Execute first takes fixed columns out of both the
 * available width and the total. It then repeats non-final passes, each of which pins every column
 * whose proportional share reaches its minimum or maximum and removes it from both sums. When a
 * pass pins nothing, one final pass gives every remaining column its share. Columns still
 * unassigned afterwards get their minimum.
 */
#include "DataGrid/TableView/QuorGridStretchWidthLayout.h"

#include "Platform/QuorTypes.h"

#include <algorithm>

namespace Quor {

namespace {

// round(available x part / total), half to even.
long long Share(long long available, long long part, long long total) {
    // Dividing in double before rounding avoids integer truncation; total is never 0 here because
    // Execute only passes while it is non-zero.
    return Round(double(available) * double(part) / double(total));
}

} // namespace

bool TQuorGridStretchWidthLayout::Pass(long long& available, long long& total, bool final) {
    bool changed = false;
    long long visited = 0; // widths of the infos visited in this pass that are still unassigned
    for (TQuorGridStretchWidthInfo& info : FInfos) {
        if (info.NewWidth != -1)
            continue;
        // A share is the difference of two rounded running sums, so the shares add up to the
        // available width exactly. Example: 100 over three widths of 1 gives 33, 67 − 33 = 34 and
        // 100 − 67 = 33.
        const long long share =
            Share(available, info.Width + visited, total) - Share(available, visited, total);
        if (final) {
            info.NewWidth = int(share);
            visited += info.Width;
        } else if (info.MinWidth >= share || share >= info.MaxWidth) {
            // A share equal to a limit also pins the column. A pinned column does not advance
            // visited, so the next column's share starts where this one's would have.
            info.NewWidth = info.MinWidth >= share ? info.MinWidth : info.MaxWidth;
            total -= info.Width;
            available -= info.NewWidth;
            changed = true;
        } else {
            visited += info.Width;
        }
    }
    return changed;
}

bool TQuorGridStretchWidthLayout::Execute() {
    // With no view width nothing is assigned and the infos stay as they were.
    if (FViewWidth == 0)
        return false;
    long long available = FViewWidth;
    long long total = 0;
    for (const TQuorGridStretchWidthInfo& info : FInfos)
        total += info.Width;
    for (TQuorGridStretchWidthInfo& info : FInfos)
        if (info.Fixed) {
            info.NewWidth = info.Width;
            available -= info.Width;
            total -= info.Width;
        }
    bool final = false;
    // After a pass that pins nothing, final is set and the next pass assigns all the rest. That
    // pass reports no change and clears final, and the loop then breaks. The loop also ends once
    // pinning has used up the whole total.
    while (total != 0) {
        const bool changed = Pass(available, total, final);
        if (final)
            final = false;
        else if (!changed)
            final = true;
        if (!changed && !final)
            break;
    }
    bool anyChanged = false;
    // Every info leaves fixed with its new width, so a second Execute on the same layout keeps all
    // widths as they are.
    for (TQuorGridStretchWidthInfo& info : FInfos) {
        // Columns of no width left over when the others took everything keep their minimum.
        if (info.NewWidth == -1)
            info.NewWidth = info.MinWidth;
        anyChanged = anyChanged || info.NewWidth != info.Width;
        info.Width = info.NewWidth;
        info.Fixed = true;
    }
    return anyChanged;
}

} // namespace Quor
