#pragma once

#include "text/Text.h"

#include <QString>
#include <QStringList>

// Accessors of the nine string tables. Plain texts are looked up at their
// use sites with `text::localized(table, default, key)`; formatted messages
// that several places share are operations here.
namespace brindle {

class Intl {
public:
    explicit constexpr Intl(const char *table)
        : m_table(table)
    { }
    const char *table() const { return m_table; }

    // The translator comment of a plain text, written as the `//:` comment
    // of each lookup: "<Table>: User-visible label, instruction, or error
    // message.".
    QString plainComment() const;

private:
    const char *m_table;
};

class AboutIntl : public Intl {
public:
    AboutIntl()
        : Intl("About")
    { }
    QString versionInfo(const QString &version) const;
};

class BlankDiskIntl : public Intl {
public:
    BlankDiskIntl()
        : Intl("BlankDisk")
    { }
};

class BuilderIntl : public Intl {
public:
    BuilderIntl()
        : Intl("Builder")
    { }
    QString unhandledFiles(const QStringList &files) const;
    QString diskImagesSelected(qlonglong count) const;
    QString edit(const QString &filename) const;
    QString editing(const QString &filename) const;
    QString savedChangesTo(const QString &filename) const;
    QString untitledDisk(const QString &fileExtension) const;
};

class CommonIntl : public Intl {
public:
    CommonIntl()
        : Intl("Common")
    { }
};

class IconEncoderIntl : public Intl {
public:
    IconEncoderIntl()
        : Intl("IconEncoder")
    { }
};

class IconPickerIntl : public Intl {
public:
    IconPickerIntl()
        : Intl("IconPicker")
    { }
    QString apple2GsGame(const QString &searchName) const;
};

class PlayerExporterIntl : public Intl {
public:
    PlayerExporterIntl()
        : Intl("PlayerExporter")
    { }
};

class PlayerManifestIntl : public Intl {
public:
    PlayerManifestIntl()
        : Intl("PlayerManifest")
    { }
};

class PlayerSnapshotIntl : public Intl {
public:
    PlayerSnapshotIntl()
        : Intl("PlayerSnapshot")
    { }
    QString theCompressedSnapshotPayloadIsDamaged(const QString &name) const;
    QString theSnapshotIsIncompleteOrDamaged(const QString &name) const;
};

// Shared instances, made once on first use (thread-safe) and never changed.
const AboutIntl &aboutIntl();
const BlankDiskIntl &blankDiskIntl();
const BuilderIntl &builderIntl();
const CommonIntl &commonIntl();
const IconEncoderIntl &iconEncoderIntl();
const IconPickerIntl &iconPickerIntl();
const PlayerExporterIntl &playerExporterIntl();
const PlayerManifestIntl &playerManifestIntl();
const PlayerSnapshotIntl &playerSnapshotIntl();

} // namespace brindle
