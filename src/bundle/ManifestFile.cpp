#include "bundle/ManifestFile.h"

#include "model/BundleLayout.h"
#include "platform/Files.h"

namespace brindle::manifestFile {

PlayerManifest read(const QString &path)
{
    return PlayerManifest::decode(files::readAll(path, sizeLimit), bundleLayout::manifestName);
}

} // namespace brindle::manifestFile
