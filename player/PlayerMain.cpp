// The stand-in player: reads the Player.json of its own bundle and prints
// the configuration; on a display it also shows it in a small window. It has
// no emulator core, and says so.
#include "model/PlayerManifest.h"
#include "platform/Display.h"
#include "platform/Files.h"
#include "platform/PropertyList.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QImageReader>
#include <QKeySequence>
#include <QLabel>
#include <QPixmap>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

using namespace brindle;

namespace {

// Flushes after every line, because stdout to a pipe or file is normally buffered in blocks and a
// reader would otherwise see the lines late, perhaps not until the player's window closes.
void print(const QString &line)
{
    std::puts(line.toUtf8().constData());
    std::fflush(stdout);
}

// An absent speed gets its own text, so it can't be mistaken for a chosen one. The empty string at
// the end is reached only by a value outside the four cases.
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

// Any slot other than 5 or 6 is described as a SmartPort drive. The drive number is stored from 0
// and shown from 1: slot 6, drive 0 reads "slot 6, 5.25-inch drive 1".
QString driveName(const DriveAddress &address)
{
    const QString kind = address.slot == 6 ? QStringLiteral("5.25-inch drive")
        : address.slot == 5                ? QStringLiteral("3.5-inch drive")
                                           : QStringLiteral("SmartPort drive");
    return QStringLiteral("slot %1, %2 %3").arg(address.slot).arg(kind).arg(address.drive + 1);
}

const QString noCore =
    QStringLiteral("This is Brindle's stand-in player. It contains no emulator core and cannot run disks.");

// What the player was given, as the lines it prints and the rows its window shows.
struct Configuration {
    QString name;
    QString iconPath;
    QList<std::pair<QString, QString>> rows;
};

// Gathers everything once, so that the printed lines and the window can't disagree. The order of
// the appends is the order of display, and showWindow picks out rows by the exact label "Mount",
// so that text must change in both places.
Configuration read(const QString &contents, const PlayerManifest &manifest)
{
    const QString resources = contents + QStringLiteral("/Resources");
    Configuration c;
    c.name = QStringLiteral("Ostrel Player");
    try {
        const PropertyList info = PropertyList::readFile(contents + QStringLiteral("/Info.plist"));
        // The display name wins, then the bundle name, then the default set above.
        c.name = info.stringValue("CFBundleDisplayName").value_or(info.stringValue("CFBundleName").value_or(c.name));
    } catch (const Error &) {
        // A bundle without its property list keeps the stand-in's own name.
    }
    // Only the path is built here. Whether a picture can be read from it is decided in showWindow.
    c.iconPath = resources + QLatin1Char('/') + bundleLayout::iconImageName;

    c.rows.append({QStringLiteral("Boot slot"), QString::number(manifest.bootSlot)});
    // People count disks and drives from 1.
    for (qsizetype i = 0; i < manifest.diskFiles.size(); ++i) {
        const QString &file = manifest.diskFiles[i];
        // The list of names is optional and may be shorter than the list of files; a disk without
        // a name is shown by its file name. A missing, unnamed first disk "a.dsk" gives "Disk 1:
        // a.dsk (a.dsk), missing".
        const QString name = manifest.diskNames && i < manifest.diskNames->size() ? manifest.diskNames->at(i) : file;
        const bool present = QFileInfo::exists(resources + QLatin1Char('/') + file);
        c.rows.append({QStringLiteral("Disk %1").arg(i + 1),
                       QStringLiteral("%1 (%2)%3").arg(name, file, present ? QString() : QStringLiteral(", missing"))});
    }
    for (const DiskMount &mount : manifest.mounts())
        c.rows.append({QStringLiteral("Mount"),
                       QStringLiteral("disk %1 in slot %2 drive %3")
                           .arg(mount.diskIndex + 1)
                           .arg(mount.address.slot)
                           .arg(mount.address.drive + 1)});
    for (const DriveAddress &drive : manifest.drives()) {
        QString inside = QStringLiteral("empty");
        // A drive without a usable mount stays "empty". The index is checked before it is used on
        // the disk files, and if several mounts name the same drive, the last one wins.
        for (const DiskMount &mount : manifest.mounts())
            if (mount.address == drive && mount.diskIndex >= 0 && mount.diskIndex < manifest.diskFiles.size())
                inside = manifest.diskNames ? manifest.diskNames->value(mount.diskIndex)
                                            : manifest.diskFiles[mount.diskIndex];
        c.rows.append({QStringLiteral("Drive"), driveName(drive) + QStringLiteral(": ") + inside});
    }
    c.rows.append({QStringLiteral("Speed"), speedName(manifest.initialSpeed)});
    // An absent memory size prints as 0 KB, and the two absent switches below print as "no".
    c.rows.append(
        {QStringLiteral("Expansion RAM"), QStringLiteral("%1 KB").arg(manifest.expansionMemoryKB.value_or(0))});
    c.rows.append({QStringLiteral("Full screen"), manifest.startInFullScreen.value_or(false) ? "yes" : "no"});
    c.rows.append({QStringLiteral("Startup snapshot"), manifest.startupSnapshot.value_or(false) ? "yes" : "no"});
    return c;
}

// A small window of its own, so that a person who started the player sees it.
int showWindow(QApplication &app, const Configuration &c, bool temporary)
{
    // The window lives on the stack for the whole event loop. The widgets made with new below need
    // no delete: the layouts hand them to the window, which destroys its children.
    QWidget window;
    window.setWindowTitle(c.name);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);

    auto *heading = new QLabel(c.name);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPixelSize(18);
    heading->setFont(bold);
    QImageReader reader(c.iconPath);
    reader.setScaledSize(QSize(96, 96)); // decoded small, whatever its size
    // A missing or unreadable icon gives a null image, and the heading then stands without a
    // picture.
    const QImage icon = reader.canRead() ? reader.read() : QImage();
    auto *top = new QHBoxLayout;
    if (!icon.isNull()) {
        auto *picture = new QLabel;
        picture->setPixmap(QPixmap::fromImage(icon));
        top->addWidget(picture);
    }
    top->addWidget(heading, 1);
    layout->addLayout(top);

    auto *form = new QFormLayout;
    for (const auto &[label, value] : c.rows) {
        if (label == QLatin1String("Mount"))
            continue; // the drive rows show the same, by drive
        auto *text = new QLabel(value);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(label + QLatin1Char(':'), text);
    }
    layout->addLayout(form);

    auto *note = new QLabel(noCore + (temporary ? QStringLiteral(" Started as a temporary player.") : QString()));
    note->setWordWrap(true);
    layout->addWidget(note);
    auto *closing = new QLabel(QStringLiteral("Escape or Ctrl+Q closes this window."));
    closing->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(closing);

    // Each shortcut belongs to the window and ends the event loop, which lets app.exec() below
    // return.
    for (const QKeySequence &keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_Q)})
        QObject::connect(new QShortcut(keys, &window), &QShortcut::activated, &app, &QApplication::quit);
    window.setMinimumWidth(460);
    window.show();
    window.raise();
    window.activateWindow(); // the keys reach it at once
    return app.exec();
}

} // namespace

// Returns 1 when the manifest can't be read, 0 after printing without a display, and otherwise the
// event loop's exit code.
int main(int argc, char **argv)
{
    // A window only where a person can see it; headless the lines are all.
    const bool onScreen = display::availability() == display::Availability::screen;
    // Widgets need a QApplication, while a QCoreApplication runs without a display. The choice
    // made here is what the cast at the end relies on.
    std::unique_ptr<QCoreApplication> app =
        onScreen ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    // The executable's folder is taken to sit directly inside the contents folder:
    // "X/Contents/MacOS" gives "X/Contents". The application object must exist before its path is
    // asked for.
    const QString contents = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    const bool temporary = app->arguments().contains(QStringLiteral("--temporary-player"));
    print(noCore);
    if (temporary)
        print(QStringLiteral("Started as a temporary player."));

    PlayerManifest manifest;
    try {
        manifest = PlayerManifest::decode(
            files::readAll(contents + QStringLiteral("/Resources/") + bundleLayout::manifestName));
    } catch (const Error &error) {
        // An Error from reading or from decoding ends here, before any window is made, so on a
        // display too the reason is only printed.
        print(QStringLiteral("No player configuration: %1").arg(error.description()));
        return 1;
    }
    const Configuration configuration = read(contents, manifest);
    // Printed before the window opens, since showWindow blocks until it is closed.
    for (const auto &[label, value] : configuration.rows)
        print(label + QStringLiteral(": ") + value);
    if (!onScreen)
        return 0;
    // The downcast holds because this point is reached only with onScreen true, for which a
    // QApplication was made.
    return showWindow(static_cast<QApplication &>(*app), configuration, temporary);
}
