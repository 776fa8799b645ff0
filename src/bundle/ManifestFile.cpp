#include "bundle/ManifestFile.h"

#include "platform/FileDescriptor.h"
#include "platform/Files.h"
#include "platform/StrictJson.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace brindle::manifestFile {

PlayerManifest read(const QString &path)
{
    const QString source = QStringLiteral("Player.json");
    const QString action = QStringLiteral("Could not read");
    // Non-blocking, so that opening a pipe returns at once; the checks below refuse it.
    const FileDescriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0)
        throw Error::fromErrno(action, path, errno);
    struct stat info;
    if (::fstat(fd.get(), &info) < 0)
        throw Error::fromErrno(action, path, errno);
    if (S_ISDIR(info.st_mode))
        throw Error::fromErrno(action, path, EISDIR);
    if (!S_ISREG(info.st_mode))
        throw Error::fromErrno(action, path, EINVAL);
    const strictJson::DecodeError tooLarge{"it is larger than " + std::to_string(sizeLimit / (1024 * 1024)) + " MB"};
    if (info.st_size > sizeLimit)
        throw strictJson::decodingError(source, tooLarge);
    // One byte past the limit tells a file that grew since fstat.
    const QByteArray data = files::readUpTo(fd.get(), path, sizeLimit + 1);
    if (data.size() > sizeLimit)
        throw strictJson::decodingError(source, tooLarge);
    return PlayerManifest::decode(data, source);
}

} // namespace brindle::manifestFile
