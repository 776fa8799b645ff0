#include "app/BlankDiskCommand.h"
#include "app/CommandLine.h"
#include "app/Console.h"
#include "platform/TerminationSignals.h"
#include "platform/Utf8.h"
#include "platform/Resources.h"
#include "text/Text.h"

#include <QCoreApplication>
#include <QLocale>

#include <cstdio>

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        // A path or name that is not valid UTF-8 would name nothing that exists.
        if (!brindle::isValidUtf8(argv[i])) {
            brindle::console::printLine(stderr, QStringLiteral("The argument \"%1\" is not valid UTF-8.")
                                                    .arg(QString::fromUtf8(argv[i])));
            return 1;
        }
        arguments.append(QString::fromUtf8(argv[i]));
    }

    const bool exportRequested = brindle::commandLine::isHeadless(arguments);
    if (exportRequested || brindle::blankDiskCommand::isRequested(arguments)) {
        brindle::terminationSignals::removeWorkOnTermination();
        // Headless: no GUI application object and no display needed.
        QCoreApplication app(argc, argv);
        brindle::text::loadTables(brindle::resources::builderResourceDir() + QStringLiteral("/translations"),
                                  QLocale::system());
        return exportRequested ? brindle::commandLine::runHeadless(arguments) : brindle::blankDiskCommand::run(arguments);
    }

    std::fputs("The Brindle window is not part of this build yet. Export a player with:\n"
               "  brindle --export DISK --template TEMPLATE.app --output PLAYER.app [--boot-slot N] [--name NAME]\n",
               stderr);
    return 0;
}
