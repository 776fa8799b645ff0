#include "bundle/ManifestFile.h"

#include "platform/Files.h"

namespace brindle::manifestFile {

PlayerManifest read(const QString &path)
{
    return PlayerManifest::decode(files::readAll(path, sizeLimit), QStringLiteral("Player.json"));
}

} // namespace brindle::manifestFile
