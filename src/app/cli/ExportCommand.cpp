/*
 * Carries out --export: turns the command line into player settings and hands them, with the
 * template and the destination, to one of two exporters. The name given for the output picks which
 * one: an archive name goes to the archive export, a bundle name to the plain one. The required
 * values, the output name and the number of disk names are checked before either exporter runs.
 */
#include "app/cli/HeadlessCommands.h"
#include "app/cli/OptionTable.h"

#include "app/ArchiveExport.h"
#include "app/cli/CommandLineOptions.h"
#include "app/cli/CommandLineSettings.h"
#include "app/cli/StartupDiskWarning.h"
#include "bundle/PlayerExporter.h"
#include "text/Text.h"

#include <QDir>
#include <QFileInfo>

namespace brindle::headless {

using commandLine::optionTable::Word;
using commandLine::optionTable::word;

using namespace commandLine;

void exportPlayer(const QStringList &arguments)
{
    const QString disk =
        absolutePath(requiredValue(arguments, word(Word::exportPlayer), exportUsage()), word(Word::exportPlayer));
    const QString templateBundle =
        absolutePath(requiredValue(arguments, word(Word::templateBundle), exportUsage()), word(Word::templateBundle));
    // The text as typed is kept beside the resolved path, because the error below quotes it.
    const QString outputValue = requiredValue(arguments, word(Word::output), exportUsage());
    const QString output = outputPath(outputValue, word(Word::output));
    // Anything else would be a folder that no panel or command opens again as a player.
    if (!namesArchive(output) && !namesPlayer(output))
        //: Builder: Formatted message. option: runtime text; keep its placeholder; value: runtime text; keep its placeholder
        throw UsageError(text::format(
            text::localized("Builder", "The option %1$@ needs a name ending in .app, .zip or .dmg, not \"%2$@\".",
                            "theOptionNeedsANameEndingAppZipDmg"),
            {word(Word::output), outputValue}));
    const Settings settings = readSettings(arguments);
    // The --export disk stays first, since without --boot-slot the first disk's kind sets the
    // startup slot. It also counts for the names: two added disks make three.
    const QStringList disks = QStringList{disk} + settings.addedDisks;
    requireNamesFit(settings, disks.size());
    warnOfUnrecognizedDisks(disks);

    const PlayerSettings chosen = exportSettings(disks, settings);
    const PlayerExporter::ExportArguments request{
        .settings = chosen, .templateBundle = templateBundle, .destination = output};

    // Made from the settings before the export but printed after it, so an export that throws
    // never reaches the print.
    startupDiskWarning::Pending warning(chosen);
    if (namesArchive(output))
        archiveExport::exportToArchive(request, output);
    else
        PlayerExporter::exportPlayer(request);
    warning.print();
}

} // namespace brindle::headless
