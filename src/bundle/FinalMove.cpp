#include "bundle/FinalMove.h"

#include "bundle/PlayerExporter.h"
#include "platform/Files.h"
#include "platform/LiveWork.h"
#include "text/Intl.h"

#include <cerrno>

namespace brindle::finalMove {

void intoPlace(const QString &work, const QString &destination, Made made)
{
    // A termination signal waits for the move and then, the work being in
    // place, lets the run report it.
    const liveWork::HoldOff move;
    try {
        files::moveNoReplace(work, destination);
        liveWork::markInPlace();
    } catch (const Error &error) {
        if (error.domain() != Error::platformDomain || (error.code() != EEXIST && error.code() != ENOTEMPTY))
            throw;
        throw destinationTaken(destination, made);
    }
}

Error destinationTaken(const QString &destination, Made made)
{
    // The program's own message, told from its others by the system's code.
    if (made == Made::archive)
        return Error(Error::programDomain, EEXIST,
                     //: PlayerExporter: Formatted message. archive: runtime text; keep its placeholder
                     text::format(text::localized("PlayerExporter", "The archive \"%1$@\" already exists.",
                                                  "theArchiveAlreadyExists"),
                                  {destination}));
    return Error(Error::programDomain, EEXIST, PlayerExporter::existingAppText());
}

bool isDestinationTaken(const Error &error)
{
    return error.domain() == Error::programDomain && error.code() == EEXIST;
}

} // namespace brindle::finalMove
