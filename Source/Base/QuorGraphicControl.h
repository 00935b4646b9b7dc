#pragma once
// TQuorGraphicControl: the one widget behind a tree of graphic primitives. It paints the tree in one pass
// per update region, converts every input event from logical widget coordinates to device pixels and
// routes it to the right primitive, tracks the hovered, pressed, focused and active primitive, and runs
// the drag-and-drop state machine with the drag objects.

#include "Base/QuorEffects.h"
#include "Base/QuorGraphicPrimitive.h"
#include "Base/QuorPalette.h"
#include "Platform/QuorInput.h"
#include "Platform/QuorTypes.h"

#include <QTimer>
#include <QWidget>

#include <memory>

class QMimeData;

namespace Quor {

class TQuorDragDropObject;
class TQuorNativeDragObject;
class TQuorPainter;

enum class TQuorDragDropState { dragNone, dragPreparing, dragActive };

class TQuorGraphicControl : public QWidget {
    Q_OBJECT

public:
    explicit TQuorGraphicControl(QWidget* parent = nullptr);
    ~TQuorGraphicControl() override;

    // Manhattan distance, in logical units, the mouse must travel before a prepared drag starts.
    static constexpr int DragThreshold = 4;
    // Interval of the check for a mouse release the control never received.
    static constexpr int PressedCheckInterval = 20;

    TQuorGraphicPrimitive* RootPrimitive() const { return FRootGP.get(); }
    // Frees the previous root and takes ownership of the new one.
    void SetRoot(std::unique_ptr<TQuorGraphicPrimitive> root);
    void RealignRootGeometry();
    float GetScaleFactor() const;
    // Invalidates a site-space pixel rectangle (one pixel larger to the right and bottom).
    void Update(const TRect& r);
    void UpdateLayout();
    TQuorGraphicPrimitive* HitTestGP(const TPoint& pos) const;

    void SetFocusGP(TQuorGraphicPrimitive* primitive, int reason);
    TQuorGraphicPrimitive* GetFocusedGP() const { return FFocusedGP; }
    void SetActiveGP(TQuorGraphicPrimitive* primitive) { FActiveGP = primitive; }
    TQuorGraphicPrimitive* GetActiveGP() const { return FActiveGP; }
    TQuorGraphicPrimitive* GetOverGP() const { return FOverGP; }
    TQuorGraphicPrimitive* PressedGP() const { return FPressedGP; }
    void SetPressedGP(TQuorGraphicPrimitive* primitive);
    TQuorDragDropState DragDropState() const { return FDragDropState; }
    TQuorDragDropObject* GetDragDropObject() const { return FDragDropObject.get(); }
    TQuorEffects* GetEffects() const { return FEffects.get(); }
    const TQuorPalette& GetPalette() const { return FPalette; }
    void SetPalette(const TQuorPalette& palette) { FPalette = palette; }
    bool GetUpdateOnResize() const { return FUpdateOnResize; }
    void SetUpdateOnResize(bool value) { FUpdateOnResize = value; }

    // Input in device pixels, as the Qt event handlers deliver it after conversion.
    void MouseDown(TMouseButton button, TShiftState shift, const TPoint& pos);
    void DoMouseMove(const TPoint& pos, TShiftState shift);
    void MouseUp(TMouseButton button, TShiftState shift, const TPoint& pos);
    void MouseDoubleClickPressed(TMouseButton button, TShiftState shift, const TPoint& pos);
    void MouseWheel(TShiftState shift, int wheelDelta, bool& handled);
    // A wheel at a point: the primitive there and then its ancestors are offered it until one handles it.
    // `pixelDelta` is the distance a touchpad reports with it, in device pixels ((0, 0) for a mouse wheel).
    void MouseWheelAt(const TPoint& pos, TShiftState shift, int wheelDelta, const TPoint& pixelDelta,
                      bool& handled);
    // The pixel distance of the wheel being handed out, for primitives that can scroll smoothly; (0, 0)
    // outside MouseWheelAt.
    const TPoint& GetWheelPixelDelta() const { return FWheelPixelDelta; }
    void KeyDown(quint16& key, QChar& keyChar, TShiftState shift);
    void KeyUp(quint16& key, QChar& keyChar, TShiftState shift);
    // True when the focused primitive or an ancestor handles the key itself.
    bool ShortcutOverride(quint16 key, QChar keyChar, TShiftState shift);
    // Routes Tab to the primitives first; true when a primitive consumed it.
    bool DialogKey(quint16& key, TShiftState shift);
    // True when a primitive was hit and so the platform's own menu is not shown.
    bool ShowContextMenu(const QPoint& screenPos);
    void DoEnter();
    void DoExit();
    void DoMouseEnter();
    void DoMouseLeave();
    void DragEnter(const QMimeData* data, const TPoint& pos);
    // True when the drop would be accepted here.
    bool DragOver(const QMimeData* data, const TPoint& pos);
    void DragLeave();
    void DragDrop(const QMimeData* data, const TPoint& pos);

    void MouseOverUpdate(const TPoint& pos, bool forcePressGP);
    // Owners call it after moving primitives, so hover follows the geometry.
    void GeometryChanged();
    // Forgets a primitive that is being destroyed.
    void DeleteGPNotify(TQuorGraphicPrimitive* primitive);
    // Ends a left press whose release never arrived (the left button is up although a primitive is still
    // pressed). Presses of other buttons are left alone.
    void CheckPressedState();
    void StyleChangedHandler();

    virtual void StyleChanged();
    virtual void MoveDragDropObject(const TPoint& pos, TQuorDragDropObject* dragDropObject);
    virtual void StopDragDrop();
    virtual std::unique_ptr<TQuorNativeDragObject> CreateNativeDragDropObject(const TPoint& pos);
    // Owners return true while their model is rebuilt; nothing is painted then.
    virtual bool IsLocked() const { return false; }

    // Site pixels <-> global screen coordinates (logical).
    TPoint SiteToGlobal(const TPoint& sitePos) const;
    TPoint GlobalToSite(const TPoint& globalPos) const;
    // The mouse position from the platform mouse service, in site pixels.
    TPoint CurrentMousePos() const;
    TPoint ToPixel(const QPointF& logicalPos) const;

protected:
    // Hands a logical rectangle to Qt's repaint machinery.
    virtual void InvalidateRect(const QRect& logical);
    // Paints one update rectangle: the primitives it touches, layer by layer, and an active drag on top.
    void PaintRect(TQuorPainter& painter, const QRect& logical);

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void StartActiveDrag();
    void CaptureMouse();
    void ReleaseMouseCapture();
    void ApplyCursor(const TQuorGraphicPrimitive* primitive);
    void PaintEntries(TQuorPainter& painter, TQuorPaintOrder& paintOrder);
    void EndForeignDrag();

    TQuorDragDropState FDragDropState = TQuorDragDropState::dragNone;
    TPoint FDragStartPos;
    std::unique_ptr<TQuorEffects> FEffects;
    bool FUpdateFocus = false;
    TQuorPalette FPalette;
    QTimer FPressedTimer;
    TMouseButton FPressedButton = TMouseButton::mbLeft; // of the press that made FPressedGP
    TQuorGraphicPrimitive* FOverGP = nullptr;           // not owned
    TQuorGraphicPrimitive* FPressedGP = nullptr;        // not owned
    TQuorGraphicPrimitive* FActiveGP = nullptr;         // not owned
    TQuorGraphicPrimitive* FFocusedGP = nullptr;        // not owned
    std::unique_ptr<TQuorGraphicPrimitive> FRootGP;
    std::unique_ptr<TQuorDragDropObject> FDragDropObject;
    bool FDragDropObjectOwner = false;
    bool FUpdateOnResize = false;
    bool FDestroying = false;
    TPoint FWheelPixelDelta;
};

} // namespace Quor
