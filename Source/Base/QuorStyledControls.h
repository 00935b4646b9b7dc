#pragma once
// Styled controls: small widgets that paint through the application's QStyle, selected by a style name
// ("headeritemstyle", "buttonstyle", "expanderstyle", "checkboxstyle"), and the primitive that embeds one
// so a header item or a button inside the primitive tree looks like the platform's own.

#include "Base/QuorEmbedGraphicPrimitive.h"

#include <QStyle>
#include <QStyleOptionHeader>
#include <QToolButton>
#include <QWidget>

namespace Quor {

// Paints a header section (CE_Header) clipped to its rectangle. Drawing a header restores the clip region it
// found, and a painter without clipping reports an empty region, so afterwards it would paint nothing; the
// section is therefore drawn under its own clip, inside a saved state.
void PaintHeaderSection(QPainter& painter, const QStyleOptionHeader& option, const QWidget* widget);

// Paints the element a style name stands for into `rect`, in the given states, through the widget's style.
void PaintStyledElement(QPainter& painter, const QWidget& widget, const QString& styleName, const QRect& rect,
                        QStyle::State state, const QString& text = {});

// A widget painted through QStyle by its style name. It never forces a fixed size on its owner.
class TQuorCustomStyledControl : public QWidget {
    Q_OBJECT

public:
    explicit TQuorCustomStyledControl(QWidget* parent = nullptr);

    QString StyleLookup() const { return FStyleLookup; }
    void SetStyleLookup(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
    virtual QStyle::State StyleState() const;

private:
    QString FStyleLookup;
};

// A flat tool button (raised under the mouse), sized by its owner rather than by the style.
class TQuorSpeedButton : public QToolButton {
    Q_OBJECT

public:
    explicit TQuorSpeedButton(QWidget* parent = nullptr);
};

// The control a styled primitive embeds: pressed, expanded and checked states that the style shows.
class TGraphicPrimitiveStyledControl : public TQuorCustomStyledControl {
    Q_OBJECT

public:
    explicit TGraphicPrimitiveStyledControl(QWidget* parent = nullptr);

    bool IsPressed() const { return FIsPressed; }
    bool IsExpanded() const { return FExpanded; }
    bool IsChecked() const { return FChecked; }
    void SetPressed(bool value);
    void SetExpanded(bool value);
    void SetChecked(bool value);
    // Shows the current states (the style's triggers "IsPressed", "IsExpanded", "IsChecked").
    void ApplyTriggers();
    // How many times the states were applied; each application repaints.
    int TriggerCount() const { return FTriggerCount; }

protected:
    QStyle::State StyleState() const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool FIsPressed = false;
    bool FExpanded = false;
    bool FChecked = false;
    int FTriggerCount = 0;
};

class TQuorStyledGraphicPrimitive : public TQuorEmbedGraphicPrimitive {
public:
    TQuorStyledGraphicPrimitive(TQuorGraphicControl* control, TQuorGraphicPrimitive* parentPrimitive);
    explicit TQuorStyledGraphicPrimitive(TQuorGraphicPrimitive* parentPrimitive);

    TGraphicPrimitiveStyledControl* StyledControl() const;
    // The style name of the control; the control is named after this primitive's class.
    void SetStyleName(const QString& name);
    QString GetStyleName() const;
    // The primitive's own cursor, not the control's.
    TCursor GetCursor() const override { return TQuorGraphicPrimitive::GetCursor(); }
    void StyleChanged() override;

protected:
    // Called after a style is applied to the control; subclasses read style resources here.
    virtual void ApplyStyleLookup() {}
};

} // namespace Quor
