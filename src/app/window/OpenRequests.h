#pragma once

#include <QStringList>

#include <memory>

namespace brindle {

class Builder;
class SingleInstance;

// The desktop's requests to open a player: the path argument of a windowed
// start, the paths a later start hands over, and file-open events (macOS).
namespace openRequests {

// The paths among a windowed start's arguments (the program's own path and
// Qt's options already removed), made absolute against the working folder.
// Words starting with a dash, and the export options with their values, are
// not paths.
QStringList fromArguments(const QStringList &arguments);

// Answers later starts on `socketName` for `builder`: a request is answered
// at once and the player then opens in the running window. Null when the
// socket cannot be served (the window then simply runs on its own).
std::unique_ptr<SingleInstance> serve(Builder &builder, const QString &socketName);

// Routes the desktop's file-open events to the builder.
void watchFileOpenEvents(Builder &builder);

} // namespace openRequests
} // namespace brindle
