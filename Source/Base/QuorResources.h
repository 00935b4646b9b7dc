#pragma once
// PNG images compiled into a module with the Qt resource system, looked up by the names the design gives
// them ("titlebar_close-18x18_png"). Names are case-insensitive; the trailing "_png" names the format.

#include <QImage>
#include <QString>

#include <stdexcept>

namespace Quor {

// A named resource that does not exist.
class EResNotFound : public std::runtime_error {
public:
    explicit EResNotFound(const QString& name);
};

// The resource `name` of the module whose resources live under `prefix` (":/base" for this library),
// decoded into a new bitmap. Raises EResNotFound for a missing or undecodable resource.
QImage CreateResourceBitmap(const QString& prefix, const QString& name);
// The same for the base library's own resources.
QImage CreateBaseResourceBitmap(const QString& name);
// The resource path a name maps to ("Titlebar_Close-18x18_PNG" -> "<prefix>/titlebar_close-18x18.png").
QString ResourcePath(const QString& prefix, const QString& name);

} // namespace Quor
