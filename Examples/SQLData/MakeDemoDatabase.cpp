// Builds the demo database: MakeDemoDatabase [--if-missing] <path>. With --if-missing an existing file is
// left alone, so a database the user has edited in the demo survives a rebuild.

#include "DemoDatabase.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool ifMissing = args.removeAll(QStringLiteral("--if-missing")) > 0;
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: MakeDemoDatabase [--if-missing] <path>\n");
        return 2;
    }
    const QString path = args.front();
    if (ifMissing && QFileInfo::exists(path))
        return 0;
    const Quor::Demo::TDemoDatabaseResult result = Quor::Demo::CreateDemoDatabase(path);
    if (!result.Ok) {
        std::fprintf(stderr, "MakeDemoDatabase: %s\n", qPrintable(result.Error));
        return 1;
    }
    std::printf("MakeDemoDatabase: wrote %s\n", qPrintable(path));
    return 0;
}
