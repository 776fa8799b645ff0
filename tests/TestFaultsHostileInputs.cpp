// Hostile inputs given to the real programs, one table row each: every row
// ends in its one clear outcome within a time bound that catches a hang or
// a step that grows faster than the input, and a refused input leaves the
// folder exactly as it was.
#include "platform/Files.h"
#include "support/FaultFixtures.h"
#include "support/Fixtures.h"
#include "support/GcrEncoder.h"
#include "support/Programs.h"
#include "support/SpecialFile.h"
#include "support/VolumeFixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The head leaves the dictionary open so that a caller can add keys; the text is complete only
// once plistTail follows.
const QByteArray plistHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                             "<key>CFBundleExecutable</key><string>Player</string>"
                             "<key>CFBundleIdentifier</key><string>com.example.template</string>";
const QByteArray plistTail = "</dict></plist>\n";

// At a depth of 50000 the arrays take 50000 × (7 + 8) = 750000 bytes. That is far below the 4 MB
// limit, so the file is refused for its depth and not for its size.
QByteArray deepXml(int depth)
{
    return plistHead + "<key>Deep</key>" + QByteArray("<array>").repeated(depth)
        + QByteArray("</array>").repeated(depth) + plistTail;
}

// A binary property list of `depth` arrays, each holding the next.
QByteArray deepBinary(int depth)
{
    // The layout is header, objects, offset table, trailer. For a depth of 2, object 0 starts at
    // byte 8 and takes 5 bytes, object 1 at byte 13 takes 1, and the table starts at 14 with the
    // entries 8 and 13.
    QByteArray data("bplist00");
    QList<quint32> offsets;
    for (int i = 0; i < depth; ++i) {
        offsets.append(quint32(data.size()));
        if (i + 1 < depth) {
            // 0xA1 marks an array of one element. The four bytes after it are the index of that
            // element, highest byte first, and it is always the next object.
            data.append(char(0xA1));
            const quint32 next = quint32(i + 1);
            for (int shift = 24; shift >= 0; shift -= 8)
                data.append(char((next >> shift) & 0xFF));
        } else {
            // 0xA0 is an empty array. It ends the chain, so the file is well formed and differs
            // from an ordinary one by its depth alone.
            data.append(char(0xA0));
        }
    }
    // The table's position has to be read before its first entry is appended.
    const quint32 table = quint32(data.size());
    for (const quint32 offset : offsets) {
        for (int shift = 24; shift >= 0; shift -= 8)
            data.append(char((offset >> shift) & 0xFF));
    }
    // Byte 6 holds the width of a table entry and byte 7 that of an object index, both 4 here.
    // Bytes 8 to 15 hold the number of objects and 24 to 31 the table's position. Bytes 16 to 23
    // stay zero, which makes object 0, the outermost array, the root.
    QByteArray trailer(32, '\0');
    trailer[6] = 4;
    trailer[7] = 4;
    // Writes both numbers highest byte first: b = 0 takes the top byte with a shift of 56, b = 7
    // the lowest with a shift of 0.
    for (int b = 0; b < 8; ++b) {
        trailer[8 + b] = char((quint64(depth) >> (56 - 8 * b)) & 0xFF);
        trailer[24 + b] = char((quint64(table) >> (56 - 8 * b)) & 0xFF);
    }
    return data + trailer;
}

// A key takes 32 bytes plus the digits of its number. 150000 keys come to 5588890 bytes, above the
// 4 MB limit, and 60000 keys to 2208890, below it. Change a count and the row may land on the
// other side.
QByteArray manyKeys(int count)
{
    QByteArray keys;
    // At six digits a key takes 38 bytes, so 40 for each is enough and the text grows without a
    // new allocation.
    keys.reserve(qsizetype(count) * 40);
    for (int i = 0; i < count; ++i)
        keys += "<key>Key" + QByteArray::number(i) + "</key><string>v</string>";
    return plistHead + keys + plistTail;
}

// In UTF-8 the byte 0xE9 opens a sequence of three bytes; at the end of the text the other two
// never come, so the text is invalid.
const QByteArray notUtf8("Caf\xe9");

} // namespace

// The time limit rests on m_normalMs, which initTestCase measures before the rows run. A normal
// export of 300 ms gives the floor of 5000 ms, one of 800 ms gives 8000.
class TestFaultsHostileInputs : public QObject {
    Q_OBJECT

    qint64 m_normalMs = 0;

    // Long enough to catch a hang or a step quadratic in its input; loose
    // enough for a loaded machine.
    qint64 timeBound() const { return std::max<qint64>(10 * m_normalMs, 5000); }

private slots:
    void initTestCase()
    {
        REQUIRE_BRINDLE();
        QTemporaryDir dir;
        const faultFixtures::ExportInputs inputs = faultFixtures::makeExportInputs(dir.path(), 1 << 20);
        qint64 best = std::numeric_limits<qint64>::max();
        // The fastest of three runs counts, so one run slowed by a cold cache or a busy machine
        // does not loosen the bound. The runs write to different names, so none finds an earlier
        // player at its destination.
        for (int i = 0; i < 3; ++i) {
            const programs::Outcome o =
                programs::run(programs::brindle(), inputs.exportArguments(dir.filePath(QString("P%1.app").arg(i))));
            QCOMPARE(o.exitCode, 0);
            best = std::min(best, o.milliseconds);
        }
        m_normalMs = best;
        qInfo("a normal export takes %lld ms; each row must end within %lld ms", m_normalMs, timeBound());
    }

    // The input column is a key that the test body compares with its own list, by prefix for
    // "sign" and "blankOnto". A new row needs a branch there as well.
    void refusedCleanly_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("message"); // a part of the one line on standard error
        QTest::newRow("Info.plist 50,000 arrays deep") << "deepXml"
                                                       << "nested more than 256 levels deep";
        QTest::newRow("binary Info.plist 50,000 arrays deep") << "deepBinary"
                                                              << "nested more than 256 levels deep";
        QTest::newRow("Info.plist of 5 MB") << "hugePlist"
                                            << "larger than 4 MB";
        QTest::newRow("signer: Info.plist 50,000 arrays deep") << "signDeep"
                                                               << "nested more than 256 levels deep";
        QTest::newRow("signer: Info.plist of 5 MB") << "signHuge"
                                                    << "larger than 4 MB";
        QTest::newRow("empty --output") << "emptyOutput"
                                        << "The option --output needs a path, not an empty text.";
        QTest::newRow("disk path not valid UTF-8") << "diskNotUtf8"
                                                   << "is not valid UTF-8";
        QTest::newRow("--name not valid UTF-8") << "nameNotUtf8"
                                                << "is not valid UTF-8";
        QTest::newRow("template file name not valid UTF-8") << "templateNameNotUtf8"
                                                            << "not valid UTF-8";
        QTest::newRow("blank disk onto a pipe") << "blankOntoPipe"
                                                << "It is a pipe, not a file";
        QTest::newRow("blank disk onto a device") << "blankOntoDevice"
                                                  << "It is a device, not a file";
        QTest::newRow("blank disk onto a socket") << "blankOntoSocket"
                                                  << "It is a socket, not a file";
        QTest::newRow("blank disk onto a folder") << "blankOntoFolder"
                                                  << "Is a directory";
    }
    void refusedCleanly()
    {
        QFETCH(QString, input);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString output = dir.filePath("Game.app");
        // Stays empty for the rows that are not about the property list.
        QByteArray plist;
        if (input == "deepXml" || input == "signDeep")
            plist = deepXml(50000);
        else if (input == "deepBinary")
            plist = deepBinary(50000);
        else if (input == "hugePlist" || input == "signHuge")
            plist = manyKeys(150000);
        const faultFixtures::ExportInputs inputs = faultFixtures::makeExportInputs(dir.path(), 4096, plist);
        const QString &disk = inputs.disk;
        const QString &app = inputs.templateBundle;
        QStringList arguments = inputs.exportArguments(output);
        QString program = programs::brindle();
        // Optional because just three of the rows need a pipe, device or socket, and because the
        // test removes it at a moment of its own choosing.
        std::optional<fixtures::SpecialFile> special;
        // The signer runs directly on the template bundle, since an export with the same property
        // list would be refused before it came to signing.
        if (input.startsWith("sign")) {
            program = programs::codesign();
            arguments = QStringList{"--force", "--sign", "-", app};
        } else if (input == "emptyOutput") {
            arguments = QStringList{"--export", disk, "--template", app, "--output", "", "--name", "X"};
        } else if (input == "templateNameNotUtf8") {
            // The name is put together as bytes and goes to the system call as bytes, so the
            // invalid one arrives unchanged.
            const QByteArray name = QFile::encodeName(app) + "/Contents/Resources/" + notUtf8 + ".po";
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT, 0644);
            QVERIFY(fd >= 0);
            ::close(fd);
        } else if (input.startsWith("blankOnto")) {
            const QString target = dir.filePath("Blank.po");
            if (input == "blankOntoPipe") {
                special.emplace(target, fixtures::SpecialFile::pipe);
            } else if (input == "blankOntoDevice") {
                special.emplace(target, fixtures::SpecialFile::device);
                if (!special->made())
                    QSKIP("making a device node (a copy of /dev/null) needs root");
            } else if (input == "blankOntoSocket") {
                special.emplace(target, fixtures::SpecialFile::socket);
            } else {
                // The folder is given something inside, so that its loss or replacement would show
                // when the trees are compared.
                QVERIFY(QDir().mkpath(target + "/inside"));
            }
            // Reached by the folder row too, which has no special file; the other kinds must
            // exist, or the refusal would prove nothing.
            QVERIFY(!special || special->made());
            arguments = QStringList{"--blank-disk", "smartportHardDisk32Mb", "proDOS", target};
        }
        // Taken when the inputs are complete, special file included, and before the program
        // starts.
        const QMap<QString, QString> before = fixtures::treeState(dir.path());

        programs::Outcome outcome;
        if (input == "diskNotUtf8" || input == "nameNotUtf8") {
            // Arguments that are not text are passed byte for byte by a small script.
            QVERIFY(QFile::copy(disk, QFile::decodeName(QFile::encodeName(dir.path()) + "/" + notUtf8 + ".po")));
            // The script gets the program, the folder, the template and the output as $1 to $4.
            // Its printf makes the byte from octal 351, which is 0xE9. exec puts the program in
            // the shell's place, so the exit code and signal seen by the test are the program's
            // own.
            const QByteArray wrapper = QFile::encodeName(dir.path()) + "/run.sh";
            fixtures::writeFile(QFile::decodeName(wrapper),
                                "#!/bin/sh\nbad=$(printf 'Caf\\351')\nexec \"$1\" --export "
                                    + QByteArray(input == "diskNotUtf8" ? "\"$2/$bad.po\"" : "\"$2/Disk.po\"")
                                    + " --template \"$3\" --output \"$4\""
                                    + QByteArray(input == "nameNotUtf8" ? " --name \"$bad\"" : "") + "\n");
            QFile::setPermissions(QFile::decodeName(wrapper), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            // The script and the copied disk were added after the first reading of the folder, so
            // this branch needs a reading of its own.
            const QMap<QString, QString> ready = fixtures::treeState(dir.path());
            outcome = programs::run(QFile::decodeName(wrapper), {programs::brindle(), dir.path(), app, output});
            QCOMPARE(fixtures::treeState(dir.path()), ready);
        } else {
            outcome = programs::run(program, arguments);
            QCOMPARE(fixtures::treeState(dir.path()), before);
        }
        // Not earlier, because the tree comparison above expects the special file to be still in
        // place.
        special.reset();
        QVERIFY2(outcome.milliseconds <= timeBound(),
                 qPrintable(QString("took %1 ms (bound %2 ms)").arg(outcome.milliseconds).arg(timeBound())));
        // A crash is ruled out before the exit code is looked at, so it is not mistaken for a
        // refusal.
        QCOMPARE(outcome.signal, 0);
        // The main program must end with exactly 1; for the signer any code but 0 counts as a
        // refusal.
        QVERIFY2(outcome.exitCode == 1 || (program == programs::codesign() && outcome.exitCode != 0),
                 qPrintable(outcome.err));
        QVERIFY2(outcome.err.contains(message), qPrintable(outcome.err));
        // Work folders have hidden names that begin with .a2-. They are gone by the time the user
        // reads the message, so it must not point to one.
        QVERIFY2(!outcome.err.contains("/.a2-"), qPrintable("names a work folder: " + outcome.err));
        QVERIFY(!QFileInfo::exists(output));
        brindle::files::removeIgnoringErrors(dir.path()); // names the temporary folder cannot remove itself
    }

    // A WOZ whose 160 map slots all name one track claiming a megabyte of
    // bits or flux: inspected, it reads as that track stored once, and it
    // exports. Read slot by slot, whole, it took seconds; the test's own
    // timeout catches that coming back (the benchmark measures it).
    void wozOneTrackEverywhere_data()
    {
        QTest::addColumn<bool>("asFlux");
        QTest::newRow("WOZ 2, a 1 MB track in every slot") << false;
        QTest::newRow("WOZ 2.1, a 1 MB flux track in every slot") << true;
    }
    // Builds two images from the same disk that differ in the claimed track length, one mebibyte
    // against 0. What the program says about the first must match what it says about the second.
    void wozOneTrackEverywhere()
    {
        QFETCH(bool, asFlux);
        QTemporaryDir dir;
        const QByteArray dos = fixtures::volumes::dos33({"HELLO"}, true);
        QVERIFY(QDir().mkpath(dir.filePath("long")) && QDir().mkpath(dir.filePath("once")));
        // Both files are called Disk.woz and lie in different folders, so the printed lines can
        // differ by path but not by file name.
        const QString hostile = fixtures::writeFile(dir.filePath("long/Disk.woz"),
                                                    fixtures::gcr::wozOneTrackEverywhere(dos, 1 << 20, asFlux));
        const QString once =
            fixtures::writeFile(dir.filePath("once/Disk.woz"), fixtures::gcr::wozOneTrackEverywhere(dos, 0, asFlux));
        // Makes sure that the long track is really in the file; otherwise the comparison would
        // pass without testing anything.
        QVERIFY(QFileInfo(hostile).size() > (1 << 20));

        const programs::Outcome inspected = programs::run(programs::brindle(), {"--inspect", hostile, once});
        QCOMPARE(inspected.signal, 0);
        QVERIFY2(inspected.exitCode == 0, qPrintable(inspected.err));
        // One line is printed for each image, in the order of the arguments: the long one first,
        // the plain one second.
        const QStringList lines = inspected.out.trimmed().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        // Track 0's sectors stand on every track, all read.
        QVERIFY2(lines[1].contains("\"badSectors\":0,\"missingSectors\":0"), qPrintable(lines[1]));
        // With the path exchanged, the two lines must be the same text.
        QCOMPARE(QString(lines[0]).replace(hostile, once), lines[1]);

        faultFixtures::ExportInputs inputs = faultFixtures::makeExportInputs(dir.path(), 4096);
        // The fixture brings a disk of its own; the export has to use the long-track image
        // instead.
        inputs.disk = hostile;
        const QString output = dir.filePath("Game.app");
        const programs::Outcome exported = programs::run(programs::brindle(), inputs.exportArguments(output));
        QCOMPARE(exported.signal, 0);
        QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
        QCOMPARE(faultFixtures::playerProblem(output, 4096, QStringLiteral("Disk.woz")), QString());
    }

    // Inputs that are large but sound: the export works, within the bound.
    void acceptedWithinBound_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("Info.plist with 60,000 keys (3 MB)") << "manyKeys";
        // The signer still hashes every byte, holes too: 128 MB keeps that short.
        QTest::newRow("template with a 128 MB sparse file") << "sparseTemplate";
        QTest::newRow("blank 32 MB hard disk as the disk") << "blankDisk";
    }
    void acceptedWithinBound()
    {
        QFETCH(QString, input);
        QTemporaryDir dir;
        faultFixtures::ExportInputs inputs =
            faultFixtures::makeExportInputs(dir.path(), 4096, input == "manyKeys" ? manyKeys(60000) : QByteArray());
        // A reference, not a copy: the blank-disk row assigns a new path through it, and
        // exportArguments reads that path from inputs later.
        QString &disk = inputs.disk;
        const QString &app = inputs.templateBundle;
        QString sparse; // inside the player: must stay sparse
        if (input == "sparseTemplate") {
            QFile file(app + "/Contents/Resources/Sparse.bin");
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Four bytes of data, then a length of 134217728 bytes set without writing: the rest
            // is a hole where the file system supports one.
            QVERIFY(file.write("data") == 4);
            QVERIFY(file.resize(qint64(128) << 20));
            sparse = "Contents/Resources/Sparse.bin";
        } else if (input == "blankDisk") {
            disk = dir.filePath("Work.hdv");
            // The program makes its own input here, so the row also covers a blank disk going
            // straight into an export.
            const programs::Outcome blank =
                programs::run(programs::brindle(), {"--blank-disk", "smartportHardDisk32Mb", "proDOS", disk});
            QCOMPARE(blank.exitCode, 0);
            sparse = "Contents/Resources/Work.hdv";
        }
        if (!sparse.isEmpty()) {
            struct stat info { };
            // Looks at the source file first: the disk itself in one row, the file in the template
            // in the other. If that already takes its full space, the copy cannot be expected to
            // do better.
            QCOMPARE(::stat(QFile::encodeName(input == "blankDisk" ? disk : app + "/" + sparse).constData(), &info), 0);
            // st_blocks counts units of 512 bytes, whatever the file system's block size. The
            // limit of 8388608 bytes is 16384 units; the 128 MB file stored in full would take
            // 262144.
            if (info.st_blocks * 512 > (8 << 20))
                QSKIP("this file system keeps no holes");
        }
        const QString output = dir.filePath("Game.app");
        const programs::Outcome outcome = programs::run(programs::brindle(), inputs.exportArguments(output));
        QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.err));
        QVERIFY2(outcome.milliseconds <= timeBound(),
                 qPrintable(QString("took %1 ms (bound %2 ms)").arg(outcome.milliseconds).arg(timeBound())));
        // The disk's name is taken from the path in use, so it is Work.hdv in the blank-disk row.
        QCOMPARE(faultFixtures::playerProblem(output, 4096, QFileInfo(disk).fileName()), QString());
        if (!sparse.isEmpty()) {
            struct stat info { };
            // The same limit applied to the file inside the player: a copy that wrote the zeros
            // out would exceed it.
            QCOMPARE(::stat(QFile::encodeName(output + "/" + sparse).constData(), &info), 0);
            QVERIFY2(info.st_blocks * 512 <= (8 << 20),
                     qPrintable(QString("%1 bytes on disk").arg(info.st_blocks * 512)));
        }
        // A success must clear its work folders too, not just a refusal.
        QCOMPARE(faultFixtures::hiddenEntries(dir.path()), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestFaultsHostileInputs)
#include "TestFaultsHostileInputs.moc"
