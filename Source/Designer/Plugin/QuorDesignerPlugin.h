#pragma once
// The Qt Designer plugin: the widget box group "Ostrelo" with one entry per registered class. The
// collection owns the class registry and the entries; Qt's plugin loader keeps the collection.

#include "Designer/QuorClassRegistry.h"

#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <memory>
#include <vector>

namespace Quor {

// Registers the docking host.
void RegisterDockingClasses(TQuorClassRegistry& registry);

// One widget box entry, made from a class the registry holds.
class TQuorDesignerWidget : public QObject, public QDesignerCustomWidgetInterface {
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    static const QString GroupName;

    TQuorDesignerWidget(const TQuorClassInfo& info, QObject* parent);

    QString name() const override { return FInfo.ClassName; }
    QString group() const override { return GroupName; }
    QString toolTip() const override { return FInfo.ToolTip; }
    QString whatsThis() const override { return FInfo.ToolTip; }
    QString includeFile() const override { return FInfo.IncludeFile; }
    QIcon icon() const override;
    bool isContainer() const override { return false; }
    QWidget* createWidget(QWidget* parent) override { return FInfo.Create(parent); }
    bool isInitialized() const override { return FInitialized; }
    void initialize(QDesignerFormEditorInterface*) override { FInitialized = true; }
    QString domXml() const override;

private:
    const TQuorClassInfo& FInfo; // owned by the collection's registry, which outlives the entry
    bool FInitialized = false;
};

class TQuorDesignerPlugin : public QObject, public QDesignerCustomWidgetCollectionInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)

public:
    explicit TQuorDesignerPlugin(QObject* parent = nullptr);
    ~TQuorDesignerPlugin() override;

    QList<QDesignerCustomWidgetInterface*> customWidgets() const override;
    const TQuorClassRegistry& GetRegistry() const { return FRegistry; }

private:
    TQuorClassRegistry FRegistry; // complete before the entries refer into it
    std::vector<std::unique_ptr<TQuorDesignerWidget>> FWidgets;
};

} // namespace Quor
