#include "text/Text.h"

#include <QDir>
#include <QTranslator>

#include <memory>
#include <mutex>
#include <shared_mutex>

// The English plural forms sit in the core's resources. Named once here so
// that a static link keeps them; the macro works only outside namespaces.
static void initEnglishPlurals()
{
    Q_INIT_RESOURCE(brindle_english_plurals);
}

namespace brindle::text {

namespace {

struct Tables {
    std::shared_mutex mutex;
    std::unique_ptr<QTranslator> translator;
};

Tables &tables()
{
    static Tables instance;
    return instance;
}

const QTranslator *englishPlurals()
{
    static const QTranslator *const translator = [] {
        initEnglishPlurals();
        auto *t = new QTranslator;
        if (!t->load(QStringLiteral(":/brindle/translations/brindle_en.qm"))) {
            delete t;
            return static_cast<QTranslator *>(nullptr);
        }
        return t;
    }();
    return translator;
}

QString translated(const char *table, const char *defaultText, const char *key, int n)
{
    {
        Tables &t = tables();
        std::shared_lock lock(t.mutex);
        if (t.translator) {
            // The table is the context, the default the source text, the key
            // tells entries with the same default apart.
            QString text = t.translator->translate(table, defaultText, key, n);
            if (!text.isEmpty())
                return text;
        }
    }
    if (n >= 0) {
        if (const QTranslator *english = englishPlurals()) {
            QString text = english->translate(table, defaultText, key, n);
            if (!text.isEmpty())
                return text;
        }
    }
    return QString::fromUtf8(defaultText);
}

} // namespace

QString localized(const char *table, const char *defaultText, const char *key, int n)
{
    QString text = translated(table, defaultText, key, n);
    if (n >= 0) {
        const QString count = QLocale().toString(n);
        text.replace(QLatin1String("%Ln"), count);
        text.replace(QLatin1String("%n"), count);
    }
    return text;
}

namespace {

// The table of the first language the person reads that has one; none when
// English comes first, since the defaults are English.
std::unique_ptr<QTranslator> tableFor(const QString &folder, const QLocale &locale)
{
    for (const QString &language : locale.uiLanguages()) {
        const QLocale preferred(language);
        if (preferred.language() == QLocale::English)
            return nullptr;
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(preferred, QStringLiteral("brindle"), QStringLiteral("_"), folder))
            return translator;
    }
    return nullptr;
}

} // namespace

std::optional<QLocale> loadTables(const QString &folder, const QLocale &locale)
{
    std::unique_ptr<QTranslator> translator = tableFor(folder, locale);
    std::optional<QLocale> language;
    if (translator)
        language = QLocale(translator->language());
    Tables &t = tables();
    std::unique_lock lock(t.mutex);
    t.translator = std::move(translator);
    return language;
}

QString format(const QString &pattern, const std::vector<Argument> &arguments)
{
    QString out;
    out.reserve(pattern.size() + 32);
    qsizetype nextSequential = 0;
    const QLocale locale;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c != QLatin1Char('%') || i + 1 >= pattern.size()) {
            out += c;
            continue;
        }
        qsizetype j = i + 1;
        if (pattern.at(j) == QLatin1Char('%')) {
            out += QLatin1Char('%');
            i = j;
            continue;
        }
        // Optional position: digits followed by '$'.
        qsizetype position = -1;
        qsizetype k = j;
        while (k < pattern.size() && pattern.at(k).isDigit())
            ++k;
        if (k > j && k < pattern.size() && pattern.at(k) == QLatin1Char('$')) {
            position = pattern.mid(j, k - j).toLongLong() - 1;
            j = k + 1;
        }
        auto takeIndex = [&] { return position >= 0 ? position : nextSequential++; };
        auto argumentAt = [&](qsizetype index) -> const Argument * {
            return index >= 0 && size_t(index) < arguments.size() ? &arguments[size_t(index)] : nullptr;
        };
        if (pattern.mid(j, 1) == QLatin1String("@")) {
            if (const Argument *a = argumentAt(takeIndex())) {
                if (const QString *s = std::get_if<QString>(a))
                    out += *s;
                else
                    out += locale.toString(std::get<qlonglong>(*a));
            }
            i = j;
        } else if (pattern.mid(j, 2) == QLatin1String("ld") || pattern.mid(j, 1) == QLatin1String("d")) {
            const qsizetype length = pattern.at(j) == QLatin1Char('l') ? 2 : 1;
            if (const Argument *a = argumentAt(takeIndex())) {
                if (const qlonglong *n = std::get_if<qlonglong>(a))
                    out += locale.toString(*n);
                else
                    out += std::get<QString>(*a);
            }
            i = j + length - 1;
        } else {
            out += c; // not a placeholder we know: keep it as written
        }
    }
    return out;
}

} // namespace brindle::text
