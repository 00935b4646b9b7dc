/*
 * Builds the demo window's frame and switches its style. The constructor loads the style books and
 * header images, builds a fixed widget tree and sizes the window; the first show sizes it again.
 * The tree holds the header padding, a strip of colour buttons with a wrapped description, and a
 * contents area beside a fixed-width settings column. A colour button click maps to SelectStyle,
 * which sets the form's palette, registers the book with the style manager for this window and
 * then calls StyleSelected for subclasses. The header has no widget: paintEvent draws the tiled
 * image, the logo and the title into MainLayout's top padding.
 */
#include "DemoMainForm.h"

#include "Base/QuorResources.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>

namespace Quor {

namespace {

// Prefix and resource names passed to CreateResourceBitmap for the header tile and the logo.
const QString ResourcePrefix = QStringLiteral(":/demo");
const QString HeaderResource = QStringLiteral("topheader_png");
const QString LogoResource = QStringLiteral("kelvadi_logo_png");

// MainLayout's padding; the top one leaves room for the painted header strip.
constexpr QMargins MainLayoutPadding(20, 80, 20, 20);
constexpr int StyleStripHeight = 73;
constexpr int StyleStripPadding = 10;
// Fixed size of every colour button, also returned as its size hint.
constexpr QSize StyleButtonSize(60, 53);
// Preferred width of the spacer after each colour button.
constexpr int StyleButtonRightMargin = 50;
// Fixed width of the settings column on the right.
constexpr int SettingsWidth = 207;
// Logo and title sit this far from the strip's left edge and from each other.
constexpr int HeaderGap = 10;
constexpr int TitlePixelSize = 20;
// Opaque white in ARGB.
constexpr TAlphaColor TitleColor = 0xFFFFFFFF;

} // namespace

const QString TQuorDemoForm::DescriptionText = QStringLiteral(
    "Press color button to change the style of the main form to see the application's look and feel for "
    "different themes. You can further customize the behavior of the component from the design-time or "
    "programmatically.");

// ---------------------------------------------------------------- colour button

TQuorColorButton::TQuorColorButton(TAlphaColor color, QWidget* parent)
    : QAbstractButton(parent)
    , FColor(color) {
    setFixedSize(StyleButtonSize);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

QSize TQuorColorButton::sizeHint() const {
    return StyleButtonSize;
}

void TQuorColorButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset of 1.5 keeps a 2-pixel focus pen inside the widget instead of clipping it at the
    // edges.
    const QRectF frame = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    QColor fill = QColor::fromRgba(FColor);
    // A pressed button shows its colour at 1/1.15 of the brightness.
    if (isDown())
        fill = fill.darker(115);
    painter.setBrush(fill);
    // The frame follows the style so that the pale first button stays visible on any window colour.
    painter.setPen(QPen(palette().color(hasFocus() || underMouse() ? QPalette::Highlight : QPalette::Mid),
                        hasFocus() ? 2.0 : 1.0));
    painter.drawRoundedRect(frame, 4, 4);
}

// ---------------------------------------------------------------- demo form

TQuorDemoForm::TQuorDemoForm(QSize designedClientSize, QWidget* parent)
    : QWidget(parent) {
    // Book i is stored at FStyles[i], the same index SelectStyle uses for style i.
    for (int i = 0; i < Demo::DemoStyleCount; ++i)
        FStyles[size_t(i)] = Demo::LoadDemoStyleBook(i);
    FHeaderBitmap = CreateResourceBitmap(ResourcePrefix, HeaderResource);
    FLogoBitmap = CreateResourceBitmap(ResourcePrefix, LogoResource);
    // The layouts are built before placement so that minimumSizeHint in PlaceOnScreen counts the
    // strip, the settings column and the padding.
    CreateLayouts();
    // Kept for the second placement in showEvent.
    FDesignedClientSize = designedClientSize;
    PlaceOnScreen(designedClientSize);
}

// Shows from the window system are skipped, and FPlacedOnShow limits the placement to one time.
void TQuorDemoForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Placed again on the first show: what the program added to the form since may need more room.
    if (!event->spontaneous() && !FPlacedOnShow) {
        FPlacedOnShow = true;
        PlaceOnScreen(FDesignedClientSize);
    }
}

// Only a non-default index can have left a book registered, because SelectStyle(DefaultStyle)
// already cleared it.
TQuorDemoForm::~TQuorDemoForm() {
    // The style manager keeps books per window; leave none behind for a window that is going away.
    if (FStyleIndex != DefaultStyle)
        TQuorStyleManager::Instance().SetStyleBook(this, nullptr);
}

void TQuorDemoForm::CreateLayouts() {
    // The form's own layout has no margins, so MainLayout covers the whole client area and its
    // padding alone puts the content below the header.
    auto* formLayout = new QVBoxLayout(this);
    formLayout->setContentsMargins(0, 0, 0, 0);
    MainLayout = new QWidget(this);
    MainLayout->setObjectName(QStringLiteral("MainLayout"));
    formLayout->addWidget(MainLayout);

    auto* main = new QVBoxLayout(MainLayout);
    main->setContentsMargins(MainLayoutPadding);
    main->setSpacing(0);
    CreateStyleStrip();
    main->addWidget(StyleCustomization);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    // Contents gets stretch 1 and takes all the width the fixed 207-pixel settings column leaves.
    Contents = new QWidget(MainLayout);
    Contents->setObjectName(QStringLiteral("Contents"));
    auto* contentsLayout = new QVBoxLayout(Contents);
    contentsLayout->setContentsMargins(0, 0, 0, 0);
    SettingsLayout = new QWidget(MainLayout);
    SettingsLayout->setObjectName(QStringLiteral("SettingsLayout"));
    SettingsLayout->setFixedWidth(SettingsWidth);
    auto* settingsLayout = new QVBoxLayout(SettingsLayout);
    settingsLayout->setContentsMargins(0, 0, 0, 0);
    body->addWidget(Contents, 1);
    body->addWidget(SettingsLayout);
    main->addLayout(body, 1);
}

void TQuorDemoForm::CreateStyleStrip() {
    StyleCustomization = new QWidget(MainLayout);
    StyleCustomization->setObjectName(QStringLiteral("StyleCustomization"));
    // At least the designed height; taller only when the description needs more lines at this width.
    StyleCustomization->setMinimumHeight(StyleStripHeight);
    auto* strip = new QHBoxLayout(StyleCustomization);
    strip->setContentsMargins(StyleStripPadding, StyleStripPadding, StyleStripPadding, StyleStripPadding);
    strip->setSpacing(0);
    for (int i = 0; i < StyleButtonCount; ++i) {
        auto* button = new TQuorColorButton(StyleButtonColors[size_t(i)], StyleCustomization);
        button->setObjectName(QStringLiteral("StyleButton%1").arg(i));
        button->setToolTip(i == 0 ? QStringLiteral("Default style") : QStringLiteral("Style %1").arg(i));
        // i is captured by value, so each button calls StyleButtonClick with its own index.
        connect(button, &QAbstractButton::clicked, this, [this, i] { StyleButtonClick(i); });
        StyleButtons[size_t(i)] = button;
        strip->addWidget(button, 0, Qt::AlignVCenter);
        // The gaps give way first when the window is narrow.
        strip->addSpacerItem(
            new QSpacerItem(StyleButtonRightMargin, 0, QSizePolicy::Preferred, QSizePolicy::Minimum));
    }
    CustomizationDescription = new QLabel(DescriptionText, StyleCustomization);
    CustomizationDescription->setObjectName(QStringLiteral("CustomizationDescription"));
    CustomizationDescription->setWordWrap(true);
    CustomizationDescription->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    strip->addWidget(CustomizationDescription, 1);
}

void TQuorDemoForm::PlaceOnScreen(QSize designedClientSize) {
    // Without a primary screen the form simply takes the designed size.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        resize(designedClientSize);
        return;
    }
    const QRect available = screen->availableGeometry();
    // Takes half the free area, enlarges it to the designed size and the layout's minimum, then
    // caps it at the free area. On a 1920 × 1040 free area half is 960 × 520, and a designed 1000
    // × 600 raises it to 1000 × 600. A default QSize() has negative sides and changes nothing.
    const QSize size = (available.size() / 2)
                           .expandedTo(designedClientSize)
                           .expandedTo(minimumSizeHint())
                           .boundedTo(available.size());
    resize(size);
    // Centres the window by subtracting half its size from the free area's centre.
    move(available.center() - QPoint(size.width() / 2, size.height() / 2));
}

void TQuorDemoForm::SelectStyle(int index) {
    // Valid indices run from DefaultStyle (-1) to DemoStyleCount - 1; any other index returns
    // before FStyleIndex changes.
    if (index < DefaultStyle || index >= Demo::DemoStyleCount)
        return;
    FStyleIndex = index;
    if (index == DefaultStyle) {
        // An empty palette resolves every role to the application's again.
        setPalette(QPalette());
        TQuorStyleManager::Instance().SetStyleBook(this, nullptr);
    } else {
        const std::shared_ptr<const TQuorStyleBook>& book = FStyles[size_t(index)];
        // The book's colours are laid over the application palette, so roles the book leaves open
        // keep the application's values.
        setPalette(Demo::PaletteFromStyleBook(*book, QApplication::palette()));
        TQuorStyleManager::Instance().SetStyleBook(this, book);
    }
    // The hook runs last, after both the palette and the book are in place.
    StyleSelected(index);
}

void TQuorDemoForm::StyleButtonClick(int button) {
    // Buttons are offset by one from styles: button 0 gives DefaultStyle and button 3 gives book
    // 2.
    SelectStyle(button - 1);
}

void TQuorDemoForm::SetProductTitle(const QString& title) {
    FProductTitle = title;
    // Only the header strip is repainted, since the title is drawn there and nowhere else.
    update(HeaderStripRect());
}

QRect TQuorDemoForm::HeaderStripRect() const {
    return QRect(MainLayout->x(), MainLayout->y(), MainLayout->width(), MainLayoutPadding.top());
}

void TQuorDemoForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect strip = HeaderStripRect();
    // The tile repeats from the strip's corner, so its top rule runs along the strip's top edge.
    QBrush tile(FHeaderBitmap);
    tile.setTransform(QTransform::fromTranslate(strip.left(), strip.top()));
    painter.fillRect(strip, tile);

    const QSizeF logo = FLogoBitmap.deviceIndependentSize();
    // The logo sits HeaderGap from the strip's left edge and is centred vertically in the 80-pixel
    // strip.
    const QPointF logoAt(strip.left() + HeaderGap, strip.top() + (strip.height() - logo.height()) / 2);
    painter.drawImage(QRectF(logoAt, logo), FLogoBitmap);

    QFont font = this->font();
    font.setBold(true);
    font.setPixelSize(TitlePixelSize);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(TitleColor));
    // The title starts one gap past the logo: with a strip at x 0 and a 40-wide logo it starts at
    // 0 + 10 + 40 + 10 = 60, and its rect ends at the strip's right edge.
    const int titleLeft = int(logoAt.x() + logo.width()) + HeaderGap;
    painter.drawText(QRect(titleLeft, strip.top(), strip.right() - titleLeft, strip.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, FProductTitle);
}

} // namespace Quor
