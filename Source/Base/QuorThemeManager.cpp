/*
 * Reads a widget's style tree into a palette, four brushes and a cache of icons recoloured to a
 * shade colour, for light-weight painting. LoadPalette resets the brushes with Clear and starts
 * from a preset palette. ApplyStyle then overwrites roles and brushes from named style resources,
 * and ApplyPalette stores the palette and rebuilds the shade palette. Every shade change goes
 * through SetShadePalette, which empties the icon cache, so GetIcon recreates, recolours and
 * rescales icons lazily for the new shade. The free Vireo functions do the style lookups and
 * bitmap work the manager builds on.
 */
#include "Base/QuorThemeManager.h"

#include "Base/QuorResources.h"
#include "Platform/QuorAssert.h"

#include <QPainter>
#include <QWidget>

QUOR_UNIT("Source/Base/QuorThemeManager")

namespace Quor {

namespace {
// Brush colours that Clear restores; a style read by LoadPalette may replace them.
constexpr TAlphaColor DefaultWindowBackground = 0xFFA9A9A9;
constexpr TAlphaColor DefaultGridBackground = 0xFFFFFFFF;
constexpr TAlphaColor DefaultGridLine = 0xFFD3D3D3;
constexpr TAlphaColor DefaultGridHeader = 0xFF808080;
// Shade colour that LoadPalette keeps when the style gives no header text colour.
constexpr TAlphaColor DefaultShadeColor = 0xFFF5F5F5;
// Opacity with which the constructor paints the noise image into the shade background.
constexpr double NoiseOpacity = 0.05;
// Factor applied to the header text colour to derive the shade colour in ApplyStyle.
constexpr double ShadeFromHeaderText = 0.8;

// Multiplies red, green and blue by the factor and rounds each, keeping alpha; with 0.8 a channel
// of 200 becomes 160. Its one caller here passes 0.8, which keeps every channel within 0 to 255
// before the cast.
TAlphaColor ScaledRgb(TAlphaColor color, double factor) {
    const auto scale = [&](quint8 channel) { return quint8(Round(channel * factor)); };
    return MakeAlphaColor(AlphaOf(color), scale(RedOf(color)), scale(GreenOf(color)), scale(BlueOf(color)));
}

// The palette every LoadPalette starts from: the defaults with the roles a style may change preset.
TQuorPalette StartingPalette() {
    TQuorPalette palette;
    palette.SetColor(TQuorPalette::Base, 0xFFFFFFFF);
    palette.SetColor(TQuorPalette::AlternateBase, 0xFFD3D3D3);
    palette.SetColor(TQuorPalette::Text, 0xFFA9A9A9);
    palette.SetColor(TQuorPalette::ButtonText, 0xFFA9A9A9);
    palette.SetColor(TQuorPalette::BrightText, 0xFF000000);
    // Window starts with zero alpha; ApplyStyle replaces it only when the window background brush
    // is solid.
    palette.SetColor(TQuorPalette::Window, 0x00000000);
    palette.SetColor(TQuorPalette::WindowText, 0xFF808080);
    palette.SetColor(TQuorPalette::Light, 0xFF000000);
    palette.SetColor(TQuorPalette::Shadow, 0xFF000000);
    return palette;
}

// A resource with the right name but a different kind counts as missing.
const TQuorStyleResource* FindOfKind(const TQuorStyleResource& style, const QString& name,
                                     TQuorStyleResourceKind kind) {
    const TQuorStyleResource* resource = style.Find(name);
    return resource && resource->Kind() == kind ? resource : nullptr;
}

// Every colour of every group is zero; both palettes hold this until the first LoadPalette.
TQuorPalette AllZeroPalette() {
    TQuorPalette palette;
    for (auto& group : palette.Data)
        group.fill(0);
    return palette;
}
} // namespace

// ---------------------------------------------------------------- free functions

const TQuorStyleResource* VireoStyleObjectForScene(const QWidget* scene) {
    if (!scene)
        return nullptr;
    const TQuorStyleBook* book = TQuorStyleManager::Instance().StyleForWidget(scene);
    return book ? &book->Root() : nullptr;
}

// Depth-first and pre-order: a child of the kind wins before its descendants are searched, and
// earlier children win over later ones. With recursive false only the resource itself is tested.
const TQuorStyleResource* VireoFindClass(const TQuorStyleResource* resource, TQuorStyleResourceKind kind,
                                         bool recursive) {
    if (!resource)
        return nullptr;
    if (resource->Kind() == kind)
        return resource;
    if (!recursive)
        return nullptr;
    for (const auto& child : resource->Children()) {
        if (child->Kind() == kind)
            return child.get();
        if (const TQuorStyleResource* found = VireoFindClass(child.get(), kind, true))
            return found;
    }
    return nullptr;
}

// Three cases in order: a style object yields its bitmap as a bitmap brush, a brush object yields
// its brush, and any other kind falls back to the Fill of the first rectangle VireoFindClass
// finds. The brush is written only on the paths that return true.
bool VireoExtractResourceBrush(const QWidget* scene, const QString& name, TBrush& brush, bool recursive) {
    const TQuorStyleResource* style = VireoStyleObjectForScene(scene);
    const TQuorStyleResource* resource = style ? style->Find(name) : nullptr;
    if (!resource)
        return false;
    switch (resource->Kind()) {
    case TQuorStyleResourceKind::StyleObject: {
        if (resource->Bitmap.isNull())
            return false;
        // Only the part inside the cap insets becomes the brush's bitmap.
        const QRect inner = resource->Bitmap.rect().marginsRemoved(resource->CapInsets);
        // The new bitmap brush keeps the incoming brush's colour.
        TBrush bitmapBrush(TBrushKind::Bitmap, brush.Color());
        bitmapBrush.SetBitmap(resource->Bitmap.copy(inner));
        // Any wrap mode other than TileOriginal becomes TileStretch.
        bitmapBrush.SetWrapMode(resource->WrapMode == TWrapMode::TileOriginal ? TWrapMode::TileOriginal
                                                                              : TWrapMode::TileStretch);
        brush = bitmapBrush;
        return true;
    }
    case TQuorStyleResourceKind::BrushObject:
        brush = resource->Brush;
        return true;
    default:
        break;
    }
    if (const TQuorStyleResource* rectangle =
            VireoFindClass(resource, TQuorStyleResourceKind::Rectangle, recursive)) {
        brush = rectangle->Fill;
        return true;
    }
    return false;
}

QImage VireoCreateScaledBitmap(const QImage& bitmap, const TSize& size) {
    // Negative sizes are clamped to zero, which gives a null image that is returned as it is. The
    // transparent fill is what remains when the source is null.
    QImage scaled(qMax(0, size.cx), qMax(0, size.cy), QImage::Format_ARGB32_Premultiplied);
    scaled.fill(Qt::transparent);
    if (scaled.isNull() || bitmap.isNull())
        return scaled;
    QPainter painter(&scaled);
    // The whole source is mapped onto the whole target, so the aspect ratio is not kept.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(scaled.rect()), bitmap, QRectF(bitmap.rect()));
    return scaled;
}

// Example: with allPixels false, an opaque pixel with zero red, green and blue takes the colour's
// channels at its own alpha. A pixel with any non-zero channel stays as it is, and fully
// transparent pixels are never touched. The bitmap always comes back in premultiplied ARGB32.
void VireoSetShadeColor(QImage& bitmap, TAlphaColor color, bool allPixels) {
    if (bitmap.isNull())
        return;
    // Work on straight alpha so the glyph's antialiasing (its alpha) survives unchanged.
    QImage pixels = bitmap.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            const QRgb pixel = line[x];
            const bool black = qRed(pixel) == 0 && qGreen(pixel) == 0 && qBlue(pixel) == 0;
            if (qAlpha(pixel) != 0 && (allPixels || black))
                line[x] = qRgba(RedOf(color), GreenOf(color), BlueOf(color), qAlpha(pixel));
        }
    }
    bitmap = pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// ---------------------------------------------------------------- theme manager

TQuorThemeManager::TQuorThemeManager()
    : FPalette(AllZeroPalette())
    , FShadePalette(AllZeroPalette()) {
    // A faint noise over which the header colour shows.
    const QImage noise = CreateBaseResourceBitmap("acrylic_noise_png");
    // The shade background matches the noise image's size. The painter is scoped so that it has
    // finished before Clear hands FShadeBackground to the header brush.
    FShadeBackground = QImage(noise.size(), QImage::Format_ARGB32_Premultiplied);
    FShadeBackground.fill(Qt::transparent);
    {
        QPainter painter(&FShadeBackground);
        painter.setOpacity(NoiseOpacity);
        painter.drawImage(0, 0, noise);
    }
    FSelectedDecorBitmap = CreateBaseResourceBitmap("selected_background_png");
    FSelectedDecorOverBitmap = CreateBaseResourceBitmap("selected_background_over_png");
    FButtonGlassTexture = CreateBaseResourceBitmap("glass_background_rounded_png");
    // Clear needs FShadeBackground to be ready, because it becomes the header brush's bitmap.
    Clear();
}

TQuorThemeManager::~TQuorThemeManager() = default;

void TQuorThemeManager::Clear() {
    // The header brush is a bitmap brush over the shade background and the other three are solid.
    // Clear leaves the palettes and the icon cache alone.
    FWindowBackgroundBrush = TBrush(TBrushKind::Solid, DefaultWindowBackground);
    FGridBackgroundBrush = TBrush(TBrushKind::Solid, DefaultGridBackground);
    FGridLineBrush = TBrush(TBrushKind::Solid, DefaultGridLine);
    FGridHeaderBrush = TBrush(TBrushKind::Bitmap, DefaultGridHeader);
    FGridHeaderBrush.SetBitmap(FShadeBackground);
}

// Brushes are read through VireoExtractResourceBrush, which looks up the scene's style again by
// name. Each palette role is set only when its resource exists with the expected kind; otherwise
// the starting value stays. The window background search is recursive and the two grid searches
// are not.
void TQuorThemeManager::ApplyStyle(const TQuorStyleResource& style, const QWidget* scene,
                                   TQuorPalette& palette, TAlphaColor& shade) {
    using K = TQuorStyleResourceKind;
    VireoExtractResourceBrush(scene, "backgroundstyle", FWindowBackgroundBrush, true);
    VireoExtractResourceBrush(scene, "gridstyle.background", FGridBackgroundBrush, false);
    VireoExtractResourceBrush(scene, "gridstyle.linefill", FGridLineBrush, false);

    // A bitmap or other non-solid window brush leaves Window at its preset.
    if (FWindowBackgroundBrush.Kind() == TBrushKind::Solid)
        palette.SetColor(TQuorPalette::Window, FWindowBackgroundBrush.Color());
    // Base is set on every call; a non-solid grid background gives it a colour with zero alpha.
    palette.SetColor(TQuorPalette::Base, FGridBackgroundBrush.Kind() == TBrushKind::Solid
                                             ? FGridBackgroundBrush.Color()
                                             : 0x00000000);

    if (const auto* text = FindOfKind(style, "speedbuttonstyle.text", K::Text))
        palette.SetColor(TQuorPalette::ButtonText, text->Color);
    // This lookup accepts either of two kinds, unlike the FindOfKind lookups.
    if (const auto* done = style.Find("donetoolbutton.text");
        done && (done->Kind() == K::ButtonStyleText || done->Kind() == K::Text))
        palette.SetColor(TQuorPalette::Light, done->Color);
    // The header text colour feeds both Midlight and the shade: a text channel of 100 gives a
    // shade channel of 80.
    if (const auto* headerText = FindOfKind(style, "headeritemstyle.text", K::Text)) {
        palette.SetColor(TQuorPalette::Midlight, headerText->Color);
        shade = ScaledRgb(headerText->Color, ShadeFromHeaderText);
    }
    if (const auto* headerBackground = FindOfKind(style, "headeritemstyle.background", K::Rectangle))
        palette.SetColor(TQuorPalette::Button, headerBackground->Fill.Color());
    // With no textcellstyle, VireoFindClass receives nil and returns nil, so the role keeps its
    // preset.
    if (const auto* textCell = VireoFindClass(style.Find("textcellstyle"), K::BrushObject, true))
        palette.SetColor(TQuorPalette::Text, textCell->Brush.Color());
    // The names below are looked up relative to the gridstyle resource, not the root.
    if (const TQuorStyleResource* grid = style.Find("gridstyle")) {
        if (const auto* alternating = FindOfKind(*grid, "AlternatingRowBackground", K::BrushObject))
            palette.SetColor(TQuorPalette::AlternateBase, alternating->Brush.Color());
        if (const auto* background = FindOfKind(*grid, "background", K::Rectangle))
            palette.SetColor(TQuorPalette::Shadow, background->Stroke.Color());
        if (const auto* selection = FindOfKind(*grid, "content.selection", K::Rectangle))
            palette.SetColor(TQuorPalette::Highlight, selection->Fill.Color());
    }
    if (const TQuorStyleResource* expander = style.Find("expanderstyle")) {
        // This is the first rectangle found depth-first, or the expander resource itself when it
        // is a rectangle.
        if (const auto* button = VireoFindClass(expander, K::Rectangle, true))
            palette.SetColor(TQuorPalette::Dark, button->Fill.Color());
        if (const auto* text = FindOfKind(*expander, "text", K::Text))
            palette.SetColor(TQuorPalette::BrightText, text->Color);
    }
}

// Clear runs first, so brushes the new style lacks fall back to their defaults rather than keeping
// the previous style's. Without a style, whether from a nil scene or no book, the starting palette
// and default shade are applied.
void TQuorThemeManager::LoadPalette(const QWidget* scene) {
    Clear();
    TQuorPalette palette = StartingPalette();
    TAlphaColor shade = DefaultShadeColor;
    // Whatever happens while reading the style, the palette and shade built so far are applied. Not from a
    // destructor: SetShadePalette is virtual, and what an override raises must reach the caller.
    try {
        if (const TQuorStyleResource* style = VireoStyleObjectForScene(scene))
            ApplyStyle(*style, scene, palette, shade);
    } catch (...) {
        ApplyPalette(palette, shade);
        throw;
    }
    ApplyPalette(palette, shade);
}

void TQuorThemeManager::ApplyPalette(const TQuorPalette& palette, TAlphaColor shade) {
    // SetShadePalette copies the whole palette, then SetShadeColor overwrites Midlight in every
    // group. Both go through the virtual SetShadePalette, so each clears the icon cache.
    FPalette = palette;
    SetShadePalette(palette);
    SetShadeColor(shade);
}

void TQuorThemeManager::SetShadeColor(TAlphaColor color) {
    // Starting from the current shade palette keeps every other role.
    TQuorPalette palette = FShadePalette;
    for (int group = 0; group < TQuorPalette::ColorGroupCount; ++group)
        palette.SetColor(TQuorPalette::TColorGroup(group), TQuorPalette::Midlight, color);
    SetShadePalette(palette);
}

void TQuorThemeManager::SetShadePalette(const TQuorPalette& palette) {
    // Cached icons were recoloured with the old shade, so they are dropped.
    ClearCache();
    FShadePalette = palette;
}

// The header brush takes the new bitmap at once, so it paints with the new background.
void TQuorThemeManager::SetShadeBackground(const QImage& background) {
    FShadeBackground = background;
    FGridHeaderBrush.SetBitmap(FShadeBackground);
}

void TQuorThemeManager::ClearCache() {
    FIconCache.clear();
}

// Sums entries across all kinds and sizes.
int TQuorThemeManager::CachedIconCount() const {
    int count = 0;
    for (const auto& [kind, sizes] : FIconCache)
        count += int(sizes.size());
    return count;
}

// Keyed by kind, then by width and height. A miss creates the icon at its natural size, recolours
// its black pixels with ShadeColor when that option is on, scales it unless the size is zero, and
// stores it. The reference stays valid until the cache is cleared, because std::map does not move
// its elements.
const QImage& TQuorThemeManager::GetIcon(IconKind kind, const TSize& size) {
    auto& sizes = FIconCache[kind];
    const std::pair<int, int> key(size.cx, size.cy);
    if (const auto it = sizes.find(key); it != sizes.end())
        return it->second;
    QImage bitmap = CreateBitmap(kind);
    QUOR_ASSERT(!bitmap.isNull());
    if (FUseShadeColorForIcons)
        VireoSetShadeColor(bitmap, ShadeColor(), false);
    return sizes[key] = size.IsZero() ? bitmap : VireoCreateScaledBitmap(bitmap, size);
}

QImage TQuorThemeManager::CreateBitmap(IconKind kind) {
    // Only the four title-bar kinds have an image here; every other kind gives a null image, which
    // GetIcon asserts against.
    switch (kind) {
    case TitleBarCloseIcon:
        return CreateBaseResourceBitmap("titlebar_close-18x18_png");
    case TitleBarPinIcon:
        return CreateBaseResourceBitmap("titlebar_pin-18x18_png");
    case TitleBarPinnedIcon:
        return CreateBaseResourceBitmap("titlebar_pinned-18x18_png");
    case TitleBarMenuIcon:
        return CreateBaseResourceBitmap("indicator_arrowdown-18x18_png");
    default:
        return {};
    }
}

} // namespace Quor
