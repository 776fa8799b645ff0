// Signing whole bundles: the resource seal, nested code, executables that
// are not Mach-O, tampering after signing, and failures that change nothing.

#include "support/Fixtures.h"
#include "support/MachOFixtures.h"
#include "support/SignatureCheck.h"
#include "support/SigningFixtures.h"

#include "BundleSigner.h"
#include "Digest.h"
#include "platform/CopiedDigests.h"
#include "platform/FileCopy.h"
#include "platform/Files.h"
#include "platform/PropertyList.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <plist/plist.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace signingfixtures;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString script(const QString &dir)
{
    const QString path = QDir(dir).filePath("Player");
    writeFile(path, "#!/bin/sh\necho player\n" + QByteArray(9000, '#') + "\n");
    return path;
}

// A bundle with every kind of entry the rules tell apart.
void addResources(const QString &app)
{
    const QString c = app + "/Contents/";
    writeFile(c + "PkgInfo", "APPL????");
    writeFile(c + "Resources/en.lproj/Main.strings", "\"a\" = \"b\";");
    writeFile(c + "Resources/en.lproj/locversion.plist", "<plist/>");
    writeFile(c + "Resources/Base.lproj/Menu.nib", "nib");
    writeFile(c + "Resources/.DS_Store", "finder");
    writeFile(c + "Resources/Info.plist", "<plist/>"); // a resource, not a sign of nested code
    writeFile(c + "Resources/Empty.txt", "");
    writeFile(c + "Resources/Pages.bin", QByteArray(3 * 4096 + 5, 'p'));
    // Large files are hashed in parts by two threads: parts end mid-file, at
    // a part's end exactly, and a byte after it.
    for (const qint64 size : {qint64(9 << 20) + 123, qint64(8 << 20), qint64(4 << 20) + 1}) {
        QByteArray large(size, Qt::Uninitialized);
        for (qint64 i = 0; i < size; ++i)
            large[i] = char((i * 7919 + i / 4099) & 0xFF);
        writeFile(c + QString("Resources/Disks/large-%1.hdv").arg(size), large);
    }
    QVERIFY(QFile::link("Empty.txt", c + "Resources/Alias.txt"));
    QVERIFY(QFile::link("Main.strings", c + "Resources/en.lproj/Alias.strings"));
    QVERIFY(QFile::link("/nowhere/at/all", c + "Resources/Dangling"));
    writeFile(c + "Frameworks/Plain/readme.txt", "not code");
    writeFile(c + "version.plist", "<plist/>");
}

QMap<QString, QByteArray> signatureOf(const QString &app)
{
    QMap<QString, QByteArray> files;
    const QString folder = app + "/Contents/_CodeSignature";
    for (const QString &name : QDir(folder).entryList(QDir::Files))
        files[name] = readAll(folder + "/" + name);
    return files;
}

} // namespace

class TestCodesignBundle : public QObject {
    Q_OBJECT

private slots:
    // Pages are hashed by several threads in runs of pages: every page's
    // digest must still be its own, in its place, the short last page too.
    void pageDigestsAreEachPagesOwn_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<qint64>("size");
        for (const auto &[name, type] : {std::pair{"SHA-1", 1}, std::pair{"SHA-256", 2}}) {
            for (const qint64 size : {qint64(0), qint64(1), qint64(4096), qint64(256 * 4096), qint64(256 * 4096 + 1),
                                      qint64(1000 * 4096 + 17)})
                QTest::addRow("%s, %lld bytes", name, qlonglong(size)) << type << size;
        }
    }
    void pageDigestsAreEachPagesOwn()
    {
        QFETCH(int, type);
        QFETCH(qint64, size);
        QByteArray data(size, Qt::Uninitialized);
        for (qint64 i = 0; i < size; ++i)
            data[i] = char((i * 7919) >> 5);
        const auto hashType = brindle::codesign::HashType(type);
        const auto algorithm = type == 1 ? QCryptographicHash::Sha1 : QCryptographicHash::Sha256;
        QByteArray expected;
        for (qint64 at = 0; at < size; at += 4096)
            expected += QCryptographicHash::hash(data.mid(at, 4096), algorithm);
        QCOMPARE(brindle::codesign::pageHashes(hashType, data.constData(), size_t(size)), expected);
    }

    void sealsExactlyTheBundlesFiles()
    {
        QTemporaryDir dir;
        const QString app = makeApp(dir.filePath("Game.app"), script(dir.path()));
        addResources(app);
        const Run run = codesign(app);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, 0);
        VERIFY_SIGNED(app);

        const brindle::PropertyList seal =
            brindle::PropertyList::readFile(app + "/Contents/_CodeSignature/CodeResources");
        QStringList files2 = signaturecheck::keysOf(plist_dict_get_item(seal.node(), "files2"));
        files2.sort();
        QCOMPARE(
            files2,
            (QStringList{"Frameworks/Plain/readme.txt", "Resources/Alias.txt", "Resources/Base.lproj/Menu.nib",
                         "Resources/Dangling", "Resources/Disks/game.po", "Resources/Disks/large-4194305.hdv",
                         "Resources/Disks/large-8388608.hdv", "Resources/Disks/large-9437307.hdv",
                         "Resources/Empty.txt", "Resources/Info.plist", "Resources/Pages.bin", "Resources/Player.json",
                         "Resources/en.lproj/Alias.strings", "Resources/en.lproj/Main.strings", "version.plist"}));
        QStringList files = signaturecheck::keysOf(plist_dict_get_item(seal.node(), "files"));
        files.sort();
        // The first-version rules omit no .DS_Store.
        QCOMPARE(files,
                 (QStringList{"Resources/.DS_Store", "Resources/Base.lproj/Menu.nib", "Resources/Disks/game.po",
                              "Resources/Disks/large-4194305.hdv", "Resources/Disks/large-8388608.hdv",
                              "Resources/Disks/large-9437307.hdv", "Resources/Empty.txt", "Resources/Info.plist",
                              "Resources/Pages.bin", "Resources/Player.json", "Resources/en.lproj/Main.strings",
                              "version.plist"}));
        // The default rule sets, as stored.
        QCOMPARE(signaturecheck::keysOf(plist_dict_get_item(seal.node(), "rules")).size(), 5);
        QCOMPARE(signaturecheck::keysOf(plist_dict_get_item(seal.node(), "rules2")).size(), 13);
        const QByteArray xml = readAll(app + "/Contents/_CodeSignature/CodeResources");
        QVERIFY(
            xml.contains("<key>^(Frameworks|SharedFrameworks|PlugIns|Plug-ins|XPCServices|Helpers|MacOS|Library/"
                         "(Automator|Spotlight|LoginItems))/</key>\n\t\t<dict>\n\t\t\t<key>nested</key>\n\t\t\t<true/>"
                         "\n\t\t\t<key>weight</key>\n\t\t\t<real>10</real>"));
        QVERIFY(xml.contains("<key>symlink</key>\n\t\t\t<string>/nowhere/at/all</string>"));
    }

    // Digests made while a bundle was copied are handed to the signer in the
    // same process; a file changed after its copy must be hashed again.
    void digestsMadeWhileCopyingAreTakenOnlyForUnchangedFiles_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("unchanged") << "none";
        QTest::newRow("rewritten in place, same size") << "rewrite";
        QTest::newRow("replaced by a file of the same size") << "replace";
        QTest::newRow("grown") << "grow";
        QTest::newRow("shortened") << "shorten";
        QTest::newRow("permissions changed") << "chmod";
    }
    void digestsMadeWhileCopyingAreTakenOnlyForUnchangedFiles()
    {
        QFETCH(QString, change);
        QTemporaryDir dir;
        const QString source = makeApp(dir.filePath("Source.app"), script(dir.path()));
        addResources(source);
        // A hole reads as zeros and is hashed as them.
        const QString sparse = source + "/Contents/Resources/Disks/sparse.hdv";
        writeFile(sparse, "start");
        QVERIFY(::truncate(QFile::encodeName(sparse).constData(), 3 << 20) == 0);

        const QString app = dir.filePath("Game.app");
        brindle::CopiedDigests copied;
        brindle::files::copy(source, app, nullptr, &copied);
        const QString changed = app + "/Contents/Resources/Disks/large-9437307.hdv";
        QByteArray bytes = readAll(changed);
        // Past the clock tick of the copy, as a later change would be.
        QThread::msleep(20);
        if (change == "rewrite") {
            bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 1);
            QFile file(changed);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.seek(bytes.size() / 2));
            QCOMPARE(file.write(bytes.mid(bytes.size() / 2, 1)), qint64(1));
        } else if (change == "replace") {
            bytes[0] = char(bytes[0] ^ 1);
            writeFile(dir.filePath("other"), bytes);
            QVERIFY(
                ::rename(QFile::encodeName(dir.filePath("other")).constData(), QFile::encodeName(changed).constData())
                == 0);
        } else if (change == "grow") {
            bytes.append("more");
            writeFile(changed, bytes);
        } else if (change == "shorten") {
            bytes.chop(1);
            QVERIFY(::truncate(QFile::encodeName(changed).constData(), bytes.size()) == 0);
        } else if (change == "chmod") {
            QVERIFY(::chmod(QFile::encodeName(changed).constData(), 0600) == 0);
        }

        const qint64 readBefore = brindle::codesign::bytesDigested();
        brindle::codesign::signBundle(app, false, &copied);
        const qint64 read = brindle::codesign::bytesDigested() - readBefore;
        VERIFY_SIGNED(app);
        // Only the changed file was read again (a change of permissions is a
        // change too); every other digest was taken.
        QCOMPARE(read, change == "none" ? qint64(0) : qint64(bytes.size()));
        // The very signature the separate program writes for the same files.
        const QString again = dir.filePath("Again.app");
        QVERIFY(QProcess::execute("cp", {"-a", app, again}) == 0);
        QCOMPARE(codesign(again).status, 0);
        QCOMPARE(signatureOf(app), signatureOf(again));
    }

    void signsAnExecutableThatIsNotMachOWithSeparateFiles()
    {
        QTemporaryDir dir;
        const QString app = makeApp(dir.filePath("Game.app"), script(dir.path()));
        const QByteArray before = readAll(app + "/Contents/MacOS/Player");
        QCOMPARE(codesign(app).status, 0);
        QCOMPARE(readAll(app + "/Contents/MacOS/Player"), before);
        QStringList names = QDir(app + "/Contents/_CodeSignature").entryList(QDir::Files);
        names.sort();
        QCOMPARE(
            names,
            (QStringList{"CodeDirectory", "CodeRequirements", "CodeRequirements-1", "CodeResources", "CodeSignature"}));
        QStringList problems;
        const auto sha1 =
            signaturecheck::readCodeDirectory(readAll(app + "/Contents/_CodeSignature/CodeDirectory"), problems);
        const auto sha256 =
            signaturecheck::readCodeDirectory(readAll(app + "/Contents/_CodeSignature/CodeRequirements-1"), problems);
        QCOMPARE(problems, QStringList());
        QCOMPARE(sha1.code.size(), 3);
        QCOMPARE(sha256.code, signaturecheck::pageDigests(before, quint32(before.size()), 2));
        VERIFY_SIGNED(app);
        // Re-signing gives a valid signature again.
        QCOMPARE(codesign(app).status, 0);
        VERIFY_SIGNED(app);
    }

    void sealsNestedCodeByItsOwnHash()
    {
        REQUIRE_MACHO_TOOLS();
        QTemporaryDir dir;
        using machofixtures::Arch;
        const QString dylib = machofixtures::build(dir.path(), "libHelper.dylib", {Arch::Arm64, 0, true});
        const QString x86 = machofixtures::build(dir.path(), "x86tool", {Arch::X86_64, 0});
        const QString arm = machofixtures::build(dir.path(), "armtool", {Arch::Arm64, 0});
        QVERIFY(!dylib.isEmpty() && !x86.isEmpty() && !arm.isEmpty());
        const QString app = makeApp(dir.filePath("Game.app"), script(dir.path()));
        const QString c = app + "/Contents/";
        // A framework, a helper app signed beforehand, a plain dylib.
        QDir().mkpath(c + "Frameworks/Core.framework/Versions/A/Resources");
        QFile::copy(dylib, c + "Frameworks/Core.framework/Versions/A/Core");
        writeFile(c + "Frameworks/Core.framework/Versions/A/Resources/Info.plist",
                  "<plist version=\"1.0\"><dict><key>CFBundleExecutable</key><string>Core</string></dict></plist>");
        QFile::link("A", c + "Frameworks/Core.framework/Versions/Current");
        QFile::link("Versions/Current/Core", c + "Frameworks/Core.framework/Core");
        QFile::copy(dylib, c + "Frameworks/libHelper.dylib");
        const QString helper = makeApp(c + "Helpers/Helper.app", arm, "org.example.helper");
        QCOMPARE(codesign(helper).status, 0);
        const QString universal = machofixtures::universal(dir.path(), "fat", {x86, arm});
        QVERIFY(!universal.isEmpty());
        const QString fatHelper = makeApp(dir.filePath("Fat.app"), universal, "org.example.fat");
        QCOMPARE(codesign(fatHelper).status, 0);
        QVERIFY(QDir().mkpath(c + "PlugIns"));
        QVERIFY(QDir().rename(fatHelper, c + "PlugIns/Fat.app"));

        const Run run = codesign(app);
        QCOMPARE(run.err, QString());
        VERIFY_SIGNED(app);
        const brindle::PropertyList seal = brindle::PropertyList::readFile(c + "_CodeSignature/CodeResources");
        QStringList files2 = signaturecheck::keysOf(plist_dict_get_item(seal.node(), "files2"));
        files2.sort();
        QCOMPARE(files2,
                 (QStringList{"Frameworks/Core.framework", "Frameworks/libHelper.dylib", "Helpers/Helper.app",
                              "PlugIns/Fat.app", "Resources/Disks/game.po", "Resources/Player.json"}));

        // Changing nested code breaks the outer seal.
        writeFile(c + "Helpers/Helper.app/Contents/Resources/Player.json", "{}");
        QCOMPARE(codesign(helper).status, 0);
        QVERIFY(!signaturecheck::checkBundle(app).isEmpty());
    }

    void tamperingAfterSigningIsDetected_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("change");
        QTest::newRow("resource byte") << "Resources/Disks/game.po"
                                       << "flip";
        QTest::newRow("localized resource") << "Resources/en.lproj/Main.strings"
                                            << "flip";
        QTest::newRow("Info.plist") << "Info.plist"
                                    << "flip";
        QTest::newRow("executable") << "MacOS/Player"
                                    << "flip";
        QTest::newRow("added file") << "Resources/New.txt"
                                    << "add";
        QTest::newRow("removed file") << "Resources/Player.json"
                                      << "remove";
        QTest::newRow("link retargeted") << "Resources/Alias.txt"
                                         << "relink";
    }
    void tamperingAfterSigningIsDetected()
    {
        QFETCH(QString, file);
        QFETCH(QString, change);
        QTemporaryDir dir;
        const QString app = makeApp(dir.filePath("Game.app"), script(dir.path()));
        addResources(app);
        QCOMPARE(codesign(app).status, 0);
        VERIFY_SIGNED(app);
        const QString path = app + "/Contents/" + file;
        if (change == "flip") {
            QByteArray bytes = readAll(path);
            bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 1);
            writeFile(path, bytes);
        } else if (change == "add") {
            writeFile(path, "x");
        } else if (change == "remove") {
            QVERIFY(QFile::remove(path));
        } else {
            QVERIFY(QFile::remove(path));
            QVERIFY(QFile::link("Pages.bin", path));
        }
        QVERIFY(!signaturecheck::checkBundle(app).isEmpty());
    }

    void aMachOExecutableReplacesSeparateSignatureFiles()
    {
        REQUIRE_MACHO_TOOLS();
        QTemporaryDir dir;
        const QString app = makeApp(dir.filePath("Game.app"), script(dir.path()));
        QCOMPARE(codesign(app).status, 0);
        const QString machO = machofixtures::build(dir.path(), "machO", {machofixtures::Arch::Arm64, 0});
        QVERIFY(QFile::remove(app + "/Contents/MacOS/Player"));
        QVERIFY(QFile::copy(machO, app + "/Contents/MacOS/Player"));
        QCOMPARE(codesign(app).status, 0);
        QCOMPARE(QDir(app + "/Contents/_CodeSignature").entryList(QDir::Files), QStringList{"CodeResources"});
        VERIFY_SIGNED(app);
    }

    void keepsTheExecutablesPermissions()
    {
        QTemporaryDir dir;
        const QString app = makeApp(dir.filePath("Game.app"), script(dir.path()));
        const QString executable = app + "/Contents/MacOS/Player";
        QVERIFY(QFile::setPermissions(executable,
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                          | QFileDevice::ReadGroup | QFileDevice::ExeGroup));
        QCOMPARE(codesign(app).status, 0);
        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(executable).constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, mode_t(0750));
    }

    void failureLeavesTheBundleAsItWas_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no Info.plist") << "no-info"
                                       << "Contents/Info.plist"
                                       << "no Info.plist";
        QTest::newRow("Info.plist not a property list") << "bad-info"
                                                        << "Contents/Info.plist"
                                                        << "";
        QTest::newRow("no CFBundleExecutable") << "no-executable-key"
                                               << "Contents/Info.plist"
                                               << "CFBundleExecutable";
        QTest::newRow("executable name with a path") << "path-name"
                                                     << "Contents/Info.plist"
                                                     << "not a file name";
        QTest::newRow("executable named ..") << "name:.."
                                             << "Contents/Info.plist"
                                             << "not a file name";
        QTest::newRow("executable named .") << "name:."
                                            << "Contents/Info.plist"
                                            << "not a file name";
        QTest::newRow("main executable missing") << "no-executable"
                                                 << "Contents/MacOS/Player"
                                                 << "missing";
        QTest::newRow("main executable a folder") << "executable-folder"
                                                  << "Contents/MacOS/Player"
                                                  << "not a regular file";
        QTest::newRow("pipe among the resources") << "fifo"
                                                  << "Contents/Resources/pipe"
                                                  << "cannot be sealed";
        QTest::newRow("unsigned nested code") << "unsigned-nested"
                                              << "Contents/Frameworks/tool"
                                              << "not signed";
        QTest::newRow("entry beside Contents") << "root-entry"
                                               << "Game.app/Icon"
                                               << "bundle root";
        QTest::newRow("signature folder is a file") << "signature-file"
                                                    << "Contents/_CodeSignature"
                                                    << "not a folder";
        QTest::newRow("a signature file's place taken by a folder") << "part-folder"
                                                                    << "Contents/_CodeSignature/CodeSignature"
                                                                    << "Is a directory";
    }
    void failureLeavesTheBundleAsItWas()
    {
        QFETCH(QString, fault);
        QFETCH(QString, named);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString app = makeApp(dir.filePath("Game.app"), script(dir.path()));
        const QString c = app + "/Contents/";
        if (fault == "no-info")
            QFile::remove(c + "Info.plist");
        else if (fault == "bad-info")
            writeFile(c + "Info.plist", "not a property list");
        else if (fault == "no-executable-key")
            writeFile(c + "Info.plist",
                      "<plist version=\"1.0\"><dict><key>CFBundleName</key><string>G</string></dict></plist>");
        else if (fault == "path-name")
            writeFile(
                c + "Info.plist",
                "<plist version=\"1.0\"><dict><key>CFBundleExecutable</key><string>../Resources/Player.json</string>"
                "</dict></plist>");
        else if (fault.startsWith("name:"))
            writeFile(c + "Info.plist",
                      "<plist version=\"1.0\"><dict><key>CFBundleExecutable</key><string>" + fault.mid(5).toUtf8()
                          + "</string></dict></plist>");
        else if (fault == "no-executable")
            QFile::remove(c + "MacOS/Player");
        else if (fault == "executable-folder") {
            QFile::remove(c + "MacOS/Player");
            QDir().mkpath(c + "MacOS/Player");
        } else if (fault == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(c + "Resources/pipe").constData(), 0644), 0);
        else if (fault == "unsigned-nested") {
            REQUIRE_MACHO_TOOLS();
            const QString tool = machofixtures::build(dir.path(), "tool", {machofixtures::Arch::X86_64, 0});
            QDir().mkpath(c + "Frameworks");
            QVERIFY(QFile::copy(tool, c + "Frameworks/tool"));
        } else if (fault == "root-entry")
            writeFile(app + "/Icon", "");
        else if (fault == "signature-file")
            writeFile(c + "_CodeSignature", "");
        else if (fault == "part-folder")
            writeFile(c + "_CodeSignature/CodeSignature/inside", "");
        // A signature from before must survive a failed attempt too.
        const auto before = fixtures::treeState(app);
        const Run run = codesign(app);
        QCOMPARE(run.status, 1);
        QCOMPARE(run.err.count('\n'), 1);
        QVERIFY2(run.err.startsWith("brindle-codesign: ") && run.err.contains(named) && run.err.contains(reason),
                 qPrintable(run.err));
        QCOMPARE(fixtures::treeState(app), before);
    }

    void failureKeepsAnEarlierSignature()
    {
        QTemporaryDir dir;
        const QString app = makeApp(dir.filePath("Game.app"), script(dir.path()));
        QCOMPARE(codesign(app).status, 0);
        QCOMPARE(::mkfifo(QFile::encodeName(app + "/Contents/Resources/pipe").constData(), 0644), 0);
        const auto before = fixtures::treeState(app);
        QCOMPARE(codesign(app).status, 1);
        QCOMPARE(fixtures::treeState(app), before);
    }

    void otherArgumentsPrintTheUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("none") << QStringList();
        QTest::newRow("no bundle") << QStringList{"--force", "--sign", "-"};
        QTest::newRow("an identity") << QStringList{"--force", "--sign", "Developer", "X.app"};
        QTest::newRow("no --force") << QStringList{"--sign", "-", "X.app"};
        QTest::newRow("two bundles") << QStringList{"--force", "--sign", "-", "X.app", "Y.app"};
        QTest::newRow("reordered") << QStringList{"--sign", "-", "--force", "X.app"};
    }
    void otherArgumentsPrintTheUsage()
    {
        QFETCH(QStringList, arguments);
        const Run run = runProgram(BRINDLE_CODESIGN_PROGRAM, arguments);
        QCOMPARE(run.status, 2);
        QCOMPARE(run.err, QString("usage: brindle-codesign --force --sign - BUNDLE\n"));
    }
};

QTEST_GUILESS_MAIN(TestCodesignBundle)
#include "TestCodesignBundle.moc"
