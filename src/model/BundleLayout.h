#pragma once

// The fixed names inside a player bundle, shared by the rules, the export,
// the reader and the snapshot checks.
#include <QString>
#include <QStringList>

namespace brindle::bundleLayout {

// Relative to the bundle.
inline const QString contentsPath = QStringLiteral("Contents");
inline const QString infoPlistPath = QStringLiteral("Contents/Info.plist");
inline const QString resourcesPath = QStringLiteral("Contents/Resources");

// In Contents/Resources.
inline const QString manifestName = QStringLiteral("Player.json");
inline const QString iconImageName = QStringLiteral("PlayerIcon.png");
inline const QString iconFileName = QStringLiteral("Player.icns");
inline const QString startupSnapshotName = QStringLiteral("Startup.a2snapshot");
inline const QString coreIdentityName = QStringLiteral("Snapshot-Core-ID.txt");

// The names the bundle keeps for its own files in Contents/Resources: a disk
// of that name would be overwritten by them, or would overwrite them.
inline bool isReservedResourceName(const QString &name)
{
    return name == manifestName || name == iconImageName || name == iconFileName || name == startupSnapshotName
        || name == coreIdentityName;
}

// A folder of this name is an application bundle, whatever the case of its extension.
inline bool hasBundleExtension(const QString &name)
{
    return name.endsWith(QLatin1String(".app"), Qt::CaseInsensitive);
}

inline QString in(const QString &bundle, const QString &relativePath)
{
    return bundle + QLatin1Char('/') + relativePath;
}

inline QString resourcesOf(const QString &bundle)
{
    return in(bundle, resourcesPath);
}

inline QString resource(const QString &bundle, const QString &name)
{
    return resourcesOf(bundle) + QLatin1Char('/') + name;
}

} // namespace brindle::bundleLayout
