#pragma once
// TQuorEmbedGraphicPrimitive: a real Qt widget living inside the primitive tree. The widget is not a child
// of the host (a child widget would always stack above the host's painting and ignore the primitives'
// z-order and clipping). It is an off-screen top-level widget (WA_DontShowOnScreen) placed over the
// primitive's rectangle on the screen: the primitive paints it into the host's painter with QWidget::render
// in its own layer and clip, hands it the mouse, wheel, key, focus and context-menu events the host routes
// to the primitive (keeping the mouse capture of the inner control pressed last), and turns the paint
// requests Qt's repaint machinery makes for the widget into invalidations of its own area.

#include "Base/QuorGraphicPrimitive.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QScrollBar;
class QWidget;

namespace Quor {

class TQuorEmbedGraphicPrimitive : public TQuorGraphicPrimitive {
public:
    TQuorEmbedGraphicPrimitive(TQuorGraphicControl* control, TQuorGraphicPrimitive* parentPrimitive);
    explicit TQuorEmbedGraphicPrimitive(TQuorGraphicPrimitive* parentPrimitive);
    ~TQuorEmbedGraphicPrimitive() override;

    // Takes ownership of the widget; the previous one is freed from the event loop (deleteLater), as is the
    // widget of a destroyed primitive.
    virtual void SetWidget(std::unique_ptr<QWidget> widget);
    // Embeds a widget that someone else owns (an editor's control); it is let go, never freed, when
    // replaced or when the primitive goes. Nil embeds nothing.
    void SetForeignWidget(QWidget* widget);
    // The host's palette on the widget, every role explicit.
    void ApplyHostPalette();
    QWidget* GetWidget() const { return FWidget.get(); }
    // Margins between the content rectangle and the widget, in pixels.
    void SetMargins(int left, int top, int right, int bottom);
    TRect WidgetRect() const;
    bool IsPainted() const { return FPainted; }
    // Sizes the widget to WidgetRect (in logical units); without `force` nothing happens when it fits.
    void UpdateWidget(bool force);
    // The inner control holding the mouse capture, or nil.
    QWidget* GetCaptured() const;
    // The inner control that has the keyboard focus, or nil.
    QWidget* GetFocused() const;
    QWidget* GetHovered() const { return FOverWidget; }
    // The inner control under a primitive-local pixel point (the widget itself when none is).
    QWidget* GetOverWidget(const TPoint& point) const;

    TCursor GetCursor() const override;
    TSize SizeHint() const override;
    void PaintEvent(TQuorPainter& painter) override;
    void ResizeEvent(const TRect& rect) override;
    void WheelEvent(const TPoint& point, TShiftState shift, int wheelDelta, bool& handled) override;
    void FocusInEvent() override;
    void FocusOutEvent() override;
    void MouseMoveEvent(const TPoint& point, TShiftState shift) override;
    void MousePressEvent(const TPoint& point, TMouseButton button, TShiftState shift) override;
    void MouseReleaseEvent(const TPoint& point, TMouseButton button, TShiftState shift) override;
    void MouseDoubleClickEvent(const TPoint& point, TMouseButton button, TShiftState shift) override;
    void MouseOverEvent(const TPoint& point) override;
    void MouseOutEvent() override;
    void KeyPressEvent(quint16& key, QChar& keyChar, TShiftState shift) override;
    // The embedded control decides: a line edit keeps Ctrl+A, Ctrl+C, Ctrl+V and the typed characters.
    bool ShortcutOverrideEvent(quint16 key, QChar keyChar, TShiftState shift) override;
    void KeyReleaseEvent(quint16& key, QChar& keyChar, TShiftState shift) override;
    void ShowContextMenuEvent(const TPoint& screenPos, const TPoint& localPos) override;
    void StyleChanged() override;
    bool ClipNeeded() const override { return FWidget != nullptr; }

protected:
    // Primitive-local pixels to the scene's logical coordinates, and back.
    QPointF ToScene(const TPoint& point) const;
    // The scene point rounded half to even, as every conversion to whole logical units is.
    QPoint ScenePoint(const TPoint& point) const;
    float HostScale() const;
    bool AcceptsInput() const;

private:
    friend class TQuorEmbedSpy;

    void ConnectWidget();
    void DisconnectWidget();
    static void ReleaseWidget(QWidget* widget);
    // A paint request Qt made for an inner control: invalidates that part of the primitive.
    void WidgetRepaintRequested(QWidget* control, const QRect& region);
    void SendMouse(int type, const TPoint& point, TMouseButton button, TShiftState shift);
    // The inner control that receives a mouse event at the point.
    QWidget* MouseTarget(const TPoint& point) const;
    void SetHovered(QWidget* control, const TPoint& point);
    QPoint ToWidget(QWidget* control, const TPoint& point) const;

    std::unique_ptr<QWidget> FWidget;
    bool FForeignWidget = false; // FWidget is borrowed: released, never deleted
    std::unique_ptr<QObject> FSpy; // watches the widget tree's paint requests
    QPointer<QWidget> FOverWidget;
    QPointer<QWidget> FCaptured;
    bool FPainted = false;
    bool FPainting = false;
    TRect FMargins;
};

// An embedded platform scroll bar, as scrollable primitives use.
class TQuorScrollBarPrimitive : public TQuorEmbedGraphicPrimitive {
public:
    TQuorScrollBarPrimitive(TQuorGraphicControl* control, TQuorGraphicPrimitive* parentPrimitive);
    explicit TQuorScrollBarPrimitive(TQuorGraphicPrimitive* parentPrimitive);

    QScrollBar* ScrollBar() const;
};

} // namespace Quor
