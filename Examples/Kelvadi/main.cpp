// Kelvadi: the data grid on an SQLite table. Usage: Kelvadi [--database <file>]; without the option the
// database is "../Examples/SQLData/database.sqlite", relative to the working directory.

#include "MainForm.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QStyleFactory>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvadi"));
    // Fusion paints every control from the window's palette, so the style books reach the whole form.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The data grid demo on an SQLite table \"data\"."));
    parser.addHelpOption();
    const QCommandLineOption database(QStringLiteral("database"), QStringLiteral("The SQLite database file."),
                                      QStringLiteral("file"), Quor::TMainForm::DefaultDatabasePath);
    parser.addOption(database);
    parser.process(app);

    const std::unique_ptr<Quor::TMainForm> form = Quor::CreateMainFormOrReport(parser.value(database));
    if (!form)
        return 1;
    form->show();
    return QApplication::exec();
}
