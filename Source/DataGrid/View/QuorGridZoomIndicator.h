#pragma once
// The zoom factor shown large in the middle of a view after a zoom change, fading out over 900 ms.

#include "Base/QuorGraphicPrimitive.h"

#include <QFont>

namespace Quor {

class TQuorGridViewBase;

class TQuorGridZoomIndicatorGraphic : public TQuorGraphicPrimitive {
public:
    static constexpr int ZIndex = 1000;
    static constexpr int FadeMs = 900;
    static constexpr TAlphaColor TextColor = 0xFFD3D3D3;

    TQuorGridZoomIndicatorGraphic(TQuorGraphicPrimitive* root, TQuorGridViewBase* view);
    // Shows the current factor centred in the root; the next paint starts the fade.
    void Start();
    bool IsActive() const { return FActive; }
    const QFont& GetFont() const { return FFont; }
    // "125%" for a factor of 1.25.
    QString Text() const;
    void PaintEvent(TQuorPainter& painter) override;

private:
    void RenderSnapshot(TQuorPainter& painter, class TQuorSmoothEffect& effect);

    TQuorGridViewBase* FView; // not owned
    bool FActive = false;
    QFont FFont;
};

} // namespace Quor
