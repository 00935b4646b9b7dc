// Kelvadi: the data grid on the table "data" of an SQLite file or of a database server.
// Usage: Kelvadi [--database <file> | --connection "DriverID=PG;Server=...;Database=...;User_Name=..."];
// without either option the database is "../Examples/SQLData/database.sqlite", relative to the working
// directory.

#include "MainForm.h"
#include "Platform/Data/DataTypes.h"
#include "StartOptions.h"

#include <QApplication>
#include <QStyleFactory>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvadi"));
    // Fusion paints every control from the window's palette, so the style books reach the whole form.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);

    Quor::TStartOptions options;
    options.Parser().process(app);
    QStringList params;
    try {
        params = options.ConnectionParams();
    } catch (const Quor::EDatabaseError& error) {
        std::fprintf(stderr, "Kelvadi: %s\n", error.what());
        Quor::ReportStartError(error.Message());
        return 2;
    }

    const std::unique_ptr<Quor::TMainForm> form = Quor::CreateMainFormOrReport(params);
    if (!form)
        return 1;
    form->show();
    return QApplication::exec();
}
