#include "app/CommandLine.h"
#include "platform/Resources.h"
#include "text/Text.h"

#include <QCoreApplication>
#include <QLocale>

#include <cstdio>

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    if (brindle::commandLine::isHeadless(arguments)) {
        // Headless: no GUI application object and no display needed.
        QCoreApplication app(argc, argv);
        brindle::text::loadTables(brindle::resources::builderResourceDir() + QStringLiteral("/translations"),
                                  QLocale::system());
        return brindle::commandLine::runHeadless(arguments);
    }

    std::fputs("The Brindle window is not part of this build yet. Export a player with:\n"
               "  brindle --export DISK --template TEMPLATE.app --output PLAYER.app [--boot-slot N] [--name NAME]\n",
               stderr);
    return 0;
}
