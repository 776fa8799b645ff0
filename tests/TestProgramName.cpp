#include "app/window/ProgramName.h"
#include "support/Fixtures.h"

#include <QTemporaryDir>
#include <QTest>

using namespace brindle;

namespace {

QByteArray plistWith(const QByteArray &entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + entries + "</dict></plist>";
}

} // namespace

class TestProgramName : public QObject {
    Q_OBJECT
private slots:
    void displayNameComesFromTheBundleOrTheProgram_data()
    {
        QTest::addColumn<QByteArray>("infoPlist"); // empty: no file
        QTest::addColumn<QString>("name");
        QTest::newRow("display name first") << plistWith("<key>CFBundleName</key><string>Short</string>"
                                                         "<key>CFBundleDisplayName</key><string>Long Name</string>")
                                            << "Long Name";
        QTest::newRow("bundle name without a display name")
            << plistWith("<key>CFBundleName</key><string>Short</string>") << "Short";
        QTest::newRow("a name that is not text is skipped")
            << plistWith("<key>CFBundleDisplayName</key><integer>3</integer>"
                         "<key>CFBundleName</key><string>Short</string>")
            << "Short";
        QTest::newRow("no names") << plistWith("<key>CFBundleIdentifier</key><string>x.y</string>") << "Tamber";
        QTest::newRow("not a dictionary") << QByteArray("<plist version=\"1.0\"><array/></plist>") << "Tamber";
        QTest::newRow("not a property list") << QByteArray("garbage") << "Tamber";
        QTest::newRow("no file") << QByteArray() << "Tamber";
    }
    void displayNameComesFromTheBundleOrTheProgram()
    {
        QFETCH(QByteArray, infoPlist);
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString path = dir.filePath("Info.plist");
        if (!infoPlist.isEmpty())
            fixtures::writeFile(path, infoPlist);
        QCOMPARE(programName::displayNameFrom(path), name);
    }

    void theTestProgramHasNoBundleAroundIt()
    {
#ifdef Q_OS_MACOS
        QCOMPARE(programName::displayName(), QString("Tamber"));
#else
        // Without a bundle the platform knows the program by its application name, as its menu does.
        QCOMPARE(programName::displayName(), QString("Brindle"));
#endif
    }
};

QTEST_GUILESS_MAIN(TestProgramName)
#include "TestProgramName.moc"
