/*
 * Checks how texts are looked up and filled in: the English defaults, singular and plural, the
 * placeholders, and a German table that is compiled on the spot with lrelease. The loaded tables
 * are state shared by the whole process, which text::loadTables replaces and both text::localized
 * and the Intl accessors read. For that reason init() loads an empty folder before each test, so
 * that a table loaded by one test cannot change the texts seen by the next.
 */
#include "text/Intl.h"
#include "text/Text.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace brindle;

class TestText : public QObject {
    Q_OBJECT
private slots:
    // A folder without table files: every text is its default.
    void init() { text::loadTables(m_noTables.path(), QLocale::c()); }

    void defaultsWithoutTables()
    {
        // A lookup takes the table, the default text and a key. With no table loaded the second
        // argument comes back unchanged.
        QCOMPARE(text::localized("PlayerExporter", "That app already exists.", "thatAppAlreadyExistsChooseA"),
                 QString("That app already exists."));
        QCOMPARE(builderIntl().edit("Game.app"), QString("Edit Game.app"));
        QCOMPARE(builderIntl().editing("Game.app"), QString("Editing Game.app"));
        QCOMPARE(builderIntl().savedChangesTo("Game.app"), QString("Saved changes to Game.app"));
        QCOMPARE(builderIntl().untitledDisk("po"), QString("Untitled.po"));
        QCOMPARE(builderIntl().unhandledFiles({"/a/one.txt", "/b/two.txt"}),
                 QString("These files could not be handled:\n/a/one.txt\n/b/two.txt"));
        QCOMPARE(iconPickerIntl().apple2GsGame("Lode Runner"), QString("Apple 2gs game Lode Runner"));
        QCOMPARE(playerSnapshotIntl().theSnapshotIsIncompleteOrDamaged("Preview.png"),
                 QString("The snapshot is incomplete or damaged: Preview.png."));
        QCOMPARE(playerSnapshotIntl().theCompressedSnapshotPayloadIsDamaged("Machine.state"),
                 QString("The compressed snapshot payload is damaged: Machine.state."));
        // The text is kept because its tail is used again: without a version only the first line
        // may differ. The prefix "Version 1.2" with its two line breaks is 13 characters, which
        // mid() cuts off before the comparison.
        const QString about = aboutIntl().versionInfo("1.2");
        QVERIFY(about.startsWith("Version 1.2\n\n"));
        QVERIFY(about.contains("Brindle is built with"));
        QVERIFY(about.contains("Corbel"));
        // No version text: "Version " runs straight into the empty line.
        QCOMPARE(aboutIntl().versionInfo(QString()), "Version \n\n" + about.mid(QString("Version 1.2\n\n").size()));
        QCOMPARE(playerManifestIntl().plainComment(),
                 QString("PlayerManifest: User-visible label, instruction, or error message."));
    }

    void singularAndPlural_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        // Zero takes the plural form in English. No table is loaded here, so both forms have to
        // come from the program itself.
        QTest::newRow("0") << 0 << "0 disk images selected";
        QTest::newRow("1") << 1 << "1 disk image selected";
        QTest::newRow("2") << 2 << "2 disk images selected";
    }
    void singularAndPlural()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        QCOMPARE(builderIntl().diskImagesSelected(count), text);
    }

    void argumentsAreInsertedLiterally()
    {
        // A file name may look like a format string, and its percent signs must come out
        // untouched.
        QCOMPARE(builderIntl().edit("100% %1$@ %ld.app"), QString("Edit 100% %1$@ %ld.app"));
        // Inserted text is not scanned again. Replacing first %1$@ and then %2$@ in the whole
        // string would give "b then ab" instead, because the first argument itself contains %2$@.
        QCOMPARE(text::format("%2$@ then %1$@", {QString("a%2$@"), QString("b")}), QString("b then a%2$@"));
        // Placeholders without a number take the arguments in order, and a doubled percent sign
        // becomes a single one.
        QCOMPARE(text::format("%@ and %ld, 50%%", {QString("x"), qlonglong(7)}), QString("x and 7, 50%"));
        QCOMPARE(text::format("SmartPort Drive %1$ld", {qlonglong(3)}), QString("SmartPort Drive 3"));
        QCOMPARE(text::format("%1$@ Drive %2$ld", {QString("3.5\""), qlonglong(2)}), QString("3.5\" Drive 2"));
        // A placeholder without an argument turns into nothing, which leaves the two spaces, and a
        // lone percent sign at the end stays.
        QCOMPARE(text::format("missing %1$@ and 100%", {}), QString("missing  and 100%"));
    }

    void aTableOverridesTheDefaults()
    {
        // With a list of folders given, findExecutable searches only those and not PATH.
        const QString lrelease = QStandardPaths::findExecutable("lrelease", {"/usr/lib/qt6/bin", "/usr/bin"});
        if (lrelease.isEmpty())
            QSKIP("lrelease (package qt6-l10n-tools) is not installed");
        QTemporaryDir dir;
        QFile ts(dir.filePath("brindle_de.ts"));
        QVERIFY(ts.open(QIODevice::WriteOnly));
        // In the .ts format the context is the table and the comment is the key, so each message
        // spells out the three parts of a lookup. The numerus message has two forms because German
        // distinguishes one from all other counts.
        ts.write(
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"de\">\n"
            "<context><name>Builder</name>\n"
            "<message><source>Edit %1$@</source><comment>edit</comment><translation>%1$@ "
            "bearbeiten</translation></message>\n"
            "<message numerus=\"yes\"><source>%n disk images selected</source><comment>diskImagesSelected</comment>"
            "<translation><numerusform>%n Abbild gewählt</numerusform><numerusform>%n Abbilder "
            "gewählt</numerusform></translation></message>\n"
            "</context>\n<context><name>PlayerExporter</name>\n"
            "<message><source>Could not sign the exported player.</source>"
            "<comment>couldNotSignTheExportedPlayer</comment><translation>Signieren "
            "fehlgeschlagen.</translation></message>\n"
            "</context>\n</TS>\n");
        // Closing writes out the buffered text; lrelease, a separate process, could otherwise read
        // an incomplete file.
        ts.close();
        QProcess release;
        release.start(lrelease, {"-silent", ts.fileName(), "-qm", dir.filePath("brindle_de.qm")});
        QVERIFY(release.waitForFinished() && release.exitCode() == 0);

        // The file is named for the language alone, so the locale de_DE has to find it without its
        // region.
        text::loadTables(dir.path(), QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(builderIntl().edit("Spiel.app"), QString("Spiel.app bearbeiten"));
        // One entry replaces both English forms with the language's own.
        QCOMPARE(builderIntl().diskImagesSelected(1), QString("1 Abbild gewählt"));
        QCOMPARE(builderIntl().diskImagesSelected(0), QString("0 Abbilder gewählt"));
        QCOMPARE(builderIntl().diskImagesSelected(2), QString("2 Abbilder gewählt"));
        QCOMPARE(
            text::localized("PlayerExporter", "Could not sign the exported player.", "couldNotSignTheExportedPlayer"),
            QString("Signieren fehlgeschlagen."));
        // Same key and default in another table, and entries the table lacks: the defaults.
        QCOMPARE(text::localized("PlayerManifest", "Edit %1$@", "edit"), QString("Edit %1$@"));
        // The Builder table is loaded, but it has no entry with this default and key, so "Edit"
        // must not pick up the similar entry for "Edit %1$@".
        QCOMPARE(text::localized("Builder", "Edit", "editMenu"), QString("Edit"));
        QCOMPARE(builderIntl().editing("Spiel.app"), QString("Editing Spiel.app"));

        // The folder holds no French table. Loading has to drop the German one as well, so the
        // default text returns rather than the German one.
        text::loadTables(dir.path(), QLocale(QLocale::French));
        QCOMPARE(builderIntl().edit("Jeu.app"), QString("Edit Jeu.app"));
    }

private:
    // Must stay empty, since init() relies on finding no table in it. It lives as long as the test
    // object, and the folder is removed with it.
    QTemporaryDir m_noTables;
};

QTEST_GUILESS_MAIN(TestText)
#include "TestText.moc"
