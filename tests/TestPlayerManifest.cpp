/*
 * Checks the JSON form of a player manifest and the mount and drive lists derived from it.
 * minimal() builds a manifest with no optional members, and manifestJson() changes one member of
 * its encoded text, so a decoding case differs from a good text in one place. Qt Test runs a
 * function ending in _data first and then its partner once for each row. Decoding judges types and
 * number ranges only, so some cases expect odd values to pass.
 */
#include "model/PlayerManifest.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace brindle;

// QTest keeps row values in QVariant, so a column of this type needs the declaration.
Q_DECLARE_METATYPE(PlayerManifest)

namespace {

// Optional members stay unset, so encode() has nothing to write for them. Both battery RAM blocks
// are made for the same slot that becomes bootSlot.
PlayerManifest minimal(qint64 slot = 6, QStringList disks = {"Game.po"})
{
    PlayerManifest m;
    m.diskFiles = disks;
    m.bootSlot = slot;
    m.bram1 = PlayerManifest::batteryRAM(slot, false);
    m.bram3 = PlayerManifest::batteryRAM(slot, true);
    return m;
}

// The comma goes before each element but the first: a count of 3 gives [0,0,0], and 0 gives [].
QByteArray bytesJson(int count)
{
    QByteArray out = "[";
    for (int i = 0; i < count; ++i)
        out += (i ? ",0" : "0");
    return out + "]";
}

// A complete manifest text with one member replaced or removed.
QByteArray manifestJson(const QByteArray &member, const QByteArray &value)
{
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(minimal().encode().toStdString());
    // A null array, which {} produces, removes the member. The text "null" is not a null array, so
    // it goes on to parse() and sets a JSON null. Other values must be valid JSON, or parse()
    // throws inside the helper.
    if (value.isNull())
        j.erase(member.toStdString());
    else
        j[member.toStdString()] = nlohmann::ordered_json::parse(value.toStdString());
    return QByteArray::fromStdString(j.dump());
}

} // namespace

class TestPlayerManifest : public QObject {
    Q_OBJECT
private slots:
    void encodesCompactlyInDeclarationOrder()
    {
        PlayerManifest m = minimal();
        m.configurationRevision = "REV";
        m.startupSnapshot = false;
        m.expansionMemoryKB = 8192;
        m.startInFullScreen = true;
        m.initialSpeed = EmulationSpeed::unlimited;
        m.availableDrives = QList<DriveAddress>{{6, 0}};
        // The quotes inside the name force the encoder to escape them.
        m.diskNames = QStringList{"Side \"A\""};
        m.initialMounts = QList<DiskMount>{{0, {6, 0}}};
        const QByteArray json = m.encode();
        // The search covers string values as well, so no name used above may contain a colon
        // followed by a space.
        QVERIFY(!json.contains('\n') && !json.contains(": "));
        // Optional members come before the required ones. The text stops at the opening bracket of
        // bram1, since the bytes after it come from batteryRAM(); the round trip below covers
        // them.
        const QByteArray expectedStart =
            "{\"configurationRevision\":\"REV\",\"startupSnapshot\":false,\"expansionMemoryKB\":8192,"
            "\"startInFullScreen\":true,\"initialSpeed\":0,\"availableDrives\":[{\"slot\":6,\"drive\":0}],"
            "\"diskNames\":[\"Side \\\"A\\\"\"],\"initialMounts\":[{\"diskIndex\":0,\"address\":{\"slot\":6,"
            "\"drive\":0}}],\"version\":1,\"diskFiles\":[\"Game.po\"],\"bootSlot\":6,\"bram1\":[";
        QVERIFY2(json.startsWith(expectedStart), json.constData());
        QCOMPARE(PlayerManifest::decode(json), m);
    }

    void absentValuesAreLeftOut()
    {
        const QByteArray json = minimal().encode();
        QVERIFY(!json.contains("null"));
        // An absent value must not leave its key behind, neither with null nor with an empty list.
        for (const char *key : {"configurationRevision", "startupSnapshot", "expansionMemoryKB", "startInFullScreen",
                                "initialSpeed", "availableDrives", "diskNames", "initialMounts"})
            QVERIFY2(!json.contains(key), key);
        QCOMPARE(PlayerManifest::decode(json), minimal());
    }

    void roundTrip_data()
    {
        QTest::addColumn<PlayerManifest>("manifest");
        QTest::newRow("minimal") << minimal();
        PlayerManifest full = minimal(7, {"Ünïcode disk.2mg", "b.hdv", "c.po"});
        full.configurationRevision = "6F58806C-7AA1-46F3-B9A1-F99A7142BD36";
        full.startupSnapshot = true;
        // Zero and false are values, not absence. An encoder that tested for truth instead of
        // presence would drop them and fail this row.
        full.expansionMemoryKB = 0;
        full.startInFullScreen = false;
        full.initialSpeed = EmulationSpeed::eightMHz;
        full.availableDrives = QList<DriveAddress>{{7, 15}, {5, 1}};
        full.diskNames = QStringList{"ä", "b\tc", ""};
        // An empty list must come back as an empty list and not as an absent one, because mounts()
        // gives different results for the two.
        full.initialMounts = QList<DiskMount>{};
        QTest::newRow("every member, empty mounts") << full;
        // Version 9, three bytes of battery RAM and a negative size pass through unchanged, so
        // encode() and decode() must not correct or refuse them.
        PlayerManifest odd = minimal(4, {});
        odd.version = 9;
        odd.bram1.resize(3);
        odd.expansionMemoryKB = -5;
        QTest::newRow("rule-breaking values still round-trip") << odd;
    }
    void roundTrip()
    {
        QFETCH(PlayerManifest, manifest);
        QCOMPARE(PlayerManifest::decode(manifest.encode()), manifest);
    }

    void decodingAcceptsNullAndAnyOrder()
    {
        const PlayerManifest viaNull = PlayerManifest::decode(manifestJson("expansionMemoryKB", "null"));
        QCOMPARE(viaNull.expansionMemoryKB, std::nullopt);
        QCOMPARE(PlayerManifest::decode(manifestJson("initialSpeed", "0")).initialSpeed, EmulationSpeed::unlimited);
        QCOMPARE(PlayerManifest::decode(manifestJson("unknownMember", "[1,2]")), minimal());
        // Required members in a different order, with bram3 one element shorter than bram1.
        const QByteArray reordered = "{\"bram3\":" + bytesJson(255) + ",\"bram1\":" + bytesJson(256)
            + ",\"bootSlot\":5,\"diskFiles\":[],\"version\":1}";
        const PlayerManifest m = PlayerManifest::decode(reordered);
        QCOMPARE(m.bram3.size(), size_t(255)); // the length rule belongs to validate()
        QCOMPARE(m.bootSlot, 5);
    }

    void decodingErrors_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("not json") << QByteArray("{\"version\":");
        QTest::newRow("not an object") << QByteArray("[1]");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no bram3") << manifestJson("bram3", {});
        QTest::newRow("null version") << manifestJson("version", "null");
        QTest::newRow("no diskFiles") << manifestJson("diskFiles", {});
        QTest::newRow("speed 4") << manifestJson("initialSpeed", "4");
        QTest::newRow("speed -1") << manifestJson("initialSpeed", "-1");
        QTest::newRow("speed as text") << manifestJson("initialSpeed", "\"1\"");
        // The bytes of battery RAM run from 0 to 255, so this row and the next sit just outside
        // either end.
        QTest::newRow("bram element 256") << manifestJson("bram1", "[256]");
        QTest::newRow("bram element -1") << manifestJson("bram1", "[-1]");
        QTest::newRow("bram element fraction") << manifestJson("bram1", "[1.5]");
        // The decimal point makes this a floating-point number for the parser, so it is refused
        // although its value is whole.
        QTest::newRow("slot as fraction") << manifestJson("bootSlot", "6.0");
        // This is 2^64 - 1. The parser still holds it as an unsigned integer, but it does not fit
        // the signed 64-bit slot.
        QTest::newRow("slot beyond 64 bits") << manifestJson("bootSlot", "18446744073709551615");
        QTest::newRow("boolean as number") << manifestJson("startupSnapshot", "1");
        QTest::newRow("disk file as number") << manifestJson("diskFiles", "[1]");
        QTest::newRow("drive without slot") << manifestJson("availableDrives", "[{\"drive\":0}]");
        QTest::newRow("mount without address") << manifestJson("initialMounts", "[{\"diskIndex\":0}]");
        QTest::newRow("mount address null") << manifestJson("initialMounts", "[{\"diskIndex\":0,\"address\":null}]");
        QTest::newRow("names not array") << manifestJson("diskNames", "\"a\"");
        QTest::newRow("invalid utf-8") << QByteArray("{\"diskFiles\":[\"\xff\"]}");
    }
    void decodingErrors()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(Error, PlayerManifest::decode(json));
    }

    void derivedMountsAndDrives()
    {
        // Without stored mounts, disks go in order into drives 0 and 1 of the boot slot. The third
        // disk gets no mount.
        PlayerManifest three = minimal(7, {"a", "b", "c"});
        QCOMPARE(three.mounts(), (QList<DiskMount>{{0, {7, 0}}, {1, {7, 1}}}));

        const PlayerManifest one = minimal(5);
        QCOMPARE(one.mounts(), (QList<DiskMount>{{0, {5, 0}}}));
        QCOMPARE(one.drives(), (QList<DriveAddress>{{5, 0}}));

        // Without stored drives, the list follows the mounts but comes out in slot order, and
        // drive 2 of slot 6 is dropped.
        PlayerManifest mixed = minimal(6, {"a", "b", "c"});
        mixed.initialMounts = QList<DiskMount>{{0, {6, 1}}, {1, {5, 0}}, {2, {6, 2}}};
        QCOMPARE(mixed.drives(), (QList<DriveAddress>{{5, 0}, {6, 1}}));

        // A stored empty list means no mounts at all and must not fall back to the boot slot.
        PlayerManifest empty = minimal();
        empty.initialMounts = QList<DiskMount>{};
        QVERIFY(empty.mounts().isEmpty());
        QVERIFY(empty.drives().isEmpty());

        // A stored drive list is returned as it is, with its order and the repeated {7, 3} kept.
        PlayerManifest stored = minimal();
        stored.availableDrives = QList<DriveAddress>{{7, 3}, {5, 0}, {7, 3}};
        QCOMPARE(stored.drives(), *stored.availableDrives);
    }

    void staticLists()
    {
        // The checks fit two drives each in slots 5 and 6 and sixteen in slot 7: 2 + 2 + 16 = 20.
        QCOMPARE(DriveAddress::all().size(), 20);
        QCOMPARE(DriveAddress::all().first(), (DriveAddress{5, 0}));
        QCOMPARE(DriveAddress::all().at(3), (DriveAddress{6, 1}));
        QCOMPARE(DriveAddress::all().last(), (DriveAddress{7, 15}));
        QCOMPARE(PlayerManifest::expansionMemoryChoices(),
                 (QList<qint64>{0, 256, 512, 1024, 2048, 3072, 4096, 6144, 8192, 10240, 12288, 14336}));
        // List comparison includes the order, so unlimited must come last although it is encoded
        // as 0.
        QCOMPARE(emulationSpeed::allCases(),
                 (QList<EmulationSpeed>{EmulationSpeed::oneMHz, EmulationSpeed::twoPointEightMHz,
                                        EmulationSpeed::eightMHz, EmulationSpeed::unlimited}));
    }
};

QTEST_GUILESS_MAIN(TestPlayerManifest)
#include "TestPlayerManifest.moc"
