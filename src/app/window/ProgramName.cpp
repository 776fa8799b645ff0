#include "app/window/ProgramName.h"

#include "platform/Error.h"
#include "platform/PropertyList.h"
#include "platform/Resources.h"
#include "text/Intl.h"

#include <QDir>

namespace brindle::programName {

QString displayName()
{
#ifdef Q_OS_MACOS
    // A macOS bundle has its program in Contents/MacOS and its names in Contents/Info.plist.
    return displayNameFrom(QDir(resources::executableDir()).absoluteFilePath(QStringLiteral("../Info.plist")));
#else
    // Here what the platform knows of the program is its application name,
    // the product name that its menu shows too.
    //: Builder: User-visible label, instruction, or error message.
    return text::localized("Builder", "Brindle", "brindle");
#endif
}

QString displayNameFrom(const QString &infoPlist)
{
    try {
        const PropertyList plist = PropertyList::readFile(infoPlist);
        if (auto name = plist.stringValue("CFBundleDisplayName"))
            return *name;
        if (auto name = plist.stringValue("CFBundleName"))
            return *name;
    } catch (const Error &) {
        // No property list: the program's own name.
    }
    //: PlayerManifest: User-visible label, instruction, or error message.
    return text::localized("PlayerManifest", "Tamber", "tamber");
}

} // namespace brindle::programName
