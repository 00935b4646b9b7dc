#pragma once
// The reusable demo form: a painted header strip (a tiled image, the logo and the product title), a strip
// of six colour buttons that switch the window's style with a line of description, a settings column on
// the right and a contents area that fills the rest.

#include "Base/QuorStyleResources.h"
#include "DemoStyle.h"

#include <QAbstractButton>
#include <QImage>
#include <QWidget>

#include <array>
#include <memory>

class QLabel;

namespace Quor {

// A button that shows one colour; its colour never follows the style, so the buttons stay recognisable.
class TQuorColorButton : public QAbstractButton {
    Q_OBJECT

public:
    TQuorColorButton(TAlphaColor color, QWidget* parent);
    TAlphaColor GetColor() const { return FColor; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TAlphaColor FColor;
};

class TQuorDemoForm : public QWidget {
    Q_OBJECT

public:
    static constexpr int DefaultStyle = -1;
    static constexpr int StyleButtonCount = Demo::DemoStyleCount + 1;
    // The colours of StyleButton0..5: GhostWhite, CornflowerBlue, Crimson, DarkTurquoise, DimGray, Purple.
    static constexpr std::array<TAlphaColor, StyleButtonCount> StyleButtonColors = {
        0xFFF8F8FF, 0xFF6495ED, 0xFFDC143C, 0xFF00CED1, 0xFF696969, 0xFF800080};
    static const QString DescriptionText;

    // The form takes half the screen, but not less than `designedClientSize` (what its contents need),
    // and never more than the screen's free area, centred on it.
    explicit TQuorDemoForm(QSize designedClientSize = QSize(), QWidget* parent = nullptr);
    ~TQuorDemoForm() override;

    // -1 clears the window's style book (the default style); 0..4 install Style0..Style4; any other index
    // changes nothing.
    void SelectStyle(int index);
    int GetStyleIndex() const { return FStyleIndex; }
    // StyleButton0 selects the default style, StyleButton1..5 the books 0..4.
    void StyleButtonClick(int button);

    const QString& GetProductTitle() const { return FProductTitle; }
    // The header strip in the form's coordinates: MainLayout's top padding across its width.
    QRect HeaderStripRect() const;

    QWidget* MainLayout;
    QWidget* StyleCustomization;
    std::array<TQuorColorButton*, StyleButtonCount> StyleButtons{};
    QLabel* CustomizationDescription;
    QWidget* Contents;
    QWidget* SettingsLayout;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Called after a style was installed (and the window's controls restyled by it).
    virtual void StyleSelected(int /*index*/) {}
    void SetProductTitle(const QString& title);

    QString FProductTitle;

private:
    void CreateLayouts();
    void CreateStyleStrip();
    void PlaceOnScreen(QSize designedClientSize);

    std::array<std::shared_ptr<const TQuorStyleBook>, Demo::DemoStyleCount> FStyles;
    QImage FHeaderBitmap;
    QImage FLogoBitmap;
    int FStyleIndex = DefaultStyle;
    QSize FDesignedClientSize;
    bool FPlacedOnShow = false;
};

} // namespace Quor
