#include "app/cli/HeadlessCommands.h"

#include "app/Console.h"
#include "app/cli/CommandLineOptions.h"
#include "bundle/PlayerExporter.h"
#include "model/BundleLayout.h"
#include "platform/Files.h"
#include "platform/PropertyList.h"

#include <QDir>

#include <nlohmann/json.hpp>

#include <cstdio>

namespace brindle::headless {

void printInfo(const QStringList &arguments)
{
    using namespace commandLine;
    const std::optional<QString> value = optionValue(arguments, QStringLiteral("--info"));
    requireOnlyOptionsOf(arguments, Action::info);
    const QString player = QDir::cleanPath(absolutePath(*value, QStringLiteral("--info")));

    // Read as the window opens a player: every check, then the property list.
    const PlayerManifest manifest = PlayerExporter::read(player);
    const PropertyList plist = PropertyList::readFile(bundleLayout::in(player, bundleLayout::infoPlistPath));
    std::optional<QString> name;
    std::optional<QString> identifier;
    if (plist.isDictionary()) {
        name = plist.stringValue("CFBundleName");
        identifier = plist.stringValue("CFBundleIdentifier");
    }

    nlohmann::ordered_json info = nlohmann::ordered_json::object();
    // Absent values are left out, as in the manifest itself.
    if (name)
        info["name"] = name->toStdString();
    if (identifier)
        info["bundleIdentifier"] = identifier->toStdString();
    info["icon"] = files::exists(bundleLayout::resource(player, bundleLayout::iconImageName));
    const QByteArray encoded = manifest.encode();
    const nlohmann::ordered_json members = nlohmann::ordered_json::parse(encoded.begin(), encoded.end());
    for (const auto &[key, member] : members.items())
        info[key] = member;
    console::printLine(stdout, QString::fromStdString(info.dump()));
}

} // namespace brindle::headless
