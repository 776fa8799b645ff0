// `brindle --blank-disk KIND FORMAT PATH`, driven through the real executable.
#include "platform/Files.h"
#include "support/DiskVolumeReader.h"
#include "support/Fixtures.h"
#include "support/Programs.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace brindle;

namespace {

// Each test starts the program through this helper with its own temporary folder as the working
// directory, so relative file arguments such as "d.po" land there and not in the folder the tests
// are run from. The same three display variables are named for every run, so no test can come to
// depend on the desktop it happens to run on.
programs::Outcome run(const QString &workingDirectory, const QStringList &arguments)
{
    // A headless run must not need a display.
    return programs::run(programs::brindle(), arguments, {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"},
                         workingDirectory);
}

} // namespace

// Every run is judged by what a caller of the program can observe: its exit code, its two output
// streams and the files left in the folder. Each data row gets a new temporary folder, so rows
// share no files and may run in any order.
class TestBlankDiskCommand : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls initTestCase once before the first test function and runs none of them if it
    // fails or skips, so the macro's requirement is settled here for the whole class.
    void initTestCase() { REQUIRE_BRINDLE(); }

    void writesAndPrintsThePath_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("file");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("freeBlocks"); // ProDOS: free blocks; DOS 3.3: free sectors; -1: all zero
        // 143360 bytes are 280 blocks of 512. An empty ProDOS volume uses 7 of them: 2 boot
        // blocks, 4 blocks of volume directory and 1 block of bitmap, which leaves 273.
        QTest::newRow("140 KB ProDOS") << "floppy525"
                                       << "proDOS"
                                       << "Work Disk.po" << qint64(143360) << 273;
        // The file is 64 bytes longer than the disk: 1600 blocks of 512 are 819200 bytes, and the
        // 2IMG header makes 819264. The header is no part of the volume, so the free count is 1600
        // - 7 = 1593.
        QTest::newRow("800 KB ProDOS") << "floppy35"
                                       << "proDOS"
                                       << "Work Disk.2mg" << qint64(819264) << 1593;
        // 33553920 bytes are 65535 blocks, the most a ProDOS volume can have. The bitmap holds
        // 4096 blocks in each of its blocks and so needs 16 here; with 2 boot and 4 directory
        // blocks that is 22 used, and 65535 - 22 = 65513.
        QTest::newRow("32 MB ProDOS") << "smartportHardDisk32Mb"
                                      << "proDOS"
                                      << "Work Disk.hdv" << qint64(33553920) << 65513;
        // 35 tracks of 16 sectors are 560 sectors of 256 bytes. 496 free means that 64 sectors,
        // four whole tracks' worth, are marked as used even on a data disk without files.
        QTest::newRow("140 KB DOS 3.3") << "floppy525"
                                        << "dos33DataDisk"
                                        << "Work Disk.do" << qint64(143360) << 496;
        // 5242880 bytes are 10240 blocks with no header. The -1 is never compared with a count:
        // this format reaches the last branch of the test, which looks at the bytes themselves.
        QTest::newRow("5 MB unformatted") << "smartportHardDisk5Mb"
                                          << "unformatted"
                                          << "Work Disk.hdv" << qint64(5242880) << -1;
        // The path is the third value, whatever it looks like.
        QTest::newRow("a path that begins with a dash") << "floppy525"
                                                        << "dos33DataDisk"
                                                        << "-Work Disk.do" << qint64(143360) << 496;
    }
    void writesAndPrintsThePath()
    {
        QFETCH(QString, kind);
        QFETCH(QString, format);
        QFETCH(QString, file);
        QFETCH(qint64, size);
        QFETCH(int, freeBlocks);
        QTemporaryDir dir;
        // A relative path is resolved against the working directory and printed in full.
        const programs::Outcome r = run(dir.path(), {"--blank-disk", kind, format, file});
        // The error text is compared before the exit code because QCOMPARE leaves the test at the
        // first mismatch: a failing run then shows its message and not just a number.
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, 0);
        const QString path = QDir(dir.path()).absoluteFilePath(file);
        QCOMPARE(r.out, path + "\n");
        // The image must be the only entry, which also rules out a temporary file left beside it.
        QCOMPARE(fixtures::entries(dir.path()), QStringList{file});
        const QByteArray image = files::readAll(path);
        QCOMPARE(qint64(image.size()), size);
        if (format == "proDOS") {
            const fixtures::ProDosVolume volume = fixtures::readProDosVolume(image);
            QVERIFY2(volume.error.isEmpty(), qPrintable(volume.error));
            // The volume name is made from the file name without its extension. ProDOS names allow
            // only letters, digits and periods, so "Work Disk" becomes WORK.DISK.
            QCOMPARE(volume.name, QByteArray("WORK.DISK"));
            QCOMPARE(volume.freeBlocks, freeBlocks);
        } else if (format == "dos33DataDisk") {
            const fixtures::Dos33Disk disk = fixtures::readDos33Disk(image);
            QVERIFY2(disk.error.isEmpty(), qPrintable(disk.error));
            // The same column counts 256-byte sectors here, not the 512-byte blocks of the ProDOS
            // branch.
            QCOMPARE(disk.freeSectors, freeBlocks);
        } else {
            // All bytes must be zero. The size was compared above, so an empty file cannot pass by
            // having 0 zeros in 0 bytes.
            QCOMPARE(image.count('\0'), image.size());
        }
    }

    // The kind and format decide what is written; a name that says another
    // kind of image gets one warning naming the extension that fits.
    void warnsOfANameThatSaysAnotherImage_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("file");
        // The extension is held without its period; the test puts the period in when it builds the
        // expected warning.
        QTest::addColumn<QString>("warnedExtension"); // empty: no warning
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("twoImg");
        QTest::newRow("matching") << "floppy525"
                                  << "proDOS"
                                  << "d.po"
                                  << "" << qint64(143360) << false;
        // Extensions are matched without regard to case: "D.2MG" fits a 2IMG image and draws no
        // warning.
        QTest::newRow("matching in other case") << "floppy35"
                                                << "proDOS"
                                                << "D.2MG"
                                                << "" << qint64(819264) << true;
        // The name does not change the content. The file called x.po still gets the 64-byte
        // header, as its size of 819264 and the last column show.
        QTest::newRow("800 KB named .po") << "floppy35"
                                          << "proDOS"
                                          << "x.po"
                                          << "2mg" << qint64(819264) << true;
        // The opposite case: a name that promises a header does not add one. 33553920 is exactly
        // 65535 blocks of 512 bytes.
        QTest::newRow("32 MB named .2mg") << "smartportHardDisk32Mb"
                                          << "proDOS"
                                          << "x.2mg"
                                          << "hdv" << qint64(33553920) << false;
        QTest::newRow("140 KB ProDOS named .do") << "floppy525"
                                                 << "proDOS"
                                                 << "x.do"
                                                 << "po" << qint64(143360) << false;
        // ".dsk" is the customary name of a DOS-order image; ".2img" that of a 2IMG.
        QTest::newRow("DOS 3.3 named .dsk") << "floppy525"
                                            << "dos33DataDisk"
                                            << "x.dsk"
                                            << "" << qint64(143360) << false;
        QTest::newRow("800 KB named .2img") << "floppy35"
                                            << "proDOS"
                                            << "x.2img"
                                            << "" << qint64(819264) << true;
        // The same extension that is accepted for DOS 3.3 is warned of here, so the fit depends on
        // the format as well as on the size: both disks are 143360 bytes long.
        QTest::newRow("140 KB ProDOS named .dsk") << "floppy525"
                                                  << "proDOS"
                                                  << "x.dsk"
                                                  << "po" << qint64(143360) << false;
        // A name that says nothing about the image is treated like one that says something else:
        // the warning comes, and the name is kept as given, with no extension added.
        QTest::newRow("no extension") << "floppy525"
                                      << "dos33DataDisk"
                                      << "blank"
                                      << "do" << qint64(143360) << false;
    }
    void warnsOfANameThatSaysAnotherImage()
    {
        QFETCH(QString, kind);
        QFETCH(QString, format);
        QFETCH(QString, file);
        QFETCH(QString, warnedExtension);
        QFETCH(qint64, size);
        QFETCH(bool, twoImg);
        QTemporaryDir dir;
        const programs::Outcome r = run(dir.path(), {"--blank-disk", kind, format, file});
        // A mismatched name is a warning and not a failure: the exit code stays 0, and standard
        // output carries nothing but the path, so a script can read it in either case.
        QCOMPARE(r.exitCode, 0);
        const QString path = QDir(dir.path()).absoluteFilePath(file);
        QCOMPARE(r.out, path + "\n");
        if (warnedExtension.isEmpty())
            QCOMPARE(r.err, QString());
        else
            QCOMPARE(r.err,
                     "Warning: \"" + path + "\" was written as a ." + warnedExtension
                         + " image, which its name does not say.\n");
        const QByteArray image = files::readAll(path);
        QCOMPARE(qint64(image.size()), size);
        // A 2IMG file begins with these four letters, so this tells a real container from a raw
        // image whatever the extension is.
        QCOMPARE(image.startsWith("2IMG"), twoImg);
        // Both sector orders give a file of 143360 bytes, so the size cannot tell them apart.
        // Reading the volume does: with its sectors in DOS order the directory would not be found
        // in its blocks. The rows x.do and x.dsk are the ones that matter here.
        if (kind == "floppy525" && format == "proDOS") {
            // Blocks in ProDOS order whatever the name says.
            const fixtures::ProDosVolume volume = fixtures::readProDosVolume(image);
            QVERIFY2(volume.error.isEmpty(), qPrintable(volume.error));
        }
    }

    // The earlier file is 1048576 bytes long, more than the new image. If the new content were
    // written over its beginning without cutting the rest, the size would stay 1048576 instead of
    // becoming 143360.
    void replacesAnEarlierFile()
    {
        QTemporaryDir dir;
        fixtures::makeDiskImage(dir.filePath("d.po"), 1 << 20);
        const programs::Outcome r = run(dir.path(), {"--blank-disk", "floppy525", "proDOS", "d.po"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(QFileInfo(dir.filePath("d.po")).size(), qint64(143360));
    }

    // Failures print one line and leave the folder as it was.
    void failures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");  // the line on standard error starts with it
        QTest::addColumn<QString>("mentions"); // ...and contains this
        QTest::newRow("DOS 3.3 on a hard disk")
            << QStringList{"--blank-disk", "smartportHardDisk5Mb", "dos33DataDisk", "d.do"}
            << "DOS 3.3 requires a 140 KB 5.25-inch disk."
            << "";
        // The target exists already, created by the test function before the run. The refusal has
        // to come before the file is opened for writing, or its content would be lost and the
        // folder would differ.
        QTest::newRow("DOS 3.3 on an earlier 800 KB file")
            << QStringList{"--blank-disk", "floppy35", "dos33DataDisk", "earlier.po"}
            << "DOS 3.3 requires a 140 KB 5.25-inch disk."
            << "";
        // The expected text begins with a slash, so the message must name the folder's path in
        // front of the relative argument.
        QTest::newRow("missing folder") << QStringList{"--blank-disk", "floppy525", "proDOS", "missing/d.po"}
                                        << "Could not write"
                                        << "/missing/d.po";
        // Here the parent exists but is a file, so creating missing folders could not help either.
        // The file in the way must keep its content.
        QTest::newRow("parent is a file")
            << QStringList{"--blank-disk", "floppy525", "proDOS", "earlier.po/d.po"} << "Could not write"
            << "/earlier.po/d.po";
        QTest::newRow("no values") << QStringList{"--blank-disk"} << "The option --blank-disk"
                                   << "";
        QTest::newRow("two values") << QStringList{"--blank-disk", "floppy525", "proDOS"} << "The option --blank-disk"
                                    << "";
        QTest::newRow("unknown kind") << QStringList{"--blank-disk", "floppy140K", "proDOS", "d.po"}
                                      << "The option --blank-disk"
                                      << "floppy140K";
        // Kinds are matched exactly, unlike the extensions in file names: "Floppy525" is as
        // unknown as a made-up word, and the message repeats it as typed.
        QTest::newRow("kind in other case")
            << QStringList{"--blank-disk", "Floppy525", "proDOS", "d.po"} << "The option --blank-disk"
            << "Floppy525";
        QTest::newRow("unknown format") << QStringList{"--blank-disk", "floppy525", "prodos", "d.po"}
                                        << "The option --blank-disk"
                                        << "prodos";
        // A word the form does not take is refused before anything is written.
        const QStringList blank{"--blank-disk", "floppy525", "proDOS", "d.po"};
        QTest::newRow("misspelled option")
            << blank + QStringList{"--formta", "x"} << "Unknown option --formta (see brindle --help)."
            << "";
        QTest::newRow("word joined to a value")
            << blank + QStringList{"--output=d.po"}
            << "The option --output takes its value as the next argument, not after \"=\" as in --output=d.po."
            << "";
        QTest::newRow("single-dash word") << blank + QStringList{"-f"} << "Unknown option -f (see brindle --help)."
                                          << "";
        // The option is one the program knows, but from another form. It gets its own message, so
        // that it is not reported as a misspelling.
        QTest::newRow("word of another form")
            << blank + QStringList{"--name", "Work"} << "The option --name does not apply to --blank-disk."
            << "";
        // The words before the option are checked too. The complete and valid blank disk request
        // after the misspelled word must not be carried out.
        QTest::newRow("word before the values")
            << QStringList{"--blnk-disk", "--blank-disk", "floppy525", "proDOS", "d.po"}
            << "Unknown option --blnk-disk. Did you mean --blank-disk?"
            << "";
        QTest::newRow("one path too many") << blank + QStringList{"e.po"} << "The argument \"e.po\" is not the value"
                                           << "--blank-disk";
        // With --export present the export runs, and it lacks its options.
        QTest::newRow("export wins") << QStringList{"--blank-disk", "floppy525", "proDOS", "d.po", "--export", "x.po"}
                                     << "Missing option --template"
                                     << "";
    }
    void failures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QFETCH(QString, mentions);
        QTemporaryDir dir;
        fixtures::writeFile(dir.filePath("earlier.po"), "earlier content");
        // The state is taken after earlier.po is written and before the program runs, so any
        // difference at the end is the program's doing.
        const QMap<QString, QString> before = fixtures::treeState(dir.path());
        const programs::Outcome r = run(dir.path(), arguments);
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.out, QString());
        QVERIFY2(r.err.startsWith(message), qPrintable(r.err));
        QVERIFY2(r.err.contains(mentions), qPrintable(r.err));
        // Exactly one line break, and at the end, means exactly one complete line: neither a
        // second message nor a usage text may follow.
        QCOMPARE(r.err.count('\n'), 1);
        QVERIFY(r.err.endsWith('\n'));
        QCOMPARE(fixtures::treeState(dir.path()), before);
    }
};

// This main creates no GUI application, so the test program itself also runs without a display.
QTEST_GUILESS_MAIN(TestBlankDiskCommand)
#include "TestBlankDiskCommand.moc"
