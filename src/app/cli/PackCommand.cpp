/*
 * Packs an existing player into a .zip or .dmg archive for the command line and prints the path
 * that the export returns on standard output, so a script can pick it up.
 */
#include "app/cli/HeadlessCommands.h"
#include "app/cli/OptionTable.h"

#include "app/ArchiveExport.h"
#include "app/Console.h"
#include "app/cli/CommandLineOptions.h"
#include "bundle/PlayerArchive.h"
#include "text/Intl.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace brindle::headless {

using commandLine::optionTable::Word;
using commandLine::optionTable::word;

bool namesArchive(const QString &path)
{
    return playerArchive::formatNamed(path).has_value();
}

// Judges the text of the path alone, so the folder need not exist: "Game.APP/" passes, while
// "Game.app.zip" does not, because only what follows the last dot counts.
bool namesPlayer(const QString &path)
{
    // "Game.app/" names the folder Game.app.
    return QFileInfo(QDir::cleanPath(path)).suffix().compare(QLatin1String("app"), Qt::CaseInsensitive) == 0;
}

void packPlayer(const QStringList &arguments)
{
    using namespace commandLine;
    const QStringList values = optionValues(arguments, word(Word::pack), 2);
    const QString player = QDir::cleanPath(absolutePath(values[0], word(Word::pack)));
    const QString given = outputPath(values[1], word(Word::pack));
    // Checked before packing, so a wrong ending raises the usage error with no packing begun. The
    // message quotes the name as typed, not the resolved path.
    if (!namesArchive(given))
        //: Builder: Formatted message. option: runtime text; keep its placeholder; value: runtime text; keep its placeholder
        throw UsageError(text::format(
            text::localized("Builder", "The option %1$@ needs an archive name ending in .zip or .dmg, not \"%2$@\".",
                            "theOptionNeedsAnArchiveOrDiskImageName"),
            {word(Word::pack), values[1]}));

    const QString archive = archiveExport::packPlayer(player, given);
    console::printLine(stdout, archive);
}

} // namespace brindle::headless
