#include "app/cli/HeadlessCommands.h"
#include "app/cli/OptionTable.h"
#include "text/Text.h"

#include "app/Console.h"
#include "app/cli/CommandLineOptions.h"
#include "app/cli/DiskContentsJson.h"
#include "app/cli/DiskContentsText.h"
#include "app/cli/InspectedDisk.h"
#include "disk/DiskContents.h"
#include "disk/DiskImageDevice.h"
#include "platform/Error.h"
#include "platform/Files.h"

#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cstdio>

#include <sys/ioctl.h>
#include <unistd.h>

namespace brindle::headless {

using commandLine::optionTable::Word;
using commandLine::optionTable::word;

namespace {

// A disk argument: its text, and whether the bytes given were UTF-8.
struct DiskArgument {
    QString path;
    bool notUtf8 = false;
};

InspectedDisk inspect(const DiskArgument &argument)
{
    InspectedDisk disk;
    disk.path = argument.path;
    if (argument.notUtf8) {
        // Qt names files by text, so these bytes name nothing it can open.
        //: Builder: Formatted message. name: runtime text; keep its placeholder
        disk.error = text::format(text::localized("Builder",
                                                  "The name \"%1$@\" is not valid UTF-8, so it cannot be read; rename "
                                                  "the file to read it.",
                                                  "theNameIsNotValidUtf8SoIt"),
                                  {argument.path});
        return disk;
    }
    try {
        // A file that cannot be read says so with the system's reason.
        files::requireReadableFile(argument.path);
        const diskImageDevice::Judgement judgement = diskImageDevice::judge(argument.path);
        if (!judgement.kind)
            throw Error::failure(judgement.refusal());
        disk.contents = diskContents::read(argument.path);
        disk.kind = diskImageDevice::detect(argument.path);
    } catch (const Error &error) {
        disk.contents.reset();
        disk.kind.reset();
        disk.error = error.description();
    }
    return disk;
}

// Every argument after the program is a disk, except the action word, --json
// and the end of options; after that, every one is. The words have been
// checked.
QList<DiskArgument> disksOf(const QStringList &arguments, const QList<qsizetype> &notUtf8)
{
    using namespace commandLine;
    QList<DiskArgument> disks;
    bool onlyDisks = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (!onlyDisks
            && (argument == word(Word::inspect) || argument == word(Word::json) || argument == endOfOptions())) {
            onlyDisks = argument == endOfOptions();
            continue;
        }
        if (argument.isEmpty())
            //: Builder: User-visible label, instruction, or error message.
            throw UsageError(text::localized("Builder", "The option --inspect needs paths, not an empty text.",
                                             "theOptionInspectNeedsPaths"));
        disks.append({argument, notUtf8.contains(i)});
    }
    if (disks.isEmpty())
        //: Builder: User-visible label, instruction, or error message.
        throw UsageError(text::localized("Builder", "The option --inspect needs at least one disk image.",
                                         "theOptionInspectNeedsAtLeast"));
    return disks;
}

// The JSON lines are for programs: asked for with --json, or whenever the
// output goes anywhere but a terminal, so that pipes and files keep them.
bool forPeople(const QStringList &arguments)
{
    const qsizetype end = arguments.indexOf(commandLine::endOfOptions());
    const QStringList options = end < 0 ? arguments : arguments.first(end);
    return !options.contains(word(Word::json)) && ::isatty(STDOUT_FILENO) == 1;
}

int terminalColumns()
{
    struct winsize size { };
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return std::clamp(int(size.ws_col), 40, 1000);
    return 80;
}

} // namespace

int inspectDisks(const QStringList &arguments, const QList<qsizetype> &notUtf8)
{
    const QList<DiskArgument> disks = disksOf(arguments, notUtf8);
    // Read in parallel, printed in the order given.
    const QList<InspectedDisk> results = QtConcurrent::blockingMapped(disks, inspect);
    if (forPeople(arguments)) {
        console::printLine(stdout, diskContentsText::blocks(results, terminalColumns()).join(QLatin1Char('\n')));
    } else {
        for (const InspectedDisk &result : results)
            console::printLine(stdout, QString::fromStdString(diskContentsJson::object(result).dump()));
    }
    return std::any_of(results.begin(), results.end(), [](const InspectedDisk &disk) { return disk.failed(); }) ? 1 : 0;
}

} // namespace brindle::headless
