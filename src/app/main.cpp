#include "app/BlankDiskCommand.h"
#include "app/Builder.h"
#include "app/CommandLine.h"
#include "app/QtDesktop.h"
#include "platform/Resources.h"
#include "text/Text.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLocale>

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    const bool exportRequested = brindle::commandLine::isHeadless(arguments);
    if (exportRequested || brindle::blankDiskCommand::isRequested(arguments)) {
        // Headless: no GUI application object and no display needed.
        QCoreApplication app(argc, argv);
        brindle::text::loadTables(brindle::resources::builderResourceDir() + QStringLiteral("/translations"),
                                  QLocale::system());
        return exportRequested ? brindle::commandLine::runHeadless(arguments) : brindle::blankDiskCommand::run(arguments);
    }

    // Windowed: one Builder for the whole session; closing its window ends the program.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brindle"));
    brindle::text::loadTables(brindle::resources::builderResourceDir() + QStringLiteral("/translations"),
                              QLocale::system());
    brindle::QtDesktop desktop;
    brindle::Builder builder(desktop);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &builder, [&builder] { builder.applicationWillTerminate(); });
    builder.applicationDidFinishLaunching();
    return app.exec();
}
