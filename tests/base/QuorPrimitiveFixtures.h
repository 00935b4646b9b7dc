/*
 * Test doubles for the primitive tree. TProbePrimitive overrides the primitive's event hooks and
 * appends "Name:Event" strings to a QStringList owned by the test. Its public fields steer what it
 * answers: whether it handles the wheel, which key it swallows, whether it accepts drops, its
 * scroll offsets, a drag factory and a release callback. TProbeDragObject writes its own begin,
 * end, accept and destruction into a log, so a test can see when the drag object is freed.
 * TCountingHost keeps every logical rectangle passed to InvalidateRect before handing it on, and
 * SendMouse delivers a synthetic QMouseEvent straight to a widget.
 */
#pragma once
// Primitives and a host that record what happens to them, for the primitive-tree and host tests.

#include "Base/QuorDragDrop.h"
#include "Base/QuorGraphicControl.h"
#include "Base/QuorGraphicPrimitive.h"
#include "Base/QuorPainter.h"
#include "QuorTestPrinters.h"

#include <QApplication>
#include <QMouseEvent>

#include <functional>
#include <vector>

namespace QuorTest {

using namespace Quor;

// Fills itself with a colour and logs every event it receives as "Name:Event".
class TProbePrimitive : public TQuorGraphicPrimitive {
public:
    // Builds a child attached to an existing primitive; the log pointer may be null, in which case
    // Record drops every entry.
    TProbePrimitive(TQuorGraphicPrimitive* parent, QString name, TAlphaColor color, QStringList* log)
        : TQuorGraphicPrimitive(parent)
        , Name(std::move(name))
        , Color(color)
        , Log(log) {}
    // Builds a primitive tied to the control with no parent primitive, the form used for the root
    // handed to SetRoot.
    TProbePrimitive(TQuorGraphicControl* control, QString name, TAlphaColor color, QStringList* log)
        : TQuorGraphicPrimitive(control, nullptr)
        , Name(std::move(name))
        , Color(color)
        , Log(log) {}

    // Notes whether the platform canvas had a clip set and counts the calls; a colour whose alpha
    // is zero fills nothing, so a probe built with colour 0 leaves its parent's pixels showing.
    void PaintEvent(TQuorPainter& painter) override {
        PaintedWithClip = painter.PlatformCanvas()->hasClipping();
        ++PaintCount;
        if (AlphaOf(Color) != 0)
            painter.FillRect(TRect(0, 0, GetWidth(), GetHeight()), Color);
    }
    void MouseMoveEvent(const TPoint& p, TShiftState) override {
        Record(QString("Move(%1,%2)").arg(p.X).arg(p.Y));
    }
    void MousePressEvent(const TPoint& p, TMouseButton, TShiftState) override {
        Record(QString("Press(%1,%2)").arg(p.X).arg(p.Y));
    }
    // The button is stored and the log written before OnRelease runs, so the callback already sees
    // this release recorded.
    void MouseReleaseEvent(const TPoint& p, TMouseButton button, TShiftState) override {
        Record(QString("Release(%1,%2)").arg(p.X).arg(p.Y));
        ReleasedButtons.push_back(button);
        if (OnRelease)
            OnRelease();
    }
    void MouseDoubleClickEvent(const TPoint&, TMouseButton, TShiftState shift) override {
        // A double click carrying ssDouble is logged under its own name, so a test can tell the
        // two kinds of delivery apart.
        Record(shift.testFlag(ssDouble) ? "DoubleClick+ssDouble" : "DoubleClick");
    }
    void MouseOverEvent(const TPoint&) override { Record("Over"); }
    void MouseOutEvent() override { Record("Out"); }
    void FocusInEvent() override { Record("FocusIn"); }
    void FocusOutEvent() override { Record("FocusOut"); }
    // The handled flag is set from HandlesWheel, which is false by default, so by default the
    // wheel is passed on to the parent.
    void WheelEvent(const TPoint&, TShiftState, int delta, bool& handled) override {
        Record(QString("Wheel(%1)").arg(delta));
        handled = HandlesWheel;
    }
    // Only when the key equals ClearsKey are both the key and its character cleared, which stops
    // the key going further; the default 0xFFFF leaves ordinary keys alone.
    void KeyPressEvent(quint16& key, QChar& keyChar, TShiftState) override {
        Record(QString("Key(%1)").arg(key));
        if (ClearsKey == key) {
            key = 0;
            keyChar = QChar();
        }
    }
    // A drag can start only once a test has set DragFactory; CreateDragDropObject then calls that
    // factory with this primitive as the source.
    bool StartDragDropEvent(const TPoint&) override { return DragFactory != nullptr; }
    TQuorDragDropObject* CreateDragDropObject(const TPoint&) override {
        return DragFactory ? DragFactory(this) : nullptr;
    }
    void BeginDragDropEvent() override { Record("BeginDrag"); }
    void EndDragDropEvent() override { Record("EndDrag"); }
    bool CheckDragDropEvent(const TPoint&, TQuorDragDropObject*) override { return AcceptsDrop; }
    // The base handling runs first, so "Drop" is logged after the drop has been accepted.
    void AcceptDragDropEvent(const TPoint& p, TQuorDragDropObject* object) override {
        TQuorGraphicPrimitive::AcceptDragDropEvent(p, object);
        Record("Drop");
    }
    void ShowContextMenuEvent(const TPoint& screen, const TPoint& local) override {
        Record(QString("ContextMenu(%1,%2)").arg(local.X).arg(local.Y));
        TQuorGraphicPrimitive::ShowContextMenuEvent(screen, local);
    }
    bool IsScrollable() const override { return Scrollable; }
    int GetScrollX() const override { return ScrollX; }
    int GetScrollY() const override { return ScrollY; }

    void Record(const QString& event) {
        if (Log)
            Log->append(Name + ":" + event);
    }

    QString Name;
    TAlphaColor Color;
    QStringList* Log;
    bool PaintedWithClip = false;
    int PaintCount = 0;
    bool HandlesWheel = false;
    quint16 ClearsKey = 0xFFFF;
    bool AcceptsDrop = false;
    bool Scrollable = false;
    int ScrollX = 0;
    int ScrollY = 0;
    std::vector<TMouseButton> ReleasedButtons;
    std::function<TQuorDragDropObject*(TQuorGraphicPrimitive*)> DragFactory;
    std::function<void()> OnRelease;
};

// Logs the drag object's own events.
class TProbeDragObject : public TQuorDragDropObject {
public:
    // The immediate flag is passed to SetImmediateStart right away, so a test can choose whether
    // the drag begins at once.
    TProbeDragObject(TQuorGraphicPrimitive* source, QStringList* log, bool immediate = false)
        : TQuorDragDropObject(source)
        , Log(log) {
        SetImmediateStart(immediate);
    }
    // The destructor writes to Log without checking it, so the log must be non-null and outlive
    // the drag object.
    ~TProbeDragObject() override { Log->append("Drag:Freed"); }
    void BeginEvent() override {
        TQuorDragDropObject::BeginEvent();
        Log->append("Drag:Begin");
    }
    void EndEvent() override {
        TQuorDragDropObject::EndEvent();
        Log->append("Drag:End");
    }
    void AcceptEvent() override {
        TQuorDragDropObject::AcceptEvent();
        Log->append("Drag:Accept");
    }

    QStringList* Log;
};

// Counts the rectangles handed to Qt for repainting.
class TCountingHost : public TQuorGraphicControl {
public:
    std::vector<QRect> Invalidated;

protected:
    // Records the rectangle and then calls the base, so the host still repaints exactly as it
    // would without the counting.
    void InvalidateRect(const QRect& logical) override {
        Invalidated.push_back(logical);
        TQuorGraphicControl::InvalidateRect(logical);
    }
};

// logicalPos is in widget coordinates and the global position is worked out from it; sendEvent
// delivers the event synchronously, without going through the event queue.
inline void SendMouse(QWidget* widget, QEvent::Type type, QPointF logicalPos, Qt::MouseButton button,
                      Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, logicalPos, widget->mapToGlobal(logicalPos), button, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

} // namespace QuorTest
