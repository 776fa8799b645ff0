#include "bundle/PlayerArchive.h"

#include "bundle/FinalMove.h"
#include "bundle/OutputPlace.h"
#include "bundle/PlayerVolume.h"

#include "dmg/UdifWriter.h"

#include "platform/ContainedPaths.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/OutputPaths.h"
#include "platform/PrivateFolders.h"
#include "platform/Uuid.h"
#include "platform/WorkFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <zip.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace brindle::playerArchive {

namespace {

// Info-ZIP's extended timestamp: the modification time in whole seconds, UTC,
// which extractors prefer over the two-second local DOS time.
constexpr zip_uint16_t extendedTimestampField = 0x5455;
// The MS-DOS attribute of a folder, set as Info-ZIP does for other readers.
constexpr zip_uint32_t dosDirectoryAttribute = 0x10;
// The fastest deflate level: a player is mostly disk images, often already dense.
constexpr zip_uint32_t compressionLevel = 1;

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

[[noreturn]] void failWriting(const QString &archive, const QString &reason)
{
    throw Error(Error::platformDomain, 1, QStringLiteral("Could not write \"%1\": %2").arg(archive, reason));
}

struct stat statOf(const QString &path)
{
    struct stat info { };
    if (::lstat(native(path).constData(), &info) != 0)
        throw Error::fromErrno(QStringLiteral("Could not read"), path, errno);
    return info;
}

QStringList sortedEntries(const QString &folder)
{
    QDir dir(folder);
    if (!dir.isReadable())
        throw Error::fromErrno(QStringLiteral("Could not read"), folder, EACCES);
    QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    std::sort(names.begin(), names.end());
    return names;
}

class ArchiveWriter {
public:
    ArchiveWriter(const QString &path, QString archiveName)
        : m_archiveName(std::move(archiveName))
    {
        int code = 0;
        m_zip = zip_open(native(path).constData(), ZIP_CREATE | ZIP_EXCL, &code);
        if (!m_zip) {
            zip_error_t error;
            zip_error_init_with_code(&error, code);
            const QString reason = QString::fromUtf8(zip_error_strerror(&error));
            zip_error_fini(&error);
            failWriting(m_archiveName, reason);
        }
    }
    ~ArchiveWriter()
    {
        if (m_zip)
            zip_discard(m_zip);
    }
    ArchiveWriter(const ArchiveWriter &) = delete;
    ArchiveWriter &operator=(const ArchiveWriter &) = delete;

    // Adds `path` as `name` and, for a folder, everything below it.
    void addTree(const QString &path, const QString &name)
    {
        const struct stat info = statOf(path);
        if (S_ISDIR(info.st_mode)) {
            describe(check(zip_dir_add(m_zip, (name + QLatin1Char('/')).toUtf8().constData(), ZIP_FL_ENC_UTF_8)), info,
                     dosDirectoryAttribute);
            for (const QString &entry : sortedEntries(path))
                addTree(path + QLatin1Char('/') + entry, name + QLatin1Char('/') + entry);
        } else if (S_ISREG(info.st_mode)) {
            files::requireReadableFile(path);
            zip_source_t *source = zip_source_file(m_zip, native(path).constData(), 0, -1);
            const zip_int64_t index = addSource(name, source);
            if (zip_set_file_compression(m_zip, zip_uint64_t(index), ZIP_CM_DEFLATE, compressionLevel) != 0)
                failWithArchiveError();
            describe(index, info, 0);
        } else if (S_ISLNK(info.st_mode)) {
            const QByteArray target = linkTarget(path, info);
            // The source owns a copy of the target and frees it.
            void *copy = std::malloc(size_t(std::max<qsizetype>(target.size(), 1)));
            if (!copy)
                throw std::bad_alloc();
            std::memcpy(copy, target.constData(), size_t(target.size()));
            zip_source_t *source = zip_source_buffer(m_zip, copy, zip_uint64_t(target.size()), 1);
            if (!source)
                std::free(copy);
            const zip_int64_t index = addSource(name, source);
            if (zip_set_file_compression(m_zip, zip_uint64_t(index), ZIP_CM_STORE, 0) != 0)
                failWithArchiveError();
            describe(index, info, 0);
        } else {
            throw Error(Error::platformDomain, 1,
                        QStringLiteral("Could not archive \"%1\": it is not a file, a folder or a link").arg(path));
        }
    }

    // Writes the archive out; only a closed archive is complete.
    void close()
    {
        if (zip_close(m_zip) != 0)
            failWithArchiveError();
        m_zip = nullptr;
    }

private:
    [[noreturn]] void failWithArchiveError() { failWriting(m_archiveName, QString::fromUtf8(zip_strerror(m_zip))); }

    zip_int64_t check(zip_int64_t index)
    {
        if (index < 0)
            failWithArchiveError();
        return index;
    }

    zip_int64_t addSource(const QString &name, zip_source_t *source)
    {
        if (!source)
            failWithArchiveError();
        const zip_int64_t index = zip_file_add(m_zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            failWithArchiveError();
        }
        return index;
    }

    static QByteArray linkTarget(const QString &path, const struct stat &info)
    {
        QByteArray target(qsizetype(std::max<off_t>(info.st_size, 0)) + 1, '\0');
        for (;;) {
            const ssize_t n = ::readlink(native(path).constData(), target.data(), size_t(target.size()));
            if (n < 0)
                throw Error::fromErrno(QStringLiteral("Could not read"), path, errno);
            if (n < target.size()) {
                target.truncate(n);
                return target;
            }
            // The link changed since it was measured: try with more room.
            target.resize(target.size() * 2);
        }
    }

    // The entry's Unix mode and host, and its modification time.
    void describe(zip_int64_t index, const struct stat &info, zip_uint32_t dosAttributes)
    {
        const auto at = zip_uint64_t(index);
        const zip_uint32_t attributes = (zip_uint32_t(info.st_mode) << 16) | dosAttributes;
        if (zip_file_set_external_attributes(m_zip, at, 0, ZIP_OPSYS_UNIX, attributes) != 0
            || zip_file_set_mtime(m_zip, at, info.st_mtime, 0) != 0)
            failWithArchiveError();
        const auto seconds = zip_uint32_t(info.st_mtime);
        const std::array<zip_uint8_t, 5> timestamp{1, zip_uint8_t(seconds), zip_uint8_t(seconds >> 8),
                                                   zip_uint8_t(seconds >> 16), zip_uint8_t(seconds >> 24)};
        if (zip_file_extra_field_set(m_zip, at, extendedTimestampField, ZIP_EXTRA_FIELD_NEW, timestamp.data(),
                                     zip_uint16_t(timestamp.size()), ZIP_FL_LOCAL | ZIP_FL_CENTRAL)
            != 0)
            failWithArchiveError();
    }

    zip_t *m_zip = nullptr;
    QString m_archiveName;
};

// Writes a new zip archive at `path`, named `shownName` in errors.
void writeZip(const QString &bundle, const QString &topFolder, const QString &path, const QString &shownName)
{
    ArchiveWriter writer(path, shownName);
    writer.addTree(bundle, topFolder);
    writer.close();
}

} // namespace

std::optional<Format> formatNamed(const QString &archive)
{
    const QString suffix = QFileInfo(QDir::cleanPath(archive)).suffix();
    for (const Format format : {Format::zip, Format::diskImage}) {
        if (suffix.compare(extensionOf(format).mid(1), Qt::CaseInsensitive) == 0)
            return format;
    }
    return std::nullopt;
}

QString extensionOf(Format format)
{
    return format == Format::zip ? QStringLiteral(".zip") : QStringLiteral(".dmg");
}

void write(const QString &bundle, const QString &topFolder, const QString &archive)
{
    // Where the kernel will put it: its folder opened, never its text cleaned.
    const QString destination = outputPaths::resolvedOutput(archive);
    const QString source = QDir::cleanPath(QFileInfo(bundle).absoluteFilePath());
    if (!files::isDirectory(source))
        throw Error::fromErrno(QStringLiteral("Could not read"), source, ENOTDIR);
    // An archive written inside the tree would change the player it holds,
    // also when it is named through a link to one of the player's folders.
    if (destination.startsWith(source + QLatin1Char('/')) || containedPaths::parentResolvesInside(source, destination))
        failWriting(destination, QStringLiteral("the archive would lie inside \"%1\"").arg(source));
    // Nor inside any other player.
    outputPlace::checked(destination);
    const std::optional<Format> format = formatNamed(destination);
    if (!format)
        failWriting(destination, QStringLiteral("an archive's name ends in .zip or .dmg"));
    // An entry whose name is not text could not be named in the archive.
    files::requireUtf8Names(source);
    // The volume of a disk image is planned, and every file of it measured,
    // before anything is written.
    std::optional<dmg::VolumeImage> volume;
    if (*format == Format::diskImage)
        volume = playerVolume::plan(source, topFolder);
    // The archive is written in a work folder beside it, together with the
    // zip library's own temporary file, so that a termination signal or a
    // later run takes both away.
    removeStaleWork(QFileInfo(destination).absolutePath());
    const RemoveOnExit work(QFileInfo(destination).absolutePath() + QStringLiteral("/.a2-archive-") + newUuidString());
    try {
        privateFolders::make(work.path());
    } catch (const Error &error) {
        failWriting(destination, QString::fromLocal8Bit(std::strerror(error.code())));
    }
    const QString partial = work.path() + QLatin1Char('/') + QFileInfo(destination).fileName();
    if (volume)
        dmg::writeUdif(*volume, partial, destination);
    else
        writeZip(source, topFolder, partial, destination);
    finalMove::intoPlace(partial, destination, finalMove::Made::archive);
}

} // namespace brindle::playerArchive
