#pragma once
// Dragging a column header: a translucent image of the header follows the pointer, and four small arrow
// windows mark where the column would land — between two headers (reorder) or between two tabs of the group
// panel (group). Dropped outside the view the column is hidden. The image and the arrows are top-level tool
// windows that never take the focus or the mouse, so the grid keeps both for the whole drag.

#include "Base/QuorDragDrop.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <array>
#include <memory>

namespace Quor {

class TQuorGridTableColumnBase;
class TQuorGridTableView;
class TQuorGridTableGroupPanelGraphic;
class TQuorGridFieldChooserPrimitive;

enum class TQuorGridLayoutZone { ZoneUndefined, ZoneLeft, ZoneRight, ZoneUp, ZoneDown };

// A frameless, translucent, input-transparent window that shows without activating.
class TQuorGridToolForm : public QWidget {
    Q_OBJECT

public:
    TQuorGridToolForm();
    void SetVisibleOnScreen(bool visible);
    // Screen pixels of the top-left corner.
    void MoveTo(int x, int y);
    void SetSizeHint(const QSize& size);
};

// The header's picture at 0.7 opacity.
class TQuorGridDragColumnForm : public TQuorGridToolForm {
    Q_OBJECT

public:
    static constexpr qreal Opacity = 0.7;
    explicit TQuorGridDragColumnForm(const QImage& header);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage FHeader;
};

// An arrow pointing at the drop position from one side.
class TQuorGridColumnArrowForm : public TQuorGridToolForm {
    Q_OBJECT

public:
    static constexpr int ArrowSize = 9;
    TQuorGridColumnArrowForm(TQuorGridLayoutZone direction, QColor color, qreal scale);
    TQuorGridLayoutZone GetDirection() const { return FArrowDirection; }
    // Places the arrow's point at a screen pixel.
    void PointAt(const QPoint& screenPoint);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TQuorGridLayoutZone FArrowDirection;
    QImage FArrowBitmap;
};

class TQuorGridTableDragColumnObject : public TQuorDragDropObject {
public:
    TQuorGridTableDragColumnObject(TQuorGraphicPrimitive* source, TQuorGridTableView* view,
                                   TQuorGridTableColumnBase* column, const TPoint& grabPoint);
    ~TQuorGridTableDragColumnObject() override;

    TQuorGridTableColumnBase* GetColumn() const { return FColumn; }
    int GetTargetVisualIndex() const { return FSourceVisualIndex; }
    int GetTargetGroupIndex() const { return FSourceGroupIndex; }
    bool GetHideColumnFlag() const { return FHideColumnFlag; }
    const TQuorGridDragColumnForm* DragImage() const { return FDragColumnForm.get(); }
    const TQuorGridColumnArrowForm* Arrow(TQuorGridLayoutZone direction) const;

    // A header under the pointer: the drop position before or after it; false when refused.
    virtual bool CheckDropColumnTarget(TQuorGridTableColumnBase* target, const TPoint& local);
    // The group panel under the pointer (panel coordinates): the group index; false when refused.
    bool CheckDropHeaderTarget(TQuorGridTableGroupPanelGraphic* panel, const TPoint& local);
    // The field chooser under the pointer (its coordinates): the visual index among its entries.
    bool CheckDropFieldChooserTarget(TQuorGridFieldChooserPrimitive* chooser, const TPoint& local);

    // Auto-scroll near the ends of the scrolling header: the timer waits 1000 ms, then ticks every 10 ms.
    static constexpr int AutoScrollZone = 35;
    static constexpr int AutoScrollDelayMs = 1000;
    static constexpr int AutoScrollTickMs = 10;
    const QTimer& AutoScrollTimer() const { return FAutoScrollTimer; }
    // One tick: scrolls toward the edge the pointer is near and replays the move there.
    void AutoScrollStep();

    void BeginEvent() override;
    void MoveEvent(const TPoint& pos) override;
    void AcceptEvent() override;
    void EndEvent() override;

protected:
    void HideArrows();
    // Down arrow above and up arrow below a vertical line at site x from site y top to bottom.
    void ShowVerticalMarks(int siteX, int siteTop, int siteBottom);
    QPoint ToScreen(const TPoint& site) const;
    // The column may be hidden by a drop outside the view or on the field chooser.
    bool CanHide() const;
    // The distance of a site point into the auto-scroll zone: negative near the left end, positive near the
    // right end, 0 outside both (or when auto-scroll does not apply).
    int AutoScrollDistance(const TPoint& pos) const;
    void UpdateAutoScroll(const TPoint& pos);
    TQuorGridFieldChooserPrimitive* FieldChooserAt(const TPoint& pos) const;

    TQuorGridTableView* FView;         // not owned
    TQuorGridTableColumnBase* FColumn; // not owned
    TPoint FStartPos;                  // grab point inside the header
    int FSourceGroupIndex = -1;
    int FSourceVisualIndex = -1;
    bool FHideColumnFlag = false;
    std::unique_ptr<TQuorGridDragColumnForm> FDragColumnForm;
    // Down, up, left, right.
    std::array<std::unique_ptr<TQuorGridColumnArrowForm>, 4> FArrows;
    QTimer FAutoScrollTimer;
    TPoint FLastPos;                                          // site pixels of the last move
    TQuorGridFieldChooserPrimitive* FHighlightedChooser = nullptr; // not owned
};

} // namespace Quor
