#include "app/window/Builder.h"

#include "disk/DiskContents.h"
#include "disk/DiskTitles.h"
#include "platform/Error.h"

#include <QFileInfo>

namespace brindle {

void Builder::useDiskTitles()
{
    // A title the disk carries (WOZ META) wins; else its file name gives one,
    // as --batch names the disks.
    for (qsizetype i = 0; i < disks().size(); ++i) {
        QString title;
        QString side;
        try {
            const DiskContents contents = diskContents::read(disks()[i]);
            title = contents.metaValue(QStringLiteral("title"));
            side = contents.metaValue(QStringLiteral("side"));
        } catch (const Error &) {
            // Unreadable contents carry no title; the file name still has one.
        }
        const diskTitles::Marks marks = diskTitles::fromDisk(QFileInfo(disks()[i]).completeBaseName(), title, side);
        form.setDiskName(i, diskTitles::diskName(marks));
        if (i == 0)
            form.setName(marks.title);
    }
}

} // namespace brindle
