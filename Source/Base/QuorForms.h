#pragma once
// Window-level services: a form that can run without the window frame and still be resized from its
// edges, a window-move loop that lets a window follow the mouse, pop-up window helpers and a pop-up.
//
// Window managers differ: where one supports it, resizing uses QWindow::startSystemResize; otherwise (no
// window manager, as under Xvfb) the form resizes itself with setGeometry while the button is down. The
// desktop-window-manager calls of the original platform (frame extension, transition animations) have no
// X11 equivalent and are documented no-ops.

#include "Base/QuorMessageLoop.h"
#include "Platform/QuorTypes.h"

#include <QWidget>

namespace Quor {

enum class TQuorFormFrameSection {
    NoSection,
    LeftSection,
    TopLeftSection,
    TopSection,
    TopRightSection,
    RightSection,
    BottomRightSection,
    BottomSection,
    BottomLeftSection,
    TitleBarArea
};

class TQuorCustomForm : public QWidget {
    Q_OBJECT

public:
    static constexpr int DefaultFrameThickness = 5;

    explicit TQuorCustomForm(QWidget* owner = nullptr, bool frameless = false);
    ~TQuorCustomForm() override;

    float GetScaleFactor() const;
    bool NativeFrameless() const { return FNativeFrameless; }
    void SetNativeFrameless(bool value);
    int FrameThickness() const { return FFrameThickness; }
    void SetFrameThickness(int value);
    int TitleBarHeight() const { return FTitleBarHeight; }
    void SetTitleBarHeight(int value) { FTitleBarHeight = value; }
    // The window's frame on the screen in screen pixels (logical screen coordinates times the form's
    // scale), origin and size alike, so it compares with the frame thickness and the title-bar height.
    TRect GetScreenGeometry() const;
    void SetScreenGeometry(const TRect& r);
    // Which part of the frame a point in screen pixels falls in (resize borders first, then the title band).
    // A logical mouse position is converted with ScreenPixel first.
    TQuorFormFrameSection CheckFrameSection(const TPoint& screenPoint) const;
    TPoint ScreenPixel(const QPointF& globalPos) const;

    // Window-move loop. `pos` is the screen point (logical) taken hold of, as docking passes the mouse
    // position at the start of a drag: the window first moves by as far as the mouse has gone since, then
    // follows the mouse, keeping that point under it, until the left button is released. Esc ends the loop
    // with the window back where it was before the call. True when the loop ended with the release.
    static bool StartDrag(TQuorCustomForm* form, const TPoint& pos);

    // Every position change made by the move loop and the manual resize comes through here, so subclasses
    // can follow the window (docking looks for drop targets on each move).
    virtual void SetBounds(const QRect& frameGeometry);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ApplyFrameMode();
    bool BeginResize(TQuorFormFrameSection section, const QPointF& globalPos);
    void ResizeTo(const QPointF& globalPos);

    bool FNativeFrameless;
    int FFrameThickness = DefaultFrameThickness;
    int FTitleBarHeight = 0;
    // Manual resize in progress (window managers without system resize).
    TQuorFormFrameSection FResizeSection = TQuorFormFrameSection::NoSection;
    QPointF FResizeStart;
    QRect FResizeStartGeometry;
};

// Makes a window a tool window that stays on top and is shown without taking the focus.
void SetPopupFormWin(QWidget* form);
// The window manager recomputes frames itself on X11; kept so callers read as on other platforms.
void UpdateFormFrame(QWidget* form);
// Raises the window without activating it.
void SetFormOnTopWin(QWidget* form);
// Window transition animations are the compositor's business on X11: a documented no-op.
void EnableTransitionsEffect(QWidget* form, bool enable);

// A pop-up window: a frameless tool window above other windows, with no task-bar entry, shown without
// taking the focus from the window that opened it.
class TQuorPopup : public QWidget {
    Q_OBJECT

public:
    explicit TQuorPopup(QWidget* owner = nullptr);

    void Popup(const QPoint& screenPos);
    void ClosePopup();
};

} // namespace Quor
