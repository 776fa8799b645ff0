#pragma once

#include <QLocale>
#include <QString>

#include <variant>
#include <vector>

// Every text the user sees is looked up by table and key, with an English
// default and a translator comment. Without table files (or without the
// key in them) the default is the text, so the program is complete in
// English on its own.
namespace brindle::text {

struct Entry {
    const char *table;
    const char *key;
    const char *defaultText;
    const char *comment;
};

// The looked-up text of an entry for the user's language.
QString lookup(const Entry &entry);

// Loads the tables for a language from a folder: `brindle_<lang>.qm` files,
// tried in the locale's UI-language order. Replaces tables loaded before; a
// folder without tables leaves every text at its default. Called once at
// start-up with the builder's `translations` folder; tests call it too.
void loadTables(const QString &folder, const QLocale &locale);

// A formatting argument: a text (inserted literally) or a signed integer.
using Argument = std::variant<QString, qlonglong>;

// Fills the placeholders `%@`, `%ld`, `%1$@`, `%2$ld`... (and `%%`) in one
// pass, so a `%` inside an argument is never read as a placeholder.
QString format(const QString &pattern, const std::vector<Argument> &arguments);

} // namespace brindle::text
