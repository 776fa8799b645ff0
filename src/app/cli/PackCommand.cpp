#include "app/cli/HeadlessCommands.h"
#include "app/cli/OptionTable.h"

#include "app/ArchiveExport.h"
#include "app/Console.h"
#include "app/cli/CommandLineOptions.h"
#include "bundle/OutputPlace.h"
#include "bundle/PlayerArchive.h"
#include "bundle/PlayerReader.h"
#include "platform/Files.h"
#include "platform/FolderLock.h"
#include "text/Intl.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace brindle::headless {

using commandLine::optionTable::Word;
using commandLine::optionTable::word;

bool namesArchive(const QString &path)
{
    return QFileInfo(QDir::cleanPath(path)).suffix().compare(QLatin1String("zip"), Qt::CaseInsensitive) == 0;
}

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
    if (!namesArchive(given))
        //: Builder: Formatted message. option: runtime text; keep its placeholder; value: runtime text; keep its placeholder
        throw UsageError(text::format(
            text::localized("Builder", "The option %1$@ needs an archive name ending in .zip, not \"%2$@\".",
                            "theOptionNeedsAnArchiveName"),
            {word(Word::pack), values[1]}));

    // Where the kernel puts it, never inside a player: checked before the player is read.
    const QString archive = outputPlace::checked(given);
    archiveExport::requireNoArchiveAt(archive);
    // An update of the player waits for the archive, or the archive for it:
    // never the old file list with the new files. One that was interrupted
    // gives the player back first.
    playerReader::restoreInterruptedUpdate(player);
    const FolderLock reading(player, FolderLock::Mode::shared);
    // Only a sound player is worth carrying.
    playerReader::read(player);
    playerArchive::write(player, QFileInfo(player).fileName(), archive);
    console::printLine(stdout, archive);
}

} // namespace brindle::headless
