// The stand-in template player that the build makes: a real export from it
// runs and reports its configuration.
#include "bundle/PlayerExporter.h"
#include "model/BundleLayout.h"
#include "platform/PropertyList.h"
#include "support/Fixtures.h"
#include "support/Pictures.h"

#include <plist/plist.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace brindle;

class TestStandInPlayer : public QObject {
    Q_OBJECT
private slots:
    void exportedPlayerRunsAndPrintsItsConfiguration()
    {
        const QString templateBundle = QStringLiteral(BRINDLE_TEMPLATE_BUNDLE);
        const PropertyList info = PropertyList::readFile(templateBundle + "/Contents/Info.plist");
        // The optional is checked here because it is dereferenced later to build the path of the
        // exported program.
        const std::optional<QString> executable = info.stringValue("CFBundleExecutable");
        QVERIFY(executable);
        // Only the presence of each key is tested; an empty string would pass. The key itself
        // serves as the failure message.
        for (const char *key : {"CFBundleIdentifier", "CFBundleName", "CFBundleShortVersionString"})
            QVERIFY2(info.stringValue(key), key);
        QFile identity(templateBundle + "/Contents/Resources/Snapshot-Core-ID.txt");
        QVERIFY(identity.open(QIODevice::ReadOnly));
        // Trimming removes a final line break, so the 64 characters are those of the identity
        // alone.
        QCOMPARE(identity.readAll().trimmed().size(), 64);

        QTemporaryDir dir;
        const QString log = dir.filePath("sign.log");
        // The exporter is pointed at a tool made in the temporary folder. The environment belongs
        // to the whole process, so the variable is removed again right after the export.
        qputenv("BRINDLE_CODESIGN", fixtures::makeRecordingTool(dir.filePath("sign"), log, 0).toUtf8());
        const QString disk = fixtures::makeDiskImage(dir.filePath("Karateka.dsk"), 143360);
        const QString app = dir.filePath("Karateka.app");
        PlayerExporter::exportPlayer(
            {.settings = {.disks = {disk}, .diskNames = QStringList{"Karateka Disk"}, .startupSlot = 6},
             .templateBundle = templateBundle,
             .destination = app});
        qunsetenv("BRINDLE_CODESIGN");

        QProcess player;
        // No key is sent to this player, so it has to end on its own within 30 seconds; its exit
        // code and output are read only after that.
        player.start(app + "/Contents/MacOS/" + *executable, {"--temporary-player"});
        QVERIFY(player.waitForFinished(30000));
        const QString out = QString::fromUtf8(player.readAllStandardOutput());
        QCOMPARE(player.exitCode(), 0);
        QVERIFY2(out.contains("no emulator core"), qPrintable(out));
        QVERIFY2(out.contains("temporary player"), qPrintable(out));
        QVERIFY2(out.contains("Disk 1: Karateka Disk (Karateka.dsk)"), qPrintable(out));
        // Startup slot 6 from the settings has to show up twice, as the boot slot here and as the
        // slot of disk 1 in the mount line below.
        QVERIFY2(out.contains("Boot slot: 6"), qPrintable(out));
        QVERIFY2(out.contains("Mount: disk 1 in slot 6 drive 1"), qPrintable(out));
    }

    // Finder shows a player's own icon only when Info.plist names the file
    // the exporter writes; the exporter changes the names and nothing else.
    void exportedPlayerNamesItsIconAndVersion()
    {
        QTemporaryDir dir;
        qputenv("BRINDLE_CODESIGN",
                fixtures::makeRecordingTool(dir.filePath("sign"), dir.filePath("sign.log"), 0).toUtf8());
        const QString app = dir.filePath("Lode Runner.app");
        // No disk names are given here, and the app's name appears only in the destination: "Lode
        // Runner.app" has to yield the bundle name "Lode Runner" checked below.
        PlayerExporter::exportPlayer({.settings = {.disks = {fixtures::makeDiskImage(dir.filePath("Lode.dsk"), 143360)},
                                                   .startupSlot = 6,
                                                   .icon = fixtures::encoded(fixtures::filled(64, 64, Qt::darkGreen))},
                                      .templateBundle = QStringLiteral(BRINDLE_TEMPLATE_BUNDLE),
                                      .destination = app});
        qunsetenv("BRINDLE_CODESIGN");

        const PropertyList info = PropertyList::readFile(app + "/Contents/Info.plist");
        QCOMPARE(info.stringValue("CFBundleIconFile"), bundleLayout::iconFileName);
        // Dereferencing is possible because the comparison above would already have left the
        // function if the key were missing. Naming the icon is not enough; the file must exist
        // under that name.
        QVERIFY(QFileInfo(app + "/Contents/Resources/" + *info.stringValue("CFBundleIconFile")).isFile());
        QCOMPARE(info.stringValue("CFBundleIconName"), QStringLiteral("Player"));
        QCOMPARE(info.stringValue("CFBundleVersion"), QStringLiteral(BRINDLE_VERSION));
        QCOMPARE(info.stringValue("CFBundleShortVersionString"), QStringLiteral(BRINDLE_VERSION));
        QCOMPARE(info.stringValue("CFBundlePackageType"), QStringLiteral("APPL"));
        QCOMPARE(info.stringValue("LSMinimumSystemVersion"), QStringLiteral("11.0"));
        // The value is a boolean, so it is read through libplist directly. The node stays owned by
        // the dictionary in info and must not be freed here.
        const plist_t highResolution = plist_dict_get_item(info.node(), "NSHighResolutionCapable");
        QVERIFY(highResolution && plist_get_node_type(highResolution) == PLIST_BOOLEAN);
        // The type was checked first because plist_get_bool_val fills its target only for a
        // boolean node; starting at 0 makes an unwritten value count as false.
        uint8_t capable = 0;
        plist_get_bool_val(highResolution, &capable);
        QVERIFY(capable);
        QCOMPARE(info.stringValue("CFBundleName"), QStringLiteral("Lode Runner"));
        QCOMPARE(info.stringValue("CFBundleDisplayName"), QStringLiteral("Lode Runner"));
        // The executable keeps the template's name although the bundle is called "Lode Runner", so
        // code that starts a player cannot derive the program's path from the app's name.
        QCOMPARE(info.stringValue("CFBundleExecutable"), QStringLiteral("Ostrel Player"));
    }
};

// Only files and child processes are involved, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestStandInPlayer)
#include "TestStandInPlayer.moc"
