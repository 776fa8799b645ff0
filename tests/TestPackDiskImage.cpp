// Disk images made by every headless form, read back by tools nobody here
// wrote: 7-Zip tests the checksums and extracts the player, and dmg2img
// turns the image into the same raw volume 7-Zip finds in it, which Debian's
// hfsplus tools list.
#include "platform/Files.h"
#include "support/FaultFixtures.h"
#include "support/Fixtures.h"
#include "support/HfsPlusListing.h"
#include "support/Programs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool haveReaders()
{
    for (const char *tool : {"7zz", "dmg2img"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    }
    return true;
}

// Gives the template what a player must keep exactly: a link, an
// executable, a name with accents.
void enrichTemplate(const QString &templateBundle)
{
    const QString resources = templateBundle + "/Contents/Resources/";
    fixtures::writeFile(resources + "Café Théâtre.txt", "des accents");
    QVERIFY(QFile::link("Café Théâtre.txt", resources + "latest"));
    fixtures::writeFile(resources + "tool.sh", "#!/bin/sh\necho tool\n");
    QVERIFY(QFile::setPermissions(resources + "tool.sh",
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                      | QFile::ExeGroup));
}

// A tree's state with its names composed: HFS Plus stores them decomposed,
// and so they come back.
QMap<QString, QString> composed(const QMap<QString, QString> &state)
{
    QMap<QString, QString> names;
    for (auto it = state.begin(); it != state.end(); ++it) {
        QString value = it.value();
        if (value.contains(" link "))
            value = value.normalized(QString::NormalizationForm_C);
        names.insert(it.key().normalized(QString::NormalizationForm_C), value);
    }
    return names;
}

QString sevenZipTestProblem(const QString &image)
{
    const programs::Outcome tested = programs::run(QStandardPaths::findExecutable("7zz"), {"t", image});
    if (tested.exitCode != 0 || !tested.out.contains("Everything is Ok") || tested.out.contains("WARNING")
        || tested.out.contains("ERROR"))
        return "7zz t: " + tested.out + tested.err;
    return {};
}

} // namespace

// Runs one form, which must succeed.
#define MAKE_IMAGE(arguments)                                                                                          \
    do {                                                                                                               \
        const programs::Outcome made = programs::run(programs::brindle(), arguments);                                  \
        QVERIFY2(made.exitCode == 0, qPrintable(made.err));                                                            \
    } while (false)

class TestPackDiskImage : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    faultFixtures::ExportInputs m_inputs;
    int m_listings = 0;

    // The image's checks by the outside readers; `player` is the bundle it
    // must hold exactly, or empty for a player exported into it.
    void checkImage(const QString &image, const QString &topName, const QString &player)
    {
        QVERIFY2(sevenZipTestProblem(image).isEmpty(), qPrintable(sevenZipTestProblem(image)));

        const QString extracted = m_dir.filePath("extracted-" + QFileInfo(image).completeBaseName());
        brindle::files::removeIgnoringErrors(extracted);
        const programs::Outcome x =
            programs::run(QStandardPaths::findExecutable("7zz"), {"x", "-snld", "-o" + extracted, image});
        QVERIFY2(x.exitCode == 0, qPrintable(x.out + x.err));
        // 7-Zip puts what a volume holds in a folder named as the volume is:
        // after the player. -snld: links are restored even where they point out of it.
        const QString volume = extracted + "/" + QFileInfo(topName).completeBaseName();
        QVERIFY2(QFileInfo(volume + "/" + topName).isDir(), qPrintable(fixtures::entries(extracted).join(", ")));
        QVERIFY(QFileInfo(volume + "/Applications").isSymLink());
        // Extracted, an absolute target is made to point into the folder; as stored, it is /Applications.
        const QString applications = QFileInfo(topName).completeBaseName() + "/Applications";
        QCOMPARE(programs::run(QStandardPaths::findExecutable("7zz"), {"x", "-so", image, applications}).out,
                 QString("/Applications"));
        if (!player.isEmpty())
            QCOMPARE(composed(fixtures::treeState(volume + "/" + topName)), fixtures::treeState(player));
        const programs::Outcome info = programs::run(programs::brindle(), {"--info", volume + "/" + topName});
        QVERIFY2(info.exitCode == 0, qPrintable(info.err));

        // dmg2img and 7-Zip, decoding the image each its own way, give the same volume.
        const QString raw = m_dir.filePath("raw.img");
        brindle::files::removeIgnoringErrors(raw);
        const programs::Outcome converted =
            programs::run(QStandardPaths::findExecutable("dmg2img"), {"-s", image, raw});
        QVERIFY2(converted.exitCode == 0, qPrintable(converted.err));
        QProcess partition;
        partition.start(QStandardPaths::findExecutable("7zz"), {"e", "-so", "-tdmg", image});
        QVERIFY(partition.waitForFinished(-1));
        QCOMPARE(partition.exitCode(), 0);
        QFile rawFile(raw);
        QVERIFY(rawFile.open(QIODevice::ReadOnly));
        const QByteArray rawBytes = rawFile.readAll();
        QVERIFY(rawBytes.mid(1024, 2) == "H+"); // the HFS Plus volume header, where TN1150 puts it
        QVERIFY(rawBytes == partition.readAllStandardOutput());
        checkListing(raw, volume, topName, player.isEmpty() ? volume + "/" + topName : player);
        brindle::files::remove(raw);
    }

    // hpmount -r and hpls list the volume dmg2img gave: the player's top
    // folder and all it holds, the Applications link, and nothing beyond what
    // 7-Zip found at the volume's root. `source` is the tree the player must
    // show; `extractedVolume` is the volume's root as 7-Zip extracted it.
    void checkListing(const QString &raw, const QString &extractedVolume, const QString &topName, const QString &source)
    {
        const QString hpmount = QStandardPaths::findExecutable("hpmount");
        const QString hpls = QStandardPaths::findExecutable("hpls");
        if (hpmount.isEmpty() || hpls.isEmpty())
            QSKIP("hpmount and hpls are not installed (Debian package hfsplus): the volume is not listed by them");
        // A folder and a HOME of its own for each image: the tools keep their state in ~/.hcwd.
        const QString folder = m_dir.filePath("hfsplus-" + QString::number(++m_listings));
        QVERIFY(QDir().mkpath(folder));
        const hfsPlusListing::Listing listed = hfsPlusListing::list(hpmount, hpls, raw, folder);
        brindle::files::removeIgnoringErrors(folder);
        QVERIFY2(listed.problem.isEmpty(), qPrintable(listed.problem));
        QVERIFY2(listed.entries.contains(hfsPlusListing::shownName(topName)), qPrintable(topName));
        QVERIFY(listed.entries.contains("Applications"));
        QSet<QString> expected = hfsPlusListing::expectedListing(source, topName);
        expected.insert("Applications");
        // The volume's icon, when the player has one.
        for (const QString &name : fixtures::entries(extractedVolume)) {
            if (name != topName && name != "Applications")
                expected.insert(hfsPlusListing::shownName(name));
        }
        QVERIFY2(listed.entries == expected, qPrintable(hfsPlusListing::difference(expected, listed.entries)));
    }

private slots:
    void initTestCase()
    {
        REQUIRE_BRINDLE();
        if (!haveReaders())
            QSKIP("needs 7zz and dmg2img (Debian's 7zip and dmg2img)");
        m_inputs = faultFixtures::makeExportInputs(m_dir.path(), 1 << 20);
        enrichTemplate(m_inputs.templateBundle);
    }

    void packMakesTheImageOfThePlayer()
    {
        const QString app = m_dir.filePath("Game.app");
        brindle::files::removeIgnoringErrors(app);
        const programs::Outcome exported = programs::run(programs::brindle(), m_inputs.exportArguments(app));
        QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
        const QString image = m_dir.filePath("Shared.dmg");
        MAKE_IMAGE((QStringList{"--pack", app, image}));
        QCOMPARE(faultFixtures::hiddenEntries(m_dir.path()), QStringList());
        checkImage(image, "Game.app", app);
    }

    void exportWritesTheImageAlone()
    {
        const QString image = m_dir.filePath("Exported.dmg");
        MAKE_IMAGE(m_inputs.exportArguments(image));
        QVERIFY(!QFileInfo::exists(m_dir.filePath("Exported.app")));
        QCOMPARE(faultFixtures::hiddenEntries(m_dir.path()), QStringList());
        checkImage(image, "Exported.app", {});
    }

    void batchWritesAnImageAPlayer()
    {
        const QString collection = m_dir.filePath("collection");
        const QString out = m_dir.filePath("out");
        QVERIFY(QDir().mkpath(collection));
        QVERIFY(QDir().mkpath(out));
        QVERIFY(QFile::copy(m_inputs.disk, collection + "/Karateka.po"));
        MAKE_IMAGE(
            (QStringList{"--batch", collection, "--template", m_inputs.templateBundle, "--output-dir", out, "--dmg"}));
        QCOMPARE(fixtures::entries(out), QStringList({"Karateka.dmg"}));
        checkImage(out + "/Karateka.dmg", "Karateka.app", {});
    }
};

QTEST_GUILESS_MAIN(TestPackDiskImage)
#include "TestPackDiskImage.moc"
