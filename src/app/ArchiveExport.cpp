#include "app/ArchiveExport.h"

#include "bundle/FinalMove.h"
#include "bundle/OutputPlace.h"
#include "bundle/PlayerArchive.h"
#include "platform/Error.h"
#include "platform/Files.h"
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

void requireNoArchiveAt(const QString &archive)
{
    if (files::exists(archive))
        throw finalMove::destinationTaken(archive, finalMove::Made::archive);
}

} // namespace brindle::archiveExport
