#include "app/ArchiveExport.h"

#include "bundle/PlayerArchive.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Uuid.h"
#include "platform/WorkFolder.h"
#include "text/Text.h"

#include <QFileInfo>

namespace brindle::archiveExport {

void exportToArchive(PlayerExporter::ExportArguments request, const QString &archive)
{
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

void requireNoArchiveAt(const QString &archive)
{
    if (files::exists(archive))
        //: PlayerExporter: User-visible label, instruction, or error message.
        throw Error::failure(
            text::localized("PlayerExporter", "That archive already exists.", "thatArchiveAlreadyExists"));
}

} // namespace brindle::archiveExport
