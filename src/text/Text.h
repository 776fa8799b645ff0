#pragma once

#include <QLocale>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

// Every text the user sees is looked up by table and key, with an English
// default and a translator comment. Without table files (or without the
// key in them) the default is the text, so the program is complete in
// English on its own.
namespace brindle::text {

// The text of an entry for the user's language: the table's translation of
// `defaultText` under `key`, else `defaultText` itself. Shaped like
// QCoreApplication::translate(context, source, disambiguation, n), so lupdate
// extracts every call with literal arguments (see CONTRIBUTING.md); the
// translator comment is the `//:` comment just before the call. A count
// `n` >= 0 picks the plural form and replaces `%n`; English plural forms
// come built in, so counts read right without any table files.
QString localized(const char *table, const char *defaultText, const char *key, int n = -1);

// Loads the tables for a language from a folder: `brindle_<lang>.qm` files,
// tried in the locale's UI-language order until an English one (the
// defaults). Replaces tables loaded before; a
// folder without tables leaves every text at its default. Called once at
// start-up with the builder's `translations` folder; tests call it too.
// Returns the language of the tables loaded, nothing for the defaults.
std::optional<QLocale> loadTables(const QString &folder, const QLocale &locale);

// A formatting argument: a text (inserted literally) or a signed integer.
using Argument = std::variant<QString, qlonglong>;

// Fills the placeholders `%@`, `%ld`, `%1$@`, `%2$ld`... (and `%%`) in one
// pass, so a `%` inside an argument is never read as a placeholder.
QString format(const QString &pattern, const std::vector<Argument> &arguments);

} // namespace brindle::text
