#include "bundle/PlatformTools.h"

#include "platform/Error.h"
#include "platform/Process.h"
#include "platform/Resources.h"
#include "platform/WorkProgress.h"
#include "text/Intl.h"

#include <QFileInfo>

#include <chrono>
#include <future>

namespace brindle::platformTools {

namespace {

BuiltInSigner &builtInSigner()
{
    static BuiltInSigner signer = nullptr;
    return signer;
}

SignerBytesRead &builtInSignerBytesRead()
{
    static SignerBytesRead bytesRead = nullptr;
    return bytesRead;
}

// The signing in this process runs on a helper thread while this one
// reports its bytes; a stop asked meanwhile waits for it to end. A progress
// that counts no bytes has nothing to hear meanwhile: the signing then runs
// on this thread, starting none.
bool signInThisProcessReporting(const QString &workBundle, const CopiedDigests *copied, WorkProgress &progress,
                                QString *failure)
{
    if (!progress.countsBytes()) {
        progress.advance(0);
        const bool signedIt = builtInSigner()(workBundle, copied, failure);
        progress.advance(0);
        return signedIt;
    }
    const SignerBytesRead bytesRead = builtInSignerBytesRead();
    const qint64 start = bytesRead ? bytesRead() : 0;
    qint64 reported = 0;
    std::future<bool> signing = std::async(std::launch::async, builtInSigner(), workBundle, copied, failure);
    std::optional<Error> stop;
    while (signing.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
        if (stop)
            continue;
        const qint64 read = bytesRead ? bytesRead() - start : 0;
        try {
            progress.advance(read - reported);
        } catch (const Error &error) {
            stop = error;
        }
        reported = read;
    }
    const bool signedIt = signing.get();
    if (stop)
        throw *stop;
    return signedIt;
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

void setBuiltInSigner(BuiltInSigner signer, SignerBytesRead bytesRead)
{
    builtInSigner() = signer;
    builtInSignerBytesRead() = bytesRead;
}

bool signsInThisProcess(const QString &tool)
{
    // The same program, however it is named: only its exact file counts, so
    // the system's codesign (macOS) is always run as a program.
    const QString own = QFileInfo(ownCodesign()).canonicalFilePath();
    return builtInSigner() && !own.isEmpty() && QFileInfo(tool).canonicalFilePath() == own;
}

bool signWorkBundle(const QString &tool, const QString &workBundle, WorkProgress *progress, const CopiedDigests *copied,
                    QString *failure)
{
    if (signsInThisProcess(tool))
        return progress ? signInThisProcessReporting(workBundle, copied, *progress, failure)
                        : builtInSigner()(workBundle, copied, failure);
    return runProcess(tool, {QStringLiteral("--force"), QStringLiteral("--sign"), QStringLiteral("-"), workBundle},
                      progress)
        == 0;
}

QString xattr()
{
    return resolve("BRINDLE_XATTR", QStringLiteral("/usr/bin/xattr"), QStringLiteral("brindle-xattr"));
}

} // namespace brindle::platformTools
