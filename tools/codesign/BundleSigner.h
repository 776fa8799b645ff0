#pragma once

#include <QString>

// Ad-hoc signing of an application bundle: the resource seal, then the main
// executable's signature bound to it and to Info.plist. Everything is
// prepared before anything is written; a failure throws a failure naming the
// file and leaves the bundle as it was.
namespace brindle::codesign {

// `durable`: the new files reach the disk before they replace the old ones
// (see StagedFiles); a bundle in a private work folder can skip that.
void signBundle(const QString &bundle, bool durable = true);

// signBundle, with a failure printed as brindle-codesign prints it: one line
// "brindle-codesign: <what failed>" on the standard error. False on failure.
bool signPrintingFailure(const QString &bundle, bool durable);

} // namespace brindle::codesign
