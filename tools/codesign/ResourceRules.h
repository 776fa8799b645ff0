#pragma once

#include <QRegularExpression>
#include <QString>

#include <vector>

typedef void *plist_t;

// The default resource rules of an application bundle: `rules` for the
// first-version seal (`files`), `rules2` for the current one (`files2`).
// Paths are relative to Contents; the matching rule of highest weight decides.
namespace brindle::codesign {

struct ResourceRule {
    QString pattern;
    QRegularExpression expression;
    double weight = 1;
    bool omit = false;
    bool optional = false;
    bool nested = false;
    bool plain = false; // written as <true/>: include, weight 1
};

const std::vector<ResourceRule> &firstVersionRules();
const std::vector<ResourceRule> &currentRules();

// The rule that decides for a path, or null when no rule matches.
const ResourceRule *decidingRule(const std::vector<ResourceRule> &rules, const QString &relative);

// The rules as the property list dictionary stored in the seal.
plist_t rulesDictionary(const std::vector<ResourceRule> &rules);

} // namespace brindle::codesign
