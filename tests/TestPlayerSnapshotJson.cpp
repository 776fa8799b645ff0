/*
 * Checks the JSON text of snapshot metadata: member order, omitted optional members, round trips
 * and the exact wording of each refusal. complete() gives a value with every member set, and
 * withMember() replaces or removes one top-level member of its text. No snapshot folder is
 * involved, because decode() works on bytes and uses the file name it is given just for the error
 * message.
 */
#include "platform/Error.h"
#include "snapshot/PlayerSnapshot.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace brindle;
using Json = nlohmann::ordered_json;

namespace {

// The one source of good metadata for all tests here. The names and hashes need not belong to real
// files, since encoding and decoding do not look at a disk.
PlayerSnapshot complete()
{
    PlayerSnapshot s;
    s.version = 2;
    s.id = "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9";
    s.title = "Boss \"fight\"";
    s.gameName = "Game";
    // The fraction .25 is exact in binary, so the round trip can be compared for equality without
    // a tolerance.
    s.createdAt = 756864000.25;
    s.diskFiles = {"A.po", "B.2mg"};
    s.mounts = {{0, {5, 0}}, {1, {7, 3}}};
    s.hashes = {{"A.po", QString(64, 'a')},
                {"B.2mg", QString(64, 'b')},
                {"Machine.state", QString(64, 'c')},
                {"Preview.png", QString(64, 'd')}};
    s.temporaryDiskFiles = QStringList{"B.2mg"};
    s.expansionMemoryKB = 1024;
    // 1 << 20 is 1048576 bytes, the size that encodesMembersInDeclarationOrder() looks for.
    s.compressedPayloads = std::map<QString, ExpandedPayload>{{"Machine.state", {1 << 20, QString(64, 'e')}}};
    return s;
}

QByteArray withMember(const char *key, const char *value)
{
    // The value goes in as text, so that numbers no parser holds can be tried.
    Json j = Json::parse(complete().encode().toStdString());
    // A null pointer removes the member, while the text "null" keeps the key and gives it a JSON
    // null.
    if (!value) {
        j.erase(key);
        return QByteArray::fromStdString(j.dump());
    }
    j[key] = "@value@";
    // dump() writes the placeholder with its quotes, and replacing them too turns
    // "version":"@value@" into "version":2.0. Every occurrence is replaced, so no other member may
    // hold the same text.
    return QByteArray::fromStdString(j.dump()).replace("\"@value@\"", value);
}

} // namespace

class TestPlayerSnapshotJson : public QObject {
    Q_OBJECT
private slots:
    void encodesMembersInDeclarationOrder()
    {
        // ordered_json keeps the order of the text. The default nlohmann::json sorts its keys and
        // would hide a wrong order.
        const Json j = Json::parse(complete().encode().toStdString());
        std::vector<std::string> keys;
        for (const auto &item : j.items())
            keys.push_back(item.key());
        QCOMPARE(keys,
                 (std::vector<std::string>{"version", "id", "title", "gameName", "createdAt", "diskFiles", "mounts",
                                           "hashes", "temporaryDiskFiles", "expansionMemoryKB", "compressedPayloads"}));
        // The nested objects have a fixed order too, with diskIndex before address and slot before
        // drive.
        QCOMPARE(j["mounts"][1].dump(), std::string(R"({"diskIndex":1,"address":{"slot":7,"drive":3}})"));
        QCOMPARE(j["compressedPayloads"]["Machine.state"]["size"].get<qint64>(), qint64(1 << 20));
        // Unset optional members must vanish from the text altogether rather than appear as null.
        PlayerSnapshot bare = complete();
        bare.temporaryDiskFiles.reset();
        bare.expansionMemoryKB.reset();
        bare.compressedPayloads.reset();
        const Json b = Json::parse(bare.encode().toStdString());
        QVERIFY(!b.contains("temporaryDiskFiles") && !b.contains("expansionMemoryKB")
                && !b.contains("compressedPayloads"));
    }

    void roundTrips()
    {
        QCOMPARE(PlayerSnapshot::decode(complete().encode()), complete());
        // expansionMemoryKB stays set here, so absent and present optional members are mixed in
        // one value.
        PlayerSnapshot bare = complete();
        bare.temporaryDiskFiles.reset();
        bare.compressedPayloads.reset();
        QCOMPARE(PlayerSnapshot::decode(bare.encode()), bare);
    }

    void decodes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("failure"); // empty: decodes
        QTest::newRow("complete") << complete().encode() << "";
        QTest::newRow("optional members left out") << withMember("compressedPayloads", nullptr) << "";
        QTest::newRow("optional member null") << withMember("expansionMemoryKB", "null") << "";
        QTest::newRow("unknown member") << withMember("comment", "\"hi\"") << "";
        // createdAt is a floating-point member, yet a number written without a fraction has to be
        // accepted.
        QTest::newRow("integral createdAt") << withMember("createdAt", "0") << "";
        QTest::newRow("negative createdAt") << withMember("createdAt", "-1.5") << "";
        QTest::newRow("lower-case id") << withMember("id", "\"0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9\"") << "";
        QTest::newRow("not JSON") << QByteArray("{") << "it is not valid JSON";
        // The byte 0xFF never occurs in UTF-8, so the parser refuses the text before any member is
        // looked at.
        QTest::newRow("invalid UTF-8") << QByteArray("{\"title\":\"\xff\"}") << "it is not valid JSON";
        // A double ends near 1.8E308. The parser rejects the number itself, so the message speaks
        // of invalid JSON and not of createdAt.
        QTest::newRow("number beyond any double") << withMember("createdAt", "1E400") << "it is not valid JSON";
        // The parser turns an integer too long for 64 bits into a floating-point number, so this
        // is reported as a wrong type and not as a wrong range.
        QTest::newRow("integer beyond 64 bits")
            << withMember("version", "123456789012345678901234567890") << "\"version\" is not an integer";
        QTest::newRow("a number") << QByteArray("12") << "it is not a JSON object";
        QTest::newRow("version missing") << withMember("version", nullptr)
                                         << "the required member \"version\" is missing";
        // For a required member, null counts as missing. For an optional one, as in the row above
        // for expansionMemoryKB, it counts as absent.
        QTest::newRow("version null") << withMember("version", "null") << "the required member \"version\" is missing";
        // A decimal point makes the number floating-point, so 2.0 is refused although its value is
        // whole.
        QTest::newRow("version fractional") << withMember("version", "2.0") << "\"version\" is not an integer";
        // This is 2^64 - 1, which still fits an unsigned 64-bit integer. It passes as an integer
        // and then fails the signed range.
        QTest::newRow("version too large")
            << withMember("version", "18446744073709551615") << "\"version\" is out of range";
        // QUuid would read the form with braces, so parsing the id with it is not enough to
        // enforce the plain one.
        QTest::newRow("id with braces") << withMember("id", "\"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}\"")
                                        << "\"id\" is not a UUID";
        QTest::newRow("id without hyphens")
            << withMember("id", "\"0A1B2C3D4E5F60718293A4B5C6D7E8F9\"") << "\"id\" is not a UUID";
        QTest::newRow("id with a non-hex digit")
            << withMember("id", "\"0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8FG\"") << "\"id\" is not a UUID";
        QTest::newRow("title as number") << withMember("title", "1") << "\"title\" is not a string";
        QTest::newRow("gameName missing")
            << withMember("gameName", nullptr) << "the required member \"gameName\" is missing";
        QTest::newRow("createdAt as text") << withMember("createdAt", "\"now\"") << "\"createdAt\" is not a number";
        QTest::newRow("diskFiles as text") << withMember("diskFiles", "\"A.po\"") << "\"diskFiles\" is not an array";
        // Elements have no name of their own, so the message names the array that holds them.
        QTest::newRow("disk file as number") << withMember("diskFiles", "[1]") << "\"diskFiles\" is not a string";
        QTest::newRow("mount as array") << withMember("mounts", "[[0]]") << "\"mounts\" is not an object";
        // In a nested object the message names the innermost member and not the path to it.
        QTest::newRow("slot as text") << withMember("mounts", R"([{"diskIndex":0,"address":{"slot":"6","drive":0}}])")
                                      << "\"slot\" is not an integer";
        QTest::newRow("hashes as array") << withMember("hashes", "[]") << "\"hashes\" is not an object";
        QTest::newRow("temporaryDiskFiles as object")
            << withMember("temporaryDiskFiles", "{}") << "\"temporaryDiskFiles\" is not an array";
        QTest::newRow("expansionMemoryKB as text")
            << withMember("expansionMemoryKB", "\"1024\"") << "\"expansionMemoryKB\" is not an integer";
        // The value replaces the whole map, so this one incomplete payload is all that it holds.
        QTest::newRow("payload without hash") << withMember("compressedPayloads", R"({"Machine.state":{"size":10}})")
                                              << "the required member \"hash\" is missing";
        QTest::newRow("payload size fractional")
            << withMember("compressedPayloads", R"({"Machine.state":{"size":1.5,"hash":"x"}})")
            << "\"size\" is not an integer";
    }
    void decodes()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, failure);
        try {
            const PlayerSnapshot s = PlayerSnapshot::decode(json, "S/Snapshot.json");
            // Reached when decode() returns normally, which is wrong for a row that names a
            // failure.
            QVERIFY2(failure.isEmpty(), "decoded what it should refuse");
            // The row with a lower-case id compares equal here because decoding turns the id into
            // upper case.
            QCOMPARE(s.id, complete().id); // kept in upper case
        } catch (const Error &e) {
            // If a good text is refused, the error's own description becomes the failure message.
            QVERIFY2(!failure.isEmpty(), qPrintable(e.description()));
            // The rows hold just the reason. The fixed text around it quotes the file name exactly
            // as it was passed to decode().
            QCOMPARE(e.description(),
                     "The data \"S/Snapshot.json\" couldn't be read because it isn't in the correct format: " + failure
                         + ".");
            QCOMPARE(e.domain(), Error::platformDomain);
        }
    }
};

QTEST_GUILESS_MAIN(TestPlayerSnapshotJson)
#include "TestPlayerSnapshotJson.moc"
