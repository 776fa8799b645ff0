#include "text/Intl.h"

namespace brindle {

QString Intl::plainComment() const
{
    return QString::fromUtf8(m_table) + QStringLiteral(": User-visible label, instruction, or error message.");
}

QString AboutIntl::versionInfo(const QString &version) const
{
    //: About: Formatted message. version: runtime text; keep its placeholder
    return text::format(text::localized("About",
                                        "Version %1$@\n\nBrindle is built with the Ravel and Corbel emulator cores.",
                                        "versionInfo"),
                        {version});
}

QString BuilderIntl::unhandledFiles(const QStringList &files) const
{
    //: Unprocessed dropped file paths. files: newline-separated paths.
    return text::format(text::localized("Builder", "These files could not be handled:\n%1$@", "unhandledFiles"),
                        {files.join(QLatin1Char('\n'))});
}

QString BuilderIntl::diskImagesSelected(qlonglong count) const
{
    // One key carries both forms; a table entry replaces both.
    //: Builder: Formatted message. count: numeric value
    return text::localized("Builder", "%n disk images selected", "diskImagesSelected", int(count));
}

QString BuilderIntl::edit(const QString &filename) const
{
    //: Builder: Formatted message. filename: runtime text; keep its placeholder
    return text::format(text::localized("Builder", "Edit %1$@", "edit"), {filename});
}

QString BuilderIntl::editing(const QString &filename) const
{
    //: Builder: Formatted message. filename: runtime text; keep its placeholder
    return text::format(text::localized("Builder", "Editing %1$@", "editing"), {filename});
}

QString BuilderIntl::savedChangesTo(const QString &filename) const
{
    //: Builder: Formatted message. filename: runtime text; keep its placeholder
    return text::format(text::localized("Builder", "Saved changes to %1$@", "savedChangesTo"), {filename});
}

QString BuilderIntl::untitledDisk(const QString &fileExtension) const
{
    //: Suggested new disk filename. The extension is a technical identifier and must be preserved.
    return text::format(text::localized("Builder", "Untitled.%1$@", "untitledDisk"), {fileExtension});
}

QString IconPickerIntl::apple2GsGame(const QString &searchName) const
{
    //: IconPicker: Formatted message. searchName: runtime text; keep its placeholder
    return text::format(text::localized("IconPicker", "Apple 2gs game %1$@", "apple2GsGame"), {searchName});
}

QString PlayerSnapshotIntl::theCompressedSnapshotPayloadIsDamaged(const QString &name) const
{
    //: PlayerSnapshot: Formatted message. name: runtime text; keep its placeholder
    return text::format(text::localized("PlayerSnapshot", "The compressed snapshot payload is damaged: %1$@.",
                                        "theCompressedSnapshotPayloadIsDamaged"),
                        {name});
}

QString PlayerSnapshotIntl::theSnapshotIsIncompleteOrDamaged(const QString &name) const
{
    //: PlayerSnapshot: Formatted message. name: runtime text; keep its placeholder
    return text::format(text::localized("PlayerSnapshot", "The snapshot is incomplete or damaged: %1$@.",
                                        "theSnapshotIsIncompleteOrDamaged"),
                        {name});
}

// Function-local statics: made once, safely, on first use from any thread.
const AboutIntl &aboutIntl()
{
    static const AboutIntl i;
    return i;
}
const BlankDiskIntl &blankDiskIntl()
{
    static const BlankDiskIntl i;
    return i;
}
const BuilderIntl &builderIntl()
{
    static const BuilderIntl i;
    return i;
}
const CommonIntl &commonIntl()
{
    static const CommonIntl i;
    return i;
}
const IconEncoderIntl &iconEncoderIntl()
{
    static const IconEncoderIntl i;
    return i;
}
const IconPickerIntl &iconPickerIntl()
{
    static const IconPickerIntl i;
    return i;
}
const PlayerExporterIntl &playerExporterIntl()
{
    static const PlayerExporterIntl i;
    return i;
}
const PlayerManifestIntl &playerManifestIntl()
{
    static const PlayerManifestIntl i;
    return i;
}
const PlayerSnapshotIntl &playerSnapshotIntl()
{
    static const PlayerSnapshotIntl i;
    return i;
}

} // namespace brindle
