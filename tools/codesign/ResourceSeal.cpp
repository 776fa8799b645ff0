#include "ResourceSeal.h"

#include "Digest.h"
#include "MachO.h"
#include "NestedCode.h"
#include "ResourceRules.h"
#include "platform/CopiedDigests.h"
#include "platform/HelperThreads.h"
#include "platform/PropertyList.h"

#include <plist/plist.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>

namespace brindle::codesign {

namespace {

struct Sealed {
    SealItem::Kind kind = SealItem::Kind::File; // a file found to be Mach-O becomes nested code
    FileDigests digests;
    NestedCode nested;
};

// A file copied with its digests in this process is not read again, as long
// as it is still the file they were made of.
FileDigests digestsOf(const QString &path, const CopiedDigests *copied)
{
    if (copied) {
        if (std::optional<FileDigests> known = copied->unchanged(path))
            return *std::move(known);
    }
    return digestFile(path);
}

void seal(const SealItem &item, Sealed &sealed, const CopiedDigests *copied)
{
    sealed.kind = item.kind;
    if (item.kind == SealItem::Kind::File) {
        sealed.digests = digestsOf(item.path, copied);
        if (item.nestedIfMachO && macho::looksLikeMachO(sealed.digests.head)) {
            sealed.kind = SealItem::Kind::NestedCode;
            sealed.nested = nestedCode(item.path);
        }
    } else if (item.kind == SealItem::Kind::NestedCode) {
        sealed.nested = nestedCode(item.path);
    }
}

// A thread is worth starting only for enough work: a small bundle (a batch
// makes hundreds at once) is sealed on the calling thread alone, since
// starting and ending threads costs it more than its few files do.
size_t threadsFor(const std::vector<SealItem> &items)
{
    constexpr qint64 bytesPerThread = qint64(4) << 20;
    constexpr size_t filesPerThread = 64;
    qint64 bytes = 0;
    for (const SealItem &item : items)
        bytes += std::max<qint64>(item.size, 0);
    const size_t worth = 1 + size_t(bytes / bytesPerThread) + items.size() / filesPerThread;
    return std::min({worth, size_t(hashingCores()), std::max<size_t>(items.size(), 1)});
}

// Hashing is the whole cost of sealing, and files are independent: they are
// handed out largest first, so the largest is never hashed alone at the end.
std::vector<Sealed> digestAll(const std::vector<SealItem> &items, const CopiedDigests *copied)
{
    std::vector<Sealed> results(items.size());
    std::vector<size_t> order(items.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return items[a].size > items[b].size; });
    std::atomic<size_t> next{0};
    std::exception_ptr firstError;
    std::mutex errorLock;
    auto work = [&] {
        for (;;) {
            const size_t turn = next.fetch_add(1);
            if (turn >= items.size())
                return;
            const size_t i = order[turn];
            try {
                seal(items[i], results[i], copied);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(errorLock);
                if (!firstError)
                    firstError = std::current_exception();
                next = items.size();
                return;
            }
        }
    };
    runOnHelperThreads(threadsFor(items), work);
    if (firstError)
        std::rethrow_exception(firstError);
    return results;
}

plist_t data(const QByteArray &bytes)
{
    return plist_new_data(bytes.constData(), uint64_t(bytes.size()));
}

// Keys are added in code point order, as property list writers sort them:
// "optional" falls between the others for links and nested code.
plist_t currentEntry(const SealItem &item, const Sealed &sealed)
{
    plist_t entry = plist_new_dict();
    auto optional = [&] {
        if (item.optional)
            plist_dict_set_item(entry, "optional", plist_new_bool(1));
    };
    switch (sealed.kind) {
    case SealItem::Kind::File:
        plist_dict_set_item(entry, "hash", data(sealed.digests.sha1));
        plist_dict_set_item(entry, "hash2", data(sealed.digests.sha256));
        optional();
        break;
    case SealItem::Kind::Link:
        optional();
        plist_dict_set_item(entry, "symlink", plist_new_string(item.linkTarget.toUtf8().constData()));
        break;
    case SealItem::Kind::NestedCode:
        plist_dict_set_item(entry, "cdhash", data(sealed.nested.cdhash));
        optional();
        plist_dict_set_item(entry, "requirement", plist_new_string(sealed.nested.requirement.toUtf8().constData()));
        break;
    }
    return entry;
}

plist_t firstVersionEntry(const SealItem &item, const Sealed &sealed)
{
    if (!item.firstVersionOptional)
        return data(sealed.digests.sha1);
    plist_t entry = plist_new_dict();
    plist_dict_set_item(entry, "hash", data(sealed.digests.sha1));
    plist_dict_set_item(entry, "optional", plist_new_bool(1));
    return entry;
}

} // namespace

QByteArray resourceSeal(const std::vector<SealItem> &items, const CopiedDigests *copied)
{
    const std::vector<Sealed> sealed = digestAll(items, copied);

    // Keys in code point order, as property list writers sort them.
    std::vector<size_t> order(items.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::vector<QByteArray> keys;
    for (const SealItem &item : items)
        keys.push_back(item.relative.toUtf8());
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });

    plist_t files = plist_new_dict();
    plist_t files2 = plist_new_dict();
    for (const size_t i : order) {
        // A file that is nested code in the current seal is still a file to
        // the first version: its digests were made when it was read.
        if (items[i].inFirstVersion && items[i].kind != SealItem::Kind::Link)
            plist_dict_set_item(files, keys[i].constData(), firstVersionEntry(items[i], sealed[i]));
        if (items[i].inCurrent)
            plist_dict_set_item(files2, keys[i].constData(), currentEntry(items[i], sealed[i]));
    }
    PropertyList seal(plist_new_dict());
    plist_dict_set_item(seal.node(), "files", files);
    plist_dict_set_item(seal.node(), "files2", files2);
    plist_dict_set_item(seal.node(), "rules", rulesDictionary(firstVersionRules()));
    plist_dict_set_item(seal.node(), "rules2", rulesDictionary(currentRules()));
    return seal.toXml(QStringLiteral("CodeResources"));
}

} // namespace brindle::codesign
