/*
 * Loads a named image from the docking library's compiled-in resources.
 */
#include "Docking/QuorDockingResources.h"

#include "Base/QuorResources.h"

namespace Quor {

QImage CreateDockingResourceBitmap(const QString& name) {
    return CreateResourceBitmap(DockingResourcePrefix, name);
}

} // namespace Quor
