#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Fixtures of the fault suite: templates heavy enough that an export takes a
// while (so a signal can land anywhere in it), and the checks that a folder
// holds a whole player or nothing.
namespace faultFixtures {

// A template whose signer accepts it (fixtures::makeTemplateBundle) with a
// `payloadBytes` file of varied bytes in its resources.
QString makeTemplate(const QString &path, qint64 payloadBytes, const QByteArray &infoPlist = {});

// A 140 KB ProDOS-order disk image.
QString makeDisk(const QString &path);

// What the fault tests export: a fault template T.app carrying
// `payloadBytes` of payload and a disk Disk.po, both in one folder.
struct ExportInputs {
    QString templateBundle;
    QString disk;
    // The program's arguments that export them to `output`.
    QStringList exportArguments(const QString &output) const;
};
ExportInputs makeExportInputs(const QString &folder, qint64 payloadBytes, const QByteArray &infoPlist = {});

// Empty when `app` is a whole, signed player carrying `payloadBytes` of
// payload (any, when negative) and whose Player.json names `diskFile`;
// else what is wrong.
QString playerProblem(const QString &app, qint64 payloadBytes, const QString &diskFile = QStringLiteral("Disk.po"));

// The entries of a folder a run leaves behind: hidden work folders, lock
// files and temporary files (every name starting with a dot).
QStringList hiddenEntries(const QString &folder);

// A sound player exported by the real program from the export inputs (4 KB
// of payload), made beside it; ends the test program when the export fails.
QString exportPlayer(const QString &folder, const QString &name = QStringLiteral("P.app"));

// The Player.json configuration revision of a player, or an empty text.
QString configurationRevision(const QString &app);

} // namespace faultFixtures
