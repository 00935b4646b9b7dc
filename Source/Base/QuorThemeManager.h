#pragma once
// TQuorThemeManager turns the style a widget uses into what light-weight primitives paint with: a palette,
// four brushes, three decoration bitmaps and a cache of icons recoloured to a shade colour. Each component
// that paints with primitives owns one and calls LoadPalette whenever its style changes.

#include "Base/QuorPalette.h"
#include "Base/QuorStyleResources.h"
#include "Platform/QuorBrush.h"

#include <QImage>

#include <map>
#include <memory>

class QWidget;

namespace Quor {

class TQuorThemeManager {
public:
    // Ordinals are part of the persisted vocabulary of icons shared by the grid and docking.
    enum IconKind {
        QuickButtonIcon,
        FocusRowIndicatorIcon,
        FilterToolButtonIcon,
        FilterToolButtonBoldIcon,
        ColumnMenuToolButtonIcon,
        SortIndicatorASCIcon,
        SortIndicatorDESCIcon,
        SortIndicatorMenuASCIcon,
        SortIndicatorMenuDESCIcon,
        FrozenPinOnIcon,
        FrozenPinOffIcon,
        FrozenPlaceTopIcon,
        FrozenPlaceBottomIcon,
        DragDropBoxIcon,
        FocusRowEditIcon,
        FocusRowEditModifyIcon,
        FocusRowEditValidIcon,
        ZoomInIcon,
        ZoomOutIcon,
        NewRowIcon,
        TextButtonIcon,
        ClearButtonIcon,
        TitleBarCloseIcon,
        TitleBarPinIcon,
        TitleBarPinnedIcon,
        TitleBarMenuIcon,
        ChoiceButtonIcon,
        SettingsButtonIcon,
        SelectButtonIcon,
        FieldChooserIcon,
        GroupByBoxIcon,
        GroupByColumnIcon,
        AlignLeftIcon,
        AlignCenterIcon,
        AlignRightIcon,
        FixedLeftIcon,
        FixedRightIcon,
    };

    TQuorThemeManager();
    virtual ~TQuorThemeManager();
    TQuorThemeManager(const TQuorThemeManager&) = delete;
    TQuorThemeManager& operator=(const TQuorThemeManager&) = delete;

    // Recreates the four brushes with their defaults.
    void Clear();
    // Rebuilds palette, brushes and icons from the style of `scene` (any widget of the window).
    void LoadPalette(const QWidget* scene);

    const TQuorPalette& Palette() const { return FPalette; }
    const TQuorPalette& ShadePalette() const { return FShadePalette; }
    bool UseShadeColorForIcons() const { return FUseShadeColorForIcons; }
    void SetUseShadeColorForIcons(bool value) { FUseShadeColorForIcons = value; }
    void SetShadeColor(TAlphaColor color);
    TAlphaColor ShadeColor() const { return FShadePalette.GetColor(TQuorPalette::Midlight); }
    virtual void SetShadePalette(const TQuorPalette& palette);
    virtual void SetShadeBackground(const QImage& background);
    const QImage& ShadeBackground() const { return FShadeBackground; }

    // The cached icon of that kind at that size ((0, 0): its natural size), created on first use. The
    // manager keeps it until the shade changes; callers must not hold it across LoadPalette.
    const QImage& GetIcon(IconKind kind, const TSize& size = TSize());
    virtual void SetIcon(IconKind, const QImage&) {}
    virtual TQuorPalette CreateGroupPalette(int) { return {}; }
    void ClearCache();
    int CachedIconCount() const;

    const TBrush& GetWindowBackgroundBrush() const { return FWindowBackgroundBrush; }
    virtual const TBrush& GetGridBackgroundBrush() const { return FGridBackgroundBrush; }
    virtual const TBrush& GetGridLineBrush() const { return FGridLineBrush; }
    virtual const TBrush& GetGridHeaderBrush() const { return FGridHeaderBrush; }
    const QImage& SelectedDecorBitmap() const { return FSelectedDecorBitmap; }
    const QImage& SelectedDecorOverBitmap() const { return FSelectedDecorOverBitmap; }
    const QImage& ButtonGlassTexture() const { return FButtonGlassTexture; }

protected:
    // The icon of a kind at its natural size; the base supplies the four title-bar icons. A null image
    // means the kind has no icon here.
    virtual QImage CreateBitmap(IconKind kind);

private:
    void ApplyStyle(const TQuorStyleResource& style, const QWidget* scene, TQuorPalette& palette,
                    TAlphaColor& shade);
    void ApplyPalette(const TQuorPalette& palette, TAlphaColor shade);

    TQuorPalette FPalette;
    TQuorPalette FShadePalette;
    bool FUseShadeColorForIcons = true;
    QImage FShadeBackground;
    TBrush FWindowBackgroundBrush;
    TBrush FGridBackgroundBrush;
    TBrush FGridLineBrush;
    TBrush FGridHeaderBrush;
    std::map<IconKind, std::map<std::pair<int, int>, QImage>> FIconCache;
    QImage FSelectedDecorBitmap;
    QImage FSelectedDecorOverBitmap;
    QImage FButtonGlassTexture;
};

// The style tree a widget's window uses; nil for a nil widget.
const TQuorStyleResource* VireoStyleObjectForScene(const QWidget* scene);
// Fills `brush` from the named style resource; false (brush unchanged) when there is nothing to take.
bool VireoExtractResourceBrush(const QWidget* scene, const QString& name, TBrush& brush, bool recursive);
// The resource itself when of that kind, else (when recursive) the first of that kind depth-first.
const TQuorStyleResource* VireoFindClass(const TQuorStyleResource* resource, TQuorStyleResourceKind kind,
                                         bool recursive);
// A new transparent bitmap of `size` with `bitmap` drawn stretched over it.
QImage VireoCreateScaledBitmap(const QImage& bitmap, const TSize& size);
// Black (or, with allPixels, every) non-transparent pixel takes the colour's red, green and blue; alpha kept.
void VireoSetShadeColor(QImage& bitmap, TAlphaColor color, bool allPixels);

} // namespace Quor
