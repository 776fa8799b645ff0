#include "app/window/MenuMnemonics.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace brindle::menuMnemonics {

namespace {

bool isWordStart(const QString &text, qsizetype at)
{
    return at == 0 || !text[at - 1].isLetterOrNumber();
}

// Letters most keyboards type without a dead key or a shift for the
// capital: Alt with an accented capital such as "É" cannot be typed there.
bool isPlainKey(QChar c)
{
    return c.isLetterOrNumber() && c.unicode() < 0x80;
}

// Where the mnemonic goes: the first free plain word start, else the first
// free plain letter anywhere, else the same among the other letters; -1
// when every letter is taken.
qsizetype mnemonicPosition(const QString &text, const QString &taken)
{
    for (const bool plainOnly : {true, false}) {
        for (const bool wordStartsOnly : {true, false}) {
            for (qsizetype at = 0; at < text.size(); ++at) {
                const QChar c = text[at];
                if (!c.isLetterOrNumber() || (plainOnly && !isPlainKey(c))
                    || (wordStartsOnly && !isWordStart(text, at)))
                    continue;
                if (!taken.contains(c.toLower()))
                    return at;
            }
        }
    }
    return -1;
}

void assignWithin(const QList<QAction *> &actions)
{
    QString taken;
    for (QAction *action : actions) {
        if (action->isSeparator() || action->text().isEmpty())
            continue;
        const QString shown = withMnemonic(action->text(), taken);
        if (QMenu *menu = action->menu())
            menu->setTitle(shown);
        else
            action->setText(shown);
    }
}

} // namespace

QString withMnemonic(const QString &text, QString &taken)
{
    const qsizetype at = mnemonicPosition(text, taken);
    QString shown;
    shown.reserve(text.size() + 4);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i == at)
            shown += QLatin1Char('&');
        if (text[i] == QLatin1Char('&'))
            shown += QLatin1Char('&');
        shown += text[i];
    }
    if (at >= 0)
        taken += text[at].toLower();
    return shown;
}

void assign(QMenuBar *bar)
{
#ifdef Q_OS_MACOS
    // Menus there have no keyboard letters.
    Q_UNUSED(bar);
#else
    assignWithin(bar->actions());
    for (QAction *title : bar->actions()) {
        if (QMenu *menu = title->menu())
            assignWithin(menu->actions());
    }
#endif
}

} // namespace brindle::menuMnemonics
