#pragma once
// The grid's theme manager: the base manager's palette, brushes and icons, the grid's own icons from its
// resources, and the brushes a view's options set explicitly in place of the style's.

#include "Base/QuorThemeManager.h"

#include <QString>

namespace Quor {

class TQuorCustomDataGrid;

class TQuorGridThemeManager : public TQuorThemeManager {
public:
    // The prefix of the grid's compiled-in resources.
    static constexpr const char* ResourcePrefix = ":/grid";

    explicit TQuorGridThemeManager(TQuorCustomDataGrid* grid)
        : FGrid(grid) {}

    // A bitmap of the grid's resources ("grid_logo_png"); raises EResNotFound for a missing one.
    static QImage CreateGridBitmap(const QString& name);
    // The resource name of a grid icon ("grid_filter_png"); empty for kinds the grid has no icon for.
    static QString IconResourceName(IconKind kind);

    void SetShadePalette(const TQuorPalette& palette) override;
    void SetShadeBackground(const QImage& background) override;
    const TBrush& GetGridBackgroundBrush() const override;
    const TBrush& GetGridLineBrush() const override;
    const TBrush& GetGridHeaderBrush() const override;

protected:
    QImage CreateBitmap(IconKind kind) override;

private:
    void ShadeChanged();

    TQuorCustomDataGrid* FGrid; // not owned
};

} // namespace Quor
