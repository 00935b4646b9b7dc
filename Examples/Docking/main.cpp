// The docking example: panels, documents and a data grid in a dock site, with the demo's five styles and
// layout save and load. Usage: DockingDemo [--database <file>]; without the option the grid opens
// "../Examples/SQLData/database.sqlite", relative to the working directory.

#include "DockingDemoForm.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QStyleFactory>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("DockingDemo"));
    QApplication::setOrganizationName(QStringLiteral("Ostrelo"));
    // Fusion paints every control from the window's palette, so the style books reach the whole form.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption database(QStringLiteral("database"),
                                      QStringLiteral("The SQLite file whose table \"data\" the grid shows."),
                                      QStringLiteral("file"), Quor::TDockingDemoForm::DefaultDatabasePath);
    parser.addOption(database);
    parser.process(app);

    Quor::TDockingDemoForm form(parser.value(database));
    form.show();
    return QApplication::exec();
}
