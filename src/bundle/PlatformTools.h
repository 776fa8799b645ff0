#pragma once

#include <QString>

namespace brindle::platformTools {

// The program that signs a bundle ad hoc (`TOOL --force --sign - BUNDLE`):
// the setting BRINDLE_CODESIGN, else /usr/bin/codesign on macOS and
// brindle-codesign beside the builder elsewhere. Throws a failure naming the
// tool and the setting when none of them exists.
QString codesign();

// The program that clears extended attributes (`TOOL -cr PATH`): the
// setting BRINDLE_XATTR, else /usr/bin/xattr on macOS, brindle-xattr elsewhere.
QString xattr();

} // namespace brindle::platformTools
