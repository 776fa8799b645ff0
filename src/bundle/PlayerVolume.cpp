#include "bundle/PlayerVolume.h"

#include "dmg/HfsPlusPending.h"
#include "model/BundleLayout.h"
#include "platform/ContainedPaths.h"
#include "platform/Files.h"

#include <QFileInfo>

#include <optional>

namespace brindle::playerVolume {

namespace {

// More than any icon the exporter writes (every size up to 1024 pixels),
// less than what a stranger's file could make the program hold.
constexpr qint64 mostIconBytes = 32 << 20;

std::optional<QByteArray> playerIcon(const QString &bundle)
{
    const QString icon =
        bundleLayout::in(bundle, bundleLayout::resourcesPath + QLatin1Char('/') + bundleLayout::iconFileName);
    if (!containedPaths::existsWithoutLinkBelow(bundle, icon) || !files::isRegularFile(icon))
        return std::nullopt;
    return files::readAll(icon, mostIconBytes);
}

} // namespace

dmg::VolumeImage plan(const QString &bundle, const QString &topFolder)
{
    dmg::HfsPlusInput input;
    input.volumeName = QFileInfo(topFolder).completeBaseName();
    input.bundlePath = bundle;
    input.topName = topFolder;
    input.applicationsLink = true;
    input.volumeIcon = playerIcon(bundle);
    return dmg::hfsPlusVolume(input);
}

} // namespace brindle::playerVolume
