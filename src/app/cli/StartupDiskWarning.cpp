/*
 * Reads the startup disk's contents and words a warning only when they say it does not start;
 * Pending's constructor begins this in the background, and print() collects the line.
 */
#include "app/cli/StartupDiskWarning.h"
#include "text/Text.h"

#include "app/Console.h"
#include "disk/DiskContents.h"
#include "platform/Error.h"
#include "platform/HelperThreads.h"

#include <QFileInfo>

#include <cstdio>

namespace brindle::startupDiskWarning {

std::optional<QString> forSettings(const PlayerSettings &settings)
{
    const std::optional<qsizetype> index = settings.diskInStartupDrive();
    if (!index)
        return std::nullopt;
    const QString disk = settings.disks[*index];
    try {
        const DiskContents contents = diskContents::read(disk);
        // An unset value means not judged and true means it starts, so only a value that is
        // present and false goes on to the warning.
        if (!contents.startable || *contents.startable)
            return std::nullopt;
        return text::format(
            //: Builder: Printed by --export and --update; %1$@ is a file name, %2$@ the reason.
            text::localized("Builder", "Warning: the disk in the startup drive, \"%1$@\", does not start: %2$@",
                            "warningTheDiskInTheStartup"),
            {QFileInfo(disk).fileName(), contents.startableReason});
    } catch (const Error &) {
        // Catches Error alone; an exception of another type leaves this function.
        return std::nullopt;
    }
}

Pending::Pending(const PlayerSettings &settings)
{
    // The settings are captured by copy, so the work does not depend on the caller's object
    // staying alive.
    m_line = inBackground([settings] { return forSettings(settings); });
}

Pending::~Pending() = default;

void Pending::print()
{
    if (!m_line.valid())
        return;
    if (const std::optional<QString> line = m_line.get())
        console::printLine(stderr, *line);
}

} // namespace brindle::startupDiskWarning
