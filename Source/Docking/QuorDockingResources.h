#pragma once
// The docking library's own images, compiled in under ":/docking".

#include <QImage>
#include <QString>

namespace Quor {

inline constexpr const char* DockingResourcePrefix = ":/docking";
// The logo an empty panel shows.
inline constexpr const char* DockingLogoResource = "docking_logo-32x32_png";

// A new bitmap of the named docking resource; raises EResNotFound for a missing one.
QImage CreateDockingResourceBitmap(const QString& name);

} // namespace Quor
