#include "app/cli/HeadlessCommands.h"
#include "app/cli/OptionTable.h"

#include "app/Console.h"
#include "app/cli/CommandLineOptions.h"
#include "bundle/PlayerReader.h"

#include <QDir>

#include <nlohmann/json.hpp>

#include <cstdio>

namespace brindle::headless {

using commandLine::optionTable::Word;
using commandLine::optionTable::word;

void printInfo(const QStringList &arguments)
{
    using namespace commandLine;
    const std::optional<QString> value = optionValue(arguments, word(Word::info));
    const QString player = QDir::cleanPath(absolutePath(*value, word(Word::info)));

    // Read as the window opens a player: every check, then the property list.
    const OpenedPlayer opened = playerReader::read(player);

    nlohmann::ordered_json info = nlohmann::ordered_json::object();
    // Absent values are left out, as in the manifest itself.
    // The stored bundle name, as documented; the window shows the display name first.
    if (opened.bundleName)
        info["name"] = opened.bundleName->toStdString();
    if (opened.bundleIdentifier)
        info["bundleIdentifier"] = opened.bundleIdentifier->toStdString();
    // The icon the window shows and Save keeps: a pipe or a device in its
    // place is none.
    info["icon"] = opened.icon.has_value();
    const QByteArray encoded = opened.manifest.encode();
    const nlohmann::ordered_json members = nlohmann::ordered_json::parse(encoded.begin(), encoded.end());
    for (const auto &[key, member] : members.items())
        info[key] = member;
    console::printLine(stdout, QString::fromStdString(info.dump()));
}

} // namespace brindle::headless
