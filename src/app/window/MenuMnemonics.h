#pragma once

#include <QString>

class QMenuBar;

// Keyboard letters for the window's own menu bar, so that a person without a
// mouse (or a window manager) reaches every menu with Alt and a letter and
// every item with its letter once the menu is open. The letters are chosen
// from each text as it is shown, in whatever language, so no translation
// has to carry them and none two in one menu collide.
namespace brindle::menuMnemonics {

// Gives each menu of `bar` and each item of every menu a letter of its own
// within its menu. Call once the menus are filled.
void assign(QMenuBar *bar);

// `text` with `&` before the first letter or digit not in `taken` (plain
// ASCII ones before accented ones, which Alt cannot always type; word starts
// first among each), which is then added to `taken`; ampersands of the text are
// doubled so that they show as they are. Without a free letter, no mnemonic.
QString withMnemonic(const QString &text, QString &taken);

} // namespace brindle::menuMnemonics
