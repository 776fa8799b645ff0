#include "app/window/Builder.h"

#include "disk/DiskContents.h"
#include "disk/DiskTitles.h"
#include "platform/Error.h"

#include <QLineEdit>

namespace brindle {

void Builder::useDiskTitles()
{
    // Only titles the disks carry (WOZ META) are used; a disk without one keeps its name.
    for (qsizetype i = 0; i < disks.size() && i < diskNameFields.size(); ++i) {
        std::optional<DiskContents> contents;
        try {
            contents = diskContents::read(disks[i]);
        } catch (const Error &) {
            continue;
        }
        const QString title = contents->metaValue(QStringLiteral("title"));
        if (title.isEmpty())
            continue;
        const diskTitles::Marks marks = diskTitles::fromMeta(title, contents->metaValue(QStringLiteral("side")));
        diskNameFields[i]->setText(diskTitles::diskName(marks));
        diskNameFields[i]->setCursorPosition(0);
        if (i == 0)
            appName->setText(marks.title);
    }
}

} // namespace brindle
