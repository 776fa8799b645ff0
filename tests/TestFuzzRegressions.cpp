// Inputs that once crashed a fuzz target: each must now be handled cleanly.
#include "model/PlayerManifest.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QTest>

using namespace brindle;

namespace {
QStringList inputs(const QString &target)
{
    QStringList paths;
    const QDir dir(QStringLiteral(BRINDLE_SOURCE_DIR "/fuzz/regressions/") + target);
    for (const QString &name : dir.entryList(QDir::Files))
        paths.append(dir.absoluteFilePath(name));
    return paths;
}
QByteArray contents(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}
} // namespace

class TestFuzzRegressions : public QObject {
    Q_OBJECT
private slots:
    void manifests()
    {
        const QStringList paths = inputs("manifest");
        QVERIFY(!paths.isEmpty());
        for (const QString &path : paths)
            QVERIFY_THROWS_EXCEPTION(Error, PlayerManifest::decode(contents(path)));
        QVERIFY_THROWS_EXCEPTION(Error, PlayerManifest::decode("{\"bootSlot\":1E400}"));
    }

    void propertyLists()
    {
        const QStringList paths = inputs("plist");
        QVERIFY(!paths.isEmpty());
        for (const QString &path : paths) {
            try {
                const PropertyList plist = PropertyList::parse(contents(path), path);
                (void)plist.stringValue("CFBundleExecutable");
                (void)plist.stringValue("CFBundleIdentifier");
            } catch (const Error &) {
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestFuzzRegressions)
#include "TestFuzzRegressions.moc"
