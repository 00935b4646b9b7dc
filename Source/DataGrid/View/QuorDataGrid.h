#pragma once
// The data grid: one host control whose primitive tree is the current view's. The grid draws only a
// placeholder without a view; it chooses the view from ViewType, forwards style changes and update
// brackets to it, answers hit tests, and owns the theme manager, the metrics and the tooltip.

#include "Base/QuorGraphicControl.h"
#include "DataGrid/View/QuorGridHitInfo.h"
#include "DataGrid/View/QuorGridMetrics.h"
#include "DataGrid/View/QuorGridThemeManager.h"
#include "DataGrid/View/QuorGridTooltip.h"

#include <memory>

class QIODevice;

namespace Quor {

class TQuorGridViewBase;

class TQuorCustomDataGrid : public TQuorGraphicControl {
    Q_OBJECT

public:
    enum class TQuorGridViewType : quint8 { UndefinedView, TableView, BandedTableView };

    static constexpr int DefaultWidth = 300;
    static constexpr int DefaultHeight = 200;
    static constexpr TAlphaColor PlaceholderTextColor = 0xFF808080;
    static constexpr TAlphaColor PlaceholderFrameColor = 0xFFA9A9A9;
    static constexpr int PlaceholderLogoGap = 5;
    static const QString PlaceholderText;
    static constexpr const char* LogoResource = "grid_logo_png";

    explicit TQuorCustomDataGrid(QWidget* parent = nullptr);
    ~TQuorCustomDataGrid() override;

    TQuorGridViewType GetViewType() const { return FViewType; }
    // A new type frees the view (with its columns, options and controller) and builds a fresh one; the
    // same type keeps the view.
    void SetViewType(TQuorGridViewType value);
    TQuorGridViewBase* GetRootView() const { return FView.get(); }
    // Frees the current view and installs this one (nil: none).
    void SetView(std::unique_ptr<TQuorGridViewBase> view);

    TQuorGridThemeManager& GetThemeManager() const { return *FThemeManager; }
    TQuorGridMetrics& GetMetrics() const { return *FMetrics; }
    TQuorGridTooltip& GetTooltip() const { return *FTooltip; }

    // The record for a point in device pixels; the caller owns it.
    std::unique_ptr<TQuorGridHitInfo> GetHitInfo(const TPoint& pos) const;
    void ShowTooltip(const QPoint& screenPos, const QString& text);

    void BeginUpdate();
    void EndUpdate();

    // --- layout storage (XML). Saving answers false without a view. Loading answers false, changing
    // nothing, for a document of another kind or version or one the view cannot apply whole (the view's
    // GetLayoutRefusal says why); it raises EQuorGridLayoutError for a file that cannot be read, is not
    // well-formed XML or nests deeper than a layout can. A file is written through a temporary file, so a
    // failed save leaves the previous layout intact.
    bool SaveLayoutToStream(QIODevice& device) const;
    bool SaveLayoutToFile(const QString& fileName) const;
    bool LoadLayoutFromStream(QIODevice& device);
    bool LoadLayoutFromFile(const QString& fileName);

    QSize sizeHint() const override;
    void StyleChanged() override;
    std::unique_ptr<TQuorNativeDragObject> CreateNativeDragDropObject(const TPoint& pos) override;
    bool IsLocked() const override;

protected:
    // The concrete view of a type; nil for UndefinedView (and for a type whose view this build lacks).
    virtual std::unique_ptr<TQuorGridViewBase> CreateView(TQuorGridViewType type);
    void paintEvent(QPaintEvent* event) override;

private:
    void FreeView();
    void PaintPlaceholder();
    void ApplyStyleToOptions();

    std::unique_ptr<TQuorGridViewBase> FView;
    TQuorGridViewType FViewType = TQuorGridViewType::UndefinedView;
    std::unique_ptr<TQuorGridTooltip> FTooltip;
    std::unique_ptr<TQuorGridThemeManager> FThemeManager;
    std::unique_ptr<TQuorGridMetrics> FMetrics;
};

// The grid as applications place it; all behaviour is the custom grid's.
class TQuorDataGrid : public TQuorCustomDataGrid {
    Q_OBJECT

public:
    using TQuorCustomDataGrid::TQuorCustomDataGrid;
};

} // namespace Quor
