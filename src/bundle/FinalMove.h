#pragma once

#include "platform/Error.h"

#include <QString>

namespace brindle::finalMove {

// What the work is, for the message when its destination was taken.
enum class Made { app, archive };

// Moves finished work from its hidden work path to where the person asked
// for it, never replacing anything. A destination taken meanwhile (another
// export to the same place finished first) fails with destinationTaken's
// error, not one naming the hidden path.
void intoPlace(const QString &work, const QString &destination, Made made = Made::app);

// Why something cannot be made at `destination`: an app or archive is there
// already, found before the work or taken by another run meanwhile. The
// exporter's "That app already exists." or the archive's message naming it.
Error destinationTaken(const QString &destination, Made made);

// True for an error of destinationTaken: a run that makes many players
// counts that player as existing.
bool isDestinationTaken(const Error &error);

} // namespace brindle::finalMove
