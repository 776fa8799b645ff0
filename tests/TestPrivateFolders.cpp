#include "platform/Error.h"
#include "platform/PrivateFolders.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace brindle;

namespace {

mode_t modeOf(const QString &path)
{
    struct stat status { };
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return status.st_mode & 07777;
}

// What a folder of the fixture is before the check looks at it.
enum class Shape { ownFolder, groupReadable, worldWritable, linkToOwnFolder, plainFile, otherUsersFolder, missing };

// Makes `path` in the given shape; false when this user cannot make it
// (another user's folder needs root).
bool make(const QString &path, Shape shape, const QString &scratch)
{
    const QByteArray native = QFile::encodeName(path);
    switch (shape) {
    case Shape::ownFolder: return ::mkdir(native.constData(), 0700) == 0;
    case Shape::groupReadable: return ::mkdir(native.constData(), 0700) == 0 && ::chmod(native.constData(), 0750) == 0;
    case Shape::worldWritable: return ::mkdir(native.constData(), 0700) == 0 && ::chmod(native.constData(), 01777) == 0;
    case Shape::linkToOwnFolder: {
        const QString target = scratch + QStringLiteral("/target");
        return ::mkdir(QFile::encodeName(target).constData(), 0700) == 0
            && ::symlink(QFile::encodeName(target).constData(), native.constData()) == 0;
    }
    case Shape::plainFile: {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    case Shape::otherUsersFolder:
        return ::geteuid() == 0 && ::mkdir(native.constData(), 0700) == 0
            && ::chown(native.constData(), 65534, 65534) == 0;
    case Shape::missing: return true;
    }
    return false;
}

} // namespace

class TestPrivateFolders : public QObject {
    Q_OBJECT

private slots:
    void madeFoldersAreTheUsersOwnAndNeverReused()
    {
        QTemporaryDir scratch;
        const QString path = scratch.filePath(QStringLiteral("work"));
        const mode_t oldMask = ::umask(0);
        privateFolders::make(path);
        ::umask(oldMask);
        QCOMPARE(modeOf(path), mode_t(0700));
        QVERIFY(privateFolders::isUsersOwn(path));
        try {
            privateFolders::make(path);
            QFAIL("a folder already there was reused");
        } catch (const Error &error) {
            QCOMPARE(error.description(), QStringLiteral("Could not create folder \"%1\": File exists").arg(path));
        }
    }

    void temporaryFoldersAreNewEachTime()
    {
        const fixtures::TemporaryFolderScope scratch;
        const QString first = privateFolders::makeTemporary(QStringLiteral("a2-preview-"));
        const QString second = privateFolders::makeTemporary(QStringLiteral("a2-preview-"));
        QVERIFY(first != second);
        for (const QString &path : {first, second}) {
            QVERIFY2(path.startsWith(scratch.path() + QStringLiteral("/a2-preview-")), qPrintable(path));
            QCOMPARE(modeOf(path), mode_t(0700));
        }
    }

    void aMissingTemporaryFolderIsAnErrorNotTheRoot()
    {
        QTemporaryDir scratch;
        const QString missing = scratch.filePath(QStringLiteral("not there"));
        QString description;
        {
            const fixtures::TemporaryFolderScope temporary(missing);
            description = fixtures::errorOf([] { privateFolders::makeTemporary(QStringLiteral("a2-preview-")); });
        }
        QCOMPARE(description, QStringLiteral("Could not create folder \"%1\": No such file or directory").arg(missing));
        QVERIFY(QDir(QStringLiteral("/")).entryList({QStringLiteral("a2-preview-*")}, QDir::Dirs).isEmpty());
    }

    void onlyAFolderOfTheUsersOwnIsAccepted_data()
    {
        QTest::addColumn<Shape>("shape");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("the user's own, mode 0700") << Shape::ownFolder << true;
        QTest::newRow("missing: made") << Shape::missing << true;
        QTest::newRow("readable by the group") << Shape::groupReadable << false;
        QTest::newRow("writable by all, sticky") << Shape::worldWritable << false;
        QTest::newRow("a link to the user's own folder") << Shape::linkToOwnFolder << false;
        QTest::newRow("a file") << Shape::plainFile << false;
        QTest::newRow("another user's folder") << Shape::otherUsersFolder << false;
    }

    void onlyAFolderOfTheUsersOwnIsAccepted()
    {
        QFETCH(Shape, shape);
        QFETCH(bool, accepted);
        QTemporaryDir scratch;
        const QString path = scratch.filePath(QStringLiteral("brindle-%1").arg(::geteuid()));
        if (!make(path, shape, scratch.path()))
            QSKIP("this user cannot make the fixture (another user's folder needs root)");
        const mode_t before = modeOf(path);
        QCOMPARE(privateFolders::usersOwn(path).has_value(), accepted);
        QCOMPARE(privateFolders::isUsersOwn(path), accepted);
        if (accepted)
            QCOMPARE(*privateFolders::usersOwn(path), path);
        if (shape != Shape::missing)
            QCOMPARE(modeOf(path), before); // what is there is judged, never changed
    }
};

QTEST_GUILESS_MAIN(TestPrivateFolders)
#include "TestPrivateFolders.moc"
