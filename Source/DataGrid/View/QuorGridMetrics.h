#pragma once
// Text and header measurements of a grid, taken at the grid's scale.

#include "Platform/QuorTypes.h"

#include <QFont>
#include <QString>

namespace Quor {

class TQuorCustomDataGrid;
class TQuorGridColumnBase;

class TQuorGridMetrics {
public:
    enum TQuorGridPixelMeticsId { pmHeaderMargin, pmSmallIconSize, pmGridGroupPanelHeight };
    static constexpr int HeaderMargin = 5;
    static constexpr int SmallIconSize = 15;
    // The group panel is this many lines of its text high.
    static constexpr int GroupPanelTextLines = 3;

    explicit TQuorGridMetrics(TQuorCustomDataGrid* grid)
        : FGrid(grid) {}

    // -1 for what does not apply (the group panel height without a view).
    int GetPixelMetric(TQuorGridPixelMeticsId id) const;
    TSize BoundedText(const QFont& font, const QString& text, bool wordWrap) const;
    TSize BoundedText(const TRect& rect, const QFont& font, bool wordWrap, const QString& text) const;
    int FontHeight(const QFont& font) const;
    // The preferred size of a column or band header at a scale: margins and icon scale with it, and a
    // column that sorts keeps room for its indicator.
    TSize column_sizeHint(const TQuorGridColumnBase* column, const QFont& font, const QString& text,
                          float scaleFactor) const;

private:
    float Scale() const;

    TQuorCustomDataGrid* FGrid; // not owned
};

} // namespace Quor
