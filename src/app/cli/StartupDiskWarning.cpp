#include "app/cli/StartupDiskWarning.h"
#include "text/Text.h"

#include "app/Console.h"
#include "disk/DiskContents.h"
#include "model/DriveConfiguration.h"
#include "platform/Error.h"
#include "platform/HelperThreads.h"

#include <QFileInfo>

#include <cstdio>

namespace brindle::startupDiskWarning {

namespace {

std::optional<QString> startupDisk(const PlayerSettings &settings)
{
    const QStringList &disks = settings.disks;
    const std::optional<QList<DiskMount>> &mounts = settings.mounts;
    const qint64 slot =
        settings.drives ? driveConfiguration::bootSlot(settings.startupSlot, *settings.drives) : settings.startupSlot;
    if (!mounts)
        return disks.isEmpty() ? std::nullopt : std::optional<QString>(disks.first());
    for (const DiskMount &mount : *mounts) {
        if (mount.address == DriveAddress{slot, 0} && mount.diskIndex >= 0 && mount.diskIndex < disks.size())
            return disks[mount.diskIndex];
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> forSettings(const PlayerSettings &settings)
{
    const std::optional<QString> disk = startupDisk(settings);
    if (!disk)
        return std::nullopt;
    try {
        const DiskContents contents = diskContents::read(*disk);
        if (!contents.startable || *contents.startable)
            return std::nullopt;
        return text::format(
            //: Builder: Printed by --export and --update; %1$@ is a file name, %2$@ the reason.
            text::localized("Builder", "Warning: the disk in the startup drive, \"%1$@\", does not start: %2$@",
                            "warningTheDiskInTheStartup"),
            {QFileInfo(*disk).fileName(), contents.startableReason});
    } catch (const Error &) {
        return std::nullopt;
    }
}

Pending::Pending(const PlayerSettings &settings)
{
    m_line = inBackground([settings] { return forSettings(settings); });
}

Pending::~Pending()
{
    if (m_line.valid())
        m_line.wait();
}

void Pending::print()
{
    if (!m_line.valid())
        return;
    if (const std::optional<QString> line = m_line.get())
        console::printLine(stderr, *line);
}

} // namespace brindle::startupDiskWarning
