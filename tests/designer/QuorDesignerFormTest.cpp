// The Designer plugin and forms: the plugin loads and offers the group "Ostrelo"; a form holding a grid
// with two options off their defaults and a dock site loads through QUiLoader and through uic-generated
// code with its properties arrived; a form written back keeps only what differs from the defaults.

#include "ui_OstreloForm.h"

#include "DataGrid/View/QuorGridViewBase.h"
#include "Designer/QuorClassRegistry.h"
#include "Designer/QuorDesignerDataGrid.h"
#include "Docking/QuorDockPanelManager.h"
#include "Docking/QuorDockSite.h"

#include <QBuffer>
#include <QFile>
#include <QMetaProperty>
#include <QPluginLoader>
#include <QUiLoader>
#include <QtDesigner/QFormBuilder>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>

#include <gtest/gtest.h>

#include <memory>

using namespace Quor;

namespace {

// The three paths come from build-time macros: QUiLoader is pointed at the designer folder under
// the plugin directory, while QPluginLoader loads the plugin file itself and uic-free loading
// reads the test form.
const QString PluginDir = QStringLiteral(QUOR_DESIGNER_PLUGIN_DIR "/designer");
const QString PluginFile = QStringLiteral(QUOR_DESIGNER_PLUGIN_FILE);
const QString FormFile = QStringLiteral(QUOR_TEST_FORM);

// Writes forms as a form designer does: a property whose "stored" test says no is left out.
class TStoredFormWriter : public QFormBuilder {
protected:
    // Builds the test's name from the property's name, so ZoomFactor is asked through
    // isZoomFactorStored(). A class without such a method falls back to QFormBuilder's own check.
    // If the call cannot be made, stored keeps its initial true and the property is written.
    bool checkProperty(QObject* object, const QString& name) const override {
        const QByteArray test = "is" + name.toLatin1() + "Stored";
        if (object->metaObject()->indexOfMethod(test + "()") < 0)
            return QFormBuilder::checkProperty(object, name);
        bool stored = true;
        QMetaObject::invokeMethod(object, test.constData(), Q_RETURN_ARG(bool, stored));
        return stored;
    }
};

// Saves the widget as form XML into an in-memory buffer and returns it as text. Each call uses a
// fresh writer, so nothing carries over between saves.
QString SaveForm(QWidget* widget) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TStoredFormWriter().save(&buffer, widget);
    return QString::fromUtf8(buffer.data());
}

// A substring test on the opening tag of a property element: it tells only whether the property
// was written, not with what value.
bool Writes(const QString& form, const char* property) {
    return form.contains(QStringLiteral("<property name=\"%1\"").arg(QLatin1String(property)));
}

} // namespace

// Checks each offered widget's group, icon, include file, and that createWidget makes an object
// whose class name equals the widget's name. The list of names compared at the end follows the
// order of customWidgets().
TEST(DesignerPlugin, LoadsAndOffersTheOstreloGroup) {
    QPluginLoader loader(PluginFile);
    QObject* instance = loader.instance();
    ASSERT_NE(instance, nullptr) << loader.errorString().toStdString();
    auto* collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(instance);
    ASSERT_NE(collection, nullptr);
    QStringList names;
    for (QDesignerCustomWidgetInterface* widget : collection->customWidgets()) {
        names.append(widget->name());
        EXPECT_EQ(widget->group(), QStringLiteral("Ostrelo"));
        EXPECT_FALSE(widget->icon().isNull()) << widget->name().toStdString();
        EXPECT_FALSE(widget->includeFile().isEmpty());
        // Made with a null parent, the widget has no owner, so unique_ptr deletes it at the end of
        // each pass.
        std::unique_ptr<QWidget> made(widget->createWidget(nullptr));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(QString::fromLatin1(made->metaObject()->className()), widget->name());
    }
    EXPECT_EQ(names, (QStringList{"Quor::TQuorDesignerDataGrid", "Quor::TQuorDockSite"}));
    // The grid comes first, and its domXml shows it to the designer under a name without the
    // namespace or the Designer part.
    EXPECT_TRUE(collection->customWidgets().front()->domXml().contains("displayname=\"TQuorDataGrid\""));
}

TEST(DesignerForm, LoadsThroughQUiLoaderWithThePlugin) {
    QUiLoader loader;
    // With the default plugin paths cleared, the custom classes can only come from this build's
    // plugin.
    loader.clearPluginPaths();
    loader.addPluginPath(PluginDir);
    EXPECT_TRUE(loader.availableWidgets().contains("Quor::TQuorDesignerDataGrid"));
    QFile file(FormFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::unique_ptr<QWidget> form(loader.load(&file));
    ASSERT_NE(form, nullptr) << loader.errorString().toStdString();

    // The plugin carries its own copy of the grid's classes, so the widgets are read as QObjects.
    QWidget* grid = form->findChild<QWidget*>("dataGrid");
    ASSERT_NE(grid, nullptr);
    EXPECT_STREQ(grid->metaObject()->className(), "Quor::TQuorDesignerDataGrid");
    // Enumeration properties arrive as variants, so they are compared as ints against the
    // enumerators.
    EXPECT_EQ(grid->property("ViewType").toInt(), int(TQuorDesignerDataGrid::TableView));
    EXPECT_EQ(grid->property("GridLines").toInt(), int(TQuorDesignerDataGrid::LinesHorizontal));
    EXPECT_DOUBLE_EQ(grid->property("ZoomFactor").toDouble(), 1.5);
    EXPECT_EQ(grid->property("SelectionPolicy").toInt(), int(TQuorDesignerDataGrid::RowSelection));

    // Both of the dock site's flags must arrive from the form as true.
    QWidget* site = form->findChild<QWidget*>("dockSite");
    ASSERT_NE(site, nullptr);
    EXPECT_STREQ(site->metaObject()->className(), "Quor::TQuorDockSite");
    EXPECT_TRUE(site->property("CloseGroupOnButtonClick").toBool());
    EXPECT_TRUE(site->property("HideGroupOnButtonClick").toBool());
}

// setupUi builds the widgets as this binary's own classes, so the grid's root view and options are
// read through their C++ calls, not through properties.
TEST(DesignerForm, LoadsThroughUicGeneratedCode) {
    QWidget form;
    Ui::OstreloForm ui;
    ui.setupUi(&form);
    ASSERT_NE(ui.dataGrid->GetRootView(), nullptr);
    const TQuorGridViewOptions& options = ui.dataGrid->GetRootView()->GetOptions();
    EXPECT_EQ(options.GetGridLines(), TQuorGridLinesStyle::LinesHorizontal);
    EXPECT_FLOAT_EQ(options.GetZoomFactor(), 1.5f);
    EXPECT_TRUE(ui.dockSite->DockPanelManager()->IsCloseGroupOnButtonClick());
    // The manager made for the site reports that same site as its control.
    EXPECT_EQ(ui.dockSite->DockPanelManager()->GetSiteControl(), ui.dockSite);
}

TEST(DesignerForm, WritesOnlyWhatDiffersFromTheDefaults) {
    TQuorDesignerDataGrid grid;
    // A fresh grid stores no view type; setting TableView makes its test say yes. The six
    // properties checked next are still at their defaults, so none of them is written.
    EXPECT_FALSE(grid.isViewTypeStored());
    grid.setViewType(TQuorDesignerDataGrid::TableView);
    EXPECT_TRUE(grid.isViewTypeStored());
    QString form = SaveForm(&grid);
    for (const char* property : {"ZoomFactor", "AlternatingRowColors", "GroupsHeaderText", "NewRowText",
                                 "GridLineWidth", "FilterEnabled"})
        EXPECT_FALSE(Writes(form, property)) << property;

    // 1.5 and false are both off their defaults, so both are written, while GridLineWidth, never
    // touched, stays out.
    grid.setZoomFactor(1.5);
    grid.setAlternatingRowColors(false);
    form = SaveForm(&grid);
    EXPECT_TRUE(Writes(form, "ZoomFactor"));
    EXPECT_TRUE(Writes(form, "AlternatingRowColors"));
    EXPECT_FALSE(Writes(form, "GridLineWidth"));

    // Back to the default value: no longer written.
    grid.setAlternatingRowColors(true);
    EXPECT_FALSE(Writes(SaveForm(&grid), "AlternatingRowColors"));
}

// Qt's form writer leaves enumerations out whatever their value, so their tests are asked directly.
TEST(DesignerForm, EnumerationsAreStoredOnlyOffTheirDefaults) {
    // The view type is set first so the grid has a view. Each enumeration's test says no until
    // that enumeration is set off its default. ScrollRowStyle is never set, so it stays unstored.
    TQuorDesignerDataGrid grid;
    grid.setViewType(TQuorDesignerDataGrid::TableView);
    EXPECT_FALSE(grid.isGridLinesStored());
    EXPECT_FALSE(grid.isSelectionPolicyStored());
    EXPECT_FALSE(grid.isScrollRowStyleStored());
    grid.setGridLines(TQuorDesignerDataGrid::LinesHorizontal);
    grid.setSelectionPolicy(TQuorDesignerDataGrid::MultiCellSelection);
    EXPECT_TRUE(grid.isGridLinesStored());
    EXPECT_TRUE(grid.isSelectionPolicyStored());
    EXPECT_FALSE(grid.isScrollRowStyleStored());
}

// Without a view the options read as their defaults and are not stored.
TEST(DesignerForm, OptionsWithoutAViewReadAsDefaults) {
    TQuorDesignerDataGrid grid;
    grid.setGridLines(TQuorDesignerDataGrid::LinesNone);
    // With no view the set value has nowhere to go: LinesNone is dropped and the getter gives the
    // default, LinesBoth2D.
    EXPECT_EQ(grid.gridLines(), TQuorDesignerDataGrid::LinesBoth2D);
    EXPECT_FALSE(grid.isGridLinesStored());
}

// The dock site is written through the same stored tests: neither property appears at its default,
// and CloseGroupOnButtonClick appears once it is set to true.
TEST(DesignerForm, DockSiteWritesOnlyWhatDiffers) {
    TQuorDockSite site;
    EXPECT_FALSE(Writes(SaveForm(&site), "CloseGroupOnButtonClick"));
    EXPECT_FALSE(Writes(SaveForm(&site), "Margin"));
    site.setCloseGroupOnButtonClick(true);
    EXPECT_TRUE(Writes(SaveForm(&site), "CloseGroupOnButtonClick"));
}

TEST(ClassRegistry, RecreatesRegisteredClassesByName) {
    TQuorClassRegistry registry;
    RegisterDataGridClasses(registry);
    EXPECT_EQ(registry.GetClassNames(), QStringList{"Quor::TQuorDesignerDataGrid"});
    // RegisterDataGridClasses adds exactly one class. Create makes that class by name and returns
    // null for a name that was never registered.
    std::unique_ptr<QWidget> made(registry.Create("Quor::TQuorDesignerDataGrid", nullptr));
    EXPECT_NE(dynamic_cast<TQuorDesignerDataGrid*>(made.get()), nullptr);
    EXPECT_EQ(registry.Create("Quor::TQuorNoSuchClass", nullptr), nullptr);
    // A name is registered once.
    EXPECT_FALSE(registry.Register({"Quor::TQuorDesignerDataGrid", "again", {}, {}, {}, [](QWidget* parent) {
                                        return new QWidget(parent);
                                    }}));
    // Registration is also refused when the last field, the creating function, is empty.
    EXPECT_FALSE(registry.Register({"Quor::TQuorNoFactory", "none", {}, {}, {}, {}}));
}
