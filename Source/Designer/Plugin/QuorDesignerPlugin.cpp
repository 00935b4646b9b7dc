#include "Designer/Plugin/QuorDesignerPlugin.h"

#include "Docking/QuorDockSite.h"

// Outside any namespace, as Qt's resource macro requires. The grid is a static library, so its images
// are linked into the plugin only when something names them.
static void InitGridResources() {
    Q_INIT_RESOURCE(grid);
}

namespace Quor {

const QString TQuorDesignerWidget::GroupName = QStringLiteral("Ostrelo");

void RegisterDockingClasses(TQuorClassRegistry& registry) {
    registry.Register({QStringLiteral("Quor::TQuorDockSite"), QStringLiteral("TQuorDockPanelManager"),
                       QStringLiteral("Docking/QuorDockSite.h"),
                       QStringLiteral("A docking host: a widget that owns a dock panel manager"),
                       QStringLiteral(":/docking/docking_logo-32x32.png"),
                       [](QWidget* parent) { return new TQuorDockSite(parent); }});
}

TQuorDesignerWidget::TQuorDesignerWidget(const TQuorClassInfo& info, QObject* parent)
    : QObject(parent)
    , FInfo(info) {}

QIcon TQuorDesignerWidget::icon() const {
    return FInfo.IconResource.isEmpty() ? QIcon() : QIcon(FInfo.IconResource);
}

// The entry's name in the widget box is the component's, while forms name the class that carries the
// Qt properties.
QString TQuorDesignerWidget::domXml() const {
    QString objectName = FInfo.DisplayName.mid(FInfo.DisplayName.startsWith(QLatin1String("TQuor")) ? 5 : 0);
    objectName[0] = objectName[0].toLower();
    return QStringLiteral("<ui language=\"c++\" displayname=\"%1\">\n"
                          " <widget class=\"%2\" name=\"%3\"/>\n"
                          "</ui>\n")
        .arg(FInfo.DisplayName, FInfo.ClassName, objectName);
}

TQuorDesignerPlugin::TQuorDesignerPlugin(QObject* parent)
    : QObject(parent) {
    InitGridResources();
    RegisterDataGridClasses(FRegistry);
    RegisterDockingClasses(FRegistry);
    for (const TQuorClassInfo& info : FRegistry.GetClasses())
        FWidgets.push_back(std::make_unique<TQuorDesignerWidget>(info, nullptr));
}

TQuorDesignerPlugin::~TQuorDesignerPlugin() = default;

QList<QDesignerCustomWidgetInterface*> TQuorDesignerPlugin::customWidgets() const {
    QList<QDesignerCustomWidgetInterface*> widgets;
    for (const auto& widget : FWidgets)
        widgets.append(widget.get());
    return widgets;
}

} // namespace Quor
