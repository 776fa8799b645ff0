#include "app/CommandLine.h"

#include "app/Console.h"
#include "bundle/PlayerExporter.h"
#include "disk/DiskImageDevice.h"
#include "platform/Error.h"

#include <QFileInfo>

#include <cstdio>
#include <limits>

namespace brindle::commandLine {

namespace {

const QString exportOption = QStringLiteral("--export");

QString requiredValue(const QStringList &arguments, const QString &option)
{
    if (auto value = optionValue(arguments, option))
        return *value;
    throw UsageError{QStringLiteral("Missing option %1 (usage: brindle --export DISK --template TEMPLATE.app "
                                    "--output PLAYER.app [--boot-slot N] [--name NAME] [--snapshot S.a2snapshot])")
                         .arg(option)};
}

QString absolute(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

bool isHeadless(const QStringList &arguments)
{
    return arguments.mid(1).contains(exportOption);
}

std::optional<QString> optionValue(const QStringList &arguments, const QString &option)
{
    // Index 0 is the program itself.
    const qsizetype at = arguments.indexOf(option, 1);
    if (at < 0)
        return std::nullopt;
    if (at + 1 >= arguments.size())
        throw UsageError{QStringLiteral("The option %1 needs a value.").arg(option)};
    return arguments[at + 1];
}

std::optional<qint64> parseSignedDecimal(const QString &text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    if (i >= text.size())
        return std::nullopt;
    // Accumulate negatively so that the minimum value fits.
    qint64 value = 0;
    constexpr qint64 minimum = std::numeric_limits<qint64>::min();
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < '0' || c > '9')
            return std::nullopt;
        const int digit = c - '0';
        if (value < (minimum + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        if (value == minimum)
            return std::nullopt;
        value = -value;
    }
    return value;
}

int runHeadless(const QStringList &arguments)
{
    PlayerExporter::ExportArguments request;
    std::optional<QString> bootSlotText;
    try {
        const QString disk = requiredValue(arguments, exportOption);
        bootSlotText = optionValue(arguments, QStringLiteral("--boot-slot"));
        std::optional<qint64> slot;
        if (bootSlotText) {
            slot = parseSignedDecimal(*bootSlotText);
            if (!slot)
                throw UsageError{
                    QStringLiteral("The option --boot-slot needs a decimal slot number, not \"%1\".").arg(*bootSlotText)};
        }
        const QString templateBundle = requiredValue(arguments, QStringLiteral("--template"));
        const QString output = requiredValue(arguments, QStringLiteral("--output"));
        const std::optional<QString> name = optionValue(arguments, QStringLiteral("--name"));
        const std::optional<QString> snapshot = optionValue(arguments, QStringLiteral("--snapshot"));

        request = PlayerExporter::ExportArguments{
            .disks = {absolute(disk)},
            .slot = slot ? *slot : diskImageDevice::startupSlot(diskImageDevice::detect(absolute(disk))),
            .templateBundle = absolute(templateBundle),
            .destination = absolute(output),
            .icon = std::nullopt,
            .displayName = name,
            .mounts = std::nullopt,
            .diskNames = std::nullopt,
            .availableDrives = std::nullopt,
            .initialSpeed = EmulationSpeed::oneMHz,
            .startInFullScreen = false,
            .bundleIdentifier = std::nullopt,
            .configurationRevision = std::nullopt,
            .startupSnapshot = snapshot ? std::optional<QString>(absolute(*snapshot)) : std::nullopt,
            .expansionMemoryKB = 8192,
        };
    } catch (const UsageError &usage) {
        console::printLine(stderr, usage.message);
        return 1;
    }

    try {
        PlayerExporter::exportPlayer(request);
    } catch (const Error &error) {
        console::printLine(stderr, error.description());
        return 1;
    }
    console::printLine(stdout, QStringLiteral("Player exported."));
    return 0;
}

} // namespace brindle::commandLine
