// Builds the demo database: MakeDemoDatabase [--if-missing] [--rows N] <path>. With --if-missing an existing
// file is left alone, so a database the user has edited in the demo survives a rebuild; --rows sets the
// number of rows of "data" (default Quor::Demo::DemoRowCount).

#include "DemoDatabase.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool ifMissing = args.removeAll(QStringLiteral("--if-missing")) > 0;
    int rows = Quor::Demo::DemoRowCount;
    if (const qsizetype option = args.indexOf(QStringLiteral("--rows")); option >= 0 && option + 1 < args.size()) {
        bool ok = false;
        rows = args[option + 1].toInt(&ok);
        if (!ok || rows < 0)
            rows = -1;
        args.remove(option, 2);
    }
    if (args.size() != 1 || rows < 0) {
        std::fprintf(stderr, "usage: MakeDemoDatabase [--if-missing] [--rows N] <path>\n");
        return 2;
    }
    const QString path = args.front();
    if (ifMissing && QFileInfo::exists(path))
        return 0;
    const Quor::Demo::TDemoDatabaseResult result = Quor::Demo::CreateDemoDatabase(path, rows);
    if (!result.Ok) {
        std::fprintf(stderr, "MakeDemoDatabase: %s\n", qPrintable(result.Error));
        return 1;
    }
    std::printf("MakeDemoDatabase: wrote %s\n", qPrintable(path));
    return 0;
}
