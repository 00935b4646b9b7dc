/*
 * Loads one of the style books compiled into the program's resources and turns a book into a Qt
 * palette. The resources are registered on the first load, and the index picks the file.
 * PaletteFromStyleBook copies named resource colours into palette roles and derives the frame
 * shades from the header colour. Any colour the book lacks keeps the base palette's value.
 */
#include "DemoStyle.h"

#include "Platform/QuorAssert.h"

#include <QColor>
#include <QFile>

#include <array>

QUOR_UNIT("Examples/Shared/DemoStyle");

// Resources of a static library are linked in only when something refers to them.
static void InitDemoResources() {
    // Registers the resource collection named demo, which holds the style files listed below.
    Q_INIT_RESOURCE(demo);
}

namespace Quor::Demo {

namespace {

// The position in this array is the style index that LoadDemoStyleBook receives, so reordering it
// changes which style each index loads.
constexpr std::array<const char*, DemoStyleCount> StyleFiles = {
    ":/demo/styles/style0_lightblue.xml", ":/demo/styles/style1_crimson.xml",
    ":/demo/styles/style2_turquoise.xml", ":/demo/styles/style3_dimgrey.xml",
    ":/demo/styles/style4_purple.xml"};

// How much lighter or darker than the button colour Qt's bevel roles are, in QColor's percent.
constexpr int LightFactor = 150;
constexpr int MidlightFactor = 115;
constexpr int MidFactor = 130;
constexpr int DarkFactor = 170;
// QColor::lighter and darker take percentages: darker(ShadowFactor) divides the value by 2.6, so a
// button of value 200 gets a shadow of about 77.
constexpr int ShadowFactor = 260;

QColor ToQColor(TAlphaColor color) {
    return QColor::fromRgba(color);
}

// The colour a resource carries for its kind; invalid when the book lacks it.
QColor ResourceColor(const TQuorStyleBook& book, const char* name) {
    const TQuorStyleResource* resource = book.FindStyleResource(QLatin1String(name));
    if (!resource)
        return {};
    // Text kinds carry their own colour, rectangles give their fill's colour and brush objects
    // their brush's colour. Any other kind gives an invalid colour, which the palette code skips.
    switch (resource->Kind()) {
    case TQuorStyleResourceKind::Text:
    case TQuorStyleResourceKind::ButtonStyleText:
        return ToQColor(resource->Color);
    case TQuorStyleResourceKind::Rectangle:
        return ToQColor(resource->Fill.Color());
    case TQuorStyleResourceKind::BrushObject:
        return ToQColor(resource->Brush.Color());
    default:
        return {};
    }
}

void SetRole(QPalette& palette, QPalette::ColorRole role, const QColor& color) {
    // An invalid colour leaves the role as it was in the copied base palette.
    if (!color.isValid())
        return;
    palette.setColor(QPalette::All, role, color);
    // Disabled controls keep their tone but fade towards the window.
    QColor disabled = color;
    // Only the three text roles get the faded disabled colour; opaque black text, for example,
    // becomes black at alpha about 140.
    disabled.setAlphaF(0.55f);
    if (role == QPalette::Text || role == QPalette::WindowText || role == QPalette::ButtonText)
        palette.setColor(QPalette::Disabled, role, disabled);
}

// A dark button gets lighter highlights and still darker shadows, a light one the usual bevel.
void SetBevel(QPalette& palette, const QColor& button) {
    if (!button.isValid())
        return;
    // Lightness runs 0..255, so below 128 counts as dark. A dark button gets Light at 130 percent
    // instead of 150, and a Mid lighter than itself rather than darker.
    const bool dark = button.lightness() < 128;
    palette.setColor(QPalette::All, QPalette::Light, button.lighter(dark ? MidFactor : LightFactor));
    palette.setColor(QPalette::All, QPalette::Midlight, button.lighter(MidlightFactor));
    palette.setColor(QPalette::All, QPalette::Mid,
                     dark ? button.lighter(MidFactor) : button.darker(MidFactor));
    palette.setColor(QPalette::All, QPalette::Dark, button.darker(DarkFactor));
    palette.setColor(QPalette::All, QPalette::Shadow, button.darker(ShadowFactor));
}

} // namespace

std::shared_ptr<const TQuorStyleBook> LoadDemoStyleBook(int index) {
    // The static's initialiser runs only once, so the resources are registered on the first call
    // and never again.
    static const bool initialised = (InitDemoResources(), true);
    (void)initialised;
    QUOR_ASSERT(index >= 0 && index < DemoStyleCount);
    QString error;
    std::unique_ptr<TQuorStyleBook> book =
        TQuorStyleBook::LoadFromFile(QString::fromLatin1(StyleFiles[size_t(index)]), &error);
    if (!book)
        RaiseAssertion(QuorUnitPath, __LINE__, qPrintable(error));
    return book;
}

QPalette PaletteFromStyleBook(const TQuorStyleBook& book, const QPalette& base) {
    QPalette palette = base;
    SetRole(palette, QPalette::Window, ResourceColor(book, "backgroundstyle"));
    SetRole(palette, QPalette::WindowText, ResourceColor(book, "labelstyle.text"));
    SetRole(palette, QPalette::Base, ResourceColor(book, "gridstyle.background"));
    SetRole(palette, QPalette::AlternateBase, ResourceColor(book, "gridstyle.AlternatingRowBackground"));
    SetRole(palette, QPalette::Text, ResourceColor(book, "textcellstyle.text"));
    SetRole(palette, QPalette::PlaceholderText, ResourceColor(book, "expanderstyle.button"));
    // Kept so that SetBevel can derive the frame shades from the same header colour; with no
    // header colour, the base palette's shades stay.
    const QColor button = ResourceColor(book, "headeritemstyle.background");
    SetRole(palette, QPalette::Button, button);
    SetRole(palette, QPalette::ButtonText, ResourceColor(book, "headeritemstyle.text"));
    SetRole(palette, QPalette::Highlight, ResourceColor(book, "gridstyle.content.selection"));
    SetRole(palette, QPalette::HighlightedText, ResourceColor(book, "donetoolbutton.text"));
    SetRole(palette, QPalette::ToolTipBase, ResourceColor(book, "backgroundstyle"));
    SetRole(palette, QPalette::ToolTipText, ResourceColor(book, "labelstyle.text"));
    SetBevel(palette, button);
    return palette;
}

} // namespace Quor::Demo
