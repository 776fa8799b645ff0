/*
 * Walks a folder on disk depth first and turns each entry into a catalog item paired with a note
 * of where its data comes from. addFolder checks that the top is a real folder and hands it to a
 * Walker, whose add calls itself for each child. The Tree is shared by all of these calls, and a
 * folder is stored before its children because they need its ID as their parent. Regular files are
 * only described here, while link targets are read at once. A failure throws and leaves the tree
 * partly filled.
 */
#include "dmg/HfsPlusTree.h"

#include "dmg/HfsPlusBytes.h"
#include "dmg/HfsPlusNames.h"
#include "dmg/HfsPlusVolume.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/FolderEntries.h"
#include "text/Text.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace brindle::dmg::hfsPlusTree {

namespace {

using hfsPlusCatalog::Item;

// Seconds from 1904-01-01 to 1970-01-01.
constexpr qint64 hfsEpochOffset = 2082844800;

// The longest link target taken: a Mac's own path limit.
constexpr qint64 maximumLinkTarget = 1024;

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// Uses lstat, so a link is described as itself and the walk never passes through it.
struct stat statOf(const QString &path)
{
    struct stat info { };
    if (::lstat(native(path).constData(), &info) != 0)
        throw Error::fromErrno(QStringLiteral("Could not read"), path, errno);
    return info;
}

QByteArray linkTarget(const QString &path)
{
    // One byte more than the limit, because readlink cuts a long target short without an error. A
    // result of 1025 therefore means too long, while 1024 is still accepted.
    QByteArray target(maximumLinkTarget + 1, '\0');
    const ssize_t n = ::readlink(native(path).constData(), target.data(), std::size_t(target.size()));
    if (n < 0)
        throw Error::fromErrno(QStringLiteral("Could not read"), path, errno);
    if (n > maximumLinkTarget)
        throw Error::fromErrno(QStringLiteral("Could not read"), path, ENAMETOOLONG);
    // readlink adds no terminator and returns the length, so the unused tail is cut off here.
    target.truncate(n);
    return target;
}

// A name read from the folder as text; the volume holds nothing else.
QString decodedName(const QByteArray &name, const QString &folder)
{
    // Stateless makes a sequence cut off at the end of the name an error instead of input held for
    // a later call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode returns a lazy result. Storing it as a QString runs the conversion, which must happen
    // before hasError is asked.
    QString text = decoder.decode(name);
    if (decoder.hasError())
        throw Error::failure(text::format(
            //: PlayerExporter: Formatted message. folder: runtime text; keep its placeholder
            text::localized("PlayerExporter", "A name in \"%1$@\" is not valid text, so a disk image cannot hold it.",
                            "nameNotTextForDiskImage"),
            {folder}));
    return text;
}

class Walker {
public:
    Walker(Tree &tree, QString top)
        : m_tree(tree)
        , m_top(std::move(top))
    { }

    // Adds what is at `path`, and for a folder everything below it.
    void add(const QString &path, const QString &name, quint32 parentId, int depth)
    {
        // Checked before each addition and against the whole tree, so items placed before the
        // walk, such as the volume's root, count too.
        if (m_tree.items.size() >= std::size_t(hfsPlusMaximumItems))
            throw Error::failure(text::format(
                //: PlayerExporter: Formatted message. path: runtime text; keep its placeholder; count: numeric value
                text::localized("PlayerExporter",
                                "\"%1$@\" holds more than %2$ld files and folders, more than a disk image is made "
                                "for.",
                                "tooManyItemsForDiskImage"),
                {m_top, qlonglong(hfsPlusMaximumItems)}));
        const struct stat info = statOf(path);
        Item item;
        item.parentId = parentId;
        item.name = hfsPlusNames::catalogName(name);
        item.shownName = path;
        item.date = hfsDate(qint64(info.st_mtime));
        item.mode = quint16(info.st_mode);
        Content content;
        if (S_ISDIR(info.st_mode)) {
            item.kind = Item::Kind::Folder;
            // The top folder has depth 0, so a folder at depth 64 is accepted and one at 65 is
            // refused.
            if (depth > hfsPlusMaximumDepth)
                throw Error::failure(text::format(
                    //: PlayerExporter: Formatted message. path: runtime text; keep its placeholder; count: numeric value
                    text::localized("PlayerExporter",
                                    "\"%1$@\" has folders nested more than %2$ld deep, more than a disk image is "
                                    "made for.",
                                    "foldersTooDeepForDiskImage"),
                    {m_top, qlonglong(hfsPlusMaximumDepth)}));
            // Keep the index, not a reference: the recursive calls below append to the same vector
            // and may move its elements.
            const std::size_t index = m_tree.add(item, content);
            const quint32 id = m_tree.items[index].id;
            const std::vector<QByteArray> names = entries(path);
            for (const QByteArray &entry : names) {
                const QString entryName = decodedName(entry, path);
                add(path + QLatin1Char('/') + entryName, entryName, id, depth + 1);
            }
            // Counts direct entries only: two files and a subfolder holding five more give 3.
            m_tree.items[index].valence = quint32(names.size());
            return;
        }
        if (S_ISREG(info.st_mode)) {
            files::requireReadableFile(path);
            item.dataSize = quint64(info.st_size);
            content.kind = Content::Kind::File;
            content.path = path;
            // Device and inode are kept with the path to identify the file that was planned.
            content.device = quint64(info.st_dev);
            content.inode = quint64(info.st_ino);
        } else if (S_ISLNK(info.st_mode)) {
            // TN1150 "Symbolic Links": a file of type 'slnk' by 'rhap' whose
            // data fork is the target.
            content.kind = Content::Kind::Bytes;
            content.bytes = linkTarget(path);
            item.dataSize = quint64(content.bytes.size());
            item.fileType = hfsPlusBytes::code("slnk");
            item.creator = hfsPlusBytes::code("rhap");
        } else {
            throw Error::failure(text::format(
                //: PlayerExporter: Formatted message. path: runtime text; keep its placeholder
                text::localized("PlayerExporter",
                                "\"%1$@\" is not a file, a folder or a link, so a disk image cannot hold it.",
                                "notFileForDiskImage"),
                {path}));
        }
        m_tree.add(item, content);
    }

private:
    static std::vector<QByteArray> entries(const QString &path)
    {
        FolderEntries folder(native(path));
        std::optional<std::vector<QByteArray>> names = folder.all();
        if (!names)
            throw Error::fromErrno(QStringLiteral("Could not read"), path, folder.error());
        // Byte order makes item order and IDs independent of the order in which the system lists
        // the folder.
        std::sort(names->begin(), names->end());
        return *names;
    }

    Tree &m_tree;
    QString m_top; // the folder walked, named in a refusal of all of it
};

} // namespace

// Overwrites any ID the caller set. Both vectors grow together, which keeps their indexes matched.
std::size_t Tree::add(Item item, Content content)
{
    item.id = nextId++;
    items.push_back(std::move(item));
    contents.push_back(std::move(content));
    return items.size() - 1;
}

quint32 hfsDate(qint64 secondsSince1970)
{
    // 1970 itself gives 2082844800. Times before 1904 become 0, and those past 2212122495 stay at
    // 0xFFFFFFFF instead of wrapping round.
    return quint32(std::clamp<qint64>(secondsSince1970 + hfsEpochOffset, 0, 0xFFFFFFFF));
}

void addFolder(Tree &tree, const QString &path, const QString &name, quint32 parentId)
{
    // A link to a folder is refused here as well, since statOf reports the link.
    if (!S_ISDIR(statOf(path).st_mode))
        throw Error::fromErrno(QStringLiteral("Could not read"), path, ENOTDIR);
    Walker walker(tree, path);
    walker.add(path, name, parentId, 0);
}

} // namespace brindle::dmg::hfsPlusTree
