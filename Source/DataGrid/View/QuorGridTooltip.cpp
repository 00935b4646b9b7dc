/*
 * A label widget paints a rounded rectangle in its palette's tooltip colours, with centred text.
 * The tooltip pop-up holds the label in a zero-margin layout and sizes itself from the label's
 * text plus padding. It closes once LifetimeMs has passed on the services clock since the latest
 * Open. The single-shot timer only prompts a check; the recorded show time decides whether the tip
 * closes.
 */
#include "DataGrid/View/QuorGridTooltip.h"

#include "Platform/QuorServices.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace Quor {

TTooltipLabel::TTooltipLabel(QWidget* parent)
    : QWidget(parent)
    , FFont(parent ? parent->font() : QFont()) {
    // The colours go into the palette's current group, which is the group paintEvent reads.
    FPalette.SetColor(FPalette.Current, TQuorPalette::ToolTipBase, BaseColor);
    FPalette.SetColor(FPalette.Current, TQuorPalette::ToolTipText, TextColor);
}

void TTooltipLabel::SetText(const QString& text) {
    FText = text;
    update();
}

QSize TTooltipLabel::DefaultSize() const {
    // Measuring against an empty rectangle gives the text's natural size; a multi-line text grows
    // the height.
    const QSize text = QFontMetrics(FFont).boundingRect(QRect(), Qt::AlignLeft, FText).size();
    return {text.width() + ExtraWidth, text.height() + ExtraHeight};
}

void TTooltipLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), CornerRadius, CornerRadius);
    painter.fillPath(shape, QColor::fromRgba(FPalette.GetColor(FPalette.Current, TQuorPalette::ToolTipBase)));
    painter.setPen(QColor::fromRgba(FPalette.GetColor(FPalette.Current, TQuorPalette::ToolTipText)));
    painter.setFont(FFont);
    painter.drawText(rect(), Qt::AlignCenter, FText);
}

TQuorGridTooltip::TQuorGridTooltip(QWidget* owner)
    : TQuorPopup(owner)
    , FLabel(new TTooltipLabel(this)) {
    // A translucent background lets the corners outside the rounded rectangle show what lies
    // beneath.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FLabel);
    FTimer.setSingleShot(true);
    QObject::connect(&FTimer, &QTimer::timeout, this, [this] { CheckExpired(); });
}

void TQuorGridTooltip::Open(const QRect& screenRect) {
    setGeometry(screenRect);
    Popup(screenRect.topLeft());
    FOpen = true;
    // Each Open resets the show time and restarts the timer, so a second ShowTip extends the tip's
    // life.
    FShownAtMs = Services().Clock().MonotonicMs();
    FTimer.start(LifetimeMs);
}

void TQuorGridTooltip::ShowTip(const QWidget* target, const QString& text) {
    FLabel->SetText(text);
    const QSize size = FLabel->DefaultSize() + QSize(PaddingWidth, PaddingHeight);
    // Without a target, the tip opens at the screen origin.
    const QPoint below = target ? target->mapToGlobal(QPoint(0, target->height())) : QPoint();
    Open(QRect(below, size));
}

void TQuorGridTooltip::ShowTip(const QPoint& screenPos, const QString& text) {
    FLabel->SetText(text);
    Open(QRect(screenPos, FLabel->DefaultSize() + QSize(PaddingWidth, PaddingHeight)));
}

void TQuorGridTooltip::CheckExpired() {
    if (!FOpen)
        return;
    // For example, after a ShowTip at 0 ms, a check at 1800 ms re-arms the timer for 1200 ms, and
    // a check at 3000 ms closes the tip.
    const qint64 elapsed = Services().Clock().MonotonicMs() - FShownAtMs;
    if (elapsed < LifetimeMs) {
        FTimer.start(int(LifetimeMs - elapsed)); // a later ShowTip restarted the time
        return;
    }
    FTimer.stop();
    FOpen = false;
    ClosePopup();
}

} // namespace Quor
