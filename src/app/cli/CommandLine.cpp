#include "app/cli/CommandLine.h"

#include "app/Console.h"
#include "app/cli/BlankDiskCommand.h"
#include "app/cli/CommandLineOptions.h"
#include "app/cli/HeadlessCommands.h"
#include "platform/Error.h"
#include "text/Intl.h"

#include <cstdio>

namespace brindle::commandLine {

bool isHeadless(const QStringList &arguments)
{
    try {
        return requestedAction(arguments) != Action::window;
    } catch (const UsageError &) {
        // Two action words: headless, so that the usage failure is reported.
        return true;
    }
}

QString helpText()
{
    return QStringLiteral(
        "Usage:\n"
        "  brindle --export DISK --template TEMPLATE.app --output NAME.app|NAME.zip [SETTINGS]\n"
        "  brindle --update PLAYER.app [SETTINGS] [--no-snapshot]\n"
        "  brindle --info PLAYER.app\n"
        "  brindle --pack PLAYER.app ARCHIVE.zip\n"
        "  brindle --blank-disk KIND FORMAT PATH\n"
        "  brindle --inspect DISK...       (what is on each disk, as JSON)\n"
        "  brindle --batch FOLDER --template TEMPLATE.app --output-dir OUT [SETTINGS]\n"
        "          [--jobs N] [--zip] [--dry-run] [--replace] [--report FILE.json]\n"
        "  brindle --help | -h | --version\n"
        "  brindle [PLAYER.app]            (the window)\n"
        "\n"
        "Settings:\n"
        "  --disk PATH          one more disk (repeatable, in order)\n"
        "  --disk-name TEXT     the name of the next disk in order (repeatable)\n"
        "  --drives A,B,C       drive counts of slot 6 (0-2), slot 5 (0-2), slot 7 (0-16)\n"
        "  --mount D:S:N        disk D starts in slot S drive N, both counted from 1 (repeatable)\n"
        "  --speed SPEED        1, 2.8, 8 or unlimited\n"
        "  --memory KB          0, 256, 512, 1024, 2048, 3072, 4096, 6144, 8192, 10240, 12288 or 14336\n"
        "  --full-screen        start in full screen\n"
        "  --windowed           start in a window\n"
        "  --icon IMAGE         the player's icon, cropped square from the centre\n"
        "  --name NAME          the player's name\n"
        "  --boot-slot N        the startup slot: 5, 6 or 7\n"
        "  --snapshot DIR       a startup snapshot (.a2snapshot)\n"
        "  --no-snapshot        remove the player's startup snapshot (--update only)\n"
        "\n"
        "Batch (--batch takes --drives, --speed, --memory, --full-screen, --windowed, --icon, --boot-slot):\n"
        "  --output-dir OUT     the folder the players go to, one per title\n"
        "  --jobs N             players made at once (default: the number of cores)\n"
        "  --zip                zip archives instead of .app bundles\n"
        "  --dry-run            print the plan and write nothing\n"
        "  --replace            update existing players in place instead of skipping them\n"
        "  --report FILE.json   the plan and every outcome as JSON\n"
        "\n"
        "See brindle(1) for the details.");
}

QString versionText()
{
    return QStringLiteral("brindle " BRINDLE_VERSION);
}

QString noDisplayText()
{
    return builderIntl().text("noDisplayToOpenTheWindow",
                              "brindle: no display to open the window on; see brindle --help for the command line.");
}

int runHeadless(const QStringList &arguments)
{
    try {
        switch (requestedAction(arguments)) {
        case Action::window: break;
        case Action::exportPlayer:
            headless::exportPlayer(arguments);
            console::printLine(stdout, QStringLiteral("Player exported."));
            return 0;
        case Action::update:
            headless::updatePlayer(arguments);
            console::printLine(stdout, QStringLiteral("Player updated."));
            return 0;
        case Action::info: headless::printInfo(arguments); return 0;
        case Action::pack: headless::packPlayer(arguments); return 0;
        case Action::blankDisk: return blankDiskCommand::run(arguments);
        case Action::inspect: return headless::inspectDisks(arguments);
        case Action::batch: return headless::batchPlayers(arguments);
        case Action::help: console::printLine(stdout, helpText()); return 0;
        case Action::version: console::printLine(stdout, versionText()); return 0;
        }
    } catch (const UsageError &usage) {
        console::printLine(stderr, usage.message);
        return 1;
    } catch (const Error &error) {
        console::printLine(stderr, error.description());
        return 1;
    }
    return 0;
}

} // namespace brindle::commandLine
