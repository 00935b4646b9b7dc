/*
 * Loads PNG images from Qt resource paths built from design names into premultiplied ARGB32
 * bitmaps, throwing EResNotFound on failure; base-library resources are registered on first use.
 */
#include "Base/QuorResources.h"

#include <QFile>

// The resources of a static library are only linked in when something refers to them.
static void InitBaseResources() {
    Q_INIT_RESOURCE(base);
}

namespace Quor {

namespace {
const QString BasePrefix = QStringLiteral(":/base");
const QString FormatSuffix = QStringLiteral("_png");
} // namespace

EResNotFound::EResNotFound(const QString& name)
    : std::runtime_error(QStringLiteral("Resource %1 not found").arg(name).toStdString()) {}

QString ResourcePath(const QString& prefix, const QString& name) {
    QString file = name.toLower();
    // A name without the "_png" suffix keeps only its lowercased form, e.g. "Logo" gives
    // "<prefix>/logo".
    if (file.endsWith(FormatSuffix))
        file = file.left(file.size() - FormatSuffix.size()) + QStringLiteral(".png");
    return prefix + '/' + file;
}

QImage CreateResourceBitmap(const QString& prefix, const QString& name) {
    const QString path = ResourcePath(prefix, name);
    QImage image;
    if (!QFile::exists(path) || !image.load(path))
        throw EResNotFound(name);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage CreateBaseResourceBitmap(const QString& name) {
    // A function-local static runs the registration exactly once, also under concurrent first
    // calls.
    static const bool initialised = (InitBaseResources(), true);
    (void)initialised;
    return CreateResourceBitmap(BasePrefix, name);
}

} // namespace Quor
