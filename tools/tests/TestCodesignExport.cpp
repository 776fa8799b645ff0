// The builder's own export, on a system without codesign: brindle finds
// brindle-codesign beside itself and the player comes out signed.

#include "support/Fixtures.h"
#include "support/SignatureCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestCodesignExport : public QObject {
    Q_OBJECT

private slots:
    void exportSignsWithTheProgramBesideTheBuilder()
    {
        const QString configured = qEnvironmentVariable("BRINDLE_EXECUTABLE");
        const QString brindle = configured.isEmpty() ? QStringLiteral(BRINDLE_BINARY_DIR "/bin/brindle") : configured;
        if (!QFileInfo(brindle).isExecutable())
            QSKIP("the brindle executable is not built");
        if (!QFileInfo(QFileInfo(brindle).dir().filePath("brindle-codesign")).isExecutable())
            QSKIP("brindle-codesign is not built beside brindle");
        const QString templateBundle = QStringLiteral(BRINDLE_TEMPLATE_BUNDLE);
        if (!QFileInfo(templateBundle + "/Contents/Info.plist").isFile())
            QSKIP("the stand-in template player is not built");

        QTemporaryDir dir;
        const QString disk = fixtures::makeDiskImage(dir.filePath("game.po"), 143360);
        const QString output = dir.filePath("Game.app");
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("BRINDLE_CODESIGN");
        env.remove("BRINDLE_XATTR");
        process.setProcessEnvironment(env);
        process.start(brindle, {"--export", disk, "--template", templateBundle, "--output", output});
        QVERIFY(process.waitForFinished(120000));
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()), QString());
        QCOMPARE(process.exitCode(), 0);

        QStringList signature = QDir(output + "/Contents/_CodeSignature").entryList(QDir::Files);
        signature.sort();
        QCOMPARE(
            signature,
            (QStringList{"CodeDirectory", "CodeRequirements", "CodeRequirements-1", "CodeResources", "CodeSignature"}));
        VERIFY_SIGNED(output);
    }
};

QTEST_GUILESS_MAIN(TestCodesignExport)
#include "TestCodesignExport.moc"
