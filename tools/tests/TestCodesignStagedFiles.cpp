// Staged signature files: put in place all together or not at all.

#include "StagedFiles.h"
#include "platform/Error.h"
#include "support/Fixtures.h"
#include "support/SigningFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace signingfixtures;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestCodesignStagedFiles : public QObject {
    Q_OBJECT

private slots:
    void commitPutsEverythingInPlace()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("replaced"), "old");
        writeFile(dir.filePath("removed"), "gone");
        {
            brindle::codesign::StagedFiles staged;
            staged.stage(dir.filePath("replaced"), "new", 0640);
            staged.stage(dir.filePath("added"), "added", 0644);
            staged.stageRemoval(dir.filePath("removed"));
            staged.stageRemoval(dir.filePath("never-there"));
            staged.commit();
        }
        QCOMPARE(readAll(dir.filePath("replaced")), QByteArray("new"));
        QCOMPARE(QFile::permissions(dir.filePath("replaced")),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser
                     | QFileDevice::ReadGroup);
        QCOMPARE(readAll(dir.filePath("added")), QByteArray("added"));
        QVERIFY(!QFile::exists(dir.filePath("removed")));
        // Nothing temporary is left beside them.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"added", "replaced"}));
    }

    // A destination that cannot be replaced once the others are in place:
    // every earlier one is put back as it was.
    void aFailingRenamePutsBackWhatWasThere()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("replaced"), "old");
        writeFile(dir.filePath("removed"), "kept");
        QVERIFY(QFile::link("replaced", dir.filePath("link")));
        const auto before = fixtures::treeState(dir.path());
        {
            brindle::codesign::StagedFiles staged;
            staged.stage(dir.filePath("replaced"), "new", 0644);
            staged.stage(dir.filePath("link"), "no longer a link", 0644);
            staged.stage(dir.filePath("added"), "added", 0644);
            staged.stageRemoval(dir.filePath("removed"));
            staged.stage(dir.filePath("blocked"), "never placed", 0644);
            // Taken by a folder after staging: the last rename fails.
            QVERIFY(QDir().mkpath(dir.filePath("blocked/inside")));
            try {
                staged.commit();
                QFAIL("the commit succeeded over a folder");
            } catch (const brindle::Error &error) {
                QVERIFY2(error.description().contains(dir.filePath("blocked")), qPrintable(error.description()));
            }
        }
        QVERIFY(QDir(dir.filePath("blocked")).removeRecursively());
        QCOMPARE(fixtures::treeState(dir.path()), before);
    }
};

QTEST_GUILESS_MAIN(TestCodesignStagedFiles)
#include "TestCodesignStagedFiles.moc"
