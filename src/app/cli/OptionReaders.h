#pragma once

#include "app/cli/CommandLineOptions.h"

#include <QStringList>

// How each setting of the option table is read from a command line into
// `Settings`, and the value lists its help texts show, taken from the model.
namespace brindle::commandLine::optionReaders {

// Lists for "A, B or C": everything but the last item, then the last.
QStringList memoryChoices(); // the expansion RAM sizes in KB
QStringList speedChoices();  // the speed words
QStringList startupSlots();  // the slots a player can start from
// The most drives of each kind, in slot order.
QStringList driveMaxima();

void readDisks(const QStringList &arguments, Settings &settings);
void readDiskNames(const QStringList &arguments, Settings &settings);
void readDrives(const QStringList &arguments, Settings &settings);
void readMounts(const QStringList &arguments, Settings &settings);
void readSpeed(const QStringList &arguments, Settings &settings);
void readMemory(const QStringList &arguments, Settings &settings);
void readFullScreen(const QStringList &arguments, Settings &settings);
void readWindowed(const QStringList &arguments, Settings &settings);
void readIcon(const QStringList &arguments, Settings &settings);
void readName(const QStringList &arguments, Settings &settings);
void readBootSlot(const QStringList &arguments, Settings &settings);
void readSnapshot(const QStringList &arguments, Settings &settings);
void readNoSnapshot(const QStringList &arguments, Settings &settings);

} // namespace brindle::commandLine::optionReaders
