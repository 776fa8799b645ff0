// The stand-in player: reads the Player.json of its own bundle and prints
// the configuration. It has no emulator core, and says so.
#include "model/PlayerManifest.h"
#include "platform/Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

using namespace brindle;

namespace {

void print(const QString &line)
{
    std::puts(line.toUtf8().constData());
}

QString speedName(std::optional<EmulationSpeed> speed)
{
    if (!speed)
        return QStringLiteral("(default)");
    switch (*speed) {
    case EmulationSpeed::oneMHz: return QStringLiteral("1 MHz");
    case EmulationSpeed::twoPointEightMHz: return QStringLiteral("2.8 MHz");
    case EmulationSpeed::eightMHz: return QStringLiteral("8 MHz");
    case EmulationSpeed::unlimited: return QStringLiteral("unlimited");
    }
    return QString();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString resources =
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../Resources"));
    print(QStringLiteral("This is Brindle's stand-in player. It contains no emulator core and cannot run disks."));
    if (app.arguments().contains(QStringLiteral("--temporary-player")))
        print(QStringLiteral("Started as a temporary player."));

    PlayerManifest manifest;
    try {
        manifest = PlayerManifest::decode(files::readAll(resources + QLatin1Char('/') + bundleLayout::manifestName));
    } catch (const Error &error) {
        print(QStringLiteral("No player configuration: %1").arg(error.description()));
        return 1;
    }
    print(QStringLiteral("Boot slot: %1").arg(manifest.bootSlot));
    for (qsizetype i = 0; i < manifest.diskFiles.size(); ++i) {
        const QString &file = manifest.diskFiles[i];
        const QString name = manifest.diskNames && i < manifest.diskNames->size() ? manifest.diskNames->at(i) : file;
        const bool present = QFileInfo::exists(resources + QLatin1Char('/') + file);
        print(QStringLiteral("Disk %1: %2 (%3)%4")
                  .arg(i + 1)
                  .arg(name, file, present ? QString() : QStringLiteral(", missing")));
    }
    for (const DiskMount &mount : manifest.mounts())
        print(QStringLiteral("Mount: disk %1 in slot %2 drive %3")
                  .arg(mount.diskIndex + 1)
                  .arg(mount.address.slot)
                  .arg(mount.address.drive + 1));
    print(QStringLiteral("Speed: %1").arg(speedName(manifest.initialSpeed)));
    print(QStringLiteral("Expansion RAM: %1 KB").arg(manifest.expansionMemoryKB.value_or(0)));
    print(QStringLiteral("Full screen: %1").arg(manifest.startInFullScreen.value_or(false) ? "yes" : "no"));
    print(QStringLiteral("Startup snapshot: %1").arg(manifest.startupSnapshot.value_or(false) ? "yes" : "no"));
    return 0;
}
