#pragma once

#include <QString>

namespace brindle::finalMove {

// What the work is, for the message when its destination was taken.
enum class Made { app, archive };

// Moves finished work from its hidden work path to where the person asked
// for it, never replacing anything. A destination taken meanwhile (another
// export to the same place finished first) fails with the exporter's own
// "That app already exists." (or "That archive already exists.") message,
// not one naming the hidden path.
void intoPlace(const QString &work, const QString &destination, Made made = Made::app);

} // namespace brindle::finalMove
