#include "app/window/BundleFileDialog.h"

#include "app/window/AlertText.h"
#include "text/Text.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTreeView>

#include <algorithm>

namespace brindle {

namespace {

// Qt's dialog keeps its history and last folder in the user's QtProject.conf;
// the builder keeps nothing between runs. A settings folder that can never
// exist leaves the file unwritten (the builder has no settings of its own).
void keepNoPanelHistory()
{
    static const bool kept = [] {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
        return true;
    }();
    Q_UNUSED(kept);
}

} // namespace

BundleFileDialog::BundleFileDialog(QWidget *parent, const QString &caption, QStringList bundleExtensions)
    : QFileDialog(parent, caption)
    , m_bundleExtensions(std::move(bundleExtensions))
{
    // Qt's own dialog: a platform dialog would open the folders.
    setOption(QFileDialog::DontUseNativeDialog);
    keepNoPanelHistory();
    // The list's size, type and date take the width their texts need (Qt's
    // narrow defaults shorten "140.00 KiB" to "140…KiB"), measured on the
    // first 100 rows at most, in a panel wide enough to show them.
    if (auto *list = findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = list->header();
        header->setResizeContentsPrecision(100);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    resize(std::max(width(), 860), std::max(height(), 500));
    // The question the platform asks, in its words; Cancel is the default.
    confirmReplace = [this](const QString &path) {
        QMessageBox box(QMessageBox::Warning, windowTitle(), replaceQuestion(path), QMessageBox::NoButton, this);
        // The whole folder too: folders of the same name are told apart.
        box.setInformativeText(
            alertText::breakingPathsAtSlashes(QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
        //: Builder: The button that replaces an existing file chosen in a save panel.
        QPushButton *replace =
            box.addButton(text::localized("Builder", "Replace", "replace"), QMessageBox::DestructiveRole);
        //: Common: User-visible label, instruction, or error message.
        QPushButton *cancel = box.addButton(text::localized("Common", "Cancel", "cancel"), QMessageBox::RejectRole);
        box.setDefaultButton(cancel);
        box.setEscapeButton(cancel);
        alertText::widen(box);
        box.exec();
        return box.clickedButton() == replace;
    };
    showRefusal = [this](const QString &refusal, const QString &path) {
        QMessageBox box(QMessageBox::Warning, windowTitle(), refusal, QMessageBox::Ok, this);
        box.setInformativeText(alertText::breakingPathsAtSlashes(QDir::toNativeSeparators(path)));
        alertText::widen(box);
        box.exec();
    };
    connect(this, &QFileDialog::directoryEntered, this, [this](const QString &folder) {
        if (!isBundle(folder))
            return;
        // Entered by a double click: go back out and take the folder itself.
        setDirectory(QFileInfo(folder).absolutePath());
        if (acceptMode() == QFileDialog::AcceptSave && !mayReplace(folder))
            return;
        choose(folder);
    });
}

QString BundleFileDialog::allFilesFilter()
{
    //: Builder: User-visible label, instruction, or error message.
    return text::localized("Builder", "All files (*)", "allFiles");
}

QString BundleFileDialog::replaceQuestion(const QString &path)
{
    const QFileInfo file(path);
    //: Builder: Formatted message. filename: runtime text; folder: runtime text; keep their placeholders
    return text::format(text::localized("Builder",
                                        "%1$@ already exists in the folder %2$@.\nDo you want to replace it?",
                                        "alreadyExistsInTheFolder"),
                        {file.fileName(), file.absoluteDir().dirName()});
}

bool BundleFileDialog::mayReplace(const QString &path)
{
    if (!m_existingRefusal)
        return confirmReplace(path);
    showRefusal(*m_existingRefusal, path);
    return false;
}

QString BundleFileDialog::withExtension(const QString &path, const QStringList &extensions)
{
    if (extensions.isEmpty())
        return path;
    const QString name = QFileInfo(path).fileName();
    for (const QString &extension : extensions) {
        const QString ending = QLatin1Char('.') + extension;
        if (name.size() > ending.size() && name.endsWith(ending, Qt::CaseInsensitive))
            return path;
    }
    return path + QLatin1Char('.') + extensions.first();
}

void BundleFileDialog::setOfferedFiles(QStringList extensions, std::function<bool(const QString &)> accepts,
                                       QString refusal)
{
    m_offeredExtensions = std::move(extensions);
    m_accepts = std::move(accepts);
    m_refusal = std::move(refusal);
}

bool BundleFileDialog::isOffered(const QString &path) const
{
    const bool ofTheTypes = m_offeredExtensions.isEmpty() || selectedNameFilter() == allFilesFilter()
        || m_offeredExtensions.contains(QFileInfo(path).suffix().toLower());
    return ofTheTypes && (!m_accepts || m_accepts(path));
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

void BundleFileDialog::acceptSave(const QString &typed)
{
    // A typed folder that is not a bundle is entered, as Qt does.
    if (QFileInfo(typed).isDir() && !isBundle(typed)) {
        QFileDialog::accept();
        return;
    }
    const QString path = withExtension(typed, m_saveExtensions);
    const QFileInfo existing(path);
    if ((existing.exists() || existing.isSymLink()) && !mayReplace(path))
        return; // the panel stays open
    choose(path);
}

void BundleFileDialog::accept()
{
    const QStringList selected = selectedFiles();
    if (acceptMode() == QFileDialog::AcceptSave && !selected.isEmpty()) {
        acceptSave(selected.first());
        return;
    }
    if (!selected.isEmpty() && isBundle(selected.first())) {
        choose(selected.first());
        return;
    }
    // Typed names reach here unfiltered; folders and missing files are
    // left to Qt, which enters or reports them.
    for (const QString &path : selected) {
        if (QFileInfo(path).isFile() && !isOffered(path)) {
            showRefusal(m_refusal, path);
            return;
        }
    }
    m_chosen.clear();
    QFileDialog::accept();
}

} // namespace brindle
