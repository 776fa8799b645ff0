/*
 * Signs a bundle in two phases: it reads, checks and computes everything in memory, then stages
 * the new files and commits them together. The resource seal is computed from the bundle's
 * entries, and the executable's signature is then made over that seal and the Info.plist bytes, so
 * the seal has to be finished first. A Mach-O executable is replaced by a signed copy, while any
 * other kind gets separate files in _CodeSignature. The two wrappers turn exceptions into a false
 * result and a message.
 */
#include "BundleSigner.h"

#include "BundleWalker.h"
#include "ExecutableSigner.h"
#include "Failure.h"
#include "MachO.h"
#include "ResourceSeal.h"
#include "StagedFiles.h"
#include "platform/ContainedPaths.h"
#include "platform/FileNames.h"
#include "platform/Files.h"
#include "platform/HelperThreads.h"
#include "platform/PropertyList.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <sys/stat.h>
#include <unistd.h>

namespace brindle::codesign {

namespace {

// With followLink false a link is described itself instead of its target, which lets the caller
// refuse one.
struct stat statusOf(const QString &path, bool followLink)
{
    struct stat info;
    const QByteArray native = QFile::encodeName(path);
    if ((followLink ? ::stat(native.constData(), &info) : ::lstat(native.constData(), &info)) != 0)
        throw Error::fromErrno(QStringLiteral("Could not read"), path, errno);
    return info;
}

QString executableName(const PropertyList &info, const QString &infoPath)
{
    const std::optional<QString> name = info.stringValue("CFBundleExecutable");
    if (!name || name->isEmpty())
        throw failure(infoPath, QStringLiteral("no CFBundleExecutable names the main executable"));
    // The name comes from the bundle: it must name a file in MacOS, nothing else.
    if (!fileNames::isBareFileName(*name))
        throw failure(infoPath, QStringLiteral("CFBundleExecutable is not a file name: %1").arg(*name));
    return *name;
}

// Keeps the permissions of a regular file that is about to be replaced. A missing path, a link or
// anything else gets the fallback.
mode_t modeOr(const QString &path, mode_t fallback)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode))
        return info.st_mode & 07777;
    return fallback;
}

} // namespace

void signBundle(const QString &bundlePath, bool durable, const CopiedDigests *copied)
{
    const QString bundle = QFileInfo(bundlePath).absoluteFilePath();
    // The bundle path itself may be a link to a folder, as this check follows links.
    if (!S_ISDIR(statusOf(bundle, true).st_mode))
        throw failure(bundle, QStringLiteral("not a bundle folder"));
    // Every write below goes into these folders; through a link it would
    // change files outside the bundle.
    containedPaths::requireRealBundleFolders(bundle);
    const QString contents = bundle + QStringLiteral("/Contents");
    const QString infoPath = contents + QStringLiteral("/Info.plist");
    if (!files::exists(infoPath))
        throw failure(infoPath, QStringLiteral("the bundle has no Info.plist"));
    // The file is read once, and the bytes parsed here are the same ones bound into the signature
    // below. A second read could pick up a changed file, and the signature would then cover
    // contents that were not checked.
    const QByteArray infoBytes = PropertyList::readBytes(infoPath);
    const PropertyList info = PropertyList::parse(infoBytes, infoPath);
    if (!info.isDictionary())
        throw failure(infoPath, QStringLiteral("not a property list dictionary"));
    const QString name = executableName(info, infoPath);
    // A bundle without an identifier is signed under its executable's name.
    const QString identifier = info.stringValue("CFBundleIdentifier").value_or(name);

    const QString executable = contents + QStringLiteral("/MacOS/") + name;
    if (!files::exists(executable))
        throw failure(executable, QStringLiteral("the main executable named by Info.plist is missing"));
    // The link is not followed, so a linked executable is refused here rather than replaced by a
    // regular file at the commit. The mode is kept for the signed copy.
    const struct stat executableStatus = statusOf(executable, false);
    if (!S_ISREG(executableStatus.st_mode))
        throw failure(executable, QStringLiteral("the main executable is not a regular file"));
    // Beside the executable's read, the resources are sealed on a helper
    // thread (or on this one, when none is free by the time the seal is
    // needed); the executable's faults are still the ones reported first.
    const QString executableInBundle = QStringLiteral("MacOS/") + name;
    // The lambda holds references to bundle, executableInBundle and copied, so these must stay
    // alive and unchanged until sealing.get() returns.
    Background<QByteArray> sealing =
        inBackground([&] { return resourceSeal(sealItems(bundle, executableInBundle), copied); });
    const QByteArray executableBytes = files::readAll(executable);
    const bool machO = macho::looksLikeMachO(executableBytes.left(8));
    if (machO)
        macho::parseImage(executableBytes, executable); // a malformed file fails before any hashing

    const QString signatureFolder = contents + QStringLiteral("/_CodeSignature");
    if (files::exists(signatureFolder) && !files::isDirectory(signatureFolder))
        throw failure(signatureFolder, QStringLiteral("not a folder"));

    // These three are what the signature vouches for besides the code itself. Calling get() waits
    // for the seal, and its result is used twice: bound here, and written as CodeResources later.
    // Both must be the same bytes or the signature would not match the file.
    BoundFiles bound;
    bound.identifier = identifier.toUtf8();
    bound.infoPlist = infoBytes;
    bound.codeResources = sealing.get();

    QByteArray signedExecutable;
    // Stays empty for a Mach-O executable, which carries its signature inside; the write phase
    // relies on that to tell which separate files are stale.
    SignatureFiles detached;
    if (machO)
        signedExecutable = signMachO(executableBytes, executable, bound);
    else
        detached = signDetached(executableBytes, executable, bound);

    // Everything is known; now write.
    bool createdFolder = false;
    // Remembering whether the folder was made here keeps the cleanup from touching one that was
    // there before.
    if (!files::exists(signatureFolder)) {
        if (::mkdir(QFile::encodeName(signatureFolder).constData(), 0755) != 0)
            throw Error::fromErrno(QStringLiteral("Could not create the folder"), signatureFolder, errno);
        createdFolder = true;
    }
    // StagedFiles lives inside the try block, so it is already destroyed when the handler runs and
    // removes the folder. Errors of that removal are ignored so that the original exception is the
    // one passed on.
    try {
        StagedFiles staged(durable);
        const QString sealPath = signatureFolder + QStringLiteral("/CodeResources");
        staged.stage(sealPath, bound.codeResources, modeOr(sealPath, 0644));
        for (const auto &[fileName, bytes] : detached) {
            const QString path = signatureFolder + QLatin1Char('/') + fileName;
            staged.stage(path, bytes, modeOr(path, 0644));
        }
        if (machO)
            staged.stage(executable, signedExecutable, executableStatus.st_mode & 07777);
        // Separate signature files left by an earlier signature no longer apply.
        for (const QString &stale : detachedSignatureNames()) {
            // A name that was just staged must not be staged for removal as well. With a Mach-O
            // executable nothing was, so each of these files that exists goes.
            const bool written =
                std::any_of(detached.begin(), detached.end(), [&](const auto &file) { return file.first == stale; });
            const QString path = signatureFolder + QLatin1Char('/') + stale;
            if (!written && files::exists(path))
                staged.stageRemoval(path);
        }
        staged.commit();
    } catch (...) {
        if (createdFolder)
            files::removeIgnoringErrors(signatureFolder);
        throw;
    }
}

// The message of an Error is folded onto one line by simplified() and printed as it is; other
// standard exceptions get the bundle path put in front, since their text need not name a file.
// Exceptions of other types pass through to the caller.
bool signPrintingFailure(const QString &bundle, bool durable, const CopiedDigests *copied)
{
    try {
        signBundle(bundle, durable, copied);
        return true;
    } catch (const Error &error) {
        std::fprintf(stderr, "brindle-codesign: %s\n", error.description().simplified().toUtf8().constData());
    } catch (const std::exception &error) {
        std::fprintf(stderr, "brindle-codesign: %s: %s\n", bundle.toUtf8().constData(), error.what());
    }
    std::fflush(stderr);
    return false;
}

// Signs without the durable writes. The failure pointer may be null, and its string is left alone
// on success, so callers should go by the returned value rather than by an empty message.
bool signWorkBundle(const QString &bundle, const CopiedDigests *copied, QString *failure)
{
    try {
        signBundle(bundle, false, copied);
        return true;
    } catch (const Error &error) {
        if (failure)
            *failure = error.description().simplified();
    } catch (const std::exception &error) {
        if (failure)
            *failure = bundle + QStringLiteral(": ") + QString::fromLocal8Bit(error.what());
    }
    return false;
}

} // namespace brindle::codesign
