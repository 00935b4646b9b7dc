#pragma once
// The filter panel at the bottom of a view: the filter's on/off check box, its text (a button that opens
// the filter history), the status of rows and conditions, a pin that switches auto-hide and a close
// button. With auto-hide only a 5-pixel strip shows; pointing at it slides the panel out, leaving it slides
// it back after a pause. The slide runs on a 10 ms timer against the service clock, so tests drive it.

#include "DataGrid/View/QuorGridViewButtons.h"

#include <QTimer>

#include <optional>
#include <vector>

namespace Quor {

class TQuorGridFilterHistory;
class TQuorGridViewBase;

// The entries of the filter history above the filter panel, newest last; a click shows that filter.
class TQuorGridFilterHistoryPopupPrimitive : public TQuorGridWinShadowedPrimitive {
public:
    static constexpr int Margin = 10;
    static constexpr int TitleHeight = 30;
    static constexpr int ItemSpacing = 3;
    static constexpr int MaxWidth = 900;
    static constexpr int PointerHeight = 10;
    static const QString Title;

    TQuorGridFilterHistoryPopupPrimitive(TQuorGraphicPrimitive* root, TQuorGridViewBase* view);
    ~TQuorGridFilterHistoryPopupPrimitive() override;

    // One push button per history entry; runs whenever the history changes.
    void Rebuild();
    const std::vector<TQuorGridPushButtonPrimitive*>& GetItems() const { return FItems; }
    TQuorGridCloseButtonPrimitive* GetCloseButton() const { return FCloseButton; }
    TSize SizeHint() const override { return FSizeHint; }
    // Above the filter panel at the root's left, never wider than the panel less 14 nor than 900.
    void Place(const TRect& rootContent, int filterPanelHeight, int filterPanelWidth);
    void ResizeEvent(const TRect& rect) override;
    void PaintBackground(TQuorPainter& painter) override;

private:
    void SelectEntry(int index);

    TQuorGridViewBase* FView;        // not owned
    TQuorGridFilterHistory* FHistory; // not owned: the view's filter's
    std::vector<TQuorGridPushButtonPrimitive*> FItems; // children
    TQuorGridCloseButtonPrimitive* FCloseButton;        // a child
    TSize FSizeHint;
};

class TQuorGridFilterPanelPrimitive : public TQuorGraphicPrimitive {
public:
    static constexpr int Spacing = 3; // S
    static constexpr int ZIndexAboveHeader = 100;
    static constexpr int HistoryZIndexAboveHeader = 200;
    static const QString StatusFormat;
    // The status text on a light panel, where the default white one would not read.
    static constexpr TAlphaColor LightPanelTextColor = 0xFF707070;

    // `root` is the view's root primitive, which also holds the history pop-up.
    TQuorGridFilterPanelPrimitive(TQuorGraphicPrimitive* root, TQuorGridViewBase* view, int headerZIndex);

    void SetFilterText(const QString& text);
    void SetFilterChecked(bool checked);
    void SetFilterStatus(int rowCount, int filteredRowCount, int conditionCount);
    const QString& GetStatusText() const { return FStatusText; }
    // Text, check state and status from the view's filter and controller.
    void ReadFilter();
    void SetHistoryWindowVisible(bool visible);
    bool IsHistoryWindowVisible() const;

    TQuorGridCheckBoxPrimitive* GetActiveCheckBox() const { return FActiveCheckBox; }
    TQuorGridShadeButtonPrimitive* GetTextButton() const { return FTextButton; }
    TQuorGridPinButtonPrimitive* GetAutoHideButton() const { return FAutoHideButton; }
    TQuorGridCloseButtonPrimitive* GetCloseButton() const { return FCloseButton; }
    TQuorGridFilterHistoryPopupPrimitive* GetHistoryPopup() const { return FHistoryPopup; }

    TSize SizeHint() const override;
    void ResizeEvent(const TRect& rect) override;
    void PaintEvent(TQuorPainter& painter) override;
    void MouseOverEvent(const TPoint& point) override;
    void MouseOutEvent() override;

private:
    void LayoutPanel();
    QFont StatusFont() const;
    void CheckFilterActive();
    void CloseFilterClicked();
    void AutoHideClicked();

    TQuorGridViewBase* FView; // not owned
    TQuorGridCheckBoxPrimitive* FActiveCheckBox;   // children
    TQuorGridShadeButtonPrimitive* FTextButton;
    TQuorGridPinButtonPrimitive* FAutoHideButton;
    TQuorGridCloseButtonPrimitive* FCloseButton;
    QString FStatusText;
    TQuorGridFilterHistoryPopupPrimitive* FHistoryPopup; // a child of the root, freed with the panel
};

// The root's share of the filter panel: its place at the bottom and the auto-hide slide.
class TQuorGridFilterPanelSlide {
public:
    static constexpr int StripHeight = 5;
    static constexpr int TickMs = 10;
    static constexpr int ShowMs = 100;
    static constexpr int HideMs = 200;
    static constexpr int HideDelayMs = 500;

    TQuorGridFilterPanelSlide(TQuorGridViewBase* view, TQuorGridFilterPanelPrimitive* panel);
    TQuorGridFilterPanelSlide(const TQuorGridFilterPanelSlide&) = delete;
    TQuorGridFilterPanelSlide& operator=(const TQuorGridFilterPanelSlide&) = delete;

    // Places the panel for a root content rectangle; returns the height it keeps from the rows (0 hidden,
    // the strip with auto-hide, else the panel's height).
    int Place(const TRect& content);
    // The pointer came onto the panel (auto-hide only): slide out, or cancel a hide still waiting.
    void ActivateFilterPanel();
    // The pointer left the panel (auto-hide only): slide back after a pause.
    void HideFilterPanel();
    // One timer tick of the slide.
    void Step();
    bool IsShowing() const { return FFilterPanelShowing; }
    const QTimer& Timer() const { return FFilterPeerTimeout; }
    int FilterTop() const { return FFilterTop; }

private:
    bool AutoHide() const;

    TQuorGridViewBase* FView;              // not owned
    TQuorGridFilterPanelPrimitive* FPanel; // not owned
    QTimer FFilterPeerTimeout;
    bool FFilterPanelShowing = true;
    bool FAutoHide = false; // the option as the last placement saw it
    int FFilterTop = 0;
    std::optional<qint64> FStartFilterEffect; // monotonic ms; none while a slide has not started
    int FFilterEffectDuration = 0;
};

} // namespace Quor
