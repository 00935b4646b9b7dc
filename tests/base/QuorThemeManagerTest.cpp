// The theme manager over the style-resource tree: palettes from styles, brushes, icons and their cache,
// style books read from files (and refused when malformed), and the resource images.
#include "Base/QuorThemeManager.h"
#include "Base/QuorResources.h"
#include "Platform/QuorAssert.h"

#include "QuorImageProbe.h"
#include "QuorTestPrinters.h"

#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Quor;

namespace {

// The loader's error text goes into the gtest failure message; the pointer is returned even when
// null, and callers such as the dotted-name test then stop with ASSERT_TRUE.
std::shared_ptr<TQuorStyleBook> Book(const QByteArray& xml, const QString& baseDir = {}) {
    QString error;
    std::shared_ptr<TQuorStyleBook> book = TQuorStyleBook::LoadFromData(xml, baseDir, &error);
    EXPECT_TRUE(book) << error.toStdString();
    return book;
}

// Installs a style book for one window for the test's duration.
class ScopedWindowStyle {
public:
    // The style manager is reached through Instance(), so a book set here stays installed for that
    // window until it is cleared.
    ScopedWindowStyle(QWidget* window, std::shared_ptr<const TQuorStyleBook> book)
        : FWindow(window) {
        TQuorStyleManager::Instance().SetStyleBook(window, std::move(book));
    }
    // Setting nullptr on destruction removes the book before the window goes away; declaring this
    // after the window, as every test does, makes it destroyed first.
    ~ScopedWindowStyle() { TQuorStyleManager::Instance().SetStyleBook(FWindow, nullptr); }

private:
    // Not owned; the window must outlive this object.
    QWidget* FWindow;
};

// Holds only a header text colour and a header background, so the test using it can see which
// palette roles and shade those two feed.
const QByteArray HeaderGreyBook = R"(<stylebook name="Grey">
  <resource name="headeritemstyle">
    <resource name="text" kind="text" color="#FF808080"/>
    <resource name="background" kind="rectangle" fill="#FF202122"/>
  </resource>
</stylebook>)";

} // namespace

// A manager before any LoadPalette has a zero text colour and a zero shade but non-zero default
// brushes. Its bitmaps have the same sizes as the noise (800 by 600) and glass (114 by 36)
// resources checked in ResourcesTest.
TEST(ThemeManagerTest, StartsAllZeroWithDefaultBrushes) {
    TQuorThemeManager manager;
    EXPECT_EQ(manager.Palette().GetColor(TQuorPalette::Text), 0u);
    EXPECT_EQ(manager.ShadeColor(), 0u);
    EXPECT_EQ(manager.GetWindowBackgroundBrush().Color(), 0xFFA9A9A9u);
    EXPECT_EQ(manager.GetGridBackgroundBrush().Color(), 0xFFFFFFFFu);
    EXPECT_EQ(manager.GetGridLineBrush().Color(), 0xFFD3D3D3u);
    EXPECT_EQ(manager.GetGridHeaderBrush().Kind(), TBrushKind::Bitmap);
    EXPECT_EQ(manager.GetGridHeaderBrush().Bitmap().size(), QSize(800, 600));
    EXPECT_EQ(manager.SelectedDecorBitmap().size(), QSize(30, 30));
    EXPECT_EQ(manager.SelectedDecorOverBitmap().size(), QSize(30, 30));
    EXPECT_EQ(manager.ButtonGlassTexture().size(), QSize(114, 36));
}

// With no window, LoadPalette gives a fixed palette: every listed role has its colour in every
// colour group. The one exception is Highlight, kept at its starting value, which differs in the
// Inactive group. The shade becomes 0xFFF5F5F5.
TEST(ThemeManagerTest, NoStyleGivesTheStartingPaletteAndShade) {
    TQuorThemeManager manager;
    manager.LoadPalette(nullptr);
    const TQuorPalette& p = manager.Palette();
    struct Case {
        TQuorPalette::TColorRole Role;
        TAlphaColor Color;
    };
    const Case changed[] = {
        {TQuorPalette::Base, 0xFFFFFFFF},       {TQuorPalette::AlternateBase, 0xFFD3D3D3},
        {TQuorPalette::Text, 0xFFA9A9A9},       {TQuorPalette::ButtonText, 0xFFA9A9A9},
        {TQuorPalette::BrightText, 0xFF000000}, {TQuorPalette::Window, 0x00000000},
        {TQuorPalette::WindowText, 0xFF808080}, {TQuorPalette::Light, 0xFF000000},
        {TQuorPalette::Shadow, 0xFF000000},     {TQuorPalette::Highlight, 0xFF3399FF}, // untouched default
    };
    // Each role is checked across all ColorGroupCount groups, so a colour set in only one group
    // would fail; the streamed role and group name the failing pair.
    for (const Case& c : changed)
        for (int group = 0; group < TQuorPalette::ColorGroupCount; ++group)
            EXPECT_EQ(p.GetColor(TQuorPalette::TColorGroup(group), c.Role),
                      c.Role == TQuorPalette::Highlight && group == TQuorPalette::Inactive ? 0xFFF0F0F0
                                                                                           : c.Color)
                << c.Role << "/" << group;
    EXPECT_EQ(manager.ShadeColor(), 0xFFF5F5F5u);
}

TEST(ThemeManagerTest, AShadePaletteOverrideThatFailsReachesTheCaller) {
    // SetShadePalette is virtual; what an override raises leaves LoadPalette like any other exception.
    struct TFailingManager : TQuorThemeManager {
        // The base runs first, so the shade palette is in place before the raise and the exception
        // comes from inside LoadPalette.
        void SetShadePalette(const TQuorPalette& palette) override {
            TQuorThemeManager::SetShadePalette(palette);
            RaiseAssertion("Source/Base/QuorThemeManager", __LINE__);
        }
    } manager;
    EXPECT_THROW(manager.LoadPalette(nullptr), EQuorAssertionFailed);
    EXPECT_EQ(manager.Palette().GetColor(TQuorPalette::AlternateBase), 0xFFD3D3D3u); // applied before it
}

// The header text colour lands in Midlight and the header background in Button. The shade becomes
// 0xFF666666, a colour the book does not contain, so it is worked out from the book's colours
// rather than copied.
TEST(ThemeManagerTest, HeaderTextGivesTheShadeColour) {
    QWidget window;
    ScopedWindowStyle style(&window, Book(HeaderGreyBook));
    TQuorThemeManager manager;
    manager.LoadPalette(&window);
    EXPECT_EQ(manager.ShadeColor(), 0xFF666666u);
    EXPECT_EQ(manager.Palette().GetColor(TQuorPalette::Midlight), 0xFF808080u);
    EXPECT_EQ(manager.Palette().GetColor(TQuorPalette::Button), 0xFF202122u);
}

// Read from the light case, each style path feeds one role: backgroundstyle feeds Window, and the
// gridstyle background feeds Base through its fill and Shadow through its stroke. The grid
// selection gives Highlight and linefill the grid line brush. AlternatingRowBackground gives
// AlternateBase and textcellstyle's ink gives Text. The expander's glyph and text give Dark and
// BrightText, the speed button's text gives ButtonText, and donetoolbutton's button text gives
// Light.
TEST(ThemeManagerTest, TwoStyleBooksGiveThePalettesTheyDefine) {
    const QByteArray light = R"(<stylebook name="Light">
      <resource name="backgroundstyle" kind="rectangle" fill="#FFF0F0F0"/>
      <resource name="gridstyle">
        <resource name="background" kind="rectangle" fill="#FFFFFFFF" stroke="#FFCCCCCC"/>
        <resource name="linefill" kind="brush" color="#FFE0E0E0"/>
        <resource name="AlternatingRowBackground" kind="brush" color="#FFF7F7F7"/>
        <resource name="content"><resource name="selection" kind="rectangle" fill="#FF0078D7"/></resource>
      </resource>
      <resource name="textcellstyle"><resource name="layout"><resource name="ink" kind="brush" color="#FF101010"/></resource></resource>
      <resource name="expanderstyle"><resource name="glyph" kind="rectangle" fill="#FF555555"/><resource name="text" kind="text" color="#FF111111"/></resource>
      <resource name="speedbuttonstyle"><resource name="text" kind="text" color="#FF222222"/></resource>
      <resource name="donetoolbutton"><resource name="text" kind="buttontext" color="#FF333333"/></resource>
    </stylebook>)";
    const QByteArray dark = R"(<stylebook name="Dark">
      <resource name="backgroundstyle" kind="rectangle" fill="#FF1E1E1E"/>
      <resource name="gridstyle">
        <resource name="background" kind="rectangle" fill="#FF252526" stroke="#FF3F3F46"/>
        <resource name="linefill" kind="brush" color="#FF333337"/>
        <resource name="content"><resource name="selection" kind="rectangle" fill="#FF264F78"/></resource>
      </resource>
      <resource name="headeritemstyle"><resource name="text" kind="text" color="#FFDCDCDC"/></resource>
    </stylebook>)";
    struct Case {
        QByteArray Xml;
        TAlphaColor Window, Base, Shadow, Highlight, GridLine, AlternateBase, Text, Dark, BrightText,
            ButtonText, Light;
    };
    // The dark book defines none of AlternateBase, Text, BrightText, ButtonText or Light, and
    // those roles take the same values as the no-style palette. Dark, also missing there, comes
    // out as 0xFFA0A0A0. The dark book's header text does not change any of the roles checked.
    const Case cases[] = {
        {light, 0xFFF0F0F0, 0xFFFFFFFF, 0xFFCCCCCC, 0xFF0078D7, 0xFFE0E0E0, 0xFFF7F7F7, 0xFF101010,
         0xFF555555, 0xFF111111, 0xFF222222, 0xFF333333},
        {dark, 0xFF1E1E1E, 0xFF252526, 0xFF3F3F46, 0xFF264F78, 0xFF333337, 0xFFD3D3D3, 0xFFA9A9A9, 0xFFA0A0A0,
         0xFF000000, 0xFFA9A9A9, 0xFF000000},
    };
    for (const Case& c : cases) {
        // Each case gets its own window and ScopedWindowStyle, so one book is removed before the
        // next is installed.
        QWidget window;
        ScopedWindowStyle style(&window, Book(c.Xml));
        TQuorThemeManager manager;
        manager.LoadPalette(&window);
        const TQuorPalette& p = manager.Palette();
        EXPECT_EQ(p.GetColor(TQuorPalette::Window), c.Window);
        EXPECT_EQ(p.GetColor(TQuorPalette::Base), c.Base);
        EXPECT_EQ(p.GetColor(TQuorPalette::Shadow), c.Shadow);
        EXPECT_EQ(p.GetColor(TQuorPalette::Highlight), c.Highlight);
        EXPECT_EQ(manager.GetGridLineBrush().Color(), c.GridLine);
        EXPECT_EQ(p.GetColor(TQuorPalette::AlternateBase), c.AlternateBase);
        EXPECT_EQ(p.GetColor(TQuorPalette::Text), c.Text);
        EXPECT_EQ(p.GetColor(TQuorPalette::Dark), c.Dark);
        EXPECT_EQ(p.GetColor(TQuorPalette::BrightText), c.BrightText);
        EXPECT_EQ(p.GetColor(TQuorPalette::ButtonText), c.ButtonText);
        EXPECT_EQ(p.GetColor(TQuorPalette::Light), c.Light);
    }
}

// The texture is saved in a temporary directory, and that directory is given as the book's base so
// that "paper.png" resolves. A bitmap grid background makes Base fully transparent. The brush
// holds the 10 by 10 image less 2-pixel margins on each side, 10 - 2 - 2 = 6 square, tiled as
// TileOriginal.
TEST(ThemeManagerTest, ABitmapGridBackgroundGivesATransparentBase) {
    QTemporaryDir dir;
    QImage texture(10, 10, QImage::Format_ARGB32);
    texture.fill(QColor(200, 100, 50));
    ASSERT_TRUE(texture.save(dir.filePath("paper.png")));
    const QByteArray xml = R"(<stylebook name="Paper">
      <resource name="gridstyle">
        <resource name="background" kind="styleobject" bitmap="paper.png" margins="2,2,2,2" wrap="tileoriginal"/>
      </resource>
    </stylebook>)";
    QWidget window;
    ScopedWindowStyle style(&window, Book(xml, dir.path()));
    TQuorThemeManager manager;
    manager.LoadPalette(&window);
    EXPECT_EQ(manager.Palette().GetColor(TQuorPalette::Base), 0x00000000u);
    EXPECT_EQ(manager.GetGridBackgroundBrush().Kind(), TBrushKind::Bitmap);
    EXPECT_EQ(manager.GetGridBackgroundBrush().Bitmap().size(), QSize(6, 6)); // inside the cap insets
    EXPECT_EQ(manager.GetGridBackgroundBrush().WrapMode(), TWrapMode::TileOriginal);
}

// A real window with no book installed takes Highlight and Window from QApplication::palette()
// through FromQColor, unlike the null window above, which gives fixed colours such as 0xFF3399FF
// for Highlight.
TEST(ThemeManagerTest, TheDefaultStyleFollowsTheApplicationPalette) {
    QWidget window;
    TQuorThemeManager manager;
    manager.LoadPalette(&window);
    const QPalette palette = QApplication::palette();
    EXPECT_EQ(manager.Palette().GetColor(TQuorPalette::Highlight),
              FromQColor(palette.color(QPalette::Highlight)));
    EXPECT_EQ(manager.Palette().GetColor(TQuorPalette::Window), FromQColor(palette.color(QPalette::Window)));
}

// GetIcon hands back a reference into a cache keyed by kind and size: the same request twice
// yields the same object, a 36 by 36 request adds a second entry, and SetShadeColor empties the
// cache.
TEST(ThemeManagerTest, IconsAreCachedUntilTheShadeChanges) {
    TQuorThemeManager manager;
    manager.LoadPalette(nullptr);
    const QImage* first = &manager.GetIcon(TQuorThemeManager::TitleBarCloseIcon);
    EXPECT_EQ(&manager.GetIcon(TQuorThemeManager::TitleBarCloseIcon), first);
    // Only the key is kept across SetShadeColor, because the image first points to is dropped with
    // the cache and must not be read afterwards.
    const qint64 key = first->cacheKey();
    const QImage& big = manager.GetIcon(TQuorThemeManager::TitleBarCloseIcon, TSize(36, 36));
    EXPECT_EQ(big.size(), QSize(36, 36));
    EXPECT_EQ(manager.CachedIconCount(), 2);
    manager.SetShadeColor(0xFF112233);
    EXPECT_EQ(manager.CachedIconCount(), 0);
    EXPECT_NE(manager.GetIcon(TQuorThemeManager::TitleBarCloseIcon).cacheKey(), key);
}

// Shading must replace colour yet keep every pixel's alpha exactly as in the 18 by 18 source
// resource. partlyCovered counts source pixels with alpha strictly between 0 and 255 and must end
// above zero.
TEST(ThemeManagerTest, RecolouredIconsKeepTheirAlpha) {
    TQuorThemeManager manager;
    manager.LoadPalette(nullptr);
    manager.SetShadeColor(0xFF3366CC);
    const QImage shaded =
        manager.GetIcon(TQuorThemeManager::TitleBarCloseIcon).convertToFormat(QImage::Format_ARGB32);
    const QImage original =
        CreateBaseResourceBitmap("titlebar_close-18x18_png").convertToFormat(QImage::Format_ARGB32);
    int partlyCovered = 0;
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 18; ++x) {
            ASSERT_EQ(qAlpha(shaded.pixel(x, y)), qAlpha(original.pixel(x, y))) << x << "," << y;
            if (qAlpha(shaded.pixel(x, y)) > 40) { // colour is exact only where alpha leaves precision
                EXPECT_NEAR(qBlue(shaded.pixel(x, y)), 0xCC, 4);
            }
            partlyCovered += qAlpha(original.pixel(x, y)) > 0 && qAlpha(original.pixel(x, y)) < 255 ? 1 : 0;
        }
    EXPECT_GT(partlyCovered, 0); // the glyph is antialiased, and stays so

    // With shading for icons off, ClearCache drops the shaded entry so that the next GetIcon
    // builds a fresh image, whose centre pixel (9, 9) has no blue.
    manager.SetUseShadeColorForIcons(false);
    manager.ClearCache();
    const QImage black =
        manager.GetIcon(TQuorThemeManager::TitleBarCloseIcon).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qBlue(black.pixel(9, 9)), 0);
}

// A fresh manager has no image for QuickButtonIcon, and asking for one raises EQuorAssertionFailed
// rather than yielding an image.
TEST(ThemeManagerTest, AKindWithoutAnIconIsAnAssertion) {
    TQuorThemeManager manager;
    EXPECT_THROW(manager.GetIcon(TQuorThemeManager::QuickButtonIcon), EQuorAssertionFailed);
}

// Pixel 0 is half-transparent black and pixel 1 opaque red. With false, only the black pixel takes
// the green; it keeps alpha 128, and its green is read after converting back to ARGB32, hence the
// margin of 2. With true, the red pixel becomes opaque green as well.
TEST(ThemeManagerTest, ShadeColourRecolorsOnlyBlackUnlessAskedForAll) {
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(0, 0, 0, 128));
    image.setPixel(1, 0, qRgba(255, 0, 0, 255));
    QImage some = image;
    VireoSetShadeColor(some, 0xFF00FF00, false);
    some = some.convertToFormat(QImage::Format_ARGB32);
    EXPECT_NEAR(qGreen(some.pixel(0, 0)), 255, 2);
    EXPECT_EQ(qAlpha(some.pixel(0, 0)), 128);
    EXPECT_EQ(some.pixel(1, 0), qRgba(255, 0, 0, 255));
    QImage all = image;
    VireoSetShadeColor(all, 0xFF00FF00, true);
    EXPECT_EQ(all.convertToFormat(QImage::Format_ARGB32).pixel(1, 0), qRgba(0, 255, 0, 255));
}

// Every malformed book must come back null with the expected phrase somewhere in the error,
// checked by contains so the rest of the message may vary. A file that cannot be opened must
// produce an error starting with "Cannot open style book".
TEST(StyleBookTest, MalformedBooksAreRefusedWithAReason) {
    struct Case {
        const char* Name;
        QByteArray Xml;
        const char* Expected;
    };
    const Case cases[] = {
        {"truncated", "<stylebook name=\"x\"><resource name=\"a\"", "Malformed style book"},
        {"wrong root", "<layout/>", "Not a style book"},
        {"unknown kind", R"(<stylebook><resource name="a" kind="circle"/></stylebook>)",
         "unknown kind 'circle'"},
        {"bad colour", R"(<stylebook><resource name="a" kind="text" color="red"/></stylebook>)",
         "is not a colour"},
        {"dotted name", R"(<stylebook><resource name="a.b" kind="group"/></stylebook>)", "without dots"},
        {"missing bitmap",
         R"(<stylebook><resource name="a" kind="styleobject" bitmap="none.png"/></stylebook>)",
         "cannot read bitmap"},
        {"bad margins", R"(<stylebook><resource name="a" kind="group" padding="1,2,3"/></stylebook>)",
         "four non-negative numbers"},
        {"stray element", R"(<stylebook><resource name="a"><colour/></resource></stylebook>)",
         "unexpected element <colour>"},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_EQ(TQuorStyleBook::LoadFromData(c.Xml, QString(), &error), nullptr) << c.Name;
        EXPECT_TRUE(error.contains(c.Expected)) << c.Name << ": " << error.toStdString();
    }
    QString error;
    EXPECT_EQ(TQuorStyleBook::LoadFromFile("/nonexistent/book.xml", &error), nullptr);
    EXPECT_TRUE(error.startsWith("Cannot open style book"));
}

// Each dot-separated segment names one level of nesting and matches regardless of case, so
// "gridstyle.Content.selection" finds the resource declared under "GridStyle". Skipping the middle
// level finds nothing. A text resource also carries its font attributes and four-number padding.
TEST(StyleBookTest, DottedNamesAddressNestedResourcesCaseInsensitively) {
    const auto book = Book(R"(<stylebook name="n">
      <resource name="GridStyle"><resource name="content"><resource name="selection" kind="rectangle" fill="#FF010203"/></resource></resource>
      <resource name="headeritemstyle"><resource name="text" kind="text" color="#FF000000" font-family="DejaVu Sans" font-size="13" padding="1,2,3,4"/></resource>
    </stylebook>)");
    ASSERT_TRUE(book);
    const TQuorStyleResource* selection = book->FindStyleResource("gridstyle.Content.selection");
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->Fill.Color(), 0xFF010203u);
    EXPECT_EQ(book->FindStyleResource("gridstyle.selection"), nullptr);
    const TQuorStyleResource* text = book->FindStyleResource("headeritemstyle.text");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->HasFont);
    EXPECT_EQ(text->Font.pixelSize(), 13);
    EXPECT_EQ(text->Padding, QMargins(1, 2, 3, 4));
}

// Names match regardless of case, and the sizes agree with those the theme manager starts with. An
// unknown name throws EResNotFound.
TEST(ResourcesTest, NamesAreCaseInsensitiveAndMissingOnesRaise) {
    EXPECT_EQ(CreateBaseResourceBitmap("TitleBar_Close-18x18_PNG").size(), QSize(18, 18));
    EXPECT_EQ(CreateBaseResourceBitmap("acrylic_noise_png").size(), QSize(800, 600));
    EXPECT_EQ(CreateBaseResourceBitmap("glass_background_rounded_png").size(), QSize(114, 36));
    for (const char* icon :
         {"titlebar_pin-18x18_png", "titlebar_pinned-18x18_png", "indicator_arrowdown-18x18_png"})
        EXPECT_EQ(CreateBaseResourceBitmap(icon).size(), QSize(18, 18)) << icon;
    EXPECT_THROW(CreateBaseResourceBitmap("no_such_picture_png"), EResNotFound);
}

TEST(ResourcesTest, PictureOfTheArtwork) {
    // Every base image side by side, icons shaded, for a person to look at.
    TQuorThemeManager manager;
    manager.LoadPalette(nullptr);
    manager.SetShadeColor(0xFF2A6FDB);
    QImage sheet = QuorTest::MakeImage(260, 70, 1, Qt::white);
    {
        QPainter p(&sheet);
        // Only the top-left 120 by 60 of the 800 by 600 header bitmap is copied, at its own size.
        p.drawImage(QRectF(0, 0, 120, 60), manager.GetGridHeaderBrush().Bitmap(), QRectF(0, 0, 120, 60));
        p.drawImage(130, 5, manager.SelectedDecorBitmap());
        p.drawImage(165, 5, manager.SelectedDecorOverBitmap());
        p.drawImage(130, 38, manager.ButtonGlassTexture().scaled(114, 30));
        const TQuorThemeManager::IconKind icons[] = {
            TQuorThemeManager::TitleBarCloseIcon, TQuorThemeManager::TitleBarPinIcon,
            TQuorThemeManager::TitleBarPinnedIcon, TQuorThemeManager::TitleBarMenuIcon};
        // Icons start at x = 200 and step 14, so the second one begins at 214 and (209, 14), the
        // centre of the close icon drawn at (200, 5), still belongs to the close glyph when it is
        // checked; the 0xFFFFFF mask ignores alpha there.
        int x = 200;
        for (const auto kind : icons) {
            p.drawImage(x, 5, manager.GetIcon(kind));
            x += 14;
        }
    }
    EXPECT_TRUE(QFileInfo::exists(QuorTest::SavePicture(sheet, "base-artwork.png")));
    // The close glyph's centre took the shade colour; the selected decoration is light blue inside.
    EXPECT_EQ(sheet.pixelColor(200 + 9, 5 + 9).rgb() & 0xFFFFFF, 0x2A6FDBu);
    EXPECT_GT(sheet.pixelColor(130 + 15, 5 + 15).blue(), sheet.pixelColor(130 + 15, 5 + 15).red());
}
