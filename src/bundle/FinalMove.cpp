#include "bundle/FinalMove.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "text/Intl.h"

#include <cerrno>

namespace brindle::finalMove {

void intoPlace(const QString &work, const QString &destination, Made made)
{
    try {
        files::moveNoReplace(work, destination);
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
