/*
 * Checks the LZFSE decoder with reference vectors from disk, with uncompressed streams from the
 * fixture writer, and with small streams built by hand. Rows made by the _data slots go through
 * decodeStream, which turns a result or a DecodeError into an Outcome and watches for writes past
 * the capacity. Compressed cases start from the one valid block of abbaBlock, and each changes as
 * little as it can, so a failure points at one rule. The last test calls decodePrefix directly,
 * since it asks how far decoding goes rather than whether the whole stream is valid.
 */
#include "lzfse/Lzfse.h"
#include "support/Fixtures.h"
#include "support/LzfseWriter.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <functional>

using brindle::lzfse::DecodeError;
using fixtures::LzfseBlockFields;
using Kind = DecodeError::Kind;
using Mutation = std::function<void(LzfseBlockFields &)>;

// Lets a Kind travel through QTest::addColumn and QFETCH in malformedStreams. It has to stand
// outside any namespace and ahead of that use.
Q_DECLARE_METATYPE(DecodeError::Kind)

namespace {

constexpr qsizetype kGuard = 64;
// Not zero, because many streams here hold zero bytes and a stray zero written past the end would
// then go unnoticed.
constexpr char kGuardByte = char(0xA5);

// On success only output is filled, and kind keeps its initial Malformed, so it means something
// only when ok is false. On failure output stays empty.
struct Outcome {
    bool ok = false;
    QByteArray output;
    Kind kind = Kind::Malformed;
    QByteArray message;
    bool guardIntact = true; // nothing written past the capacity
};

// Decodes into a buffer of `capacity` bytes followed by guard bytes that the
// decoder must leave alone.
Outcome decodeStream(const QByteArray &stream, qsizetype capacity)
{
    // The decoder is told only of `capacity`, but the guard belongs to the same allocation, so a
    // short overrun changes known bytes instead of foreign memory.
    QByteArray buffer(capacity + kGuard, kGuardByte);
    auto *dst = reinterpret_cast<uint8_t *>(buffer.data());
    Outcome o;
    // Only DecodeError becomes an Outcome. An exception of another type leaves this function and
    // fails the test.
    try {
        const size_t n = brindle::lzfse::decode(reinterpret_cast<const uint8_t *>(stream.constData()),
                                                size_t(stream.size()), dst, size_t(capacity));
        o.ok = true;
        o.output = buffer.left(qsizetype(n));
    } catch (const DecodeError &e) {
        o.kind = e.kind();
        o.message = e.what();
    }
    // Compared after a failure as well as after a success, since a decoder may write too far
    // before it throws.
    o.guardIntact = buffer.mid(capacity) == QByteArray(kGuard, kGuardByte);
    return o;
}

QByteArray sha256Hex(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

// An unreadable file and an empty one both give an empty array, so callers that need the contents
// check for that themselves.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Low byte first: le16(9) is 09 00, and le16(0xFFFF) is FF FF.
QByteArray le16(uint16_t v)
{
    return QByteArray(1, char(v & 0xFF)) + char(v >> 8);
}

// What remains of short input is one block, an 8-byte header and the bytes, so blocks can be
// strung together and kEnd added once at the very end.
QByteArray bvxRaw(const QByteArray &bytes)
{
    return fixtures::lzfseUncompressedStream(bytes).chopped(4); // without its bvx$
}

// kEnd closes a whole stream, kLzvnEnd only the opcodes inside one bvxn block. A valid stream
// ending in an LZVN block therefore carries both, the inner one first.
const QByteArray kEnd = fixtures::lzfseEndOfStream();
const QByteArray kLzvnEnd = fixtures::lzvnEndOfStream();

// A bvx1/bvx2 block that decodes to "ABBAABB": four literals from a
// two-symbol table (one bit each), then L=4, M=3 and D=4 plus one extra bit.
LzfseBlockFields abbaBlock()
{
    LzfseBlockFields f;
    f.rawSize = 7;
    f.literalCount = 4;
    f.matchCount = 1;
    // The two symbols share the 1024 literal states evenly: 0 to 511 yield A, 512 to 1023 yield B.
    // Half the states each is what makes a symbol cost one bit.
    f.literalFrequencies['A'] = 512;
    f.literalFrequencies['B'] = 512;
    // The four interleaved starting states yield A, B, B, A in that order. Each then reads a zero
    // bit and lands in state 0, where the decoder insists that every stream ends.
    f.literalState = {0, 512, 512, 0};
    f.literalPayload = QByteArray(1, '\0');
    // A bit count is zero or negative and tells how many top bits of the last byte are padding: 8
    // - 4 leaves the four bits that the literals read.
    f.literalBits = -4;
    // With all 64 states on one symbol the state never moves and no bits are read. The same holds
    // for M and for the 256 states of D, so only D's extra bit comes from the payload.
    f.lFrequencies[4] = 64;
    f.mFrequencies[3] = 64;
    f.dFrequencies[4] = 256;
    f.lmdPayload = QByteArray(8, '\0') + QByteArray(1, '\0'); // the encoder's 8-byte lead, then the one bit
    // Seven padding bits leave one bit, a zero, so D is 4 + 0. Three bytes copied from four back,
    // after ABBA, give ABB and the 7 bytes of rawSize.
    f.lmdBits = -7;
    return f;
}

QByteArray block(bool v2, const LzfseBlockFields &f)
{
    return v2 ? fixtures::lzfseV2Block(f) : fixtures::lzfseV1Block(f);
}

// The change is made to a fresh set of fields before the block is written, so sizes the writer
// derives follow it. A wrong size in the header itself needs patched() instead. An empty `mutate`
// leaves the block valid.
QByteArray abbaStream(bool v2, const Mutation &mutate = {})
{
    LzfseBlockFields f = abbaBlock();
    if (mutate)
        mutate(f);
    return block(v2, f) + kEnd;
}

// Works on its own copy and keeps the length, so the bytes after the patch stay at their offsets.
QByteArray patched(QByteArray data, qsizetype at, const QByteArray &bytes)
{
    data.replace(at, bytes.size(), bytes);
    return data;
}

// sha256 is "-" for a corrupted vector, and that mark decides which of the two vector tests takes
// the row. Otherwise it must be lowercase hex, the form sha256Hex returns.
struct VectorRow {
    QString name;
    QString rawSize;
    QByteArray sha256;
};

QList<VectorRow> vectorRows(const QString &tsv)
{
    QList<VectorRow> rows;
    const QList<QByteArray> lines = readFile(tsv).split('\n');
    // Starts at 1 to pass over the heading. Lines with fewer than three cells, such as the empty
    // one after the last newline, are dropped, and an unreadable file simply gives no rows.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> cells = lines[i].split('\t');
        if (cells.size() >= 3)
            rows.append({QString::fromUtf8(cells[0]), QString::fromUtf8(cells[1]), cells[2]});
    }
    return rows;
}

// Bytes that do not compress, the same for the same seed.
QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, '\0');
    QRandomGenerator random(seed);
    for (char &c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

} // namespace

class TestLzfse : public QObject {
    Q_OBJECT

private slots:
    void referenceVectors_data();
    void referenceVectors();
    void corruptReferenceVectors_data();
    void corruptReferenceVectors();
    void uncompressedWriterRoundTrip_data();
    void uncompressedWriterRoundTrip();
    void handMadeStreams_data();
    void handMadeStreams();
    void malformedStreams_data();
    void malformedStreams();
    void prefixStopsAfterTheBlockThatReachesIt_data();
    void prefixStopsAfterTheBlockThatReachesIt();
};

void TestLzfse::referenceVectors_data()
{
    REQUIRE_TESTDATA(tsv, "lzfse/vectors.tsv");
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qsizetype>("rawSize");
    QTest::addColumn<QByteArray>("sha256");
    // Cuts the file name off the path, so the vectors are looked up beside vectors.tsv.
    const QString dir = tsv.section('/', 0, -2) + '/';
    int rows = 0;
    for (const VectorRow &r : vectorRows(tsv)) {
        if (r.sha256 == "-")
            continue;
        QTest::newRow(qPrintable(r.name)) << dir << r.name << qsizetype(r.rawSize.toLongLong()) << r.sha256;
        ++rows;
    }
    // Guards against a table left empty by an unreadable or changed list, with which no vector
    // would be decoded at all.
    QVERIFY2(rows > 0, "vectors.tsv lists no valid vector");
}

// Byte-exact in a buffer of exactly the size, the same in a roomy one (where
// the chunked copies run to the end), and a capacity error one byte short.
void TestLzfse::referenceVectors()
{
    QFETCH(QString, dir);
    QFETCH(QString, name);
    QFETCH(qsizetype, rawSize);
    QFETCH(QByteArray, sha256);
    const QByteArray stream = readFile(dir + name + ".lzfse");
    QVERIFY(!stream.isEmpty());

    const Outcome exact = decodeStream(stream, rawSize);
    QVERIFY2(exact.ok, exact.message.constData());
    QCOMPARE(exact.output.size(), rawSize);
    QCOMPARE(sha256Hex(exact.output), sha256);
    QVERIFY(exact.guardIntact);
    // The .raw file is optional. Without it the size and the hash alone vouch for the output.
    if (QFile::exists(dir + name + ".raw"))
        QVERIFY(exact.output == readFile(dir + name + ".raw"));

    const Outcome roomy = decodeStream(stream, rawSize + 4096);
    QVERIFY2(roomy.ok, roomy.message.constData());
    QCOMPARE(sha256Hex(roomy.output), sha256);

    // An empty vector has no size one byte short, so this part is left out for it.
    if (rawSize > 0) {
        const Outcome tight = decodeStream(stream, rawSize - 1);
        QVERIFY(!tight.ok);
        QCOMPARE(tight.kind, Kind::CapacityExceeded);
        QVERIFY(tight.message.contains("more than the buffer holds"));
        QVERIFY(tight.guardIntact);
    }
}

void TestLzfse::corruptReferenceVectors_data()
{
    REQUIRE_TESTDATA(tsv, "lzfse/vectors.tsv");
    QTest::addColumn<QString>("path");
    const QString dir = tsv.section('/', 0, -2) + '/';
    int rows = 0;
    for (const VectorRow &r : vectorRows(tsv)) {
        if (r.sha256 != "-")
            continue;
        QTest::newRow(qPrintable(r.name)) << dir + r.name + ".lzfse";
        ++rows;
    }
    QVERIFY2(rows > 0, "vectors.tsv lists no corrupted vector");
}

void TestLzfse::corruptReferenceVectors()
{
    QFETCH(QString, path);
    const QByteArray stream = readFile(path);
    QVERIFY(!stream.isEmpty());
    // At 32 MiB the room is generous, so that a damaged stream is refused as Malformed and does
    // not run into the capacity first.
    const Outcome o = decodeStream(stream, 32 << 20);
    QVERIFY(!o.ok);
    QCOMPARE(o.kind, Kind::Malformed);
    QVERIFY(o.guardIntact);
}

void TestLzfse::uncompressedWriterRoundTrip_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<qsizetype>("blockSize");
    QTest::addColumn<qsizetype>("blocks");
    // 300000 bytes fill four blocks of 65536 and part of a fifth; 40000 bytes fill 40 blocks of
    // 999 and leave 40 bytes for block 41. Empty input still gets one block.
    const QByteArray noise = randomBytes(300000, 7);
    QTest::newRow("empty: one empty block") << QByteArray() << qsizetype(65536) << qsizetype(1);
    QTest::newRow("one byte") << QByteArray("x") << qsizetype(65536) << qsizetype(1);
    QTest::newRow("exactly one block") << noise.left(100) << qsizetype(100) << qsizetype(1);
    QTest::newRow("one byte into a second block") << noise.left(101) << qsizetype(100) << qsizetype(2);
    QTest::newRow("default block size") << noise << qsizetype(65536) << qsizetype(5);
    QTest::newRow("many small blocks") << noise.left(40000) << qsizetype(999) << qsizetype(41);
}

void TestLzfse::uncompressedWriterRoundTrip()
{
    QFETCH(QByteArray, raw);
    QFETCH(qsizetype, blockSize);
    QFETCH(qsizetype, blocks);
    const QByteArray stream = fixtures::lzfseUncompressedStream(raw, blockSize);
    // Each block adds an 8-byte header and the end marker 4 bytes: 101 bytes in two blocks make
    // 101 + 16 + 4 = 121.
    QCOMPARE(stream.size(), raw.size() + 8 * blocks + 4);
    QVERIFY(stream.startsWith("bvx-"));
    QVERIFY(stream.endsWith("bvx$"));
    // Counts the magic anywhere in the stream, data included. The fixed seed keeps the noise, and
    // so the count, the same in every run.
    QCOMPARE(stream.count("bvx-"), blocks);
    const Outcome o = decodeStream(stream, raw.size());
    QVERIFY2(o.ok, o.message.constData());
    QVERIFY(o.output == raw);
}

// Hand-made streams that are valid, each using one opcode or block kind.
void TestLzfse::handMadeStreams_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QByteArray>("expected");
    using fixtures::lzvnBlock;

    // E3 takes three literals. 38 01 copies 10 bytes from distance 1, F5 copies 5 more at the same
    // distance, and 46 takes the literal x and then copies 3 bytes, again at distance 1. That
    // makes 3 + 10 + 5 + 1 + 3 = 22.
    QTest::newRow("lzvn: literals, overlapping match, previous distance, pre_d") << lzvnBlock(22,
                                                                                              QByteArray("\xE3"
                                                                                                         "abc"
                                                                                                         "\x38\x01"
                                                                                                         "\xF5"
                                                                                                         "\x46"
                                                                                                         "x",
                                                                                                         9)
                                                                                                  + kLzvnEnd)
            + kEnd
                                                                                 << QByteArray("abc"
                                                                                               "cccccccccc"
                                                                                               "ccccc"
                                                                                               "x"
                                                                                               "xxx");
    // The low two bits of 0D belong to the match length, 1 + 3 = 4, and the rest is the distance,
    // 0D >> 2 = 3. Length 4 at distance 3 overlaps its own output and gives abca.
    QTest::newRow("lzvn: medium distance") << lzvnBlock(7,
                                                        QByteArray("\xE3"
                                                                   "abc"
                                                                   "\xA0\x0D\x00",
                                                                   7)
                                                            + kLzvnEnd)
            + kEnd << QByteArray("abcabca");
    // 07 03 00 copies 3 bytes from distance 3. E0 00 takes 0 + 16 literals and F0 01 copies 1 + 16
    // = 17 bytes, still at distance 3, so def repeats five times and de follows.
    QTest::newRow("lzvn: large distance, large literal, large match") << lzvnBlock(6 + 16 + 17,
                                                                                   QByteArray("\xE3"
                                                                                              "abc"
                                                                                              "\x07\x03\x00"
                                                                                              "\xE0\x00"
                                                                                              "0123456789abcdef"
                                                                                              "\xF0\x01",
                                                                                              27)
                                                                                       + kLzvnEnd)
            + kEnd
                                                                      << QByteArray("abcabc"
                                                                                    "0123456789abcdef"
                                                                                    "defdefdefdefdef"
                                                                                    "de");
    QTest::newRow("lzvn: nops are skipped") << lzvnBlock(2,
                                                         QByteArray("\x0E\xE2"
                                                                    "hi"
                                                                    "\x16",
                                                                    5)
                                                             + kLzvnEnd)
            + kEnd << QByteArray("hi");
    QTest::newRow("lzvn: empty block") << lzvnBlock(0, kLzvnEnd) + kEnd << QByteArray();
    // 17 05 00 copies 5 bytes from distance 5. The block has no output of its own yet, so matches
    // must be able to reach what earlier blocks wrote.
    QTest::newRow("lzvn: match into an earlier block")
        << bvxRaw("hello") + lzvnBlock(5, QByteArray("\x17\x05\x00", 3) + kLzvnEnd) + kEnd << QByteArray("hellohello");
    QTest::newRow("anything after bvx$ is ignored") << bvxRaw("abc") + kEnd + "bvx-garbage" << QByteArray("abc");

    // Both block kinds are written from the same fields, so every case here has to decode alike
    // from either header.
    for (const bool v2 : {false, true}) {
        const char *kind = v2 ? "bvx2" : "bvx1";
        QTest::newRow(qPrintable(QString("%1: literals and a match").arg(kind)))
            << abbaStream(v2) << QByteArray("ABBAABB");
        QTest::newRow(qPrintable(QString("%1: no lead bytes before the L/M/D bits").arg(kind)))
            << abbaStream(v2, [](LzfseBlockFields &f) { f.lmdPayload = QByteArray(1, '\0'); }) << QByteArray("ABBAABB");
        QTest::newRow(qPrintable(QString("%1: tables that need no bits, empty payloads").arg(kind))) << abbaStream(
            v2, [](LzfseBlockFields &f) {
                // Four Z literals and a match of 10 at distance 1 make the 14 bytes. Each table
                // has a single symbol, and these symbols carry no extra bits, so both payloads can
                // be empty.
                f.rawSize = 14;
                f.literalFrequencies = {};
                f.literalFrequencies['Z'] = 1024;
                f.literalState = {};
                f.literalPayload.clear();
                f.literalBits = 0;
                f.mFrequencies = {};
                f.mFrequencies[10] = 64;
                f.dFrequencies = {};
                f.dFrequencies[1] = 256;
                f.lmdPayload.clear();
                f.lmdBits = 0;
            }) << QByteArray(14, 'Z');
        // The match has length 3 and distance 7, which is exactly the first byte of the block
        // before it: ABB is copied from the start of ABBAABB.
        QTest::newRow(qPrintable(QString("%1: then an LZVN match into it").arg(kind))) << block(v2, abbaBlock())
                + lzvnBlock(3, QByteArray("\x07\x07\x00", 3) + kLzvnEnd) + kEnd << QByteArray("ABBAABBABB");
    }
}

void TestLzfse::handMadeStreams()
{
    QFETCH(QByteArray, stream);
    QFETCH(QByteArray, expected);
    const Outcome o = decodeStream(stream, 4096);
    QVERIFY2(o.ok, o.message.constData());
    QCOMPARE(o.output, expected);
    // A second pass with no byte to spare, as a decoder may copy in larger steps when there is
    // room and must not do so here.
    const Outcome exact = decodeStream(stream, expected.size());
    QVERIFY2(exact.ok, exact.message.constData());
    QCOMPARE(exact.output, expected);
    QVERIFY(exact.guardIntact);
}

// Each case breaks one thing in an otherwise valid stream.
void TestLzfse::malformedStreams_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<qsizetype>("capacity");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QByteArray>("reason");
    using fixtures::lzvnBlock;
    // `reason` need only be a part of the decoder's message. The default capacity is far more than
    // these streams produce, so only cases that pass their own capacity can fail for lack of room.
    auto bad = [](const QString &name, const QByteArray &stream, const char *reason, Kind kind = Kind::Malformed,
                  qsizetype capacity = 4096) {
        QTest::newRow(qPrintable(name)) << stream << capacity << kind << QByteArray(reason);
    };

    bad("empty input", QByteArray(), "missing end-of-stream");
    bad("truncated magic", "bvx", "missing end-of-stream");
    bad("unknown magic", QByteArray("bvx3") + bvxRaw("abc").mid(4) + kEnd, "unknown block magic");
    bad("missing bvx$", bvxRaw("abc"), "missing end-of-stream");
    bad("bvx$ cut short", bvxRaw("abc") + "bvx", "missing end-of-stream");
    bad("bvx-: truncated header", QByteArray("bvx-\x03\x00", 6), "truncated uncompressed block header");
    bad("bvx-: bytes past the end of the input", bvxRaw("abc").chopped(1), "uncompressed block runs past the end");
    bad("bvx-: more than the capacity", bvxRaw("abc") + kEnd, "more than the buffer holds", Kind::CapacityExceeded, 2);
    // The first block fills the three bytes exactly, and the single byte of the second is the one
    // too many.
    bad("bvx-: second block past the capacity", bvxRaw("abc") + bvxRaw("d") + kEnd, "more than the buffer holds",
        Kind::CapacityExceeded, 3);

    const QByteArray lzvnAbc = QByteArray("\xE3"
                                          "abc",
                                          4);
    bad("bvxn: truncated header", QByteArray("bvxn\x03\x00\x00\x00", 8), "truncated bvxn header");
    bad("bvxn: payload past the end of the input", lzvnBlock(3, lzvnAbc + kLzvnEnd).chopped(1),
        "bvxn payload runs past the end");
    bad("bvxn: more than the capacity", lzvnBlock(3, lzvnAbc + kLzvnEnd) + kEnd, "more than the buffer holds",
        Kind::CapacityExceeded, 2);
    bad("lzvn: undefined opcode 0x70", lzvnBlock(6, lzvnAbc + "\x70" + kLzvnEnd) + kEnd, "undefined LZVN opcode");
    bad("lzvn: undefined opcode 0x1e", lzvnBlock(6, lzvnAbc + "\x1E" + kLzvnEnd) + kEnd, "undefined LZVN opcode");
    // 00 04 asks for distance 4 when only the three bytes of abc are there, the smallest distance
    // that is too large.
    bad("lzvn: distance before the start", lzvnBlock(6, lzvnAbc + QByteArray("\x00\x04", 2) + kLzvnEnd) + kEnd,
        "before the start of the output");
    // The valid twin in handMadeStreams uses distance 5, the length of hello; 6 is one byte too
    // far even when earlier blocks count.
    bad("lzvn: distance before the start of an earlier block",
        bvxRaw("hello") + lzvnBlock(5, QByteArray("\x17\x06\x00", 3) + kLzvnEnd) + kEnd,
        "before the start of the output");
    bad("lzvn: zero distance", lzvnBlock(6, lzvnAbc + QByteArray("\x00\x00", 2) + kLzvnEnd) + kEnd,
        "LZVN match without a distance");
    // F3 reuses the previous distance, but so far the block has only had literals.
    bad("lzvn: previous distance before any", lzvnBlock(6, lzvnAbc + "\xF3" + kLzvnEnd) + kEnd,
        "LZVN match without a distance");
    bad("lzvn: data after the end opcode", lzvnBlock(3, lzvnAbc + kLzvnEnd + "\x0E") + kEnd,
        "end-of-stream opcode not at the end");
    bad("lzvn: end opcode cut short", lzvnBlock(3, lzvnAbc + kLzvnEnd.left(5)) + kEnd,
        "end-of-stream opcode not at the end");
    bad("lzvn: no end opcode", lzvnBlock(3, lzvnAbc) + kEnd, "ends without its end-of-stream opcode");
    bad("lzvn: more bytes than n_raw", lzvnBlock(2, lzvnAbc + kLzvnEnd) + kEnd,
        "produces more bytes than it announces");
    bad("lzvn: fewer bytes than n_raw", lzvnBlock(4, lzvnAbc + kLzvnEnd) + kEnd,
        "produces fewer bytes than it announces");
    // 07 needs two distance bytes, and the payload ends right after the opcode, before any
    // end-of-stream opcode.
    bad("lzvn: opcode cut short", lzvnBlock(3, lzvnAbc + "\x07") + kEnd, "truncated LZVN opcode");
    // EF announces 15 literals, while abc and the 8-byte end opcode leave only 11 bytes in the
    // payload.
    bad("lzvn: literals past the payload",
        lzvnBlock(15,
                  QByteArray("\xEF"
                             "abc",
                             4)
                      + kLzvnEnd)
            + kEnd,
        "literals run past the end of the payload");

    struct FieldCase {
        const char *name;
        const char *reason;
        Mutation mutate;
    };
    // Setting bit 0 of lmdPayload[8] turns D into 4 + 1 = 5, one more than the four literals
    // written. An lState of 5 stays 5 to the end, since its table reads no bits. A prepended byte
    // leaves 72 unused bits, above the 64 allowed. 40004 is a multiple of four, so it trips the
    // limit on literals and not the check for multiples.
    const FieldCase fieldCases[] = {
        {"distance before the start", "before the start of the output",
         [](LzfseBlockFields &f) { f.lmdPayload[8] = 1; }},
        {"first distance repeats a previous one", "repeats a distance before giving one",
         [](LzfseBlockFields &f) {
             f.dFrequencies = {};
             // D symbol 0 means the previous distance, which the first match of a block does not
             // have. It reads no extra bits, so the payload is cut to its 8 lead bytes without
             // padding.
             f.dFrequencies[0] = 256;
             f.lmdPayload = QByteArray(8, '\0');
             f.lmdBits = 0;
         }},
        {"L/M/D stream ends in a nonzero state", "L/M/D stream ends in a nonzero state",
         [](LzfseBlockFields &f) { f.lState = 5; }},
        {"literal stream ends in a nonzero state", "literal stream ends in a nonzero state",
         [](LzfseBlockFields &f) { f.literalState[0] = 1; }},
        {"more literals used than announced", "more literals than it announces",
         [](LzfseBlockFields &f) {
             f.lFrequencies = {};
             f.lFrequencies[5] = 64;
             // Raised to 5 + 3 = 8 to agree with the longer L, which leaves the fifth literal, one
             // more than the four announced, as the only fault.
             f.rawSize = 8;
         }},
        {"n_raw one more than produced", "fewer bytes than it announces", [](LzfseBlockFields &f) { f.rawSize = 8; }},
        {"n_raw one less than produced", "more bytes than it announces", [](LzfseBlockFields &f) { f.rawSize = 6; }},
        {"more than 64 bits left over", "L/M/D stream length does not match its bits",
         [](LzfseBlockFields &f) { f.lmdPayload.prepend('\0'); }},
        {"nonzero bits left over", "L/M/D stream length does not match its bits",
         [](LzfseBlockFields &f) { f.lmdPayload[7] = 1; }},
        {"nonzero padding bits", "nonzero padding bits", [](LzfseBlockFields &f) { f.lmdPayload[8] = char(0x80); }},
        {"literal stream short of bits", "literal stream length does not match its bits",
         [](LzfseBlockFields &f) { f.literalBits = -5; }},
        {"literal stream missing", "literal stream length does not match its bits",
         [](LzfseBlockFields &f) {
             f.literalPayload.clear();
             f.literalBits = 0;
         }},
        {"L/M/D stream short of bits", "L/M/D stream length does not match its bits",
         [](LzfseBlockFields &f) {
             f.lmdPayload.clear();
             f.lmdBits = 0;
         }},
        {"padding claimed in an empty payload", "empty payload claims padding bits",
         [](LzfseBlockFields &f) {
             f.lmdPayload.clear();
             f.lmdBits = -1;
         }},
        {"more literals than a block may hold", "more literals in a block than the format allows",
         [](LzfseBlockFields &f) { f.literalCount = 40004; }},
        {"literal count not a multiple of four", "literal count not a multiple of 4",
         [](LzfseBlockFields &f) { f.literalCount = 5; }},
        {"L state out of range", "L, M or D state out of range", [](LzfseBlockFields &f) { f.lState = 64; }},
        {"D state out of range", "L, M or D state out of range", [](LzfseBlockFields &f) { f.dState = 256; }},
        {"L frequencies short of the state count", "bad L frequency table",
         [](LzfseBlockFields &f) { f.lFrequencies[4] = 63; }},
        {"literal frequencies over the state count", "bad literal frequency table",
         [](LzfseBlockFields &f) { f.literalFrequencies['C'] = 1; }},
        {"D frequencies over the state count", "bad D frequency table",
         [](LzfseBlockFields &f) { f.dFrequencies[5] = 1; }},
    };
    for (const bool v2 : {false, true}) {
        const QString kind = v2 ? "bvx2: " : "bvx1: ";
        for (const FieldCase &c : fieldCases)
            bad(kind + c.name, abbaStream(v2, c.mutate), c.reason);
        const QByteArray good = abbaStream(v2);
        // The length without the end marker, so that cutting one byte more takes it from the
        // block's own payload.
        const qsizetype blockSize = good.size() - kEnd.size();
        // 20 bytes end inside the fixed 32-byte part of a bvx2 header, and 100 bytes end inside
        // the frequency tables of the bvx1 header.
        bad(kind + "truncated header", good.left(v2 ? 20 : 100),
            v2 ? "truncated bvx2 header" : "truncated bvx1 header");
        bad(kind + "payload past the end of the input", good.left(blockSize - 1), "block payload runs past the end");
        bad(kind + "more than the capacity", good, "more than the buffer holds", Kind::CapacityExceeded, 6);
        // The 7-byte block would fit into 9 bytes by itself, but abc has already used three of
        // them: what counts is the room left, not the total.
        bad(kind + "after a block that filled the capacity", bvxRaw("abc") + good, "more than the buffer holds",
            Kind::CapacityExceeded, 9);
    }
    // Tried with bvx1 only, because bvx2 packs a literal state into 10 bits, which cannot hold
    // 1024, and the bit count below into 3 bits, which cannot hold -8.
    bad("bvx1: literal state out of range", abbaStream(false, [](LzfseBlockFields &f) { f.literalState[1] = 1024; }),
        "literal state out of range");
    // The total payload size sits at offset 8, after the magic and the raw size. The true value is
    // 1 literal byte + 9 L/M/D bytes = 10.
    bad("bvx1: payload size differs from its parts", patched(abbaStream(false), 8, le16(9)),
        "payload size differs from its parts");
    bad("bvx1: bit count out of range", abbaStream(false, [](LzfseBlockFields &f) { f.lmdBits = -8; }),
        "bit count out of range");
    // The bvx2 header size is the low half of the third packed word.
    const QByteArray v2 = abbaStream(true);
    // The casts to uint8_t matter: a plain char of 0x80 or more could be negative and would spoil
    // the upper byte.
    const uint16_t headerSize = uint16_t(uint8_t(v2[24]) | uint8_t(v2[25]) << 8);
    // One below the 32 bytes that precede the frequency table.
    bad("bvx2: header size below the fixed part", patched(v2, 24, le16(31)), "header size too small");
    bad("bvx2: header size one byte short of the table", patched(v2, 24, le16(headerSize - 1)), "frequency table");
    bad("bvx2: header size one byte past the table", patched(v2, 24, le16(headerSize + 1)), "frequency table");
    bad("bvx2: header size past the end of the input", patched(v2, 24, le16(0xFFFF)), "header runs past the end");
}

void TestLzfse::malformedStreams()
{
    QFETCH(QByteArray, stream);
    QFETCH(qsizetype, capacity);
    QFETCH(Kind, kind);
    QFETCH(QByteArray, reason);
    const Outcome o = decodeStream(stream, capacity);
    QVERIFY2(!o.ok, qPrintable("decoded to " + o.output.toHex()));
    QCOMPARE(o.kind, kind);
    // Checks the reason as well as the kind, so a stream turned down for some other fault than the
    // intended one does not pass.
    QVERIFY2(o.message.contains(reason), o.message.constData());
    QVERIFY(o.guardIntact);
}

// The stream is five blocks of 100 bytes. Decoding stops only between blocks, so `produced` is
// `wanted` rounded up to the next hundred, and at most the 500 bytes there are.
void TestLzfse::prefixStopsAfterTheBlockThatReachesIt_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<qsizetype>("wanted");
    QTest::addColumn<qsizetype>("produced");
    const QByteArray raw = randomBytes(500, 11);
    const QByteArray stream = fixtures::lzfseUncompressedStream(raw, 100);
    QTest::newRow("one byte: the first block") << stream << qsizetype(1) << qsizetype(100);
    QTest::newRow("a block's end exactly") << stream << qsizetype(100) << qsizetype(100);
    QTest::newRow("one byte into the next block") << stream << qsizetype(101) << qsizetype(200);
    QTest::newRow("more than the stream holds") << stream << qsizetype(10000) << qsizetype(500);
    // What lies past the blocks it needs is never looked at.
    const QByteArray firstBlock = stream.left(8 + 100);
    QTest::newRow("garbage after the first block")
        << firstBlock + QByteArray("garbage!") << qsizetype(80) << qsizetype(100);
    QTest::newRow("no end marker after it") << firstBlock << qsizetype(80) << qsizetype(100);
}

void TestLzfse::prefixStopsAfterTheBlockThatReachesIt()
{
    QFETCH(QByteArray, stream);
    QFETCH(qsizetype, wanted);
    QFETCH(qsizetype, produced);
    // The same size and seed as in the _data slot, so these are the very bytes the stream was made
    // from.
    const QByteArray raw = randomBytes(500, 11);
    QByteArray out(500, '\0');
    // `wanted` is a goal and not a limit: asking for 1 byte writes 100. The buffer therefore has
    // room for the whole stream, and its full size is passed separately.
    const size_t n =
        brindle::lzfse::decodePrefix(reinterpret_cast<const uint8_t *>(stream.constData()), size_t(stream.size()),
                                     reinterpret_cast<uint8_t *>(out.data()), size_t(out.size()), size_t(wanted));
    QCOMPARE(qsizetype(n), produced);
    QCOMPARE(out.left(produced), raw.left(produced));
}

QTEST_GUILESS_MAIN(TestLzfse)
#include "TestLzfse.moc"
