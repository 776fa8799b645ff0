#pragma once

#include <QString>

// Ad-hoc signing of an application bundle: the resource seal, then the main
// executable's signature bound to it and to Info.plist. Everything is
// prepared before anything is written; a failure throws a failure naming the
// file and leaves the bundle as it was.
namespace brindle::codesign {

void signBundle(const QString &bundle);

} // namespace brindle::codesign
