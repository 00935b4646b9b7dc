#pragma once
// The grid's tooltip: a rounded pop-up with a text that closes itself 3 s after the last ShowTip. Time is
// read from the platform clock, so tests drive it with a manual clock and CheckExpired.

#include "Base/QuorForms.h"
#include "Base/QuorPalette.h"

#include <QFont>
#include <QTimer>

namespace Quor {

class TQuorGridTooltip;

class TTooltipLabel : public QWidget {
public:
    static constexpr TAlphaColor BaseColor = 0xFFFF7777;
    static constexpr TAlphaColor TextColor = 0xFFFFFFFF;
    static constexpr int CornerRadius = 6;
    static constexpr int ExtraWidth = 10;
    static constexpr int ExtraHeight = 3;

    explicit TTooltipLabel(QWidget* parent);
    const QString& GetText() const { return FText; }
    void SetText(const QString& text);
    const TQuorPalette& GetPalette() const { return FPalette; }
    const QFont& GetFont() const { return FFont; }
    // The text's bounding size plus the padding.
    QSize DefaultSize() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TQuorPalette FPalette;
    QString FText;
    QFont FFont;
};

class TQuorGridTooltip : public TQuorPopup {
    Q_OBJECT

public:
    static constexpr int LifetimeMs = 3000;
    static constexpr int PaddingWidth = 10;
    static constexpr int PaddingHeight = 8;

    explicit TQuorGridTooltip(QWidget* owner);

    // Shows the text below a widget, or with its top-left at a screen point; restarts the 3 s.
    void ShowTip(const QWidget* target, const QString& text);
    void ShowTip(const QPoint& screenPos, const QString& text);
    TTooltipLabel* GetLabel() const { return FLabel; }
    bool IsOpen() const { return FOpen; }
    // Closes the tip once its time is up; the timer calls it, tests call it after moving the clock.
    void CheckExpired();

private:
    void Open(const QRect& screenRect);

    TTooltipLabel* FLabel; // a child widget, owned by Qt's parent
    QTimer FTimer;
    qint64 FShownAtMs = 0;
    bool FOpen = false;
};

} // namespace Quor
