/*
 * Turns a flat list of items into the key-ordered leaf records that hfsPlusBTree::build packs into
 * nodes. records() lays out two records per item, its own and its thread, as big-endian bytes,
 * then sorts them with keyLess, the order requireDistinctNames also uses to find clashes.
 * records() itself checks neither name length nor duplicates, so requireDistinctNames has to pass
 * on the same items first.
 */
#include "dmg/HfsPlusCatalog.h"

#include "dmg/HfsPlusBytes.h"
#include "dmg/HfsPlusNames.h"

#include "platform/Error.h"
#include "text/Text.h"

#include <algorithm>

namespace brindle::dmg::hfsPlusCatalog {

namespace {

using namespace hfsPlusBytes;

// Record types of the catalog's leaf records.
constexpr quint16 folderRecordType = 1;
constexpr quint16 fileRecordType = 2;
constexpr quint16 folderThreadRecordType = 3;
constexpr quint16 fileThreadRecordType = 4;

// A file record's flag: the file has a thread record.
constexpr quint16 threadExistsFlag = 0x0002;

constexpr qsizetype folderRecordSize = 88;
constexpr qsizetype fileRecordSize = 248;

// Key: length of what follows, parent's ID, name.
QByteArray key(quint32 parentId, const QString &name)
{
    QByteArray bytes;
    bytes.reserve(8 + 2 * name.size());
    // The length leaves out its own 2 bytes: 4 for the parent's ID, 2 for the name's length, 2 per
    // UTF-16 unit. A 255-unit name gives 6 + 510 = 516, the header's maximumKeyLength.
    append16(bytes, quint16(6 + 2 * name.size()));
    append32(bytes, parentId);
    appendName(bytes, name);
    return bytes;
}

// The dates of a record, from `at`: created, content changed, attributes
// changed, accessed, backed up (never).
void putDates(QByteArray &record, qsizetype at, quint32 date)
{
    // With `at` 12 the four dates fill bytes 12 to 27; the backup date at 28 keeps the record's
    // zeros, and the permissions start at 32.
    put32(record, at, date);
    put32(record, at + 4, date);
    put32(record, at + 8, date);
    put32(record, at + 12, date);
}

// HFSPlusBSDInfo: owner, group, flags, mode; `special` stays zero.
void putPermissions(QByteArray &record, qsizetype at, quint16 mode)
{
    put32(record, at, unknownOwner);
    put32(record, at + 4, unknownGroup);
    put16(record, at + 10, mode);
}

QByteArray folderRecord(const Item &item)
{
    // Filled with zeros at full size first, since the put calls only overwrite and fields not set
    // below must read as zero.
    QByteArray record(folderRecordSize, '\0');
    put16(record, 0, folderRecordType);
    put32(record, 4, item.valence);
    put32(record, 8, item.id);
    putDates(record, 12, item.date);
    putPermissions(record, 32, item.mode);
    put16(record, 48 + 8, item.finderFlags); // FolderInfo.frFlags
    return record;
}

// HFSPlusForkData for one extent.
void putFork(QByteArray &record, qsizetype at, const Item &item)
{
    put64(record, at, item.dataSize);
    put32(record, at + 12, item.blockCount);
    // An empty file keeps an all-zero extent, whatever startBlock holds. Otherwise the one extent
    // covers the whole fork, so its count equals the total at `at` + 12.
    if (item.blockCount > 0) {
        put32(record, at + 16, item.startBlock);
        put32(record, at + 20, item.blockCount);
    }
}

QByteArray fileRecord(const Item &item)
{
    QByteArray record(fileRecordSize, '\0');
    put16(record, 0, fileRecordType);
    put16(record, 2, threadExistsFlag);
    put32(record, 8, item.id);
    putDates(record, 12, item.date);
    putPermissions(record, 32, item.mode);
    put32(record, 48, item.fileType);    // FileInfo.fdType
    put32(record, 52, item.creator);     // FileInfo.fdCreator
    put16(record, 56, item.finderFlags); // FileInfo.fdFlags
    // A fork takes 80 bytes: data at 88, resource at 168, ending at 248, the record's size.
    putFork(record, 88, item);           // the data fork; the resource fork stays empty
    return record;
}

QByteArray threadRecord(const Item &item)
{
    QByteArray record;
    append16(record, item.kind == Item::Kind::Folder ? folderThreadRecordType : fileThreadRecordType);
    append16(record, 0);
    append32(record, item.parentId);
    appendName(record, item.name);
    return record;
}

bool keyLess(quint32 parentA, const QString &nameA, quint32 parentB, const QString &nameB)
{
    // Comparing parents first keeps a folder's items together, and the empty name puts its thread
    // ahead of them: (16, "") comes before (16, "a").
    if (parentA != parentB)
        return parentA < parentB;
    return hfsPlusNames::compare(nameA, nameB) < 0;
}

} // namespace

void requireDistinctNames(const std::vector<Item> &items)
{
    for (const Item &item : items) {
        // Counts UTF-16 units of the decomposed name, so an accented letter can take two and a
        // name may fail though it looks short enough.
        if (item.name.size() > hfsPlusNames::maximumLength)
            throw Error::failure(text::format(
                //: PlayerExporter: Formatted message. name: runtime text; keep its placeholder; count: numeric value
                text::localized("PlayerExporter",
                                "The name \"%1$@\" is too long for a disk image, which holds names of at most "
                                "%2$ld characters.",
                                "nameTooLongForDiskImage"),
                {item.shownName, qlonglong(hfsPlusNames::maximumLength)}));
    }
    std::vector<const Item *> order;
    order.reserve(items.size());
    for (const Item &item : items)
        order.push_back(&item);
    std::sort(order.begin(), order.end(),
              [](const Item *a, const Item *b) { return keyLess(a->parentId, a->name, b->parentId, b->name); });
    // Sorting made equal names in one folder neighbours, so comparing adjacent pairs finds a
    // clash. "a" and "A" clash under parent 16, but not under parents 16 and 17.
    for (std::size_t i = 1; i < order.size(); ++i) {
        const Item &a = *order[i - 1];
        const Item &b = *order[i];
        if (a.parentId == b.parentId && hfsPlusNames::compare(a.name, b.name) == 0)
            throw Error::failure(text::format(
                //: PlayerExporter: Formatted message. first: runtime text; keep its placeholder; second: runtime text; keep its placeholder
                text::localized("PlayerExporter",
                                "A disk image cannot hold both \"%1$@\" and \"%2$@\": a Mac takes names that differ "
                                "only in case as the same name.",
                                "namesDifferOnlyInCase"),
                {a.shownName, b.shownName}));
    }
}

std::vector<hfsPlusBTree::Record> records(const std::vector<Item> &items)
{
    // Holds the key's parts unserialised, because the order folds case and the key's bytes do not.
    // `name` points into `items` or at noName, which must both outlive the sort.
    struct Keyed {
        quint32 parentId;
        const QString *name;
        hfsPlusBTree::Record record;
    };
    static const QString noName;
    std::vector<Keyed> keyed;
    keyed.reserve(2 * items.size());
    for (const Item &item : items) {
        keyed.push_back(
            {item.parentId,
             &item.name,
             {key(item.parentId, item.name), item.kind == Item::Kind::Folder ? folderRecord(item) : fileRecord(item)}});
        // The thread is keyed by the item's own ID: file 20 named "a" in folder 16 yields (16,
        // "a") and (20, ""). Two items sharing an ID would give equal thread keys.
        keyed.push_back({item.id, &noName, {key(item.id, noName), threadRecord(item)}});
    }
    std::sort(keyed.begin(), keyed.end(),
              [](const Keyed &a, const Keyed &b) { return keyLess(a.parentId, *a.name, b.parentId, *b.name); });
    std::vector<hfsPlusBTree::Record> sorted;
    sorted.reserve(keyed.size());
    for (Keyed &entry : keyed)
        sorted.push_back(std::move(entry.record));
    return sorted;
}

} // namespace brindle::dmg::hfsPlusCatalog
