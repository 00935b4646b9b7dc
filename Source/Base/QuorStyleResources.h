#pragma once
// Named style resources: the tree of fills, strokes, colours, fonts, paddings and bitmaps that a style
// defines for each kind of element ("gridstyle.background", "headeritemstyle.text", ...), style books that
// hold such a tree (loaded from XML files of the format in docs/stylebook-format.md), and the style
// manager that says which tree a window uses and announces changes.

#include "Platform/QuorBrush.h"
#include "Platform/QuorTypes.h"

#include <QFont>
#include <QImage>
#include <QMargins>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QString>

#include <map>
#include <memory>
#include <vector>

class QWidget;

namespace Quor {

// What a resource is; each kind carries the fields named beside it.
enum class TQuorStyleResourceKind {
    Group,           // children only
    Text,            // Color, Font
    ButtonStyleText, // Color (the normal state's colour), Font
    Rectangle,       // Fill, Stroke
    BrushObject,     // Brush
    StyleObject,     // Bitmap, CapInsets, WrapMode
};

class TQuorStyleResource {
public:
    TQuorStyleResource(QString name, TQuorStyleResourceKind kind);

    const QString& Name() const { return FName; }
    TQuorStyleResourceKind Kind() const { return FKind; }

    TAlphaColor Color = TAlphaColors::Black;
    QFont Font;
    bool HasFont = false;
    QMargins Padding;
    TBrush Fill{TBrushKind::Solid, TAlphaColors::White};
    TStrokeBrush Stroke{TBrushKind::Solid, TAlphaColors::Black};
    TBrush Brush{TBrushKind::Solid, TAlphaColors::Black};
    QImage Bitmap;
    QMargins CapInsets;
    TWrapMode WrapMode = TWrapMode::TileStretch;

    TQuorStyleResource& AddChild(std::unique_ptr<TQuorStyleResource> child);
    TQuorStyleResource& AddChild(const QString& name, TQuorStyleResourceKind kind);
    const std::vector<std::unique_ptr<TQuorStyleResource>>& Children() const { return FChildren; }
    // A direct child by name, case-insensitive.
    const TQuorStyleResource* Child(const QString& name) const;
    // A descendant by dotted name: "content.selection" is the child "selection" of the child "content".
    const TQuorStyleResource* Find(const QString& dottedName) const;

private:
    QString FName;
    TQuorStyleResourceKind FKind;
    std::vector<std::unique_ptr<TQuorStyleResource>> FChildren;
};

class TQuorStyleBook {
public:
    explicit TQuorStyleBook(QString name);

    const QString& Name() const { return FName; }
    TQuorStyleResource& Root() { return FRoot; }
    const TQuorStyleResource& Root() const { return FRoot; }
    // A style resource by dotted name ("gridstyle.background"), or nil.
    const TQuorStyleResource* FindStyleResource(const QString& name) const { return FRoot.Find(name); }

    // Reads a style book file; nil and an error text for unreadable or malformed input. Bitmap paths are
    // relative to the file's folder (or Qt resource paths).
    static std::unique_ptr<TQuorStyleBook> LoadFromFile(const QString& path, QString* error);
    static std::unique_ptr<TQuorStyleBook> LoadFromData(const QByteArray& data, const QString& baseDir,
                                                        QString* error);
    // The style every window has without a style book: derived from a Qt palette.
    static std::unique_ptr<TQuorStyleBook> CreateDefault(const QPalette& palette);

private:
    QString FName;
    TQuorStyleResource FRoot;
};

// Says which style book a window uses and announces style changes. Like the application's style, it is
// one per process.
class TQuorStyleManager : public QObject {
    Q_OBJECT

public:
    static TQuorStyleManager& Instance();

    // The book of the widget's window when one was set, else the active style, else the default derived
    // from the application palette.
    const TQuorStyleBook* StyleForWidget(const QWidget* widget) const;
    // The window's own style book, shared; nil when it has none (it then uses the active style).
    std::shared_ptr<const TQuorStyleBook> WindowStyleBook(const QWidget* window) const;
    // A window's own style book (nil removes it). The manager shares ownership.
    void SetStyleBook(QWidget* window, std::shared_ptr<const TQuorStyleBook> book);
    // The application-wide style (nil: the default).
    void SetActiveStyle(std::shared_ptr<const TQuorStyleBook> book);
    const TQuorStyleBook* ActiveStyle() const { return FActive.get(); }

signals:
    // A window's style changed; nil for every window.
    void StyleChanged(QWidget* window);

private:
    TQuorStyleManager();
    const TQuorStyleBook& DefaultStyle() const;

    struct TWindowStyle {
        QPointer<QWidget> Window;
        std::shared_ptr<const TQuorStyleBook> Book;
    };
    std::vector<TWindowStyle> FWindowStyles;
    std::shared_ptr<const TQuorStyleBook> FActive;
    mutable std::unique_ptr<TQuorStyleBook> FDefault;
    mutable QPalette FDefaultPalette;
};

} // namespace Quor
