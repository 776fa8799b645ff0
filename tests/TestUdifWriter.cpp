// UDIF disk images written from planned volumes, checked by readers nobody
// here wrote: dmg2img converts each back to the raw disk, and 7-Zip tests
// its checksums, lists it and extracts the disk again.

#include "dmg/UdifWriter.h"

#include "platform/Error.h"

#include "support/Fixtures.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using namespace brindle;

namespace {

// Plans small volumes in memory, has dmg::writeUdif() turn them into disk images, and checks the
// result from outside. A PlannedVolume gathers two things side by side: the pieces handed to the
// writer and the bytes a reader should give back. rawDiskProblem() streams a reader's output
// against those bytes, while sevenZipTestProblem() judges the checksums. The remaining tests
// expect an Error for changed inputs, unsound plans, occupied paths and a full disk, and then look
// at what was left behind.
constexpr quint64 mebibyte = 1 << 20;

// Gives bytes that hardly compress, so a size limit on the image stays meaningful for dense data.
// The fixed seed makes the same bytes on each run, so a failure can be repeated.
QByteArray randomBytes(qsizetype length, quint32 seed)
{
    QByteArray bytes(length, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    // One 32-bit draw per byte, of which the low eight bits are kept. The loop must cover the
    // whole array, which starts out uninitialised.
    for (qsizetype i = 0; i < length; ++i)
        bytes[i] = char(generator.generate() & 0xff);
    return bytes;
}

// Gives bytes that compress well. The seed multiplies the line number, so seed 4 counts 0, 4, 8
// and texts of different seeds can be told apart when a reader puts a piece in the wrong place.
QByteArray textBytes(qsizetype length, int seed)
{
    QByteArray bytes;
    for (int line = 0; bytes.size() < length; ++line)
        bytes += QByteArray("line ") + QByteArray::number(line * seed) + " of a compressible stretch\n";
    // The loop adds whole lines and may overshoot, so the last line is cut to reach exactly the
    // length asked for.
    bytes.truncate(length);
    return bytes;
}

// A volume planned in the test, beside the bytes it stands for: its
// stretches with contents by offset, zeros everywhere else.
class PlannedVolume {
public:
    PlannedVolume(QString folder, quint64 size)
        : m_folder(std::move(folder))
    {
        // The size is set apart from the pieces, and nothing here checks that they fit in it or
        // stay clear of each other. The tests of unsound plans depend on that.
        image.size = size;
    }

    void bytes(quint64 offset, const QByteArray &data)
    {
        dmg::VolumePiece piece;
        piece.kind = dmg::VolumePiece::Kind::Bytes;
        piece.offset = offset;
        piece.length = quint64(data.size());
        piece.bytes = data;
        image.pieces.push_back(piece);
        // Kept by offset, so a plan that is to be read back needs a different offset for each
        // stretch with contents.
        expected[offset] = data;
    }

    // `length` bytes from `fileOffset` of a new file holding `contents`.
    QString file(quint64 offset, const QByteArray &contents, quint64 fileOffset, quint64 length)
    {
        const QString path = m_folder + QStringLiteral("/file%1").arg(++m_files);
        fixtures::writeFile(path, contents);
        // Size, device and inode are noted now, while the file is as planned. The tests that
        // change the file afterwards rely on the plan still holding these older values.
        struct stat info { };
        ::lstat(QFile::encodeName(path).constData(), &info);
        dmg::VolumePiece piece;
        piece.kind = dmg::VolumePiece::Kind::FileRange;
        piece.offset = offset;
        piece.length = length;
        piece.path = path;
        piece.fileOffset = fileOffset;
        // The size of the whole file, not of the range taken from it: 1000 for a file of 1000
        // bytes even when the piece takes 600.
        piece.fileSize = quint64(info.st_size);
        piece.device = quint64(info.st_dev);
        piece.inode = quint64(info.st_ino);
        image.pieces.push_back(piece);
        // mid() stops at the end of the contents, so a range running beyond its file yields fewer
        // bytes than `length`. Only a plan that must be refused does this, and its expected bytes
        // are not read.
        expected[offset] = contents.mid(qsizetype(fileOffset), qsizetype(length));
        return path;
    }

    // Adds nothing to `expected`, because the comparison starts from zeros. A stretch given as
    // zeros and one left out of the plan should therefore read back alike.
    void zeros(quint64 offset, quint64 length)
    {
        dmg::VolumePiece piece;
        piece.kind = dmg::VolumePiece::Kind::Zeros;
        piece.offset = offset;
        piece.length = length;
        image.pieces.push_back(piece);
    }

    // The disk as readers give it back: the volume padded to whole sectors.
    quint64 diskBytes() const { return (image.size + 511) / 512 * 512; }

    dmg::VolumeImage image;
    std::map<quint64, QByteArray> expected;

private:
    QString m_folder;
    // Counted up before use, so the files of one volume are file1, file2 and so on, and no two
    // pieces share a file.
    int m_files = 0;
};

using Plan = std::function<void(PlannedVolume &)>;

// Both programs have to be on the search path. Tests that need them skip when either is missing,
// rather than fail.
bool haveReaders()
{
    return !QStandardPaths::findExecutable(QStringLiteral("dmg2img")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("7zz")).isEmpty();
}

// Runs a reader whose standard output is the raw disk and compares it, as
// it streams, with the plan; empty when they match.
QString rawDiskProblem(const QString &program, const QStringList &arguments, const PlannedVolume &plan)
{
    QProcess reader;
    // Standard output is the disk itself here, so messages on standard error must stay out of it.
    // They are kept for the report if the reader fails.
    reader.setProcessChannelMode(QProcess::SeparateChannels);
    reader.start(program, arguments);
    if (!reader.waitForStarted())
        return program + " does not start";
    // The disk offset of the next byte to arrive. Blocks come in whatever sizes the pipe delivers,
    // so this is what ties a block to its place in the plan.
    quint64 at = 0;
    QString problem;
    // Each block read is held against the plan's bytes for the same stretch.
    const auto check = [&](const QByteArray &got) {
        QByteArray want(got.size(), '\0');
        const quint64 end = at + quint64(got.size());
        for (const auto &[offset, bytes] : plan.expected) {
            // The overlap of block and stretch. With 20000 bytes planned at 8192, a block covering
            // 0 to 16384 gives from 8192 and to 16384, so 8192 bytes are copied. The next block,
            // up to 32768, gives 16384 to 28192 and takes the other 11808 from position 8192 of
            // the stretch. Where the two don't meet, from is not below to, and the unsigned
            // subtraction is not reached.
            const quint64 from = std::max(at, offset);
            const quint64 to = std::min(end, offset + quint64(bytes.size()));
            if (from < to)
                std::memcpy(want.data() + (from - at), bytes.constData() + (from - offset), size_t(to - from));
        }
        if (got != want) {
            // Needs no bound: both arrays have the same length and are known to differ, so the
            // loop stops inside them.
            qsizetype i = 0;
            while (got[i] == want[i])
                ++i;
            problem = QStringLiteral("byte %1 differs").arg(at + quint64(i));
        }
        at = end;
    };
    // The process may end with output still buffered, so the loop goes on until both the process
    // and its bytes are gone. A wait that times out just gives an empty block, which matches
    // trivially.
    while (reader.state() != QProcess::NotRunning || reader.bytesAvailable() > 0) {
        reader.waitForReadyRead(1000);
        // Output is read on after a difference, so that it does not pile up in memory, and the
        // first difference stays the one reported.
        const QByteArray got = reader.readAll(); // what has come so far
        if (problem.isEmpty())
            check(got);
        else
            at += quint64(got.size());
    }
    reader.waitForFinished(-1);
    // Asked before the comparison's result, since a reader that failed explains more in its own
    // words than the first differing byte does.
    if (reader.exitCode() != 0)
        return program + " fails: " + QString::fromLocal8Bit(reader.readAllStandardError());
    if (!problem.isEmpty())
        return problem;
    // Catches what comparing blocks can't: output that stops early matches as far as it goes, and
    // extra zeros past the end match too. A volume of 1000 bytes must give 1024.
    if (at != plan.diskBytes())
        return QStringLiteral("%1 gives %2 bytes, not %3").arg(program).arg(at).arg(plan.diskBytes());
    return {};
}

struct Run {
    int exitCode = -1;
    QString out;
};

Run run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Waits without a time limit. QProcess collects the output meanwhile, so it can be read in one
    // go afterwards.
    process.waitForFinished(-1);
    return {process.exitCode(), QString::fromLocal8Bit(process.readAll())};
}

// 7-Zip tests every chunk and the checksums; a warning counts as a fault.
QString sevenZipTestProblem(const QString &image)
{
    const Run tested = run(QStringLiteral("7zz"), {QStringLiteral("t"), QStringLiteral("-tdmg"), image});
    if (tested.exitCode != 0 || !tested.out.contains(QLatin1String("Everything is Ok"))
        || tested.out.contains(QLatin1String("WARNING"), Qt::CaseInsensitive)
        || tested.out.contains(QLatin1String("ERROR"), Qt::CaseInsensitive))
        return "7zz t: " + tested.out;
    return {};
}

// A file that can't be opened gives the same empty array as an empty file, so callers compare with
// contents that are not empty.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList hiddenOrPartialEntries(const QString &folder)
{
    // Hidden takes in names starting with a dot and System takes in broken links, so a temporary
    // file or a dangling link left by a failed write shows up too. An untouched folder gives an
    // empty list.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

// The tests share one temporary folder, removed with the object, and each works in subfolders
// named for itself. A slot ending in _data supplies the rows for the slot of the same name without
// it.
class TestUdifWriter : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;

    QString freshFolder(const QString &name)
    {
        const QString path = m_folder.filePath(name);
        // The rows of one test reuse the same folder name, and writeUdif() refuses a path that is
        // taken, so the image of the row before has to go first.
        QDir(path).removeRecursively();
        QDir().mkpath(path);
        return path;
    }

private slots:
    void readersAcceptTheImage_data()
    {
        // A plan is stored as a function because the folder for its files exists only once the
        // test runs. The last column is the largest image allowed, which shows whether compression
        // and zero runs take effect.
        QTest::addColumn<Plan>("plan");
        QTest::addColumn<quint64>("size");
        QTest::addColumn<qint64>("mostImageBytes");

        // Mixes the three kinds of piece and leaves gaps, such as 1024 to 8192, that no piece
        // describes. The last piece ends exactly at the volume's end.
        QTest::newRow("a small volume") << Plan([](PlannedVolume &v) {
            v.bytes(0, textBytes(1024, 1));
            v.file(8192, randomBytes(20000, 2), 0, 20000);
            v.zeros(40960, 8192);
            v.bytes(65536 - 512, randomBytes(512, 3));
        }) << quint64(65536) << qint64(64 * 1024);
        QTest::newRow("one whole chunk") << Plan([](PlannedVolume &v) { v.bytes(0, textBytes(mebibyte, 4)); })
                                         << quint64(mebibyte) << qint64(256 * 1024);
        // The file range starts at byte 100 and leaves 77 bytes of the file unused, and it ends
        // 600 bytes past 3 MiB, inside a sector. Its random 3 MiB can't shrink, so the limit
        // leaves under 1 MiB for about 2.7 MB of text.
        QTest::newRow("many chunks, dense and compressible") << Plan([](PlannedVolume &v) {
            v.file(0, randomBytes(3 * mebibyte + 777, 5), 100, 3 * mebibyte + 600);
            v.bytes(3 * mebibyte + 4096, textBytes(2 * mebibyte, 6));
            v.file(5 * mebibyte + 8192, textBytes(700000, 7), 0, 700000);
        }) << quint64(6 * mebibyte + 12345) << qint64(4 * mebibyte);
        // Pieces meet exactly at whole mebibytes, a single byte follows the zeros at 3 MiB, and
        // the two-byte file at 4 MiB - 1 has one byte on either side of the boundary.
        QTest::newRow("pieces on chunk boundaries") << Plan([](PlannedVolume &v) {
            v.bytes(0, randomBytes(mebibyte, 8));
            v.file(mebibyte, textBytes(mebibyte, 9), 0, mebibyte);
            v.zeros(2 * mebibyte, mebibyte);
            v.bytes(3 * mebibyte - 0, randomBytes(1, 10));
            v.file(4 * mebibyte - 1, randomBytes(2, 11), 0, 2);
        }) << quint64(5 * mebibyte) << qint64(2 * mebibyte + 64 * 1024);
        // 3 MiB of zeros arrive as ordinary contents. The 16 KiB limit holds only if they cost
        // next to nothing in the image.
        QTest::newRow("zeros given as bytes and as files") << Plan([](PlannedVolume &v) {
            v.bytes(0, QByteArray(qsizetype(mebibyte), '\0'));
            v.file(mebibyte, QByteArray(qsizetype(2 * mebibyte), '\0'), 0, 2 * mebibyte);
            v.bytes(3 * mebibyte, textBytes(1000, 12));
        }) << quint64(4 * mebibyte) << qint64(16 * 1024);
        QTest::newRow("a volume not of whole sectors")
            << Plan([](PlannedVolume &v) { v.bytes(0, randomBytes(1000, 13)); }) << quint64(1000) << qint64(8192);
        // Almost all of the disk is a gap, and the last piece ends exactly at 2^31. The shift is
        // done in 64 bits because 1 << 31 does not fit a signed int.
        QTest::newRow("a sparse 2 GB disk") << Plan([](PlannedVolume &v) {
            v.bytes(1024, textBytes(4096, 14));
            v.file((quint64(1) << 31) - 4096, randomBytes(4096, 15), 0, 4096);
        }) << (quint64(1) << 31) << qint64(64 * 1024);
    }

    void readersAcceptTheImage()
    {
        QFETCH(Plan, plan);
        QFETCH(quint64, size);
        QFETCH(qint64, mostImageBytes);
        if (!haveReaders())
            QSKIP("dmg2img and 7zz (Debian's dmg2img and 7zip) are not installed");
        const QString folder = freshFolder(QStringLiteral("accept"));
        PlannedVolume volume(folder, size);
        plan(volume);
        const QString image = folder + "/Game.dmg";
        dmg::writeUdif(volume.image, image, image);

        QVERIFY(QFileInfo(image).size() <= mostImageBytes);
        // Writing to /dev/stdout hands the raw disk to the comparison, and -s keeps dmg2img's own
        // messages out of it.
        QVERIFY2(rawDiskProblem(QStringLiteral("dmg2img"), {"-s", image, "/dev/stdout"}, volume).isEmpty(),
                 qPrintable(rawDiskProblem(QStringLiteral("dmg2img"), {"-s", image, "/dev/stdout"}, volume)));
        QVERIFY2(sevenZipTestProblem(image).isEmpty(), qPrintable(sevenZipTestProblem(image)));
        // 7-Zip finds one partition and gives its sectors back.
        const Run listed = run(QStringLiteral("7zz"), {"l", "-slt", "-tdmg", image});
        QCOMPARE(listed.exitCode, 0);
        QVERIFY2(listed.out.contains("Type = Dmg"), qPrintable(listed.out));
        QCOMPARE(listed.out.count("\nPath = "), 2); // the image, then its partition
        QVERIFY2(rawDiskProblem(QStringLiteral("7zz"), {"e", "-so", "-tdmg", image}, volume).isEmpty(),
                 qPrintable(rawDiskProblem(QStringLiteral("7zz"), {"e", "-so", image}, volume)));
    }

    // The readers' verdicts mean something: each checksum, made wrong, is noticed.
    void aWrongChecksumIsNoticed_data()
    {
        QTest::addColumn<qint64>("fromEnd");
        // Distances from the end of the image: 424 and 152 bytes, which are offsets 88 and 360
        // within its last 512 bytes.
        QTest::newRow("the data fork's checksum") << qint64(512 - 88);
        QTest::newRow("the master checksum") << qint64(512 - 360);
    }

    void aWrongChecksumIsNoticed()
    {
        QFETCH(qint64, fromEnd);
        if (!haveReaders())
            QSKIP("dmg2img and 7zz (Debian's dmg2img and 7zip) are not installed");
        const QString folder = freshFolder(QStringLiteral("wrong"));
        PlannedVolume volume(folder, 3 * mebibyte);
        volume.bytes(0, textBytes(qsizetype(2 * mebibyte), 1));
        const QString image = folder + "/Game.dmg";
        dmg::writeUdif(volume.image, image, image);
        // The untouched image has to pass first. Otherwise the failure expected at the end would
        // prove nothing about the changed byte.
        QVERIFY2(sevenZipTestProblem(image).isEmpty(), qPrintable(sevenZipTestProblem(image)));
        QFile file(image);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(file.size() - fromEnd));
        char byte = 0;
        QVERIFY(file.getChar(&byte));
        // getChar() moved the position one byte on, so it is set back to overwrite the byte just
        // read.
        QVERIFY(file.seek(file.size() - fromEnd));
        // Flipping one bit changes the byte whatever its value was, and the file keeps its length.
        QVERIFY(file.putChar(char(byte ^ 0x40)));
        // Closing writes out what QFile still buffers, before 7-Zip opens the image.
        file.close();
        QVERIFY(!sevenZipTestProblem(image).isEmpty());
    }

    void aChangedFileIsRefused_data()
    {
        QTest::addColumn<std::function<void(const QString &)>>("change");
        QTest::newRow("grown") << std::function<void(const QString &)>([](const QString &path) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::Append));
            file.write("more");
        });
        // The new file has the same bytes and size, and exists beside the old one before the
        // rename, so its inode must differ. Size alone can't tell the two apart.
        QTest::newRow("replaced by another file of its size")
            << std::function<void(const QString &)>([](const QString &path) {
                   fixtures::writeFile(path + ".new", readAll(path));
                   QVERIFY(::rename(QFile::encodeName(path + ".new").constData(), QFile::encodeName(path).constData())
                           == 0);
               });
        // Through the link the very same file is still reached, so only looking at the path
        // itself, without following it, shows the change.
        QTest::newRow("replaced by a link") << std::function<void(const QString &)>([](const QString &path) {
            QFile::rename(path, path + ".moved");
            QVERIFY(QFile::link(path + ".moved", path));
        });
        QTest::newRow("removed") << std::function<void(const QString &)>(
            [](const QString &path) { QFile::remove(path); });
    }

    void aChangedFileIsRefused()
    {
        QFETCH(std::function<void(const QString &)>, change);
        const QString folder = freshFolder(QStringLiteral("changed"));
        // The output has its own folder, so the final listing is not mixed up with the volume's
        // input file.
        const QString out = freshFolder(QStringLiteral("changedOut"));
        PlannedVolume volume(folder, 4 * mebibyte);
        volume.bytes(0, textBytes(4096, 1));
        const QString path = volume.file(mebibyte, textBytes(2 * mebibyte, 2), 0, 2 * mebibyte);
        change(path);
        const QString image = out + "/Game.dmg";
        try {
            dmg::writeUdif(volume.image, image, image);
            QFAIL("a changed file was written");
        } catch (const Error &error) {
            // The message has to name the changed file, not only say that writing failed.
            QVERIFY2(error.description().contains(path), qPrintable(error.description()));
        }
        QCOMPARE(hiddenOrPartialEntries(out), QStringList());
    }

    void anUnsoundPlanIsRefused_data()
    {
        QTest::addColumn<Plan>("plan");
        // The first piece covers 0 to 1000 and the second starts at 512, so they share 488 bytes.
        QTest::newRow("overlapping") << Plan([](PlannedVolume &v) {
            v.bytes(0, textBytes(1000, 1));
            v.bytes(512, textBytes(1000, 2));
        });
        QTest::newRow("past the end") << Plan([](PlannedVolume &v) { v.zeros(mebibyte - 10, 20); });
        QTest::newRow("bytes not as long as said") << Plan([](PlannedVolume &v) {
            v.bytes(0, textBytes(1000, 1));
            v.image.pieces.back().length = 2000;
        });
        // The range would end at 1100 in a file of 1000 bytes.
        QTest::newRow("beyond its file") << Plan([](PlannedVolume &v) { v.file(0, textBytes(1000, 1), 500, 600); });
    }

    void anUnsoundPlanIsRefused()
    {
        QFETCH(Plan, plan);
        const QString folder = freshFolder(QStringLiteral("unsound"));
        const QString out = freshFolder(QStringLiteral("unsoundOut"));
        PlannedVolume volume(folder, mebibyte);
        plan(volume);
        QVERIFY_THROWS_EXCEPTION(Error, dmg::writeUdif(volume.image, out + "/Game.dmg", out + "/Game.dmg"));
        QCOMPARE(hiddenOrPartialEntries(out), QStringList());
    }

    void somethingAtThePathIsLeftAlone()
    {
        const QString folder = freshFolder(QStringLiteral("taken"));
        PlannedVolume volume(folder, mebibyte);
        volume.bytes(0, textBytes(4096, 1));
        const QString image = folder + "/Game.dmg";
        fixtures::writeFile(image, "someone's file");
        QVERIFY_THROWS_EXCEPTION(Error, dmg::writeUdif(volume.image, image, image));
        QCOMPARE(readAll(image), QByteArray("someone's file"));
        // Nor is a link there followed.
        QVERIFY(QFile::link(folder + "/elsewhere", folder + "/Link.dmg"));
        QVERIFY_THROWS_EXCEPTION(Error, dmg::writeUdif(volume.image, folder + "/Link.dmg", image));
        // The link points at nothing, so a writer that opened it would create the target. Its
        // absence shows that the link was not followed.
        QVERIFY(!QFileInfo::exists(folder + "/elsewhere"));
    }

    void aFullDiskLeavesNothing()
    {
        const QString mount = m_folder.filePath(QStringLiteral("small"));
        SmallDisk disk(mount, 512 * 1024);
        if (!disk.mounted())
            QSKIP(qPrintable("cannot mount a small tmpfs (needs root): " + disk.error()));
        PlannedVolume volume(freshFolder(QStringLiteral("fullInputs")), 4 * mebibyte);
        // Random bytes, so 2 MiB can't be compressed into the 512 KiB disk. The volume's own
        // folder lies outside that disk.
        volume.bytes(0, randomBytes(qsizetype(2 * mebibyte), 1));
        const QString image = mount + "/Game.dmg";
        try {
            dmg::writeUdif(volume.image, image, image);
            QFAIL("the image was written onto a full disk");
        } catch (const Error &error) {
            QVERIFY2(error.description().contains(image), qPrintable(error.description()));
            // The system's text for ENOSPC must reach the message, so the reason for the failure
            // is not lost on its way up.
            QVERIFY2(error.description().contains(QString::fromLocal8Bit(std::strerror(ENOSPC))),
                     qPrintable(error.description()));
        }
        // What was written before the disk filled up has to be removed again, under any name.
        QCOMPARE(hiddenOrPartialEntries(mount), QStringList());
    }
};

// The tests run without a graphical application, so they need no display.
QTEST_GUILESS_MAIN(TestUdifWriter)
#include "TestUdifWriter.moc"
