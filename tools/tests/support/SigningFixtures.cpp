#include "support/SigningFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

namespace signingfixtures {

Run runProgram(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

Run codesign(const QString &bundle)
{
    return runProgram(BRINDLE_CODESIGN_PROGRAM, {"--force", "--sign", "-", bundle});
}

void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(data), qint64(data.size()));
}

QString makeApp(const QString &path, const QString &executable, const QString &identifier)
{
    const QString name = QFileInfo(executable).fileName();
    writeFile(path + "/Contents/Info.plist",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
              "<key>CFBundleExecutable</key><string>"
                  + name.toUtf8()
                  + "</string>"
                    "<key>CFBundleIdentifier</key><string>"
                  + identifier.toUtf8()
                  + "</string>"
                    "</dict></plist>\n");
    QDir().mkpath(path + "/Contents/MacOS");
    const QString target = path + "/Contents/MacOS/" + name;
    QFile::remove(target);
    if (!QFile::copy(executable, target))
        qFatal("cannot copy %s", qPrintable(executable));
    QFile::setPermissions(target,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                              | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                              | QFileDevice::ExeOther);
    writeFile(path + "/Contents/Resources/Player.json", "{\"version\":1}\n");
    writeFile(path + "/Contents/Resources/Disks/game.po", QByteArray(143360, '\x5a'));
    return path;
}

} // namespace signingfixtures
