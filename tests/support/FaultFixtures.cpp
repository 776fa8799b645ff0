#include "support/FaultFixtures.h"

#include "bundle/PlayerExporter.h"
#include "platform/Error.h"
#include "support/Fixtures.h"
#include "support/Programs.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace faultFixtures {

QString makeTemplate(const QString &path, qint64 payloadBytes, const QByteArray &infoPlist)
{
    fixtures::TemplateOptions options;
    options.infoPlist = infoPlist;
    fixtures::makeTemplateBundle(path, options);
    QByteArray payload(payloadBytes, Qt::Uninitialized);
    quint32 state = 0x12345678;
    for (qsizetype i = 0; i < payload.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        payload[i] = char(state >> 24);
    }
    fixtures::writeFile(path + "/Contents/Resources/payload.bin", payload);
    return path;
}

QString makeDisk(const QString &path)
{
    return fixtures::makeDiskImage(path, 143360);
}

QStringList ExportInputs::exportArguments(const QString &output) const
{
    return {"--export", disk, "--template", templateBundle, "--output", output};
}

ExportInputs makeExportInputs(const QString &folder, qint64 payloadBytes, const QByteArray &infoPlist)
{
    return {makeTemplate(folder + "/T.app", payloadBytes, infoPlist), makeDisk(folder + "/Disk.po")};
}

QString playerProblem(const QString &app, qint64 payloadBytes, const QString &diskFile)
{
    try {
        const brindle::PlayerManifest manifest = brindle::PlayerExporter::read(app);
        if (manifest.diskFiles != QStringList{diskFile})
            return QStringLiteral("the manifest names %1").arg(manifest.diskFiles.join(", "));
    } catch (const brindle::Error &error) {
        return QStringLiteral("not a sound player: ") + error.description();
    }
    if (!QFileInfo(app + "/Contents/_CodeSignature/CodeResources").isFile())
        return QStringLiteral("not signed");
    if (payloadBytes >= 0 && QFileInfo(app + "/Contents/Resources/payload.bin").size() != payloadBytes)
        return QStringLiteral("the payload is %1 bytes").arg(QFileInfo(app + "/Contents/Resources/payload.bin").size());
    return {};
}

QStringList hiddenEntries(const QString &folder)
{
    QStringList hidden;
    for (const QString &name : fixtures::entries(folder)) {
        if (name.startsWith(QLatin1Char('.')))
            hidden.append(name);
    }
    return hidden;
}

QString exportPlayer(const QString &folder, const QString &name)
{
    const QString app = folder + "/" + name;
    const programs::Outcome outcome =
        programs::run(programs::brindle(), makeExportInputs(folder, 4096).exportArguments(app));
    if (outcome.exitCode != 0)
        qFatal("the fixture player could not be exported: %s", qPrintable(outcome.err));
    return app;
}

QString configurationRevision(const QString &app)
{
    QFile file(app + "/Contents/Resources/Player.json");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().value("configurationRevision").toString();
}

} // namespace faultFixtures
