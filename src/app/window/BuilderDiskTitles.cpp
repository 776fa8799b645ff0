#include "app/window/Builder.h"

#include "disk/DiskContents.h"
#include "disk/DiskTitles.h"
#include "platform/Error.h"

namespace brindle {

void Builder::useDiskTitles()
{
    // Only titles the disks carry (WOZ META) are used; a disk without one keeps its name.
    for (qsizetype i = 0; i < disks().size(); ++i) {
        std::optional<DiskContents> contents;
        try {
            contents = diskContents::read(disks()[i]);
        } catch (const Error &) {
            continue;
        }
        const QString title = contents->metaValue(QStringLiteral("title"));
        if (title.isEmpty())
            continue;
        const diskTitles::Marks marks = diskTitles::fromMeta(title, contents->metaValue(QStringLiteral("side")));
        form.setDiskName(i, diskTitles::diskName(marks));
        if (i == 0)
            form.setName(marks.title);
    }
}

} // namespace brindle
