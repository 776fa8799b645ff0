#include "text/Intl.h"

namespace brindle {

QString Intl::plainComment() const
{
    return QString::fromUtf8(m_table) + QStringLiteral(": User-visible label, instruction, or error message.");
}

QString Intl::text(const char *key, const char *defaultText, const char *comment) const
{
    return text::lookup({m_table, key, defaultText, comment});
}

QString Intl::formatted(const char *key, const char *defaultText, const char *comment,
                        const std::vector<text::Argument> &arguments) const
{
    return text::format(text::lookup({m_table, key, defaultText, comment}), arguments);
}

QString AboutIntl::versionInfo(const QString &version) const
{
    return formatted("versionInfo", "Version %1$@\n\nThis player is built with the Ravel and Corbel emulator cores.",
                     "About: Formatted message. version: runtime text; keep its placeholder", {version});
}

QString BuilderIntl::unhandledFiles(const QStringList &files) const
{
    return formatted("unhandledFiles", "These files could not be handled:\n%1$@",
                     "Unprocessed dropped file paths. files: newline-separated paths.",
                     {files.join(QLatin1Char('\n'))});
}

QString BuilderIntl::diskImagesSelected(qlonglong count) const
{
    // One key carries both defaults; a table entry replaces both.
    return formatted("diskImagesSelected", count == 1 ? "%ld disk image selected" : "%ld disk images selected",
                     "Builder: Formatted message. count: numeric value", {count});
}

QString BuilderIntl::edit(const QString &filename) const
{
    return formatted("edit", "Edit %1$@", "Builder: Formatted message. filename: runtime text; keep its placeholder",
                     {filename});
}

QString BuilderIntl::editing(const QString &filename) const
{
    return formatted("editing", "Editing %1$@",
                     "Builder: Formatted message. filename: runtime text; keep its placeholder", {filename});
}

QString BuilderIntl::savedChangesTo(const QString &filename) const
{
    return formatted("savedChangesTo", "Saved changes to %1$@",
                     "Builder: Formatted message. filename: runtime text; keep its placeholder", {filename});
}

QString BuilderIntl::untitledDisk(const QString &fileExtension) const
{
    return formatted("untitledDisk", "Untitled.%1$@",
                     "Suggested new disk filename. The extension is a technical identifier and must be preserved.",
                     {fileExtension});
}

QString IconPickerIntl::apple2GsGame(const QString &searchName) const
{
    return formatted("apple2GsGame", "Apple 2gs game %1$@",
                     "IconPicker: Formatted message. searchName: runtime text; keep its placeholder", {searchName});
}

QString PlayerSnapshotIntl::theCompressedSnapshotPayloadIsDamaged(const QString &name) const
{
    return formatted("theCompressedSnapshotPayloadIsDamaged", "The compressed snapshot payload is damaged: %1$@.",
                     "PlayerSnapshot: Formatted message. name: runtime text; keep its placeholder", {name});
}

QString PlayerSnapshotIntl::theSnapshotIsIncompleteOrDamaged(const QString &name) const
{
    return formatted("theSnapshotIsIncompleteOrDamaged", "The snapshot is incomplete or damaged: %1$@.",
                     "PlayerSnapshot: Formatted message. name: runtime text; keep its placeholder", {name});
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
