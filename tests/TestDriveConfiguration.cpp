/*
 * Checks the rules that turn drive counts into a list of drives and decide which drive a disk row
 * starts with. The table-driven tests pair a _data function with a body that runs once for each
 * row. Drive numbers start at 0 here, so the "drive 2" of a row name is {6, 1}. Results are also
 * fed back: counts must hold the valid drives they came from, and a menu item must lead back to
 * the drive it was made from.
 */
#include "model/DriveConfiguration.h"

#include <QTest>

using namespace brindle;
using namespace brindle::driveConfiguration;

namespace {

using Drives = QList<DriveAddress>;
using Remembered = QList<RememberedChoice>;

// Writes drives as "slot.drive" joined by spaces, so one string comparison covers both the members
// and their order. {6, 0} and {5, 1} give "6.0 5.1".
QString describe(const Drives &drives)
{
    QStringList parts;
    for (const DriveAddress &d : drives)
        parts << QStringLiteral("%1.%2").arg(d.slot).arg(d.drive);
    return parts.join(QLatin1Char(' '));
}

// Remembers that a row chose to have no drive, which is not the same as having no entry: with
// counts {2, 0, 0}, row 1 gets 6.1 from an empty list but stays unmounted with this entry.
const RememberedChoice noDrive = std::optional<DriveAddress>{};
RememberedChoice chose(qint64 slot, qint64 drive)
{
    return std::optional<DriveAddress>{DriveAddress{slot, drive}};
}

} // namespace

Q_DECLARE_METATYPE(DriveCounts)
Q_DECLARE_METATYPE(Remembered)
Q_DECLARE_METATYPE(std::optional<DriveAddress>)

class TestDriveConfiguration : public QObject {
    Q_OBJECT
private slots:
    void slotOrderMapsBothWays()
    {
        // The extra parentheses keep the preprocessor from splitting the braces at their commas
        // into more macro arguments.
        QCOMPARE(slotOrder(), (std::array<qint64, 3>{6, 5, 7}));
        for (int index = 0; index < 3; ++index)
            QCOMPARE(indexOfSlot(*slotAtIndex(index)), index);
        QCOMPARE(slotAtIndex(-1), std::nullopt);
        QCOMPARE(slotAtIndex(3), std::nullopt);
        QCOMPARE(indexOfSlot(4), std::nullopt);
        QCOMPARE(indexOfSlot(0), std::nullopt);
        QCOMPARE(maximumDrives(5), 2);
        QCOMPARE(maximumDrives(6), 2);
        QCOMPARE(maximumDrives(7), 16);
        // A slot without drives has a maximum of 0, so a test such as drive < maximumDrives(slot)
        // turns down every drive from 0 up.
        QCOMPARE(maximumDrives(4), 0);
    }

    void configuredDrives_data()
    {
        QTest::addColumn<DriveCounts>("counts");
        QTest::addColumn<QString>("drives");
        QTest::newRow("launch: one 5.25-inch") << DriveCounts{1, 0, 0} << "6.0";
        QTest::newRow("none") << DriveCounts{0, 0, 0} << "";
        // The three counts belong to slots 6, 5 and 7 in that order, not in numeric order: {2, 2,
        // 3} gives two drives in 6, two in 5, then three in 7.
        QTest::newRow("slot order, ascending drives") << DriveCounts{2, 2, 3} << "6.0 6.1 5.0 5.1 7.0 7.1 7.2";
        QTest::newRow("only SmartPort") << DriveCounts{0, 0, 16}
                                        << "7.0 7.1 7.2 7.3 7.4 7.5 7.6 7.7 7.8 7.9 7.10 7.11 7.12 7.13 7.14 7.15";
        // Each count is held between 0 and its slot's maximum: 5 becomes 2, -1 becomes 0 and 20
        // becomes 16, which makes 18 drives.
        QTest::newRow("counts beyond the limits are clamped")
            << DriveCounts{5, -1, 20}
            << "6.0 6.1 7.0 7.1 7.2 7.3 7.4 7.5 7.6 7.7 7.8 7.9 7.10 7.11 7.12 7.13 7.14 7.15";
    }
    void configuredDrives()
    {
        QFETCH(DriveCounts, counts);
        QFETCH(QString, drives);
        // The namespace must be written out, because inside the class the plain name finds this
        // test function first.
        QCOMPARE(describe(driveConfiguration::configuredDrives(counts)), drives);
    }

    void countsHolding_data()
    {
        QTest::addColumn<Drives>("drives");
        QTest::addColumn<DriveCounts>("counts");
        QTest::newRow("nothing") << Drives{} << DriveCounts{0, 0, 0};
        // A count is the highest drive number plus one, so {6, 1} alone needs 2 and brings 6.0
        // with it.
        QTest::newRow("a lone drive 2 fills the gap") << Drives{{6, 1}} << DriveCounts{2, 0, 0};
        QTest::newRow("SmartPort 0 and 3") << Drives{{7, 0}, {7, 3}} << DriveCounts{0, 0, 4};
        QTest::newRow("every kind, any order") << Drives{{5, 0}, {7, 15}, {6, 0}} << DriveCounts{1, 1, 16};
        // Each address is just outside a limit: slot 4 has no drives, 2 and 16 are one past the
        // last drive, and -1 is below the first.
        QTest::newRow("drives that cannot exist are ignored")
            << Drives{{4, 0}, {6, 2}, {7, 16}, {5, -1}} << DriveCounts{0, 0, 0};
    }
    void countsHolding()
    {
        QFETCH(Drives, drives);
        QFETCH(DriveCounts, counts);
        QCOMPARE(driveConfiguration::countsHolding(drives), counts);
        // The counts hold every valid drive they came from.
        const Drives configured = driveConfiguration::configuredDrives(counts);
        // Only this direction can be checked: filling gaps may add drives that were not in the
        // input, and invalid ones are left out.
        for (const DriveAddress &d : drives)
            if (d.drive >= 0 && d.drive < maximumDrives(d.slot))
                QVERIFY(configured.contains(d));
    }

    void startupSlotRules()
    {
        QCOMPARE(countsForStartupSlot(6), (DriveCounts{1, 0, 0}));
        QCOMPARE(countsForStartupSlot(5), (DriveCounts{0, 1, 0}));
        QCOMPARE(countsForStartupSlot(7), (DriveCounts{0, 0, 1}));
        QCOMPARE(countsForStartupSlot(4), (DriveCounts{0, 0, 0}));

        QCOMPARE(startupSlotOfSingleDrive({{5, 0}}), 5);
        QCOMPARE(startupSlotOfSingleDrive({{7, 3}}), 7);
        QCOMPARE(startupSlotOfSingleDrive({}), std::nullopt);
        QCOMPARE(startupSlotOfSingleDrive({{6, 0}, {5, 0}}), std::nullopt);

        // A single drive overrides the chosen slot; otherwise the choice stands.
        QCOMPARE(bootSlot(6, {{5, 0}}), 5);
        QCOMPARE(bootSlot(6, {{6, 0}, {5, 0}}), 6);
        QCOMPARE(bootSlot(7, {}), 7);
        QCOMPARE(defaultInitialDrive(7, 2), (DriveAddress{7, 2}));
    }

    void initialDrive_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<qint64>("startupSlot");
        QTest::addColumn<Remembered>("remembered");
        QTest::addColumn<DriveCounts>("counts");
        QTest::addColumn<std::optional<DriveAddress>>("expected");
        const std::optional<DriveAddress> none;
        using D = std::optional<DriveAddress>;

        // A row with no entry asks for {startup slot, row}, here {6, 0}, and gets it only if that
        // drive is configured.
        QTest::newRow("fresh row 0 takes drive 1 of the startup slot")
            << 0 << qint64(6) << Remembered{} << DriveCounts{2, 0, 0} << D{{6, 0}};
        QTest::newRow("fresh row 1 takes drive 2")
            << 1 << qint64(6) << Remembered{} << DriveCounts{2, 0, 0} << D{{6, 1}};
        QTest::newRow("fresh row beyond the slot's drives is unmounted")
            << 1 << qint64(6) << Remembered{} << DriveCounts{1, 0, 0} << none;
        QTest::newRow("fresh row 2 of slot 7 with one drive")
            << 2 << qint64(7) << Remembered{} << DriveCounts{0, 0, 1} << none;
        QTest::newRow("remembered drive survives")
            << 1 << qint64(6) << Remembered{chose(6, 0), chose(5, 0)} << DriveCounts{1, 1, 0} << D{{5, 0}};
        QTest::newRow("remembered drive that is gone becomes unmounted")
            << 1 << qint64(6) << Remembered{chose(6, 0), chose(6, 1)} << DriveCounts{1, 0, 0} << none;
        QTest::newRow("remembered no drive stays unmounted")
            << 1 << qint64(6) << Remembered{chose(6, 0), noDrive} << DriveCounts{2, 0, 0} << none;
        // With exactly one configured drive, row 0 takes it against its own entry, unless another
        // row already remembers it, as the next table row shows.
        QTest::newRow("single drive goes to row 0 even if it chose none")
            << 0 << qint64(6) << Remembered{noDrive} << DriveCounts{0, 1, 0} << D{{5, 0}};
        QTest::newRow("single drive already held by row 1 leaves row 0 alone")
            << 0 << qint64(5) << Remembered{noDrive, chose(5, 0)} << DriveCounts{0, 1, 0} << none;
        QTest::newRow("single drive rule is for row 0 only")
            << 1 << qint64(5) << Remembered{noDrive, noDrive} << DriveCounts{0, 1, 0} << none;
        QTest::newRow("no drives at all") << 0 << qint64(6) << Remembered{} << DriveCounts{0, 0, 0} << none;
    }
    void initialDrive()
    {
        QFETCH(int, row);
        QFETCH(qint64, startupSlot);
        QFETCH(Remembered, remembered);
        QFETCH(DriveCounts, counts);
        QFETCH(std::optional<DriveAddress>, expected);
        const Drives configured = driveConfiguration::configuredDrives(counts);
        const std::optional<DriveAddress> drive =
            driveConfiguration::initialDrive(row, startupSlot, remembered, configured);
        QCOMPARE(drive, expected);
        // The pop-up item and the drive map onto each other.
        const int item = mountItem(drive, configured);
        QCOMPARE(driveOfMountItem(item, configured), expected);
    }

    void mountItems()
    {
        // The list is 6.0, 6.1, 5.0. Item 0 means no drive and item n is list entry n - 1, so 5.0
        // at position 2 is item 3.
        const Drives listed = driveConfiguration::configuredDrives({2, 1, 0});
        QCOMPARE(mountItem(std::nullopt, listed), 0);
        QCOMPARE(mountItem(DriveAddress{6, 0}, listed), 1);
        QCOMPARE(mountItem(DriveAddress{5, 0}, listed), 3);
        QCOMPARE(mountItem(DriveAddress{7, 0}, listed), 0);
        QCOMPARE(driveOfMountItem(0, listed), std::nullopt);
        QCOMPARE(driveOfMountItem(4, listed), std::nullopt);
        QCOMPARE(driveOfMountItem(-1, listed), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestDriveConfiguration)
#include "TestDriveConfiguration.moc"
