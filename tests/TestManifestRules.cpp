/*
 * Checks which manifests PlayerManifest accepts, how it cleans up names, and what bytes its
 * battery RAM images hold. Most tests are data driven: a slot ending in _data fills a table, and
 * Qt Test runs the slot of the same name once per row. A manifest row carries a function that
 * alters a freshly built valid manifest, plus the error text that must come out, so rows cannot
 * affect one another. Where a manifest breaks several rules, the expected text also fixes which
 * rule is checked first.
 */
#include "model/PlayerManifest.h"

#include <QTest>

#include "support/Fixtures.h"

#include <functional>

using namespace brindle;

namespace {

// These texts are compared whole, so a change of wording in the manifest rules has to be repeated
// here.
const QString memoryError = "Choose a supported expansion RAM size.";
const QString configError = "The player machine configuration is invalid.";
const QString namesError = "Give each disk a name without control characters.";
const QString driveError = "Initial disks must use an available drive.";
// The message counts drives from 1 while DriveAddress counts from 0: drive 1 of slot 6 is {6, 0}
// in the rows below.
const QString mountError =
    "Mount a boot disk in drive 1 of the startup slot, and assign each image to a separate drive.";

// The boot slot and both battery RAM images come from the same argument, because the rules tie the
// images to the slot. Names, drives and mounts stay as the manifest's constructor leaves them,
// which the first row relies on.
PlayerManifest valid(qint64 slot = 6)
{
    PlayerManifest m;
    m.diskFiles = {"Game.po", "Data.po"};
    m.bootSlot = slot;
    m.bram1 = PlayerManifest::batteryRAM(slot, false);
    m.bram3 = PlayerManifest::batteryRAM(slot, true);
    return m;
}

using Change = std::function<void(PlayerManifest &)>;

} // namespace

// Lets Qt Test carry the function in a table column. The macro has to stand at global scope, hence
// after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Change)

class TestManifestRules : public QObject {
    Q_OBJECT
private slots:
    void validate_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("error");
        // Taking the lambda as a Change converts it before it is streamed; Qt Test insists that
        // the streamed type is exactly that of the column.
        auto row = [](const char *name, Change change, const QString &error) {
            QTest::newRow(name) << change << error;
        };
        // Changes nothing, which proves the starting manifest valid. Without this row, the
        // rejections below could come from valid() itself.
        row(
            "valid, derived mounts", [](PlayerManifest &) {}, QString());
        row(
            "memory 8192", [](PlayerManifest &m) { m.expansionMemoryKB = 8192; }, QString());
        row(
            "memory 8000", [](PlayerManifest &m) { m.expansionMemoryKB = 8000; }, memoryError);
        // Breaks two rules at once. Only the memory text is accepted, so the memory check has to
        // come before the version check.
        row(
            "rule 1 wins over rule 2",
            [](PlayerManifest &m) {
                m.expansionMemoryKB = 1;
                m.version = 2;
            },
            memoryError);
        row(
            "version 2", [](PlayerManifest &m) { m.version = 2; }, configError);
        row(
            "slot 4", [](PlayerManifest &m) { m.bootSlot = 4; }, configError);
        row(
            "no disks", [](PlayerManifest &m) { m.diskFiles.clear(); }, configError);
        // Dropping one byte leaves 255 of the 256 that batteryRAM() returns.
        row(
            "bram1 of 255", [](PlayerManifest &m) { m.bram1.pop_back(); }, configError);
        row(
            "disk a/b.po", [](PlayerManifest &m) { m.diskFiles[1] = "a/b.po"; }, configError);
        // A regular expression ending in $ also matches just before a final line feed, so such a
        // pattern would let this name through.
        row(
            "disk ending in line feed", [](PlayerManifest &m) { m.diskFiles[0] = "Game.po\n"; }, configError);
        row(
            "disk with carriage return", [](PlayerManifest &m) { m.diskFiles[0] = "Ga\rme.po"; }, configError);
        row(
            "empty disk name", [](PlayerManifest &m) { m.diskFiles[0] = ""; }, configError);
        // As a path, this name means the folder itself, and the double dot its parent; neither can
        // be a disk file.
        row(
            "disk named .", [](PlayerManifest &m) { m.diskFiles[0] = "."; }, configError);
        row(
            "disk named ..", [](PlayerManifest &m) { m.diskFiles[1] = ".."; }, configError);
        // The string is joined from pieces because a plain literal would end at the NUL and leave
        // just "a".
        row(
            "disk with NUL", [](PlayerManifest &m) { m.diskFiles[1] = QString("a") + QChar(0) + "b"; }, configError);
        // This name and the next four contain no forbidden character; they are refused as whole
        // names.
        row(
            "disk named Player.json", [](PlayerManifest &m) { m.diskFiles[1] = "Player.json"; }, configError);
        row(
            "disk named Player.icns", [](PlayerManifest &m) { m.diskFiles[1] = "Player.icns"; }, configError);
        row(
            "disk named Startup.a2snapshot", [](PlayerManifest &m) { m.diskFiles[1] = "Startup.a2snapshot"; },
            configError);
        row(
            "disk named Snapshot-Core-ID.txt", [](PlayerManifest &m) { m.diskFiles[1] = "Snapshot-Core-ID.txt"; },
            configError);
        row(
            "disk named PlayerIcon.png", [](PlayerManifest &m) { m.diskFiles[1] = "PlayerIcon.png"; }, configError);
        // Colons and tabs are ordinary in the names of collected disk images.
        row(
            "disk with a colon is fine", [](PlayerManifest &m) { m.diskFiles[1] = "Ultima V: Side A.po"; }, QString());
        row(
            "disk with a tab is fine", [](PlayerManifest &m) { m.diskFiles[1] = "Side\tA.po"; }, QString());
        // Only the exact names "." and ".." are refused, not every name that starts with dots.
        row(
            "disk named ...po is fine", [](PlayerManifest &m) { m.diskFiles[1] = "...po"; }, QString());
        row(
            "disk with spaces and accents is fine", [](PlayerManifest &m) { m.diskFiles[1] = "Pr\u00e9 Side A.po"; },
            QString());
        row(
            "bram3 byte 40 is 6 for slot 5",
            [](PlayerManifest &m) {
                // Slot and bram1 agree on 5, but bram3 is still the slot 6 image from valid(), so
                // the check must look at both images.
                m.bootSlot = 5;
                m.bram1 = PlayerManifest::batteryRAM(5, false);
                m.bram3[40] = 6;
            },
            configError);
        // The manifest has two disks, so a list of names needs two entries as well.
        row(
            "names one short", [](PlayerManifest &m) { m.diskNames = QStringList{"A"}; }, namesError);
        row(
            "name of three spaces",
            [](PlayerManifest &m) {
                m.diskNames = QStringList{"A", "   "};
            },
            namesError);
        row(
            "name with a tab",
            [](PlayerManifest &m) {
                m.diskNames = QStringList{"A", "B\tC"};
            },
            namesError);
        // U+E0041 lies beyond the BMP and takes two QChars, so a check that looks at single QChars
        // would not recognise it.
        row(
            "name with a tag character",
            [](PlayerManifest &m) {
                m.diskNames = QStringList{"A", "B" + QString::fromUcs4(U"\U000E0041")};
            },
            namesError);
        // Outer spaces are tolerated in a disk name as long as something else is left, unlike the
        // name of three spaces above.
        row(
            "names with spaces around",
            [](PlayerManifest &m) {
                m.diskNames = QStringList{" A ", "B"};
            },
            QString());
        // An empty mount list is not the same as an untouched one: the untouched list passes in
        // the first row, this one does not. With no drives listed either, the drive error comes
        // first.
        row(
            "empty mounts, no drives", [](PlayerManifest &m) { m.initialMounts = QList<DiskMount>{}; }, driveError);
        row(
            "empty mounts, drive 6/0",
            [](PlayerManifest &m) {
                m.initialMounts = QList<DiskMount>{};
                // Now a drive exists, so the drive rule is met and the missing boot disk is what
                // gets reported.
                m.availableDrives = QList<DriveAddress>{{6, 0}};
            },
            mountError);
        row(
            "drive listed twice",
            [](PlayerManifest &m) {
                m.availableDrives = QList<DriveAddress>{{6, 0}, {6, 0}};
            },
            driveError);
        row(
            "drive 6/2",
            [](PlayerManifest &m) {
                m.availableDrives = QList<DriveAddress>{{6, 0}, {6, 2}};
            },
            driveError);
        row(
            "mount outside the drives",
            [](PlayerManifest &m) {
                m.availableDrives = QList<DriveAddress>{{6, 0}, {6, 1}};
                // Disk 0 sits in a listed drive, but {5, 0} is not in the list. The second mount
                // alone must cause the error.
                m.initialMounts = QList<DiskMount>{{0, {6, 0}}, {1, {5, 0}}};
            },
            driveError);
        row(
            "disk index = count",
            [](PlayerManifest &m) {
                m.availableDrives = QList<DriveAddress>{{6, 0}, {6, 1}};
                // Indexes count from 0, so two disks allow 0 and 1; 2 is the first one out of
                // range.
                m.initialMounts = QList<DiskMount>{{0, {6, 0}}, {2, {6, 1}}};
            },
            mountError);
        row(
            "disk index -1",
            [](PlayerManifest &m) {
                m.initialMounts = QList<DiskMount>{{-1, {6, 0}}};
            },
            mountError);
        row(
            "mount at 6/2 with drives given",
            [](PlayerManifest &m) {
                m.availableDrives = QList<DriveAddress>{{6, 0}};
                m.initialMounts = QList<DiskMount>{{0, {6, 0}}, {1, {6, 2}}};
            },
            driveError);
        row(
            "two mounts in one drive",
            [](PlayerManifest &m) {
                // No drives are listed by this row, so the clash between the two mounts is
                // reported by the mount rule.
                m.initialMounts = QList<DiskMount>{{0, {6, 0}}, {1, {6, 0}}};
            },
            mountError);
        row(
            "disk 0 mounted twice",
            [](PlayerManifest &m) {
                m.initialMounts = QList<DiskMount>{{0, {6, 0}}, {0, {6, 1}}};
            },
            mountError);
        row(
            "boot slot 6 only in drive 1",
            [](PlayerManifest &m) {
                // {6, 1} is the second drive of the slot, which leaves the boot drive {6, 0}
                // empty.
                m.initialMounts = QList<DiskMount>{{0, {6, 1}}};
            },
            mountError);
        row(
            "more disks than mounts",
            [](PlayerManifest &m) {
                // Disk 0 is mounted nowhere and disk 1 boots. Disks may stay unmounted, and the
                // boot disk need not be the first in the list.
                m.initialMounts = QList<DiskMount>{{1, {6, 0}}};
            },
            QString());
    }
    void validate()
    {
        QFETCH(Change, change);
        QFETCH(QString, error);
        // Built anew for each row, so a change made by one row never reaches the next.
        PlayerManifest m = valid();
        change(m);
        QCOMPARE(fixtures::errorOf([&] { m.validate(); }), error);
    }

    void checkedName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("result"); // empty: rejected
        QTest::newRow("trimmed") << "  Lode Runner  "
                                 << "Lode Runner";
        // Line breaks at the ends are trimmed before control characters are looked for; checking
        // first would reject this name. A tab between two words stays and is refused below.
        QTest::newRow("line breaks trimmed") << "\nKarateka\r\n"
                                             << "Karateka";
        QTest::newRow("unicode") << "Éclair – GS"
                                 << "Éclair – GS";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blank") << "   \t "
                               << "";
        QTest::newRow("slash") << "AC/DC"
                               << "";
        QTest::newRow("colon") << "Disk:1"
                               << "";
        QTest::newRow("tab inside") << "Lode\tRunner"
                                    << "";
        // U+200B is an invisible format character, not a control character in the narrow sense,
        // and must be refused too.
        QTest::newRow("format character") << QString("A") + QChar(0x200B) + "B"
                                          << "";
        QTest::newRow("format character beyond the BMP") << "A" + QString::fromUcs4(U"\U000E0001") + "B"
                                                         << "";
        // The counterpart of the row above: this letter is also stored as a surrogate pair, so
        // refusing all surrogates would be wrong. The check has to go by whole code points.
        QTest::newRow("letter beyond the BMP") << "A" + QString::fromUcs4(U"\U0001D400") + "B"
                                               << "A" + QString::fromUcs4(U"\U0001D400") + "B";
    }
    void checkedName()
    {
        QFETCH(QString, name);
        QFETCH(QString, result);
        if (result.isEmpty()) {
            QCOMPARE(fixtures::errorOf([&] { PlayerManifest::checkedName(name); }),
                     QString("Enter an app name without slashes, colons or control characters."));
        } else {
            QCOMPARE(PlayerManifest::checkedName(name), result);
        }
    }

    void normalizedName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("result");
        QTest::newRow("words and year") << "Lode Runner (1983)"
                                        << "lode-runner-1983";
        QTest::newRow("diacritics") << "Éclair"
                                    << "eclair";
        // Full-width letters, digits and the wide space fold to their plain forms first: the
        // letters become "gs", the space a hyphen, the rest "game2".
        QTest::newRow("full width") << QString::fromUtf8("ＧＳ　Ｇａｍｅ２") << "gs-game2";
        QTest::newRow("only punctuation") << "!!!"
                                          << "disk";
        QTest::newRow("empty") << ""
                               << "disk";
        // Nothing is left once characters without a Latin form are dropped, so the fallback word
        // is used, as for an empty name.
        QTest::newRow("non-latin only") << QString::fromUtf8("日本") << "disk";
        // A run of separators of any kind gives one hyphen, and those at either end vanish.
        QTest::newRow("separators collapse") << "--A__b..C--"
                                             << "a-b-c";
    }
    void normalizedName()
    {
        QFETCH(QString, name);
        QFETCH(QString, result);
        QCOMPARE(PlayerManifest::normalizedName(name), result);
    }

    void batteryRam_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("rom3");
        QTest::addColumn<int>("checksum");
        QTest::newRow("slot 6 ROM 01") << 6 << false << 0x251C;
        QTest::newRow("slot 6 ROM 3") << 6 << true << 0x3339;
        QTest::newRow("slot 5 ROM 01") << 5 << false << 0xA41B;
        QTest::newRow("slot 7 ROM 3") << 7 << true << 0x7639;
    }
    void batteryRam()
    {
        QFETCH(int, slot);
        QFETCH(bool, rom3);
        QFETCH(int, checksum);
        const std::vector<uint8_t> image = PlayerManifest::batteryRAM(slot, rom3);
        QCOMPARE(image.size(), size_t(256));
        QCOMPARE(int(image[40]), slot);
        QCOMPARE(int(image[39]), 1);
        // Bytes 50 and 51 are among those that differ between the two ROM kinds; the checksum
        // differs as a result.
        QCOMPARE(int(image[50]), rom3 ? 0x2D : 0);
        QCOMPARE(int(image[51]), rom3 ? 0x2D : 0);
        QCOMPARE(int(image[0x12]), 7); // from the default image
        for (size_t i = 90; i < 252; ++i)
            QCOMPARE(int(image[i]), 0xFF);
        // The checksum is stored low byte first. For slot 6 with ROM 01, 0x1C and 0x25 give
        // 0x251C.
        QCOMPARE(image[252] | image[253] << 8, checksum);
        // The last two bytes repeat the checksum XORed with 0xAA: 0x1C becomes 0xB6 and 0x25
        // becomes 0x8F.
        QCOMPARE(int(image[254]), image[252] ^ 0xAA);
        QCOMPARE(int(image[255]), image[253] ^ 0xAA);
        // A second call must give the same bytes, so the image may not depend on time or chance.
        QCOMPARE(PlayerManifest::batteryRAM(slot, rom3), image);
    }

    // Pins the last four bytes literally, independent of the arithmetic in batteryRam(), so a
    // swapped byte order shows up here as well.
    void batteryRamSlot6Rom01Bytes()
    {
        const std::vector<uint8_t> image = PlayerManifest::batteryRAM(6, false);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(image.data()) + 252, 4), QByteArray("\x1C\x25\xB6\x8F"));
    }
};

// These tests need no window, so they run under a plain QCoreApplication without a display.
QTEST_GUILESS_MAIN(TestManifestRules)
#include "TestManifestRules.moc"
