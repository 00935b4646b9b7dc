/*
 * Paints small controls through the widget's QStyle, choosing a style primitive from a lower-cased
 * style name, and keeps pressed, expanded and checked flags that the embedded control turns into
 * QStyle states. A styled primitive creates one such control as its embedded widget, passes the
 * style name to it and calls the ApplyStyleLookup hook after setting the name or after any style
 * change. A state setter does nothing when the value is unchanged. Otherwise it bumps the trigger
 * count and schedules a repaint, and each paintEvent rebuilds the state bits from the flags.
 */
#include "Base/QuorStyledControls.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

namespace Quor {

void PaintHeaderSection(QPainter& painter, const QStyleOptionHeader& option, const QWidget* widget) {
    // Falls back to the application style when no widget is given, so a section can be painted
    // without a widget.
    QStyle* style = widget ? widget->style() : QApplication::style();
    painter.save();
    // Intersecting keeps any clip the caller set, so the section cannot spill outside it; with no
    // clip yet, the section rect becomes the clip.
    painter.setClipRect(option.rect, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    style->drawControl(QStyle::CE_Header, &option, &painter, widget);
    painter.restore();
}

void PaintStyledElement(QPainter& painter, const QWidget& widget, const QString& styleName, const QRect& rect,
                        QStyle::State state, const QString& text) {
    QStyle* style = widget.style();
    // Matching uses the lowered name, mostly by prefix: "HeaderItemStyle" paints a header section,
    // while "headerstyle" passes neither header test and falls through to the button panel at the
    // end.
    const QString name = styleName.toLower();
    if (name.startsWith("headeritem") || name == "header") {
        QStyleOptionHeader option;
        option.initFrom(&widget);
        option.rect = rect;
        // Header sections are always drawn horizontal, whatever state the caller passes.
        option.state = state | QStyle::State_Horizontal;
        option.text = text;
        PaintHeaderSection(painter, option, &widget);
    } else if (name.startsWith("expander")) {
        QStyleOption option;
        option.initFrom(&widget);
        option.rect = rect;
        // State_Children makes the branch indicator show an expand or collapse mark.
        option.state = state | QStyle::State_Children;
        style->drawPrimitive(QStyle::PE_IndicatorBranch, &option, &painter, &widget);
    } else if (name.startsWith("statusbar")) {
        QStyleOption option;
        option.initFrom(&widget);
        option.rect = rect;
        option.state = state;
        style->drawPrimitive(QStyle::PE_PanelStatusBar, &option, &painter, &widget);
    } else if (name.startsWith("checkbox")) {
        QStyleOptionButton option;
        option.initFrom(&widget);
        option.rect = rect;
        option.state = state;
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, &widget);
    } else if (!name.isEmpty()) {
        QStyleOptionButton option;
        option.initFrom(&widget);
        option.rect = rect;
        option.state = state;
        option.text = text;
        style->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, &widget);
    }
}

TQuorCustomStyledControl::TQuorCustomStyledControl(QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void TQuorCustomStyledControl::SetStyleLookup(const QString& name) {
    FStyleLookup = name;
    // The name is read only while painting, so a repaint is scheduled for it to take effect.
    update();
}

QStyle::State TQuorCustomStyledControl::StyleState() const {
    // Only the enabled and mouse-over bits come from the widget itself; subclasses add their own
    // flags on top.
    QStyle::State state = QStyle::State_None;
    if (isEnabled())
        state |= QStyle::State_Enabled;
    if (underMouse())
        state |= QStyle::State_MouseOver;
    return state;
}

void TQuorCustomStyledControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Paints over the whole widget rect, with no text.
    PaintStyledElement(painter, *this, FStyleLookup, rect(), StyleState());
}

TQuorSpeedButton::TQuorSpeedButton(QWidget* parent)
    : QToolButton(parent) {
    setAutoRaise(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

TGraphicPrimitiveStyledControl::TGraphicPrimitiveStyledControl(QWidget* parent)
    : TQuorCustomStyledControl(parent) {}

void TGraphicPrimitiveStyledControl::SetPressed(bool value) {
    // An unchanged value returns early, so it neither repaints nor counts a trigger; the same
    // holds for the other two setters.
    if (value == FIsPressed)
        return;
    FIsPressed = value;
    ApplyTriggers();
}

void TGraphicPrimitiveStyledControl::SetExpanded(bool value) {
    if (value == FExpanded)
        return;
    FExpanded = value;
    ApplyTriggers();
}

void TGraphicPrimitiveStyledControl::SetChecked(bool value) {
    if (value == FChecked)
        return;
    FChecked = value;
    ApplyTriggers();
}

void TGraphicPrimitiveStyledControl::ApplyTriggers() {
    ++FTriggerCount;
    update();
}

QStyle::State TGraphicPrimitiveStyledControl::StyleState() const {
    QStyle::State state = TQuorCustomStyledControl::StyleState();
    // Exactly one of Sunken/Raised and one of On/Off is always set: an enabled, unpressed, checked
    // control gets Enabled | Raised | On, plus Open when expanded.
    state |= FIsPressed ? QStyle::State_Sunken : QStyle::State_Raised;
    if (FExpanded)
        state |= QStyle::State_Open;
    state |= FChecked ? QStyle::State_On : QStyle::State_Off;
    return state;
}

void TGraphicPrimitiveStyledControl::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        SetPressed(true);
    TQuorCustomStyledControl::mousePressEvent(event);
}

void TGraphicPrimitiveStyledControl::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left-button release clears the flag, and only when a press had set it.
    if (event->button() == Qt::LeftButton && FIsPressed)
        SetPressed(false);
    TQuorCustomStyledControl::mouseReleaseEvent(event);
}

TQuorStyledGraphicPrimitive::TQuorStyledGraphicPrimitive(TQuorGraphicControl* control,
                                                         TQuorGraphicPrimitive* parentPrimitive)
    : TQuorEmbedGraphicPrimitive(control, parentPrimitive) {
    // Each styled primitive owns one styled control as its embedded widget; StyledControl relies
    // on this.
    SetWidget(std::make_unique<TGraphicPrimitiveStyledControl>());
}

TQuorStyledGraphicPrimitive::TQuorStyledGraphicPrimitive(TQuorGraphicPrimitive* parentPrimitive)
    : TQuorStyledGraphicPrimitive(parentPrimitive ? parentPrimitive->GraphicControl() : nullptr,
                                  parentPrimitive) {}

TGraphicPrimitiveStyledControl* TQuorStyledGraphicPrimitive::StyledControl() const {
    // The cast holds as long as the embedded widget is the one the constructor installed.
    return static_cast<TGraphicPrimitiveStyledControl*>(GetWidget());
}

void TQuorStyledGraphicPrimitive::SetStyleName(const QString& name) {
    StyledControl()->SetStyleLookup(name);
    StyledControl()->setObjectName(ClassName());
    ApplyStyleLookup();
}

QString TQuorStyledGraphicPrimitive::GetStyleName() const {
    return StyledControl()->StyleLookup();
}

void TQuorStyledGraphicPrimitive::StyleChanged() {
    // The base handling runs first; the hook then rereads style resources.
    TQuorEmbedGraphicPrimitive::StyleChanged();
    ApplyStyleLookup();
}

} // namespace Quor
