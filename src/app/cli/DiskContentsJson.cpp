/*
 * Builds the JSON object that --inspect prints for one disk. `object` writes the path and then
 * either the error alone or the kind and slot, and passes the same object on to `append`, which
 * adds the container, the META members and the file system facts in place. Members come out in the
 * order they are first assigned, so moving a statement changes the printed order. Most facts that
 * are absent or empty are left out, so a reader has to test for a member before using it.
 */
#include "app/cli/DiskContentsJson.h"

namespace brindle::diskContentsJson {

namespace {

// Only these META keys become members, so that a disk cannot write over
// the object's own members; their names follow the lower camel case of every
// other member, as in the program's other JSON.
struct MetaMember {
    const char *metaKey;
    const char *member;
};
// Each key is looked up as the disk spells it and printed under the second name: `requires_ram`
// comes out as `requiresRam`. The order here is the order of output. A new member name must differ
// from those `object` and `append` write themselves, such as `path` or `note`, because assigning
// to an existing member replaces its value.
const MetaMember metaMembers[] = {
    {"title", "title"},
    {"subtitle", "subtitle"},
    {"publisher", "publisher"},
    {"developer", "developer"},
    {"copyright", "copyright"},
    {"version", "version"},
    {"language", "language"},
    {"requires_machine", "requiresMachine"},
    {"requires_ram", "requiresRam"},
    {"side", "side"},
    {"side_name", "sideName"},
    {"contributor", "contributor"},
    {"image_date", "imageDate"},
    {"notes", "notes"},
};

std::string utf8(const QString &text)
{
    return text.toStdString();
}

nlohmann::ordered_json strings(const QStringList &list)
{
    // Made an array from the start: a default-made value is null, so an empty list would print as
    // null instead of [].
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const QString &item : list)
        array.push_back(utf8(item));
    return array;
}

QString bootSectorFormatName(int format)
{
    switch (format) {
    case 1: return QStringLiteral("16-sector");
    case 2: return QStringLiteral("13-sector");
    case 3: return QStringLiteral("16-sector and 13-sector");
    default: return QStringLiteral("unknown");
    }
}

// Counts from 0, unlike the boot sector format above, where 0 falls through to "unknown".
QString twoImgFormatName(int format)
{
    switch (format) {
    case 0: return QStringLiteral("DOS 3.3 order");
    case 1: return QStringLiteral("ProDOS order");
    case 2: return QStringLiteral("nibbles");
    default: return QStringLiteral("unknown");
    }
}

nlohmann::ordered_json container(const DiskContents &contents)
{
    nlohmann::ordered_json c;
    c["format"] = utf8(contents.container);
    if (const auto &woz = contents.woz) {
        // `infoVersion` decides first: 3 with a `wozVersion` of 2 gives "2.1", while 2 with the
        // same `wozVersion` gives "2".
        c["version"] = woz->infoVersion >= 3 ? "2.1" : woz->wozVersion == 2 ? "2" : "1";
        c["diskType"] = woz->diskType == 2 ? "3.5-inch" : woz->diskType == 1 ? "5.25-inch" : "unknown";
        if (woz->sides)
            c["sides"] = *woz->sides;
        c["writeProtected"] = woz->writeProtected;
        c["synchronized"] = woz->synchronized;
        c["creator"] = utf8(woz->creator);
        if (woz->bootSectorFormat)
            c["bootSectorFormat"] = utf8(bootSectorFormatName(*woz->bootSectorFormat));
        if (!woz->compatibleHardware.isEmpty())
            c["compatibleHardware"] = strings(woz->compatibleHardware);
        // A stored 0 is left out just like an absent value, so the member is above 0 whenever it
        // appears.
        if (woz->requiredRamKB && *woz->requiredRamKB > 0)
            c["requiredRamKB"] = *woz->requiredRamKB;
    }
    if (const auto &image = contents.twoImg) {
        c["creator"] = utf8(image->creator);
        c["imageFormat"] = utf8(twoImgFormatName(image->format));
        c["locked"] = image->locked;
        if (image->volumeNumber)
            c["volumeNumber"] = *image->volumeNumber;
        if (image->creatorDataLength > 0)
            c["creatorDataLength"] = image->creatorDataLength;
    }
    return c;
}

} // namespace

void append(const DiskContents &contents, nlohmann::ordered_json &object)
{
    object["container"] = container(contents);
    // A member the disk's META has is shown even when its value is empty.
    for (const auto &[metaKey, member] : metaMembers) {
        if (contents.hasMeta(QLatin1String(metaKey)))
            object[member] = utf8(contents.metaValue(QLatin1String(metaKey)));
    }
    if (contents.twoImg && !contents.twoImg->comment.isEmpty())
        object["comment"] = utf8(contents.twoImg->comment);
    object["fileSystem"] = utf8(contents.fileSystem);
    if (!contents.volumeName.isEmpty())
        object["volumeName"] = utf8(contents.volumeName);
    // An unknown file system has no `files` member, while a known one without files gives [], so
    // the two cases stay distinct.
    if (contents.fileSystem != QLatin1String("unknown"))
        object["files"] = strings(contents.files);
    if (contents.fileCount)
        object["fileCount"] = *contents.fileCount;
    if (contents.totalBlocks)
        object["totalBlocks"] = *contents.totalBlocks;
    if (contents.freeBlocks)
        object["freeBlocks"] = *contents.freeBlocks;
    if (contents.freeSectors)
        object["freeSectors"] = *contents.freeSectors;
    // Present for every disk that was read, with three states: true, false, or null when it cannot
    // be told. The default-made JSON value is that null.
    object["startable"] = contents.startable ? nlohmann::ordered_json(*contents.startable) : nlohmann::ordered_json();
    object["startableReason"] = utf8(contents.startableReason);
    object["badSectors"] = contents.badSectors;
    object["missingSectors"] = contents.missingSectors;
    if (!contents.contentsNote.isEmpty())
        object["note"] = utf8(contents.contentsNote);
}

nlohmann::ordered_json object(const InspectedDisk &disk)
{
    nlohmann::ordered_json object;
    object["path"] = utf8(disk.path);
    // A failed disk ends here with just `path` and `error`, so its contents are not touched.
    if (disk.failed()) {
        object["error"] = utf8(disk.error);
        return object;
    }
    if (disk.kind) {
        object["kind"] = utf8(diskImageDevice::kindName(*disk.kind));
        object["slot"] = diskImageDevice::startupSlot(*disk.kind);
    }
    // Fills the same object, so the contents stand beside `path` and `slot` and are not nested
    // under a member of their own.
    if (disk.contents)
        append(*disk.contents, object);
    return object;
}

} // namespace brindle::diskContentsJson
