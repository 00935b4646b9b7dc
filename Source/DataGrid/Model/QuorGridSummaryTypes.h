#pragma once
// Summary kinds a column offers; the set is indexed by the kinds' values.

#include <QtGlobal>

namespace Quor {

enum class TQuorGridSummaryType : quint8 {
    SummaryNone = 0,
    SummarySum = 1,
    SummaryMin = 2,
    SummaryMax = 4,
    SummaryCount = 8,
    SummaryAverage = 16,
};

class TQuorGridSummaryTypes {
public:
    TQuorGridSummaryTypes& Include(TQuorGridSummaryType type) {
        FBits |= quint32(1) << int(type);
        return *this;
    }
    bool Contains(TQuorGridSummaryType type) const { return (FBits >> int(type)) & 1u; }
    bool IsEmpty() const { return FBits == 0; }
    friend bool operator==(TQuorGridSummaryTypes a, TQuorGridSummaryTypes b) = default;

private:
    quint32 FBits = 0;
};

} // namespace Quor
