// Disk images made by every headless form, read back by tools nobody here
// wrote: 7-Zip tests the checksums and extracts the player, dmg2img turns
// the image into the raw volume, and Debian's hfsplus tools list it.
#include "platform/Files.h"
#include "support/FaultFixtures.h"
#include "support/Fixtures.h"
#include "support/Programs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What the volume writer says while it is not part of this build.
const QString volumeWriterMissing = QStringLiteral("cannot write HFS+ volumes yet");

bool haveReaders()
{
    for (const char *tool : {"7zz", "dmg2img", "hpmount", "hpls"}) {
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

QString sevenZipTestProblem(const QString &image)
{
    const programs::Outcome tested = programs::run(QStandardPaths::findExecutable("7zz"), {"t", image});
    if (tested.exitCode != 0 || !tested.out.contains("Everything is Ok") || tested.out.contains("WARNING")
        || tested.out.contains("ERROR"))
        return "7zz t: " + tested.out + tested.err;
    return {};
}

} // namespace

// Runs one form; skips the test while the build has no HFS+ volume writer.
#define MAKE_IMAGE(arguments)                                                                                          \
    do {                                                                                                               \
        const programs::Outcome made = programs::run(programs::brindle(), arguments);                                  \
        if (made.exitCode != 0 && (made.err + made.out).contains(volumeWriterMissing))                                 \
            QSKIP("this build has no HFS+ volume writer yet");                                                         \
        QVERIFY2(made.exitCode == 0, qPrintable(made.err));                                                            \
    } while (false)

class TestPackDiskImage : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    faultFixtures::ExportInputs m_inputs;

    // The image's checks by the outside readers; `player` is the bundle it
    // must hold exactly, or empty for a player exported into it.
    void checkImage(const QString &image, const QString &topName, const QString &player)
    {
        QVERIFY2(sevenZipTestProblem(image).isEmpty(), qPrintable(sevenZipTestProblem(image)));

        const QString extracted = m_dir.filePath("extracted-" + QFileInfo(image).completeBaseName());
        brindle::files::removeIgnoringErrors(extracted);
        const programs::Outcome x =
            programs::run(QStandardPaths::findExecutable("7zz"), {"x", "-snl", "-o" + extracted, image});
        QVERIFY2(x.exitCode == 0, qPrintable(x.out + x.err));
        QVERIFY2(QFileInfo(extracted + "/" + topName).isDir(), qPrintable(fixtures::entries(extracted).join(", ")));
        QCOMPARE(QFileInfo(extracted + "/Applications").symLinkTarget(), QString("/Applications"));
        if (!player.isEmpty())
            QCOMPARE(fixtures::treeState(extracted + "/" + topName), fixtures::treeState(player));
        const programs::Outcome info = programs::run(programs::brindle(), {"--info", extracted + "/" + topName});
        QVERIFY2(info.exitCode == 0, qPrintable(info.err));

        const QString raw = m_dir.filePath("raw.img");
        brindle::files::removeIgnoringErrors(raw);
        const programs::Outcome converted =
            programs::run(QStandardPaths::findExecutable("dmg2img"), {"-s", image, raw});
        QVERIFY2(converted.exitCode == 0, qPrintable(converted.err));
        // The hfsplus tools keep the mounted volume's name in the home folder.
        const QStringList home{"HOME=" + m_dir.path()};
        const programs::Outcome mounted = programs::run(QStandardPaths::findExecutable("hpmount"), {"-r", raw}, home);
        QVERIFY2(mounted.exitCode == 0, qPrintable(mounted.err));
        const programs::Outcome listed = programs::run(QStandardPaths::findExecutable("hpls"), {}, home);
        QVERIFY2(listed.exitCode == 0, qPrintable(listed.err));
        QVERIFY2(listed.out.contains(topName) && listed.out.contains("Applications"), qPrintable(listed.out));
        brindle::files::remove(raw);
    }

private slots:
    void initTestCase()
    {
        REQUIRE_BRINDLE();
        if (!haveReaders())
            QSKIP("needs 7zz, dmg2img, hpmount and hpls (Debian's 7zip, dmg2img and hfsplus)");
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
        checkImage(image, "Game.app", app);
        QCOMPARE(faultFixtures::hiddenEntries(m_dir.path()), QStringList());
    }

    void exportWritesTheImageAlone()
    {
        const QString image = m_dir.filePath("Exported.dmg");
        MAKE_IMAGE(m_inputs.exportArguments(image));
        checkImage(image, "Exported.app", {});
        QVERIFY(!QFileInfo::exists(m_dir.filePath("Exported.app")));
        QCOMPARE(faultFixtures::hiddenEntries(m_dir.path()), QStringList());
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
