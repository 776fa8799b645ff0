#include "bundle/FinalMove.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "text/Intl.h"

#include <cerrno>

namespace brindle::finalMove {

void intoPlace(const QString &work, const QString &destination)
{
    try {
        files::moveNoReplace(work, destination);
    } catch (const Error &error) {
        if (error.domain() == Error::platformDomain && (error.code() == EEXIST || error.code() == ENOTEMPTY))
            //: PlayerExporter: User-visible label, instruction, or error message.
            throw Error::failure(text::localized("PlayerExporter",
                                                 "That app already exists. Choose a new name or location.",
                                                 "thatAppAlreadyExistsChooseA"));
        throw;
    }
}

} // namespace brindle::finalMove
