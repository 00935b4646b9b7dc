#pragma once
// The small buttons and windows the view's panels are built from: the glass shade button and its push,
// pin and close variants, an embedded check box, and pop-up windows drawn inside the grid with a soft
// drop shadow behind them.

#include "Base/QuorEmbedGraphicPrimitive.h"
#include "Base/QuorGraphicPrimitive.h"
#include "Base/QuorPalette.h"

#include <QImage>

#include <functional>

class QCheckBox;

namespace Quor {

class TQuorGridViewBase;

// `wanted` where it reads on `background`; otherwise `alternative`. Texts meant for dark panels (light
// captions on a shaded window) would vanish on a light theme's window.
TAlphaColor ReadableTextColor(TAlphaColor wanted, TAlphaColor alternative, TAlphaColor background);

// A button painted over a tinted glass texture: Mid at 0.7 at rest (nothing when it auto-raises), Light at
// 0.8 under the pointer, Dark while pressed under the pointer. A sub-button lets its parent see the pointer.
class TQuorGridShadeButtonPrimitive : public TQuorGraphicPrimitive {
public:
    explicit TQuorGridShadeButtonPrimitive(TQuorGraphicPrimitive* parent);

    void SetText(const QString& text);
    const QString& GetText() const { return FText; }
    void SetIcon(const QImage& icon);
    void SetAutoRise(bool value) { FAutoRise = value; }
    void SetSubButton(bool value) { FSubButton = value; }
    // A plain left release over the button.
    std::function<void(TQuorGridShadeButtonPrimitive* sender)> OnClick;

    TSize SizeHint() const override;
    void PaintEvent(TQuorPainter& painter) override;
    void MouseMoveEvent(const TPoint& point, TShiftState shift) override;
    void MousePressEvent(const TPoint& point, TMouseButton button, TShiftState shift) override;
    void MouseReleaseEvent(const TPoint& point, TMouseButton button, TShiftState shift) override;
    void MouseOverEvent(const TPoint& point) override;
    void MouseOutEvent() override;

protected:
    // The host's palette with Mid, Light and Dark taken from the theme's shade palette.
    TQuorPalette ButtonPalette() const;
    bool IsPressedOver() const { return IsLeftButtonPressed() && IsMouseOver(); }
    // A square of `side` logical units in pixels: small buttons keep their size on a high-density screen.
    TSize ScaledSquare(int side) const;
    virtual void PaintBackground(TQuorPainter& painter, const TQuorPalette& palette);
    virtual void PaintContent(TQuorPainter& painter, const TQuorPalette& palette);
    void DrawTexture(TQuorPainter& painter, const QImage& texture, const QMargins& margins, TAlphaColor tint,
                     float opacity) const;
    QFont HostFont() const;

private:
    QString FText;
    QImage FIcon;
    bool FAutoRise = false;
    bool FSubButton = false;
    QImage FTexture;
};

// A shade button on the plain glass texture, stretched with 2-pixel margins.
class TQuorGridPushButtonPrimitive : public TQuorGridShadeButtonPrimitive {
public:
    explicit TQuorGridPushButtonPrimitive(TQuorGraphicPrimitive* parent);

protected:
    void PaintBackground(TQuorPainter& painter, const TQuorPalette& palette) override;

private:
    QImage FTexture;
};

// The 13 x 13 pin that switches the filter panel's auto-hide: pinned while the panel stays out.
class TQuorGridPinButtonPrimitive : public TQuorGridShadeButtonPrimitive {
public:
    static constexpr int Size = 13;
    TQuorGridPinButtonPrimitive(TQuorGraphicPrimitive* parent, TQuorGridViewBase* view);
    TSize SizeHint() const override { return ScaledSquare(Size); }

protected:
    void PaintBackground(TQuorPainter&, const TQuorPalette&) override {}
    void PaintContent(TQuorPainter& painter, const TQuorPalette& palette) override;

private:
    TQuorGridViewBase* FView; // not owned
};

// The 13 x 13 cross with its over and pressed pictures.
class TQuorGridCloseButtonPrimitive : public TQuorGridShadeButtonPrimitive {
public:
    static constexpr int Size = 13;
    explicit TQuorGridCloseButtonPrimitive(TQuorGraphicPrimitive* parent);
    TSize SizeHint() const override { return ScaledSquare(Size); }

protected:
    void PaintBackground(TQuorPainter&, const TQuorPalette&) override {}
    void PaintContent(TQuorPainter& painter, const TQuorPalette& palette) override;

private:
    QImage FNormal;
    QImage FOver;
    QImage FPressed;
};

// A real check box embedded in the grid; pointer enter and leave reach the parent as well.
class TQuorGridCheckBoxPrimitive : public TQuorEmbedGraphicPrimitive {
public:
    explicit TQuorGridCheckBoxPrimitive(TQuorGraphicPrimitive* parent);
    QCheckBox* CheckBox() const { return FCheckBox; }
    void SetText(const QString& text);
    void SetChecked(bool checked);
    bool IsChecked() const;
    void SetFont(const QFont& font);
    // The widget's own size, never wider than high.
    TSize SizeHint() const override;
    void MouseOverEvent(const TPoint& point) override;
    void MouseOutEvent() override;

private:
    QCheckBox* FCheckBox; // owned through the embedding
};

class TQuorGridWinShadowedPrimitive;

// The soft shadow behind a pop-up window drawn inside the grid: a primitive 50 pixels larger on every side
// that paints the window's shape blurred, offset down and to the right, and the window's background on top.
class TQuorGridShadowPrimitive : public TQuorGraphicPrimitive {
public:
    static constexpr int Border = 50;
    static constexpr int Distance = 4;
    static constexpr float Opacity = 0.5f;
    static constexpr float Softness = 0.5f;
    static constexpr int Direction = 45; // degrees, clockwise from the x axis

    TQuorGridShadowPrimitive(TQuorGraphicPrimitive* parent, TQuorGridWinShadowedPrimitive* window);
    ~TQuorGridShadowPrimitive() override;
    void PaintEvent(TQuorPainter& painter) override;
    // The shape changed (size, outline): the shadow is made again on the next paint.
    void Invalidate() { FShadow = QImage(); }
    const QImage& ShadowImage() const { return FShadow; }

private:
    friend class TQuorGridWinShadowedPrimitive;
    QImage RenderWindowBackground(float scale) const;

    TQuorGridWinShadowedPrimitive* FPrimitive; // not owned: the window it shadows; nil once it is gone
    QImage FShadow;                            // device pixels, the blurred shape of the window
    float FShadowScale = 0;
};

// A pop-up window inside the grid with a drop shadow. Subclasses draw their shape in PaintBackground.
// The shadow is a sibling one layer below (a child would be clipped to the window); whichever of the two
// goes first unlinks itself from the other, and the window takes its shadow with it.
class TQuorGridWinShadowedPrimitive : public TQuorGraphicPrimitive {
public:
    explicit TQuorGridWinShadowedPrimitive(TQuorGraphicPrimitive* parent);
    ~TQuorGridWinShadowedPrimitive() override;
    void SetZIndex(int zIndex);
    // Shows or hides the window with its shadow; the shadow follows the window's fixed state.
    void SetWinVisible(bool visible);
    TQuorGridShadowPrimitive* GetShadow() const { return FShadow; }
    void ResizeEvent(const TRect& rect) override;
    void PaintEvent(TQuorPainter& painter) override;
    virtual void PaintBackground(TQuorPainter& painter) = 0;

private:
    friend class TQuorGridShadowPrimitive;
    TQuorGridShadowPrimitive* FShadow; // a sibling; freed with the window
};

} // namespace Quor
