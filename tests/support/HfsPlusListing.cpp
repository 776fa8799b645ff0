#include "support/HfsPlusListing.h"

#include "dmg/HfsPlusNames.h"
#include "support/Programs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

#include <functional>
#include <sys/stat.h>

namespace hfsPlusListing {

QString libhfspView(const QString &raw, const QString &folder)
{
    const QString view = folder + "/libhfsp-view.img";
    QFile::remove(view);
    const programs::Outcome copy = programs::run(QStandardPaths::findExecutable("cp"), {"--sparse=always", raw, view});
    if (copy.exitCode != 0)
        return {};
    QFile file(view);
    if (!file.open(QIODevice::ReadWrite) || !file.seek(1024))
        return {};
    const QByteArray header = file.read(512);
    if (header.size() != 512 || !file.seek(512) || file.write(header) != 512)
        return {};
    return view;
}

QStringList ownHome(const QString &folder)
{
    const QString home = folder + "/home";
    QDir().mkpath(home);
    return {"HOME=" + home};
}

Listing list(const QString &hpmount, const QString &hpls, const QString &raw, const QString &folder)
{
    Listing listing;
    const QStringList environment = ownHome(folder);
    const QString view = libhfspView(raw, folder);
    if (view.isEmpty()) {
        listing.problem = "no sparse copy of " + raw + " could be made in " + folder;
        return listing;
    }
    const programs::Outcome mounted = programs::run(hpmount, {"-r", view}, environment);
    if (mounted.exitCode != 0) {
        listing.problem = "hpmount -r: " + mounted.out + mounted.err;
        return listing;
    }
    const programs::Outcome listed = programs::run(hpls, {"-laR"}, environment);
    programs::run(QStandardPaths::findExecutable("hpumount"), {}, environment);
    QFile::remove(view);
    if (listed.exitCode != 0) {
        listing.problem = "hpls -laR: " + listed.out + listed.err;
        return listing;
    }
    QString current;
    static const QRegularExpression line(R"(^[fd] .*?[A-Z][a-z]{2} [ \d]\d (?:\d\d:\d\d| \d{4}) (.*)$)");
    for (const QString &text : listed.out.split('\n')) {
        if (text.startsWith("./") && text.endsWith(':')) {
            current = text.mid(2, text.size() - 3);
            continue;
        }
        const QRegularExpressionMatch match = line.match(text);
        if (match.hasMatch())
            listing.entries.insert(current.isEmpty() ? match.captured(1) : current + '/' + match.captured(1));
    }
    if (listing.entries.isEmpty())
        listing.problem = "hpls -laR listed nothing: " + listed.out;
    return listing;
}

QString shownName(const QString &stored)
{
    QString shown;
    for (const QChar c : stored)
        if (c.unicode() < 0x100)
            shown += c;
    return shown.left(253);
}

QSet<QString> expectedListing(const QString &source, const QString &top)
{
    QSet<QString> expected{shownName(top)};
    std::function<void(const QString &, const QString &)> walk = [&](const QString &path, const QString &shown) {
        for (const QString &name :
             QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            const QString entry = shown + '/' + shownName(brindle::dmg::hfsPlusNames::catalogName(name));
            expected.insert(entry);
            struct stat info { };
            const bool link =
                ::lstat(QFile::encodeName(path + '/' + name).constData(), &info) == 0 && S_ISLNK(info.st_mode);
            if (!link && QFileInfo(path + '/' + name).isDir())
                walk(path + '/' + name, entry);
        }
    };
    walk(source, shownName(top));
    return expected;
}

QString difference(const QSet<QString> &expected, const QSet<QString> &listed)
{
    QStringList without = (expected - listed).values();
    QStringList beyond = (listed - expected).values();
    without.sort();
    beyond.sort();
    return "hpls lists without: " + without.join(", ") + "; hpls lists beyond: " + beyond.join(", ");
}

} // namespace hfsPlusListing
