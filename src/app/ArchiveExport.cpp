#include "app/ArchiveExport.h"

#include "bundle/FinalMove.h"
#include "bundle/OutputPlace.h"
#include "bundle/PlayerArchive.h"
#include "bundle/PlayerReader.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/FolderLock.h"
#include "platform/Uuid.h"
#include "platform/WorkFolder.h"
#include "text/Text.h"

#include <QFileInfo>

namespace brindle::archiveExport {

void exportToArchive(PlayerExporter::ExportArguments request, const QString &given)
{
    // Checked as the archive, before its work bundle beside it is made.
    const QString archive = outputPlace::checked(given);
    requireNoArchiveAt(archive);
    const QString name = QFileInfo(archive).completeBaseName();
    const RemoveOnExit work(QFileInfo(archive).absolutePath() + QStringLiteral("/.a2-archive-") + newUuidString()
                            + QStringLiteral(".app"));
    if (!request.settings.name)
        request.settings.name = name;
    request.destination = work.path();
    PlayerExporter::exportPlayer(request);
    playerArchive::write(work.path(), name + QStringLiteral(".app"), archive);
}

QString packPlayer(const QString &player, const QString &given)
{
    // Where the kernel puts it, never inside a player: checked before the player is read.
    const QString archive = outputPlace::checked(given);
    requireNoArchiveAt(archive);
    // An update of the player waits for the archive, or the archive for it:
    // never the old file list with the new files. One that was interrupted
    // gives the player back first.
    playerReader::restoreInterruptedUpdate(player);
    const FolderLock reading(player, FolderLock::Mode::shared);
    // Only a sound player is worth carrying.
    playerReader::read(player);
    playerArchive::write(player, QFileInfo(player).fileName(), archive);
    return archive;
}

void writeOutputsAs(batchPlayers::Making &making, std::optional<playerArchive::Format> format)
{
    making.writeArchive = nullptr;
    making.archiveFormat = playerArchive::Format::zip;
    if (format) {
        making.writeArchive = exportToArchive;
        making.archiveFormat = *format;
    }
}

QString existingArchiveText()
{
    //: PlayerExporter: User-visible label, instruction, or error message.
    return text::localized("PlayerExporter", "That archive already exists.", "thatArchiveAlreadyExists");
}

void requireNoArchiveAt(const QString &archive)
{
    if (files::exists(archive))
        throw finalMove::destinationTaken(archive, finalMove::Made::archive);
}

} // namespace brindle::archiveExport
