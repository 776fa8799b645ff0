// Holds the manual, the shell completion and --help to the option table.
#include "app/cli/CommandLine.h"
#include "app/cli/OptionTable.h"
#include "model/PlayerManifest.h"
#include "platform/Files.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace brindle;
using namespace brindle::commandLine;

namespace {

using Words = QSet<QString>;

// Reads a file of the source tree the test was built from, so what is compared is the text kept
// beside the code, not an installed copy. The path is relative to BRINDLE_SOURCE_DIR.
QString source(const char *path)
{
    return QString::fromUtf8(files::readAll(QStringLiteral(BRINDLE_SOURCE_DIR "/") + QLatin1String(path)));
}

// The option words of a text: "-h" or "--word", not inside a longer word.
Words optionWordsIn(const QString &text)
{
    // The look-behind refuses a dash that follows a word character or another dash. So "read-only"
    // yields nothing, "--boot-slot" is taken whole and not a second time from its second dash. An
    // upper-case flag such as "-W" never matches, since a small letter must follow the dashes.
    static const QRegularExpression optionWord(QStringLiteral(R"((?<![\w-])--?[a-z][a-z0-9-]*)"));
    Words words;
    for (auto it = optionWord.globalMatch(text); it.hasNext();)
        words.insert(it.next().captured());
    return words;
}

// The manual with its escapes removed. Its ENVIRONMENT section shows how the
// signing and attribute tools are run, with their own options.
QString manual()
{
    // A manual page may write its dashes as "\-"; with the backslashes gone "\-\-help" reads
    // "--help" and optionWordsIn can find it.
    QString text = source("doc/brindle.1").remove(QLatin1Char('\\'));
    const qsizetype environment = text.indexOf(QLatin1String("\n.SH ENVIRONMENT"));
    // Searching from one past the heading keeps it from finding itself. Without an ENVIRONMENT
    // section the search starts at 0, and the check below leaves the text whole; it also does so
    // when no section follows.
    const qsizetype next = text.indexOf(QLatin1String("\n.SH "), environment + 1);
    if (environment >= 0 && next > environment)
        text.remove(environment, next - environment);
    return text;
}

// The body of one section of the manual, up to the next.
QString manualSection(const QString &name)
{
    const QString text = manual();
    // The line break after the name makes the whole heading count, so "FORMS" does not stop at a
    // longer heading that begins with it. An absent section gives an empty text, hence no words,
    // and the comparison then reports every expected word as missing.
    const qsizetype start = text.indexOf(QLatin1String("\n.SH ") + name + QLatin1Char('\n'));
    if (start < 0)
        return QString();
    const qsizetype end = text.indexOf(QLatin1String("\n.SH "), start + 1);
    return text.mid(start, end < 0 ? -1 : end - start);
}

// The words each entry (.TP) of a manual section is about: its tag line.
Words entryWords(const QString &section)
{
    Words words;
    const QStringList lines = section.split(QLatin1Char('\n'));
    // Only the line right after ".TP" is read, so an option mentioned in the description of
    // another is not taken for an entry. Stopping one line early keeps lines[i + 1] in range when
    // ".TP" is the last line.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] == QLatin1String(".TP"))
            words.unite(optionWordsIn(lines[i + 1]));
    }
    return words;
}

// The completion without the flags of the shell's own commands (`_filedir -d`).
QString completion()
{
    // The replacement puts the command's name back and drops the flag: "_filedir -d" becomes
    // "_filedir". Left in, "-d" would look like an option of the program that the table lacks.
    static const QRegularExpression shellFlag(QStringLiteral(R"(\b(_filedir|compgen|complete)\s+-[A-Za-z]\b)"));
    return source("doc/brindle.bash-completion").replace(shellFlag, QStringLiteral("\\1"));
}

// The words the completion offers after `action`, "" standing for no action
// yet: its branch of the `case $action`, with its word lists expanded.
Words completionOffers(const QString &action)
{
    QString text = source("doc/brindle.bash-completion");
    static const QRegularExpression list(QStringLiteral("local (\\w+)=\"([^\"]*)\""));
    // The iterator walks its own copy of the text, so replacing in `text` does not disturb it. A
    // list's name is replaced only before a quote or a space, which keeps a short name from
    // matching the start of a longer one: with a="--x --y", "$a --z" becomes "--x --y --z".
    for (auto it = list.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        text.replace(QLatin1Char('$') + m.captured(1) + QStringLiteral("\""), m.captured(2) + QStringLiteral("\""));
        text.replace(QLatin1Char('$') + m.captured(1) + QLatin1Char(' '), m.captured(2) + QLatin1Char(' '));
    }
    // The action must stand alone between the line's start and the closing parenthesis. A branch
    // shared by several actions, written one|two), is therefore not found, and the result is
    // empty, just as for an action without a branch.
    const QString pattern = action.isEmpty() ? QStringLiteral("\"\"") : QRegularExpression::escape(action);
    const QRegularExpression branch(QStringLiteral(R"(\n\s*)") + pattern
                                    + QStringLiteral("\\) COMPREPLY=\\(\\$\\(compgen -W \"([^\"]*)\""));
    const QRegularExpressionMatch m = branch.match(text);
    return m.hasMatch() ? optionWordsIn(m.captured(1)) : Words();
}

// Collects the words of the table entries that `keep` accepts; this is the expected side of the
// comparisons, while the text readers above give the found side.
Words tableWords(bool (*keep)(const optionTable::Option &))
{
    Words words;
    for (const optionTable::Option &option : optionTable::options()) {
        if (keep(option))
            words.insert(QLatin1String(option.word));
    }
    return words;
}

bool any(const optionTable::Option &)
{
    return true;
}
// An entry whose action is not Action::window begins a form of the command line. The others are
// the options that may go with a form, and the tests below divide the table by this.
bool isActionWord(const optionTable::Option &option)
{
    return option.action != Action::window;
}
bool isSetting(const optionTable::Option &option)
{
    return option.section == optionTable::Section::settings;
}

// Sorted, because a QSet has no stable order and the message should read the same on each run.
// Found {-h, --x} against expected {-h, --y} gives "missing: --y; not in the table: --x".
QString differences(const Words &found, const Words &expected)
{
    QStringList missing = (expected - found).values();
    QStringList extra = (found - expected).values();
    missing.sort();
    extra.sort();
    return QStringLiteral("missing: ") + missing.join(QLatin1Char(' ')) + QStringLiteral("; not in the table: ")
        + extra.join(QLatin1Char(' '));
}

} // namespace

// Each test runs once for every row of the function of the same name ending in _data. Words are
// compared as sets, so neither their order nor their repetition in a document matters.
class TestOptionTable : public QObject {
    Q_OBJECT
private slots:
    void everyWordOfTheTableIsDocumented_data()
    {
        QTest::addColumn<Words>("found");
        QTest::addColumn<Words>("expected");
        QTest::newRow("manual") << optionWordsIn(manual()) << tableWords(any);
        QTest::newRow("completion") << optionWordsIn(completion()) << tableWords(any);
        QTest::newRow("--help") << optionWordsIn(helpText()) << tableWords(any);
        QTest::newRow("manual: forms") << entryWords(manualSection(QStringLiteral("FORMS")))
                                       << tableWords(isActionWord);
        QTest::newRow("manual: settings")
            << entryWords(manualSection(QStringLiteral("SETTINGS"))) << tableWords(isSetting);
        QTest::newRow("completion: action words") << completionOffers(QString()) << tableWords(isActionWord);
    }
    void everyWordOfTheTableIsDocumented()
    {
        QFETCH(Words, found);
        QFETCH(Words, expected);
        // Without this, an empty selection from the table would agree with a document in which
        // nothing was found.
        QVERIFY(!expected.isEmpty());
        QVERIFY2(found == expected, qPrintable(differences(found, expected)));
    }

    // After an action word the completion offers exactly the options of its form.
    void completionOffersTheOptionsOfEachForm_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<Words>("expected");
        for (const optionTable::Option &action : optionTable::options()) {
            if (!isActionWord(action))
                continue;
            Words expected;
            for (const optionTable::Option &option : optionTable::options()) {
                // `forms` is a set of bits, and one shared bit is enough: an option with bits 0110
                // goes with an action that has 0010, not with one that has 1000.
                if (!isActionWord(option) && (option.forms & action.forms))
                    expected.insert(QLatin1String(option.word));
            }
            QTest::newRow(action.word) << QString::fromLatin1(action.word) << expected;
        }
    }
    void completionOffersTheOptionsOfEachForm()
    {
        QFETCH(QString, action);
        QFETCH(Words, expected);
        const Words offered = completionOffers(action);
        QVERIFY2(offered == expected, qPrintable(differences(offered, expected)));
    }

    // The lists of --help are the model's, in its order.
    void helpTakesItsListsFromTheModel_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QStringList>("values");
        QStringList sizes;
        for (qint64 size : PlayerManifest::expansionMemoryChoices())
            sizes.append(QString::number(size));
        QTest::newRow("memory") << "--memory" << sizes;
        // These slots are written out here, unlike the memory sizes above, which are asked of the
        // model; a change of the slots has to be made here too.
        QTest::newRow("startup slots") << "--boot-slot" << QStringList{"5", "6", "7"};
    }
    void helpTakesItsListsFromTheModel()
    {
        QFETCH(QString, option);
        QFETCH(QStringList, values);
        const QString help = helpText();
        // Matches the one line that starts with two spaces, the option and a space, up to the
        // line's end. No such line leaves `found` empty, and the whole help text is shown.
        const QRegularExpression line(QStringLiteral("\n  ") + QRegularExpression::escape(option)
                                      + QStringLiteral(" [^\n]*"));
        const QString found = line.match(help).captured();
        QVERIFY2(!found.isEmpty(), qPrintable(help));
        // Taking the last value off leaves the ones joined by commas: 5, 6, 7 must read "5, 6 or
        // 7" at the very end of the line. The list needs at least two values for this form.
        const QString last = values.takeLast();
        QVERIFY2(found.endsWith(values.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last), qPrintable(found));
    }

    // The parser knows the same forms: an option is refused exactly by the
    // forms that do not take it.
    void eachFormRefusesTheOptionsOfOthers_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("option");
        QTest::addColumn<bool>("accepted");
        for (const optionTable::Option &action : optionTable::options()) {
            if (!isActionWord(action))
                continue;
            for (const optionTable::Option &option : optionTable::options()) {
                if (isActionWord(option))
                    continue;
                // Laid out like argv, program name first. An action with two values and an option
                // with one give: brindle, action, value, value, option, value. The right number of
                // values matters, or an option's word could stand where a value is expected.
                QStringList arguments{"brindle", action.word};
                for (int i = 0; i < action.values; ++i)
                    arguments.append(QStringLiteral("value"));
                arguments.append(option.word);
                for (int i = 0; i < option.values; ++i)
                    arguments.append(QStringLiteral("value"));
                QTest::addRow("%s %s", action.word, option.word)
                    << int(action.action) << arguments << QString::fromLatin1(option.word)
                    << bool(option.forms & action.forms);
            }
        }
    }
    void eachFormRefusesTheOptionsOfOthers()
    {
        QFETCH(int, action);
        QFETCH(QStringList, arguments);
        QFETCH(QString, option);
        QFETCH(bool, accepted);
        try {
            // Refusal is a UsageError, so coming back at all means acceptance. Both ways out are
            // checked against the row, and a refusal must also name the option and the action word
            // exactly.
            requireOnlyOptionsOf(arguments, Action(action));
            QVERIFY(accepted);
        } catch (const UsageError &error) {
            QVERIFY2(!accepted, qPrintable(error.message));
            QCOMPARE(error.message, "The option " + option + " does not apply to " + actionWord(Action(action)) + ".");
        }
    }
};

QTEST_GUILESS_MAIN(TestOptionTable)
#include "TestOptionTable.moc"
