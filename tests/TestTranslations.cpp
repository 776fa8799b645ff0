/*
 * Compares the texts that lupdate finds in the source with the shipped translations, and then
 * checks what the built tables and the real program show for various languages. initTestCase runs
 * lupdate once and parses its output into m_extracted, which the tests for completeness and
 * plurals walk through afterwards. readTs parses extracted and shipped files alike, so their
 * entries can be matched by the same key of table, default text and lookup key. Without lupdate
 * the whole class is skipped, including the tests that do not use its output.
 */
#include "app/window/BundleFileDialog.h"
#include "platform/Resources.h"
#include "support/Programs.h"
#include "text/Intl.h"
#include "text/Text.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <map>

using namespace brindle;

namespace {

// One entry of a .ts file: what lupdate found in the code, and what a
// translator wrote for it.
struct Entry {
    // Taken from numerus="yes"; it decides whether translations holds one text or a list of forms.
    bool plural = false;
    QString type;             // "unfinished", "vanished", "obsolete" or empty when done
    QStringList translations; // one text, or one per plural form
};

// Table, default text and key: what a lookup names.
using EntryId = std::tuple<QString, QString, QString>;
using Table = std::map<EntryId, Entry>;

// Returns an empty table both when the file cannot be opened and when its XML is broken, so
// callers have to treat empty as failure. If two messages share table, default and key, the later
// one wins.
Table readTs(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    Table table;
    QXmlStreamReader xml(&file);
    QString context, source, key;
    Entry entry;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("name"))
                context = xml.readElementText();
            else if (name == QLatin1String("message")) {
                // A fresh Entry for each message keeps the type and forms of the previous one from
                // leaking in, and source and key are cleared for the same reason. The context is
                // kept, as one name applies to all messages of its block.
                entry = Entry{.plural = xml.attributes().value("numerus") == QLatin1String("yes")};
                source.clear();
                key.clear();
            } else if (name == QLatin1String("source"))
                source = xml.readElementText();
            else if (name == QLatin1String("comment"))
                key = xml.readElementText();
            else if (name == QLatin1String("translation")) {
                entry.type = xml.attributes().value("type").toString();
                // A plural translation has numerusform elements inside, and readElementText would
                // report an error on meeting them. Its forms are therefore collected one by one in
                // the branch below.
                if (!entry.plural)
                    entry.translations = {xml.readElementText()};
            } else if (name == QLatin1String("numerusform"))
                entry.translations.append(xml.readElementText());
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            // Stored at the closing tag, when source, key and all forms have been read.
            table[{context, source, key}] = entry;
        }
    }
    // After a parse error the entries read so far are thrown away, so a cut-off file looks
    // unreadable instead of merely short.
    return xml.hasError() ? Table{} : table;
}

// The placeholders of a text, sorted: a translation moves them, never drops or adds one.
QStringList placeholders(const QString &text)
{
    // Matches numbered and plain placeholders, Qt's count %n and the doubled percent sign: "%1$@
    // Drive %2$ld" gives %1$@ and %2$ld. Because %% is consumed as a pair, "50%%d" yields %% and
    // no %d.
    static const QRegularExpression pattern(QStringLiteral(R"(%(?:\d+\$)?(?:@|ld|d)|%L?n|%%)"));
    QStringList found;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        found.append(it.next().captured());
    // Sorting lets a translation change the order, while repeated placeholders stay in the list,
    // so their number must match too.
    found.sort();
    return found;
}

QString sourceFolder()
{
    return QStringLiteral(BRINDLE_SOURCE_DIR);
}

QString shippedTs(const QString &language)
{
    return sourceFolder() + QStringLiteral("/translations/brindle_%1.ts").arg(language);
}

// Supplies the rows of both tests on the shipped files. A language added here gets the
// completeness check at once, but the typography test has rules of its own only for de and fr.
const QStringList shippedLanguages{QStringLiteral("de"), QStringLiteral("fr")};

// The no-break space and its narrow form; French punctuation may follow either.
const QString noBreakSpaces = QStringLiteral("\u00a0\u202f");

} // namespace

class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    // lupdate's view of the code, as the translation update writes it.
    void initTestCase()
    {
        const QString lupdate = QStandardPaths::findExecutable("lupdate", {"/usr/lib/qt6/bin", "/usr/bin"});
        if (lupdate.isEmpty())
            QSKIP("lupdate (package qt6-l10n-tools) is not installed");
        QVERIFY(m_work.isValid());
        const QString extracted = m_work.filePath("extracted.ts");
        QProcess run;
        // The alias makes lupdate read a call of localized like translate, with context, source
        // text and comment, which become the three parts of EntryId. The += keeps the names
        // lupdate already knows.
        run.start(lupdate,
                  {"-tr-function-alias", "translate+=localized", "-locations", "none", "-silent",
                   sourceFolder() + "/src", "-ts", extracted});
        QVERIFY(run.waitForFinished(120000));
        QCOMPARE(run.exitCode(), 0);
        m_extracted = readTs(extracted);
        QVERIFY(!m_extracted.empty());
    }

    void everyTableIsExtracted()
    {
        QSet<QString> tables;
        for (const auto &[id, entry] : m_extracted)
            tables.insert(std::get<0>(id));
        // Comparing whole sets fails in both directions: for a table that is new in the code and
        // for one that no longer turns up. This list has to change together with the code.
        QCOMPARE(tables,
                 (QSet<QString>{"About", "BlankDisk", "Builder", "Common", "IconEncoder", "IconPicker",
                                "PlayerExporter", "PlayerManifest", "PlayerSnapshot"}));
        for (const auto &[id, entry] : m_extracted)
            QVERIFY2(!std::get<2>(id).isEmpty(), qPrintable("no key: " + std::get<1>(id)));
    }

    // lupdate sees only lookups whose table, default and key are written
    // out; a lookup of texts held elsewhere needs them marked for it.
    void everyLookupNamesItsText()
    {
        // Captures the first two arguments, each up to its comma. A default text containing a
        // comma is cut short, which does no harm because only its first character is looked at.
        static const QRegularExpression lookup(QStringLiteral(R"(\blocalized\(\s*([^,]*),\s*([^,]*),)"));
        QDirIterator it(sourceFolder() + "/src", {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // A declaration of localized, with parameters where a call has texts, would fail the
            // check below, so the folder of the text functions is left out.
            if (path.contains("/src/text/"))
                continue;
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString code = QString::fromUtf8(file.readAll());
            for (auto match = lookup.globalMatch(code); match.hasNext();) {
                const auto m = match.next();
                const QString where = path + ": " + m.captured();
                // The table has to be written as a literal in the call itself, without exception.
                QVERIFY2(m.captured(1).startsWith('"'), qPrintable(where));
                // If the default text is not a literal, the same file must mark texts for that
                // table. For "Builder" the search is for QT_TRANSLATE_NOOP3("Builder", where
                // mid(1) drops the opening quote that the searched text already supplies.
                if (!m.captured(2).trimmed().startsWith('"'))
                    QVERIFY2(code.contains("QT_TRANSLATE_NOOP3(\"" + m.captured(1).mid(1)), qPrintable(where));
            }
        }
    }

    void shippedLanguagesAreComplete_data()
    {
        QTest::addColumn<QString>("language");
        for (const QString &language : shippedLanguages)
            QTest::newRow(qPrintable(language)) << language;
    }
    void shippedLanguagesAreComplete()
    {
        QFETCH(QString, language);
        const Table shipped = readTs(shippedTs(language));
        QVERIFY2(!shipped.empty(), qPrintable(shippedTs(language)));
        // Faults are collected and reported together at the end, so one run lists everything a
        // translator has to do.
        QStringList faults;
        // The loop goes over the extracted entries, so a text missing from the shipped file is
        // noticed, while a surplus entry in that file is not reported.
        for (const auto &[id, source] : m_extracted) {
            const auto &[table, defaultText, key] = id;
            const QString where = table + "/" + key + " \"" + defaultText + "\": ";
            const auto found = shipped.find(id);
            if (found == shipped.end()) {
                faults << where + "no translation";
                continue;
            }
            const Entry &entry = found->second;
            // A finished translation has no type attribute, so whatever stands there is itself the
            // fault.
            if (!entry.type.isEmpty())
                faults << where + entry.type;
            // A text that became countable, or stopped being so, no longer fits its old
            // translation even if that has content.
            if (entry.translations.isEmpty() || entry.plural != source.plural)
                faults << where + "no text";
            // Each plural form is checked by itself against the default: for "%n disk images
            // selected" the singular form must contain %n as well.
            for (const QString &text : entry.translations) {
                if (text.isEmpty())
                    faults << where + "an empty form";
                else if (placeholders(text) != placeholders(defaultText))
                    faults << where + "placeholders " + placeholders(text).join(' ') + " instead of "
                            + placeholders(defaultText).join(' ');
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    // German quotes „…“; French guillemets and a no-break space before
    // : ; ? ! and inside « ».
    void shippedTypography_data()
    {
        QTest::addColumn<QString>("language");
        for (const QString &language : shippedLanguages)
            QTest::newRow(qPrintable(language)) << language;
    }
    void shippedTypography()
    {
        QFETCH(QString, language);
        QStringList faults;
        // An unreadable file gives no entries and so no faults here; shippedLanguagesAreComplete
        // is the test that rejects it.
        for (const auto &[id, entry] : readTs(shippedTs(language))) {
            for (const QString &text : entry.translations) {
                const QString where = std::get<0>(id) + "/" + std::get<2>(id) + " \"" + text + "\": ";
                if (text.contains('"'))
                    faults << where + "straight quotes";
                // Only the numbers of opening and closing marks are compared, not their order.
                if (language == "de" && text.count(QStringLiteral("„")) != text.count(QStringLiteral("“")))
                    faults << where + "unbalanced quotes";
                if (language != "fr")
                    continue;
                for (qsizetype i = 0; i < text.size(); ++i) {
                    const QChar c = text[i];
                    // A mark counts only before white space or at the end of the text, so the
                    // colon in "12:30" is left alone.
                    const bool endsClause = i + 1 == text.size() || text[i + 1].isSpace();
                    // A closing guillemet is checked wherever it stands, the other marks only at
                    // the end of a clause. In "Fichier:" the colon is last and follows an r, which
                    // is a fault; a mark at the very start has nothing before it and is one too.
                    if (QStringLiteral(":;?!»").contains(c) && (c == u'»' || endsClause)
                        && (i == 0 || !noBreakSpaces.contains(text[i - 1])))
                        faults << where + "no no-break space before " + c;
                    if (c == u'«' && (i + 1 == text.size() || !noBreakSpaces.contains(text[i + 1])))
                        faults << where + "no no-break space after «";
                }
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    // The built-in English plural forms cover every counted text.
    void englishPluralsAreComplete()
    {
        const Table english = readTs(sourceFolder() + "/translations/brindle_en.ts");
        for (const auto &[id, source] : m_extracted) {
            if (!source.plural)
                continue;
            const auto found = english.find(id);
            QVERIFY2(found != english.end(), qPrintable(std::get<2>(id)));
            QVERIFY(found->second.type.isEmpty());
            // English needs exactly two forms, singular first. The text written in the code is the
            // plural, so the last form must repeat it word for word.
            QCOMPARE(found->second.translations.size(), 2);
            QCOMPARE(found->second.translations.last(), std::get<1>(id));
        }
    }

    // The built tables are found for the user's language, a region of it
    // included; any other language gets the defaults.
    void builtTablesFollowTheLocale_data()
    {
        // The columns one and none hold the text for the counts 1 and 0, which shows whether a
        // language treats zero as singular; language is the table expected to load, empty for the
        // defaults.
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("one");
        QTest::addColumn<QString>("none");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("language");
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << "1 Disk-Image ausgewählt"
                               << "0 Disk-Images ausgewählt"
                               << "„x.po“ ist im Ordner „Disks“ bereits vorhanden.\nMöchten Sie es ersetzen?"
                               << "de";
        QTest::newRow("de_AT") << QLocale(QLocale::German, QLocale::Austria) << "1 Disk-Image ausgewählt"
                               << "0 Disk-Images ausgewählt"
                               << "„x.po“ ist im Ordner „Disks“ bereits vorhanden.\nMöchten Sie es ersetzen?"
                               << "de";
        // French counts zero in the singular.
        QTest::newRow("fr_CA")
            << QLocale(QLocale::French, QLocale::Canada) << "1 image disque sélectionnée"
            << "0 image disque sélectionnée"
            << "«\u00a0x.po\u00a0» existe déjà dans le dossier «\u00a0Disks\u00a0».\nVoulez-vous le remplacer\u00a0?"
            << "fr";
        QTest::newRow("ja_JP") << QLocale(QLocale::Japanese, QLocale::Japan) << "1 disk image selected"
                               << "0 disk images selected"
                               << "x.po already exists in the folder Disks.\nDo you want to replace it?"
                               << "";
    }
    void builtTablesFollowTheLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, one);
        QFETCH(QString, none);
        QFETCH(QString, question);
        QFETCH(QString, language);
        const QString folder = resources::builderResourceDir() + "/translations";
        // Without this check a missing build product would show up only as wrong texts further
        // down.
        QVERIFY2(QFile::exists(folder + "/brindle_de.qm"), qPrintable(folder));
        const std::optional<QLocale> loaded = text::loadTables(folder, locale);
        // Reduces the name of the loaded locale to its language, so "de_DE" becomes "de". No
        // loaded table gives an empty text, as the Japanese row expects.
        QCOMPARE(loaded ? loaded->name().section('_', 0, 0) : QString(), language);
        const QString counted1 = builderIntl().diskImagesSelected(1);
        const QString counted0 = builderIntl().diskImagesSelected(0);
        const QString asked = BundleFileDialog::replaceQuestion(QStringLiteral("/Disks/x.po"));
        // The tables are shared by the whole process, and a failing QCOMPARE leaves the function
        // at once. So the three texts are fetched first and the tables reset before they are
        // compared.
        text::loadTables(QString(), QLocale::c());
        QCOMPARE(counted1, one);
        QCOMPARE(counted0, none);
        QCOMPARE(asked, question);
    }

    // The real program, as started from a shell with the person's language
    // settings: the first language read that has a table wins, English first
    // means the defaults.
    void theProgramFollowsTheLanguageSettings_data()
    {
        // lang is the value for LANG, and language the colon-separated list for LANGUAGE, empty
        // when that is not to be used. usage is the whole first line of the help text.
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("usage");
        QTest::newRow("German") << "de_DE.UTF-8"
                                << ""
                                << "Aufruf:";
        QTest::newRow("Swiss French") << "fr_CH.UTF-8"
                                      << ""
                                      << "Usage\u00a0:";
        QTest::newRow("Japanese") << "ja_JP.UTF-8"
                                  << ""
                                  << "Usage:";
        // English stands first in the list, so the German table must not be used although both
        // variables name German.
        QTest::newRow("English, then German") << "de_DE.UTF-8"
                                              << "en_GB:de"
                                              << "Usage:";
        QTest::newRow("Italian, then French") << "it_IT.UTF-8"
                                              << "it:fr"
                                              << "Usage\u00a0:";
    }
    void theProgramFollowsTheLanguageSettings()
    {
        QFETCH(QString, lang);
        QFETCH(QString, language);
        QFETCH(QString, usage);
        // LC_ALL and LC_MESSAGES are listed as well because each takes precedence over LANG, and a
        // value from the tester's own shell could otherwise decide the language.
        const programs::Outcome run =
            programs::run(programs::brindle(), {"--help"},
                          {"LANG=" + lang, language.isEmpty() ? QString("LANGUAGE") : "LANGUAGE=" + language, "LC_ALL",
                           "LC_MESSAGES"},
                          m_work.path());
        QCOMPARE(run.exitCode, 0);
        // Only the first line is compared, so the rest of the help text can change without
        // touching this test.
        QCOMPARE(run.out.section('\n', 0, 0), usage);
    }

private:
    // Holds the file lupdate writes and is also handed to each run of the program; the folder is
    // removed with the test object.
    QTemporaryDir m_work;
    // Filled once in initTestCase and only read afterwards, so the tests do not depend on each
    // other's order.
    Table m_extracted;
};

// No widget is created: BundleFileDialog is used only through a static function, and the program
// runs as its own process.
QTEST_GUILESS_MAIN(TestTranslations)
#include "TestTranslations.moc"
