#include "bundle/FinalMove.h"

#include "platform/Error.h"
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
        if (made == Made::archive)
            //: PlayerExporter: User-visible label, instruction, or error message.
            throw Error::failure(
                text::localized("PlayerExporter", "That archive already exists.", "thatArchiveAlreadyExists"));
        //: PlayerExporter: User-visible label, instruction, or error message.
        throw Error::failure(text::localized("PlayerExporter",
                                             "That app already exists. Choose a new name or location.",
                                             "thatAppAlreadyExistsChooseA"));
    }
}

} // namespace brindle::finalMove
