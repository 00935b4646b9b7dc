#pragma once
// Fits column widths into a view width (the table view's automatic column width): every column gets a
// share of the width in proportion to its own, limited by its minimum and maximum, in passes until no
// limit bites; columns marked fixed keep their width. Shares are taken from running sums rounded half to
// even, so the widths add up to the view width exactly when no limit is hit.

#include <vector>

namespace Quor {

struct TQuorGridStretchWidthInfo {
    int MinWidth = 0;
    int MaxWidth = 0;
    int Width = 0;
    int NewWidth = -1;
    bool Fixed = false;
};

class TQuorGridStretchWidthLayout {
public:
    explicit TQuorGridStretchWidthLayout(int viewWidth)
        : FViewWidth(viewWidth) {}

    void Add(const TQuorGridStretchWidthInfo& info) { FInfos.push_back(info); }
    const std::vector<TQuorGridStretchWidthInfo>& Infos() const { return FInfos; }
    int GetViewWidth() const { return FViewWidth; }
    // Assigns the new widths; every info ends fixed with Width := NewWidth. True when a width changed.
    bool Execute();

private:
    // One pass over the infos without a new width; true when a limit assigned one.
    bool Pass(long long& available, long long& total, bool final);

    std::vector<TQuorGridStretchWidthInfo> FInfos;
    int FViewWidth;
};

} // namespace Quor
