#include "BundleWalker.h"

#include "Failure.h"
#include "NestedCode.h"
#include "ResourceRules.h"
#include "platform/FolderEntries.h"
#include "platform/Utf8.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace brindle::codesign {

namespace {

QStringList entriesOf(const QString &folder)
{
    FolderEntries entries(QFile::encodeName(folder));
    const std::optional<std::vector<QByteArray>> all = entries.all();
    if (!all)
        throw Error::fromErrno(QStringLiteral("Could not read the folder"), folder, entries.error());
    QStringList names;
    for (const QByteArray &name : *all) {
        // A seal names its files as text: a name that is not valid UTF-8
        // cannot be put in one faithfully.
        if (!isValidUtf8(name))
            throw failure(QFile::decodeName(QFile::encodeName(folder) + '/' + name),
                          QStringLiteral("the file name is not valid UTF-8"));
        names << QString::fromUtf8(name);
    }
    names.sort();
    return names;
}

struct stat linkStatus(const QString &path)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        throw Error::fromErrno(QStringLiteral("Could not read"), path, errno);
    return info;
}

QString readLink(const QString &path)
{
    QByteArray target(4096, '\0');
    for (;;) {
        const ssize_t n = ::readlink(QFile::encodeName(path).constData(), target.data(), size_t(target.size()));
        if (n < 0)
            throw Error::fromErrno(QStringLiteral("Could not read the link"), path, errno);
        if (n < target.size())
            return QFile::decodeName(target.left(n));
        target.resize(target.size() * 2);
    }
}

// The folders of the bundle's own layout hold code and resources; they are
// never nested code themselves, whatever files they hold (an Info.plist
// among the resources, say).
bool isLayoutFolder(const QString &relative)
{
    static const QStringList names{QStringLiteral("MacOS"),       QStringLiteral("Resources"),
                                   QStringLiteral("Frameworks"),  QStringLiteral("SharedFrameworks"),
                                   QStringLiteral("PlugIns"),     QStringLiteral("Plug-ins"),
                                   QStringLiteral("XPCServices"), QStringLiteral("Helpers"),
                                   QStringLiteral("Library")};
    return names.contains(relative);
}

class Walker {
public:
    Walker(QString mainExecutable)
        : m_mainExecutable(std::move(mainExecutable))
    { }

    void walk(const QString &folder, const QString &relativeFolder)
    {
        for (const QString &name : entriesOf(folder)) {
            const QString relative = relativeFolder.isEmpty() ? name : relativeFolder + QLatin1Char('/') + name;
            if (relative == QLatin1String("_CodeSignature") || relative == m_mainExecutable)
                continue;
            visit(folder + QLatin1Char('/') + name, relative);
        }
    }

    std::vector<SealItem> items;

private:
    void visit(const QString &path, const QString &relative)
    {
        const struct stat info = linkStatus(path);
        const ResourceRule *current = decidingRule(currentRules(), relative);
        const bool keep = current && !current->omit;
        SealItem item;
        item.relative = relative;
        item.path = path;
        item.inCurrent = keep;
        item.optional = keep && current->optional;
        if (S_ISDIR(info.st_mode)) {
            if (keep && current->nested && !isLayoutFolder(relative) && bundleLayout(path)) {
                item.kind = SealItem::Kind::NestedCode;
                items.push_back(item);
            } else {
                walk(path, relative);
            }
            return;
        }
        if (S_ISLNK(info.st_mode)) {
            item.kind = SealItem::Kind::Link;
            item.linkTarget = readLink(path);
        } else if (S_ISREG(info.st_mode)) {
            // Whether it is Mach-O is told from the first bytes of the read that hashes it.
            item.kind = SealItem::Kind::File;
            item.nestedIfMachO = keep && current->nested;
            item.size = qint64(info.st_size);
            const ResourceRule *first = decidingRule(firstVersionRules(), relative);
            item.inFirstVersion = first && !first->omit;
            item.firstVersionOptional = item.inFirstVersion && first->optional;
        } else {
            throw failure(path, QStringLiteral("not a regular file, folder or link, cannot be sealed"));
        }
        if (item.inCurrent || item.inFirstVersion)
            items.push_back(item);
    }

    QString m_mainExecutable;
};

} // namespace

std::vector<SealItem> sealItems(const QString &bundle, const QString &mainExecutable)
{
    // Only Contents is sealed; anything beside it would go unsealed.
    for (const QString &name : entriesOf(bundle)) {
        if (name != QLatin1String("Contents"))
            throw failure(bundle + QLatin1Char('/') + name,
                          QStringLiteral("unsealed contents present in the bundle root"));
    }
    Walker walker(mainExecutable);
    walker.walk(bundle + QStringLiteral("/Contents"), QString());
    return std::move(walker.items);
}

} // namespace brindle::codesign
