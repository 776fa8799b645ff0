#include "bundle/PlatformTools.h"

#include "platform/Error.h"
#include "platform/Process.h"
#include "platform/Resources.h"
#include "text/Intl.h"

#include <QFileInfo>

namespace brindle::platformTools {

namespace {

BuiltInSigner &builtInSigner()
{
    static BuiltInSigner signer = nullptr;
    return signer;
}

QString ownCodesign()
{
    return QFileInfo(resources::executableDir() + QStringLiteral("/brindle-codesign")).absoluteFilePath();
}

QString resolve(const char *setting, const QString &systemTool, const QString &ownTool)
{
    const QString configured = qEnvironmentVariable(setting);
    if (!configured.isEmpty())
        return configured; // a configured program that is missing fails when it is run, naming it
    const QString tool = resources::helperTool(systemTool, ownTool);
    if (QFileInfo(tool).isExecutable())
        return tool;
    throw Error::failure(text::format(
        //: PlayerExporter: Formatted message. tool: runtime text; keep its placeholder; setting: runtime text; keep its placeholder
        text::localized("PlayerExporter",
                        "Could not find the program %1$@. Set %2$@ to the full path of a program that "
                        "takes the same arguments.",
                        "toolNotFound"),
        {tool, QString::fromLatin1(setting)}));
}

} // namespace

QString codesign()
{
    return resolve("BRINDLE_CODESIGN", QStringLiteral("/usr/bin/codesign"), QStringLiteral("brindle-codesign"));
}

void setBuiltInSigner(BuiltInSigner signer)
{
    builtInSigner() = signer;
}

bool signWorkBundle(const QString &tool, const QString &workBundle)
{
    // The same program, however it is named: only its exact file counts, so
    // the system's codesign (macOS) is always run as a program.
    const QString own = QFileInfo(ownCodesign()).canonicalFilePath();
    if (builtInSigner() && !own.isEmpty() && QFileInfo(tool).canonicalFilePath() == own)
        return builtInSigner()(workBundle);
    return runProcess(tool, {QStringLiteral("--force"), QStringLiteral("--sign"), QStringLiteral("-"), workBundle})
        == 0;
}

QString xattr()
{
    return resolve("BRINDLE_XATTR", QStringLiteral("/usr/bin/xattr"), QStringLiteral("brindle-xattr"));
}

} // namespace brindle::platformTools
