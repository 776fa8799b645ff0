#include "bundle/OutputPlace.h"

#include "model/BundleLayout.h"
#include "platform/Error.h"
#include "platform/OutputPaths.h"
#include "text/Intl.h"

#include <QStringList>

namespace brindle::outputPlace {

namespace {

// The outermost bundle among the folders of `folder`, a resolved path.
std::optional<QString> enclosingBundle(const QString &folder)
{
    QString at;
    for (const QString &name : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        at += QLatin1Char('/') + name;
        if (bundleLayout::hasBundleExtension(name))
            return at;
    }
    return std::nullopt;
}

void requireOutsideBundles(const QString &output, const QString &folder)
{
    if (const std::optional<QString> bundle = enclosingBundle(folder))
        throw Error::failure(text::format(
            //: PlayerExporter: Formatted message. output: runtime text; keep its placeholder; app: runtime text; keep its placeholder
            text::localized("PlayerExporter",
                            "Could not write \"%1$@\": it would lie inside the app \"%2$@\", whose signature it "
                            "would break. Choose a place outside every app.",
                            "outputInsideAnApp"),
            {output, *bundle}));
}

} // namespace

QString checked(const QString &path)
{
    const QString output = outputPaths::resolvedOutput(path);
    requireOutsideBundles(output, output.section(QLatin1Char('/'), 0, -2));
    return output;
}

QString checkedFolder(const QString &folder)
{
    const QString resolved = outputPaths::resolvedFolder(folder);
    requireOutsideBundles(resolved, resolved);
    return resolved;
}

} // namespace brindle::outputPlace
