#include "app/cli/HeadlessCommands.h"
#include "app/cli/OptionTable.h"
#include "text/Text.h"

#include "app/Console.h"
#include "app/cli/CommandLineOptions.h"
#include "app/cli/DiskContentsJson.h"
#include "disk/DiskContents.h"
#include "disk/DiskImageDevice.h"
#include "platform/Error.h"
#include "platform/Files.h"

#include <QtConcurrent/QtConcurrentMap>

#include <cstdio>

namespace brindle::headless {

using commandLine::optionTable::Word;
using commandLine::optionTable::word;

namespace {

struct Inspected {
    nlohmann::ordered_json object;
    bool failed = false;
};

Inspected inspect(const QString &path)
{
    Inspected result;
    nlohmann::ordered_json &object = result.object;
    object["path"] = path.toStdString();
    try {
        // A file that cannot be read says so with the system's reason.
        files::requireReadableFile(path);
        const diskImageDevice::Judgement judgement = diskImageDevice::judge(path);
        if (!judgement.kind)
            throw Error::failure(judgement.refusal());
        const DiskContents contents = diskContents::read(path);
        const DiskImageDevice kind = diskImageDevice::detect(path);
        object["kind"] = diskImageDevice::kindName(kind).toStdString();
        object["slot"] = diskImageDevice::startupSlot(kind);
        diskContentsJson::append(contents, object);
    } catch (const Error &error) {
        object["error"] = error.description().toStdString();
        result.failed = true;
    }
    return result;
}

// Every argument after the program is a disk, except the action word and
// the end of options; after that, every one is. The words have been checked.
QStringList disksOf(const QStringList &arguments)
{
    using namespace commandLine;
    QStringList disks;
    bool onlyDisks = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (!onlyDisks && (argument == word(Word::inspect) || argument == endOfOptions())) {
            onlyDisks = argument == endOfOptions();
            continue;
        }
        if (argument.isEmpty())
            //: Builder: User-visible label, instruction, or error message.
            throw UsageError(text::localized("Builder", "The option --inspect needs paths, not an empty text.",
                                             "theOptionInspectNeedsPaths"));
        disks.append(argument);
    }
    if (disks.isEmpty())
        //: Builder: User-visible label, instruction, or error message.
        throw UsageError(text::localized("Builder", "The option --inspect needs at least one disk image.",
                                         "theOptionInspectNeedsAtLeast"));
    return disks;
}

} // namespace

int inspectDisks(const QStringList &arguments)
{
    const QStringList disks = disksOf(arguments);
    // Read in parallel, printed in the order given.
    const QList<Inspected> results = QtConcurrent::blockingMapped(disks, inspect);
    bool anyFailed = false;
    for (const Inspected &result : results) {
        console::printLine(stdout, QString::fromStdString(result.object.dump()));
        anyFailed = anyFailed || result.failed;
    }
    return anyFailed ? 1 : 0;
}

} // namespace brindle::headless
