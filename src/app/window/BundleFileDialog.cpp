#include "app/window/BundleFileDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>

#include <algorithm>

namespace brindle {

BundleFileDialog::BundleFileDialog(QWidget *parent, const QString &caption, QStringList bundleExtensions)
    : QFileDialog(parent, caption)
    , m_bundleExtensions(std::move(bundleExtensions))
{
    // Qt's own dialog: a platform dialog would open the folders.
    setOption(QFileDialog::DontUseNativeDialog);
    connect(this, &QFileDialog::directoryEntered, this, [this](const QString &folder) {
        if (!isBundle(folder))
            return;
        // Entered by a double click: go back out and take the folder itself.
        setDirectory(QFileInfo(folder).absolutePath());
        choose(folder);
    });
}

bool BundleFileDialog::isBundle(const QString &path) const
{
    const QFileInfo info(path);
    return info.isDir() && m_bundleExtensions.contains(info.suffix().toLower());
}

void BundleFileDialog::choose(const QString &path)
{
    m_chosen = {QDir::cleanPath(QFileInfo(path).absoluteFilePath())};
    QDialog::accept();
}

QStringList BundleFileDialog::chosenPaths() const
{
    if (!m_chosen.isEmpty())
        return m_chosen;
    QStringList paths = selectedFiles();
    const auto *field = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (!field)
        return paths;
    // Several names are typed as "a" "b"; one name may stand unquoted.
    QStringList typed;
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]+)\""));
    for (auto match = quoted.globalMatch(field->text()); match.hasNext();)
        typed << QFileInfo(match.next().captured(1)).fileName();
    if (typed.isEmpty())
        return paths;
    std::stable_sort(paths.begin(), paths.end(), [&](const QString &a, const QString &b) {
        const auto rank = [&](const QString &path) {
            const qsizetype at = typed.indexOf(QFileInfo(path).fileName());
            return at < 0 ? typed.size() : at;
        };
        return rank(a) < rank(b);
    });
    return paths;
}

void BundleFileDialog::accept()
{
    const QStringList selected = selectedFiles();
    if (!selected.isEmpty() && isBundle(selected.first())) {
        // In a save panel too: it refuses nothing itself, and an existing
        // destination fails in the exporter with its own message.
        choose(selected.first());
        return;
    }
    m_chosen.clear();
    QFileDialog::accept();
}

} // namespace brindle
