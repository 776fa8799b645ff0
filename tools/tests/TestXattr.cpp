// brindle-xattr -cr: every extended attribute below a path removed, links
// not followed.

#include "support/SigningFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/xattr.h>

using namespace signingfixtures;

namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// Passes flags 0, so the attribute is created or replaced, and hands back errno instead of -1 so a
// test can tell an unsupporting file system from a real failure. setxattr follows links, so the
// path must name the object itself.
int setAttribute(const QString &path, const char *name, const QByteArray &value)
{
    return ::setxattr(native(path).constData(), name, value.constData(), size_t(value.size()), 0) == 0 ? 0 : errno;
}

// Lists the names without following a final link. An error gives a negative length, the loop never
// runs, and the result is the same empty list as for a file without attributes.
QStringList attributes(const QString &path)
{
    char names[4096];
    const ssize_t n = ::llistxattr(native(path).constData(), names, sizeof names);
    QStringList out;
    for (ssize_t at = 0; at < n;) {
        const QString name = QString::fromUtf8(names + at);
        // Names come packed, each ended by a NUL, so the step is the byte length plus one: after
        // "user.top" at 0 the next name starts at 9.
        at += ssize_t(name.toUtf8().size()) + 1;
        // Names outside these two namespaces, such as security labels set by the system, are left
        // out so they cannot upset the comparisons.
        if (name.startsWith("user.") || name.startsWith("trusted."))
            out << name;
    }
    return out;
}

Run xattr(const QStringList &arguments)
{
    return runProgram(BRINDLE_XATTR_PROGRAM, arguments);
}

} // namespace

class TestXattr : public QObject {
    Q_OBJECT

private slots:
    void clearsEveryAttributeBelowThePath()
    {
        QTemporaryDir dir;
        const QString root = dir.filePath("Startup.a2snapshot");
        writeFile(root + "/Snapshot.json", "{}");
        writeFile(root + "/Memory/main.bin", QByteArray(5000, 'm'));
        writeFile(dir.filePath("outside.txt"), "outside");
        writeFile(dir.filePath("outside/inner.txt"), "inner");
        // One link leads to a file and one to a folder outside the tree. A walk that followed
        // either would strip a "user.kept" set below.
        QVERIFY(QFile::link(dir.filePath("outside.txt"), root + "/link"));
        QVERIFY(QFile::link(dir.filePath("outside"), root + "/folder-link"));
        // The first attribute doubles as a probe: only an unsupported result skips the test, and
        // any other error fails the check after it.
        const int status = setAttribute(root + "/Snapshot.json", "user.com.apple.quarantine", "0081;5f;Safari;");
        if (status == ENOTSUP || status == EOPNOTSUPP)
            QSKIP("this file system keeps no user extended attributes");
        QCOMPARE(status, 0);
        QCOMPARE(setAttribute(root + "/Snapshot.json", "user.com.apple.FinderInfo", QByteArray(32, '\0')), 0);
        QCOMPARE(setAttribute(root + "/Memory/main.bin", "user.origin", "x"), 0);
        QCOMPARE(setAttribute(root + "/Memory", "user.folder", "y"), 0);
        QCOMPARE(setAttribute(root, "user.top", "z"), 0);
        QCOMPARE(setAttribute(dir.filePath("outside.txt"), "user.kept", "k"), 0);
        QCOMPARE(setAttribute(dir.filePath("outside"), "user.kept", "k"), 0);
        QCOMPARE(setAttribute(dir.filePath("outside/inner.txt"), "user.kept", "k"), 0);

        const Run run = xattr({"-cr", root});
        // Compared before the status so that a failure shows the program's own message.
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, 0);
        for (const QString &path : {root, root + "/Snapshot.json", root + "/Memory", root + "/Memory/main.bin"})
            QCOMPARE(attributes(path), QStringList());
        // The link was not followed out of the tree.
        for (const QString &path :
             {dir.filePath("outside.txt"), dir.filePath("outside"), dir.filePath("outside/inner.txt")})
            QCOMPARE(attributes(path), QStringList{"user.kept"});
    }

    void clearsASingleFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("Startup.a2snapshot");
        writeFile(file, "state");
        const int status = setAttribute(file, "user.a", "1");
        if (status == ENOTSUP || status == EOPNOTSUPP)
            QSKIP("this file system keeps no user extended attributes");
        QCOMPARE(xattr({"-cr", file}).status, 0);
        QCOMPARE(attributes(file), QStringList());
        // Nothing to clear is no failure.
        QCOMPARE(xattr({"-cr", file}).status, 0);
    }

    void missingPathFailsNamingIt()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath("missing.a2snapshot");
        const Run run = xattr({"-cr", missing});
        QCOMPARE(run.status, 1);
        // One newline means the missing path is reported once, on a single line.
        QCOMPARE(run.err.count('\n'), 1);
        QVERIFY2(run.err.contains(missing) && run.err.contains("No such file or directory"), qPrintable(run.err));
    }

    void otherArgumentsPrintTheUsage_data()
    {
        // Each row misses the accepted form, "-cr" and exactly one path, in a different way.
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("none") << QStringList();
        QTest::newRow("no path") << QStringList{"-cr"};
        QTest::newRow("not recursive") << QStringList{"-c", "x"};
        QTest::newRow("print") << QStringList{"-p", "name", "x"};
        QTest::newRow("two paths") << QStringList{"-cr", "x", "y"};
    }
    void otherArgumentsPrintTheUsage()
    {
        QFETCH(QStringList, arguments);
        const Run run = xattr(arguments);
        // Status 2 marks wrong usage, apart from the 1 expected for a path that is missing.
        QCOMPARE(run.status, 2);
        QCOMPARE(run.err, QString("usage: brindle-xattr -cr PATH\n"));
    }
};

QTEST_GUILESS_MAIN(TestXattr)
#include "TestXattr.moc"
