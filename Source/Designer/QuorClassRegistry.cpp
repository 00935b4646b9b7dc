/*
 * Keeps component descriptions in a vector that is searched in order by class name. Register turns
 * away incomplete or duplicate entries, and Find and Create both go through that one search, so
 * each lookup is a pass over the list.
 */
#include "Designer/QuorClassRegistry.h"

#include "Designer/QuorDesignerDataGrid.h"

#include <algorithm>

namespace Quor {

bool TQuorClassRegistry::Register(TQuorClassInfo info) {
    // Checking Find here keeps every class name unique, so the first match Find returns is the
    // only one.
    if (info.ClassName.isEmpty() || !info.Create || Find(info.ClassName))
        return false;
    FClasses.push_back(std::move(info));
    return true;
}

const TQuorClassInfo* TQuorClassRegistry::Find(const QString& className) const {
    const auto found = std::find_if(FClasses.begin(), FClasses.end(),
                                    [&](const TQuorClassInfo& info) { return info.ClassName == className; });
    // The pointer points into FClasses, so it is valid only until a later Register makes the
    // vector grow and move its elements.
    return found == FClasses.end() ? nullptr : &*found;
}

QWidget* TQuorClassRegistry::Create(const QString& className, QWidget* parent) const {
    const TQuorClassInfo* info = Find(className);
    return info ? info->Create(parent) : nullptr;
}

QStringList TQuorClassRegistry::GetClassNames() const {
    QStringList names;
    for (const TQuorClassInfo& info : FClasses)
        names.append(info.ClassName);
    return names;
}

void RegisterDataGridClasses(TQuorClassRegistry& registry) {
    // A second call changes nothing, because Register refuses a name it holds already and its
    // result is ignored here.
    registry.Register({QStringLiteral("Quor::TQuorDesignerDataGrid"), QStringLiteral("TQuorDataGrid"),
                       QStringLiteral("Designer/QuorDesignerDataGrid.h"),
                       QStringLiteral("A data-bound grid with table and banded views"),
                       QStringLiteral(":/grid/grid_logo.png"),
                       [](QWidget* parent) { return new TQuorDesignerDataGrid(parent); }});
}

} // namespace Quor
