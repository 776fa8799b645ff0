#include "app/BlankDiskCommand.h"
#include "app/CommandLine.h"
#include "app/WindowedStart.h"
#include "platform/Resources.h"
#include "text/Text.h"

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

    return brindle::runWindowed(argc, argv);
}
