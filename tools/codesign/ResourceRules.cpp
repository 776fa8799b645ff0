#include "ResourceRules.h"

#include <plist/plist.h>

namespace brindle::codesign {

namespace {

enum Flag { None = 0, Omit = 1, Optional = 2, Nested = 4 };

ResourceRule rule(const char *pattern, double weight, int flags, bool plain = false)
{
    ResourceRule r;
    r.pattern = QString::fromLatin1(pattern);
    r.expression = QRegularExpression(r.pattern);
    r.expression.optimize();
    r.weight = weight;
    r.omit = flags & Omit;
    r.optional = flags & Optional;
    r.nested = flags & Nested;
    r.plain = plain;
    return r;
}

ResourceRule plainRule(const char *pattern)
{
    return rule(pattern, 1, None, true);
}

} // namespace

const std::vector<ResourceRule> &firstVersionRules()
{
    static const std::vector<ResourceRule> rules{
        plainRule("^Resources/"),
        rule("^Resources/.*\\.lproj/", 1000, Optional),
        rule("^Resources/.*\\.lproj/locversion.plist$", 1100, Omit),
        rule("^Resources/Base\\.lproj/", 1010, None),
        plainRule("^version.plist$"),
    };
    return rules;
}

const std::vector<ResourceRule> &currentRules()
{
    static const std::vector<ResourceRule> rules{
        rule(".*\\.dSYM($|/)", 11, None),
        rule("^(.*/)?\\.DS_Store$", 2000, Omit),
        rule("^(Frameworks|SharedFrameworks|PlugIns|Plug-ins|XPCServices|Helpers|MacOS|Library/"
             "(Automator|Spotlight|LoginItems))/",
             10, Nested),
        plainRule("^.*"),
        rule("^Info\\.plist$", 20, Omit),
        rule("^PkgInfo$", 20, Omit),
        rule("^Resources/", 20, None),
        rule("^Resources/.*\\.lproj/", 1000, Optional),
        rule("^Resources/.*\\.lproj/locversion.plist$", 1100, Omit),
        rule("^Resources/Base\\.lproj/", 1010, None),
        rule("^[^/]+$", 10, Nested),
        rule("^embedded\\.provisionprofile$", 20, None),
        rule("^version\\.plist$", 20, None),
    };
    return rules;
}

const ResourceRule *decidingRule(const std::vector<ResourceRule> &rules, const QString &relative)
{
    const ResourceRule *best = nullptr;
    for (const ResourceRule &candidate : rules) {
        if ((!best || candidate.weight > best->weight) && candidate.expression.match(relative).hasMatch())
            best = &candidate;
    }
    return best;
}

plist_t rulesDictionary(const std::vector<ResourceRule> &rules)
{
    // Keys in code point order, as property list writers sort them.
    std::vector<const ResourceRule *> sorted;
    for (const ResourceRule &r : rules)
        sorted.push_back(&r);
    std::sort(sorted.begin(), sorted.end(),
              [](const ResourceRule *a, const ResourceRule *b) { return a->pattern.toUtf8() < b->pattern.toUtf8(); });
    plist_t dictionary = plist_new_dict();
    for (const ResourceRule *r : sorted) {
        plist_t value;
        if (r->plain) {
            value = plist_new_bool(1);
        } else {
            value = plist_new_dict();
            if (r->nested)
                plist_dict_set_item(value, "nested", plist_new_bool(1));
            if (r->omit)
                plist_dict_set_item(value, "omit", plist_new_bool(1));
            if (r->optional)
                plist_dict_set_item(value, "optional", plist_new_bool(1));
            plist_dict_set_item(value, "weight", plist_new_real(r->weight));
        }
        plist_dict_set_item(dictionary, r->pattern.toUtf8().constData(), value);
    }
    return dictionary;
}

} // namespace brindle::codesign
