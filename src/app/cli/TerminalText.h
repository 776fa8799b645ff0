#pragma once

#include <QString>
#include <QStringView>

// Text on a terminal: how wide it shows, and shortening it to a width.
namespace brindle::terminalText {

// The columns of the terminal at `fd`; none known (no terminal, or one that
// does not say): 80.
int columns(int fd);

// How many columns `text` takes: wide East Asian characters and emoji two,
// combining marks and invisible characters none, the rest one.
int displayWidth(QStringView text);

// `text` when it takes at most `width` columns; else cut between
// characters (graphemes), with an ellipsis, to take at most `width`.
QString fittedToWidth(const QString &text, int width);

} // namespace brindle::terminalText
