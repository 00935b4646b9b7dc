#pragma once
// Drag objects: what travels with a mouse drag from a source primitive to a target primitive. The host
// control runs the drag state machine and calls these events; subclasses draw drag images, show drop
// indicators and perform the drop.

#include "Platform/QuorInput.h"
#include "Platform/QuorTypes.h"

#include <QPointer>

class QMimeData;
class QWidget;

namespace Quor {

class TQuorGraphicControl;
class TQuorGraphicPrimitive;
class TQuorPainter;

class TQuorDragDropObject {
public:
    explicit TQuorDragDropObject(TQuorGraphicPrimitive* source);
    virtual ~TQuorDragDropObject();
    TQuorDragDropObject(const TQuorDragDropObject&) = delete;
    TQuorDragDropObject& operator=(const TQuorDragDropObject&) = delete;

    bool GetImmediateStart() const { return FImmediateStart; }
    void SetImmediateStart(bool value) { FImmediateStart = value; }
    TCursor GetCursor() const { return FCursor; }
    void SetCursor(TCursor cursor) { FCursor = cursor; }
    void SetDefaultCursor() { FCursor = crNo; }
    TCursor AcceptedCursor() const { return FAcceptedCursor; }
    void SetAcceptedCursor(TCursor cursor) { FAcceptedCursor = cursor; }
    void SetDefaultAcceptedCursor() { FAcceptedCursor = crArrow; }
    TQuorGraphicPrimitive* GetSource() const { return FSource; }
    TQuorGraphicPrimitive* GetTarget() const { return FTarget; }
    void SetTarget(TQuorGraphicPrimitive* primitive) { FTarget = primitive; }
    // The mouse position on the screen, rounded.
    TPoint GetCursorPos() const;

    // Shows the no-drop cursor and remembers the active window.
    virtual void BeginEvent();
    // Shows the accepted or no-drop cursor.
    virtual void MoveEvent(const TPoint& pos);
    // Subclasses perform the drop; only an accepted object may drop.
    virtual void AcceptEvent();
    // Puts the arrow cursor back and re-activates the window active at the start.
    virtual void EndEvent();
    // Drawn above everything while the drag is active, in host pixels.
    virtual void PaintEvent(TQuorPainter& painter);
    virtual bool IsAccepted() const { return FTarget != nullptr; }

private:
    friend class TQuorGraphicControl;

    QPointer<QWidget> FActiveForm;
    TQuorGraphicPrimitive* FSource = nullptr; // not owned; cleared when the source is destroyed
    TQuorGraphicPrimitive* FTarget = nullptr; // not owned
    bool FImmediateStart = false;
    TCursor FCursor = crNo;
    TCursor FAcceptedCursor = crArrow;
};

// A drag that came in through the platform's drag and drop (from another widget or program).
class TQuorNativeDragObject : public TQuorDragDropObject {
public:
    TQuorNativeDragObject(TQuorGraphicControl* control, TQuorGraphicPrimitive* source);

    // The data of the platform drag currently over the control; nil when none.
    const QMimeData* GetMimeData() const { return FData; }
    void SetMimeData(const QMimeData* data) { FData = data; }
    TQuorGraphicControl* GetControl() const { return FGraphicControl; }

private:
    TQuorGraphicControl* FGraphicControl; // not owned
    const QMimeData* FData = nullptr;     // not owned; valid during the platform drag event only
};

} // namespace Quor
