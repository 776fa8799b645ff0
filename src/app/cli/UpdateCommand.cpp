#include "app/cli/HeadlessCommands.h"
#include "app/cli/OptionTable.h"

#include "app/cli/CommandLineOptions.h"
#include "app/cli/CommandLineSettings.h"
#include "app/cli/StartupDiskWarning.h"
#include "bundle/OutputPlace.h"
#include "bundle/PlayerExporter.h"
#include "bundle/PlayerReader.h"
#include "bundle/RunningPlayer.h"
#include "platform/RunningPrograms.h"
#include "platform/WorkFolder.h"

#include <QDir>
#include <QFileInfo>

namespace brindle::headless {

using commandLine::optionTable::Word;
using commandLine::optionTable::word;

void updatePlayer(const QStringList &arguments)
{
    using namespace commandLine;
    const std::optional<QString> value = optionValue(arguments, word(Word::update));
    const Settings settings = readSettings(arguments);
    // Read and replaced where the kernel finds it, and never inside another player.
    const QString app = outputPlace::checked(outputPath(*value, word(Word::update)));

    // A backup of this player that a killed update left goes back first.
    removeStaleWork(QFileInfo(app).absolutePath());
    // The player as opening it in the window shows it; fails as that does.
    const PlayerSettings opened = playerReader::read(app).settings();
    warnOfUnrecognizedDisks(settings.addedDisks);
    const PlayerSettings chosen = updateSettings(opened, settings);
    runningPlayer::requireNotRunning(app, runningPrograms::executables());

    startupDiskWarning::Pending warning(chosen);
    PlayerExporter::update({.app = app, .settings = chosen});
    warning.print();
}

} // namespace brindle::headless
