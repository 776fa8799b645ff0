#include "NestedCode.h"

#include "Bytes.h"
#include "Digest.h"
#include "Failure.h"
#include "MachO.h"
#include "SignatureBlobs.h"
#include "platform/Files.h"
#include "platform/PropertyList.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <map>

namespace brindle::codesign {

namespace {

QByteArray readRange(QFile &file, uint64_t offset, uint64_t length)
{
    if (!file.seek(qint64(offset)))
        throw Error::fromErrno(QStringLiteral("Could not read"), file.fileName(), EIO);
    const QByteArray data = file.read(qint64(length));
    if (uint64_t(data.size()) != length)
        throw failure(file.fileName(), QStringLiteral("malformed Mach-O file (shorter than its headers say)"));
    return data;
}

QString notSigned()
{
    return QStringLiteral("nested code is not signed at all (sign it before the bundle that holds it)");
}

NestedCode fromDirectories(const std::vector<QByteArray> &directories, const QString &path)
{
    const QByteArray *best = nullptr;
    HashType bestType = HashType::Sha1;
    for (const QByteArray &directory : directories) {
        const HashType type = blobs::checkCodeDirectory(directory, path);
        if (!best || int(type) > int(bestType)) {
            best = &directory;
            bestType = type;
        }
    }
    if (!best)
        throw failure(path, notSigned());
    NestedCode code;
    code.cdhash = digest(bestType, *best).left(20);
    code.requirement = QStringLiteral("cdhash H\"%1\"").arg(QString::fromLatin1(code.cdhash.toHex()));
    return code;
}

std::vector<QByteArray> directoriesOf(const std::map<uint32_t, QByteArray> &blobsBySlot)
{
    std::vector<QByteArray> directories;
    for (const auto &[slot, blob] : blobsBySlot) {
        const bool isDirectorySlot = slot == blobs::slotCodeDirectory
            || (slot >= blobs::slotAlternateCodeDirectories
                && slot < blobs::slotAlternateCodeDirectories + blobs::alternateCodeDirectoryLimit);
        if (isDirectorySlot)
            directories.push_back(blob);
    }
    return directories;
}

NestedCode machOCode(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error::fromErrno(QStringLiteral("Could not read"), path, errno ? errno : EIO);
    const uint64_t fileSize = uint64_t(file.size());
    const macho::Image image =
        macho::parseImage(readRange(file, 0, std::min<uint64_t>(fileSize, 8 + 32 * 32)), fileSize, path);
    // Of a universal file, the slice a current Mac runs.
    const macho::Architecture *chosen = &image.architectures.front();
    for (const macho::Architecture &arch : image.architectures) {
        if (arch.cpuType == macho::cpuTypeArm64) {
            chosen = &arch;
            break;
        }
    }
    const uint64_t offset = chosen->offset;
    const uint64_t size = chosen->size;
    const QByteArray header = readRange(file, offset, std::min<uint64_t>(size, 32));
    if (header.size() < 28)
        throw failure(path, QStringLiteral("malformed Mach-O file (shorter than a Mach-O header)"));
    const uint32_t commandsSize = bytes::readLittle32(header.constData() + 20);
    const QByteArray commands = readRange(file, offset, std::min<uint64_t>(size, 32 + uint64_t(commandsSize)));
    const macho::Slice slice = macho::parseSlice(commands.constData(), size_t(commands.size()), size_t(size), path);
    if (!slice.isSigned())
        throw failure(path, notSigned());
    const QByteArray signature = readRange(file, offset + slice.signatureOffset, slice.signatureSize);
    return fromDirectories(directoriesOf(blobs::parseSuperBlob(signature.constData(), size_t(signature.size()), path)),
                           path);
}

NestedCode detachedCode(const QString &folder, const QString &bundle)
{
    std::vector<QByteArray> directories;
    const QString primary = folder + QStringLiteral("/CodeDirectory");
    if (!files::exists(primary))
        throw failure(bundle, notSigned());
    directories.push_back(files::readAll(primary));
    for (uint32_t i = 1; i <= blobs::alternateCodeDirectoryLimit; ++i) {
        const QString alternate = folder + QStringLiteral("/CodeRequirements-%1").arg(i);
        if (files::exists(alternate))
            directories.push_back(files::readAll(alternate));
    }
    return fromDirectories(directories, bundle);
}

bool isFile(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

} // namespace

bool isMachOFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error::fromErrno(QStringLiteral("Could not read"), path, errno ? errno : EIO);
    return macho::looksLikeMachO(file.read(8));
}

std::optional<BundleLayout> bundleLayout(const QString &folder)
{
    if (isFile(folder + QStringLiteral("/Contents/Info.plist")))
        return BundleLayout{folder + QStringLiteral("/Contents/Info.plist"), folder + QStringLiteral("/Contents/MacOS"),
                            folder + QStringLiteral("/Contents/_CodeSignature")};
    const QString current = folder + QStringLiteral("/Versions/Current");
    if (isFile(current + QStringLiteral("/Resources/Info.plist")))
        return BundleLayout{current + QStringLiteral("/Resources/Info.plist"), current,
                            current + QStringLiteral("/_CodeSignature")};
    if (isFile(folder + QStringLiteral("/Resources/Info.plist")))
        return BundleLayout{folder + QStringLiteral("/Resources/Info.plist"), folder,
                            folder + QStringLiteral("/_CodeSignature")};
    if (isFile(folder + QStringLiteral("/Info.plist")))
        return BundleLayout{folder + QStringLiteral("/Info.plist"), folder, folder + QStringLiteral("/_CodeSignature")};
    return std::nullopt;
}

NestedCode nestedCode(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isDir())
        return machOCode(path);
    const std::optional<BundleLayout> layout = bundleLayout(path);
    if (!layout)
        throw failure(path, QStringLiteral("not a bundle"));
    const PropertyList plist = PropertyList::readFile(layout->infoPlist);
    if (const auto executable = plist.stringValue("CFBundleExecutable")) {
        const QString executablePath = layout->executableFolder + QLatin1Char('/') + *executable;
        if (!executable->contains(QLatin1Char('/')) && isFile(executablePath) && isMachOFile(executablePath))
            return machOCode(executablePath);
    }
    return detachedCode(layout->signatureFolder, path);
}

} // namespace brindle::codesign
