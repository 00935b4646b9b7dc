/*
 * Holds style resources as a tree of named nodes with case-insensitive child lookup and dotted
 * paths. A style book is such a tree under an unnamed root group, read from XML (a <stylebook>
 * element of nested <resource> elements whose kind attribute selects which colour, font, bitmap or
 * margin attributes are read) or built from a QPalette. Parse errors are thrown with the element's
 * line and turned into an error string and a null book by the loader. The manager singleton
 * resolves a widget's book: its window's own book, else the active one, else a default rebuilt
 * whenever the application palette changes.
 */
#include "Base/QuorStyleResources.h"

#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <algorithm>
#include <stdexcept>

namespace Quor {

// ---------------------------------------------------------------- resources

TQuorStyleResource::TQuorStyleResource(QString name, TQuorStyleResourceKind kind)
    : FName(std::move(name))
    , FKind(kind) {}

// Takes ownership and returns the stored node so callers can fill it in place; the node lives on
// the heap, so the reference stays valid as more children are added.
TQuorStyleResource& TQuorStyleResource::AddChild(std::unique_ptr<TQuorStyleResource> child) {
    FChildren.push_back(std::move(child));
    return *FChildren.back();
}

TQuorStyleResource& TQuorStyleResource::AddChild(const QString& name, TQuorStyleResourceKind kind) {
    return AddChild(std::make_unique<TQuorStyleResource>(name, kind));
}

// Linear scan in insertion order; with duplicate names, which the reader does not reject, the
// first wins.
const TQuorStyleResource* TQuorStyleResource::Child(const QString& name) const {
    for (const auto& child : FChildren)
        if (child->FName.compare(name, Qt::CaseInsensitive) == 0)
            return child.get();
    return nullptr;
}

// Each dot-separated part descends one level from this node, e.g.
// root.Find("gridstyle.content.selection") in the default book; any missing part gives null.
const TQuorStyleResource* TQuorStyleResource::Find(const QString& dottedName) const {
    const TQuorStyleResource* node = this;
    for (const QString& part : dottedName.split('.')) {
        node = node->Child(part);
        if (!node)
            return nullptr;
    }
    return node;
}

// ---------------------------------------------------------------- style book files

namespace {

class EStyleBookError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Thrown rather than returned so that a bad attribute anywhere in the recursion aborts the whole
// load; LoadFromData catches it.
[[noreturn]] void Fail(const QDomElement& element, const QString& message) {
    throw EStyleBookError(QStringLiteral("line %1: %2").arg(element.lineNumber()).arg(message).toStdString());
}

TAlphaColor ParseColor(const QDomElement& element, const QString& attribute) {
    const QString text = element.attribute(attribute).trimmed();
    // "#AARRGGBB" or "#RRGGBB" (opaque).
    bool ok = false;
    // Example: "#336699" becomes 0xFF336699 and "#80336699" stays 0x80336699; other lengths, a
    // missing '#' or non-hex digits fail.
    if (text.startsWith('#') && (text.size() == 9 || text.size() == 7)) {
        const quint32 value = text.mid(1).toUInt(&ok, 16);
        if (ok)
            return text.size() == 7 ? (0xFF000000u | value) : value;
    }
    Fail(element, QStringLiteral("attribute '%1' is not a colour: '%2'").arg(attribute, text));
}

// Needs exactly four comma-separated integers, spaces allowed, none negative; a missing attribute
// is one empty part and fails, so callers test hasAttribute first.
QMargins ParseMargins(const QDomElement& element, const QString& attribute) {
    const QStringList parts = element.attribute(attribute).split(',');
    if (parts.size() == 4) {
        int values[4];
        bool allOk = true;
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            values[i] = parts[i].trimmed().toInt(&ok);
            allOk = allOk && ok && values[i] >= 0;
        }
        if (allOk)
            return QMargins(values[0], values[1], values[2], values[3]);
    }
    Fail(element, QStringLiteral("attribute '%1' must be four non-negative numbers: left,top,right,bottom")
                      .arg(attribute));
}

TQuorStyleResourceKind ParseKind(const QDomElement& element) {
    static const std::map<QString, TQuorStyleResourceKind> kinds = {
        {"group", TQuorStyleResourceKind::Group},
        {"text", TQuorStyleResourceKind::Text},
        {"buttontext", TQuorStyleResourceKind::ButtonStyleText},
        {"rectangle", TQuorStyleResourceKind::Rectangle},
        {"brush", TQuorStyleResourceKind::BrushObject},
        {"styleobject", TQuorStyleResourceKind::StyleObject},
    };
    // A missing kind means group; the value is lowercased, so "ButtonText" selects
    // ButtonStyleText.
    const QString kind = element.attribute("kind", "group").toLower();
    const auto it = kinds.find(kind);
    if (it == kinds.end())
        Fail(element, QStringLiteral("unknown kind '%1'").arg(kind));
    return it->second;
}

// HasFont is set only when a family or a size is given; the size is whole pixels, so "12.5" fails.
void ReadFont(const QDomElement& element, TQuorStyleResource& resource) {
    if (!element.hasAttribute("font-family") && !element.hasAttribute("font-size"))
        return;
    resource.HasFont = true;
    if (element.hasAttribute("font-family"))
        resource.Font.setFamily(element.attribute("font-family"));
    if (element.hasAttribute("font-size")) {
        bool ok = false;
        const int size = element.attribute("font-size").toInt(&ok);
        if (!ok || size <= 0)
            Fail(element, "font-size must be a positive number of pixels");
        resource.Font.setPixelSize(size);
    }
}

void ReadBitmap(const QDomElement& element, const QString& baseDir, TQuorStyleResource& resource) {
    const QString file = element.attribute("bitmap");
    if (file.isEmpty())
        Fail(element, "a style object needs a bitmap");
    // Paths starting with ':' are Qt resources and absolute paths are used as they are; others are
    // resolved against baseDir.
    const QString path =
        file.startsWith(':') || QFileInfo(file).isAbsolute() ? file : QDir(baseDir).filePath(file);
    if (!resource.Bitmap.load(path))
        Fail(element, QStringLiteral("cannot read bitmap '%1'").arg(file));
    resource.Bitmap = resource.Bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (element.hasAttribute("margins"))
        resource.CapInsets = ParseMargins(element, "margins");
    // Without a wrap attribute the bitmap stretches; only "tileoriginal" and "stretch" are
    // accepted, in any case.
    const QString wrap = element.attribute("wrap", "stretch").toLower();
    if (wrap == "tileoriginal")
        resource.WrapMode = TWrapMode::TileOriginal;
    else if (wrap == "stretch")
        resource.WrapMode = TWrapMode::TileStretch;
    else
        Fail(element, QStringLiteral("unknown wrap '%1'").arg(wrap));
}

std::unique_ptr<TQuorStyleResource> ReadResource(const QDomElement& element, const QString& baseDir) {
    const QString name = element.attribute("name");
    // Dots are reserved as the path separator of Find.
    if (name.isEmpty() || name.contains('.'))
        Fail(element, "a resource needs a name without dots (nest resources instead)");
    auto resource = std::make_unique<TQuorStyleResource>(name, ParseKind(element));
    // Only the attributes of the resource's kind are read: a text or button text needs a colour, a
    // rectangle a fill, a brush a colour and a style object a bitmap.
    switch (resource->Kind()) {
    case TQuorStyleResourceKind::Text:
    case TQuorStyleResourceKind::ButtonStyleText:
        resource->Color = ParseColor(element, "color");
        ReadFont(element, *resource);
        break;
    case TQuorStyleResourceKind::Rectangle:
        resource->Fill = TBrush(TBrushKind::Solid, ParseColor(element, "fill"));
        if (element.hasAttribute("stroke"))
            resource->Stroke = TStrokeBrush(TBrushKind::Solid, ParseColor(element, "stroke"));
        else
            resource->Stroke.SetKind(TBrushKind::None);
        break;
    case TQuorStyleResourceKind::BrushObject:
        resource->Brush = TBrush(TBrushKind::Solid, ParseColor(element, "color"));
        break;
    case TQuorStyleResourceKind::StyleObject:
        ReadBitmap(element, baseDir, *resource);
        break;
    case TQuorStyleResourceKind::Group:
        break;
    }
    if (element.hasAttribute("padding"))
        resource->Padding = ParseMargins(element, "padding");
    // Only element children are visited, so text and comments between them are ignored; any
    // element other than <resource> fails.
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (child.tagName() != "resource")
            Fail(child, QStringLiteral("unexpected element <%1>").arg(child.tagName()));
        resource->AddChild(ReadResource(child, baseDir));
    }
    return resource;
}

} // namespace

TQuorStyleBook::TQuorStyleBook(QString name)
    : FName(std::move(name))
    , FRoot(QString(), TQuorStyleResourceKind::Group) {}

// The file's absolute directory becomes the base for relative bitmap paths; every failure returns
// null and fills error only when it is given.
std::unique_ptr<TQuorStyleBook> TQuorStyleBook::LoadFromFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot open style book '%1': %2").arg(path, file.errorString());
        return nullptr;
    }
    return LoadFromData(file.readAll(), QFileInfo(path).absolutePath(), error);
}

std::unique_ptr<TQuorStyleBook> TQuorStyleBook::LoadFromData(const QByteArray& data, const QString& baseDir,
                                                             QString* error) {
    QDomDocument document;
    QString message;
    int line = 0;
    if (!document.setContent(data, &message, &line)) {
        if (error)
            *error = QStringLiteral("Malformed style book (line %1): %2").arg(line).arg(message);
        return nullptr;
    }
    const QDomElement root = document.documentElement();
    if (root.tagName() != "stylebook") {
        if (error)
            *error = QStringLiteral("Not a style book: the root element is <%1>").arg(root.tagName());
        return nullptr;
    }
    // Only EStyleBookError is caught; the partly built book is released as the exception unwinds,
    // so nothing half-read is returned.
    try {
        auto book = std::make_unique<TQuorStyleBook>(root.attribute("name"));
        for (QDomElement child = root.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement()) {
            if (child.tagName() != "resource")
                Fail(child, QStringLiteral("unexpected element <%1>").arg(child.tagName()));
            book->FRoot.AddChild(ReadResource(child, baseDir));
        }
        return book;
    } catch (const EStyleBookError& e) {
        if (error)
            *error = QStringLiteral("Invalid style book, %1").arg(QString::fromStdString(e.what()));
        return nullptr;
    }
}

// Colours come from the palette's Active group; lookup is case-insensitive, so mixed-case names
// like AlternatingRowBackground are also found by lowercase paths.
std::unique_ptr<TQuorStyleBook> TQuorStyleBook::CreateDefault(const QPalette& palette) {
    const auto color = [&](QPalette::ColorRole role) {
        return FromQColor(palette.color(QPalette::Active, role));
    };
    auto book = std::make_unique<TQuorStyleBook>(QStringLiteral("Default"));
    TQuorStyleResource& root = book->Root();
    using K = TQuorStyleResourceKind;

    root.AddChild("backgroundstyle", K::Rectangle).Fill = TBrush(TBrushKind::Solid, color(QPalette::Window));

    TQuorStyleResource& grid = root.AddChild("gridstyle", K::Group);
    TQuorStyleResource& background = grid.AddChild("background", K::Rectangle);
    background.Fill = TBrush(TBrushKind::Solid, color(QPalette::Base));
    background.Stroke = TStrokeBrush(TBrushKind::Solid, color(QPalette::Mid));
    grid.AddChild("linefill", K::BrushObject).Brush = TBrush(TBrushKind::Solid, color(QPalette::Midlight));
    grid.AddChild("AlternatingRowBackground", K::BrushObject).Brush =
        TBrush(TBrushKind::Solid, color(QPalette::AlternateBase));
    grid.AddChild("content", K::Group).AddChild("selection", K::Rectangle).Fill =
        TBrush(TBrushKind::Solid, color(QPalette::Highlight));

    root.AddChild("speedbuttonstyle", K::Group).AddChild("text", K::Text).Color = color(QPalette::ButtonText);
    root.AddChild("donetoolbutton", K::Group).AddChild("text", K::Text).Color =
        color(QPalette::HighlightedText);

    TQuorStyleResource& header = root.AddChild("headeritemstyle", K::Group);
    header.AddChild("text", K::Text).Color = color(QPalette::ButtonText);
    header.AddChild("background", K::Rectangle).Fill = TBrush(TBrushKind::Solid, color(QPalette::Button));

    root.AddChild("textcellstyle", K::Group).AddChild("text", K::BrushObject).Brush =
        TBrush(TBrushKind::Solid, color(QPalette::Text));

    TQuorStyleResource& expander = root.AddChild("expanderstyle", K::Group);
    expander.AddChild("button", K::Rectangle).Fill = TBrush(TBrushKind::Solid, color(QPalette::Dark));
    expander.AddChild("text", K::Text).Color = color(QPalette::WindowText);
    return book;
}

// ---------------------------------------------------------------- style manager

TQuorStyleManager& TQuorStyleManager::Instance() {
    // Created on first use and kept until the program ends.
    static TQuorStyleManager manager;
    return manager;
}

TQuorStyleManager::TQuorStyleManager() = default;

const TQuorStyleBook& TQuorStyleManager::DefaultStyle() const {
    // Without a QApplication, for example under QCoreApplication, a default-constructed QPalette
    // is used.
    const QPalette palette =
        qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::palette() : QPalette();
    // The book is cached with the palette it was built from and rebuilt, replacing the old one,
    // only when the palette differs.
    if (!FDefault || palette != FDefaultPalette) {
        FDefault = TQuorStyleBook::CreateDefault(palette);
        FDefaultPalette = palette;
    }
    return *FDefault;
}

// A per-window book is matched against the widget's top-level window, so every widget in that
// window shares it.
const TQuorStyleBook* TQuorStyleManager::StyleForWidget(const QWidget* widget) const {
    if (widget) {
        const QWidget* window = widget->window();
        for (const TWindowStyle& style : FWindowStyles)
            if (style.Window == window && style.Book)
                return style.Book.get();
    }
    return FActive ? FActive.get() : &DefaultStyle();
}

// Compares the given widget itself, not its top-level window; no entry gives null.
std::shared_ptr<const TQuorStyleBook> TQuorStyleManager::WindowStyleBook(const QWidget* window) const {
    for (const TWindowStyle& style : FWindowStyles)
        if (window && style.Window == window)
            return style.Book;
    return nullptr;
}

void TQuorStyleManager::SetStyleBook(QWidget* window, std::shared_ptr<const TQuorStyleBook> book) {
    // At most one entry per window: the old one is dropped before the new one is added, and a null
    // book only removes it. Entries whose window is null are dropped as well.
    std::erase_if(FWindowStyles,
                  [&](const TWindowStyle& style) { return !style.Window || style.Window == window; });
    if (book)
        FWindowStyles.push_back({window, std::move(book)});
    emit StyleChanged(window);
}

// A null book makes StyleForWidget fall back to the default book; StyleChanged carries null here,
// unlike the per-window setter.
void TQuorStyleManager::SetActiveStyle(std::shared_ptr<const TQuorStyleBook> book) {
    FActive = std::move(book);
    emit StyleChanged(nullptr);
}

} // namespace Quor
