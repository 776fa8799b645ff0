#include "app/BundleFileDialog.h"

#include <QDir>
#include <QFileInfo>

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
