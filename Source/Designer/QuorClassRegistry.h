#pragma once
// TQuorClassRegistry: the component classes a stored form may name, each with the factory that recreates
// it by class name and what a form designer shows of it. The registry is an ordinary object: the Designer
// plugin owns one, and so may a loader of stored forms or layouts; nothing registers itself globally.

#include <QIcon>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QWidget;

namespace Quor {

struct TQuorClassInfo {
    using TFactory = std::function<QWidget*(QWidget* parent)>;

    QString ClassName;   // as a form names it, with its namespace
    QString DisplayName; // as the designer's widget box shows it
    QString IncludeFile; // the header generated code includes
    QString ToolTip;
    QString IconResource; // a Qt resource path; empty for none
    TFactory Create;
};

class TQuorClassRegistry {
public:
    // False, changing nothing, for an empty name, a missing factory or a name registered already.
    bool Register(TQuorClassInfo info);
    // Nil when the name is not registered.
    const TQuorClassInfo* Find(const QString& className) const;
    // A new widget of that class under `parent`; nil for a name that is not registered.
    QWidget* Create(const QString& className, QWidget* parent) const;
    QStringList GetClassNames() const;
    const std::vector<TQuorClassInfo>& GetClasses() const { return FClasses; }

private:
    std::vector<TQuorClassInfo> FClasses; // in registration order, which the widget box keeps
};

// The data grid's classes: the grid as a form stores it.
void RegisterDataGridClasses(TQuorClassRegistry& registry);

} // namespace Quor
