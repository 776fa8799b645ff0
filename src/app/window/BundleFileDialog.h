#pragma once

#include <QFileDialog>

#include <functional>
#include <optional>

namespace brindle {

// A file dialog in which folders named *.<extension> (player bundles,
// snapshots) are chosen like files: double-clicking one, or typing its path
// and pressing Enter, chooses it instead of opening it.
//
// An open dialog chooses only files of its types (unless its "all files"
// filter is selected) that `accepts` takes, typed or clicked; a save dialog
// adds the expected extension to a typed name and asks before it chooses
// anything that exists, or refuses it when existing names are refused.
class BundleFileDialog : public QFileDialog {
    Q_OBJECT
public:
    BundleFileDialog(QWidget *parent, const QString &caption, QStringList bundleExtensions);

    // The paths chosen when the dialog was accepted, in the order the person
    // typed them (Qt's own list follows the folder's sort order).
    QStringList chosenPaths() const;

    // Open dialogs: the extensions of the offered files (lower case, no
    // dot), what a file must also be, and the text that refuses the others.
    void setOfferedFiles(QStringList extensions, std::function<bool(const QString &)> accepts, QString refusal);
    // Save dialogs: the extensions a chosen name may end in; the first is added otherwise.
    void setSaveExtensions(QStringList extensions) { m_saveExtensions = std::move(extensions); }
    // Save dialogs: an existing name is refused with `refusal` (shown by
    // `showRefusal`), and the dialog stays open; none: `confirmReplace` asks.
    void setExistingRefusal(std::optional<QString> refusal) { m_existingRefusal = std::move(refusal); }

    // What waits for a person; the defaults are message boxes over the
    // dialog, tests answer them in code.
    std::function<bool(const QString &path)> confirmReplace; // true: replace it
    // The question of `confirmReplace` for `path` (it names the folder).
    static QString replaceQuestion(const QString &path);
    std::function<void(const QString &refusal, const QString &path)> showRefusal;

    // The filter that shows every file.
    static QString allFilesFilter();
    // `path` with the first of `extensions` added unless its name already
    // ends in one of them (compared without letter case).
    static QString withExtension(const QString &path, const QStringList &extensions);

    void accept() override;

private:
    bool isBundle(const QString &path) const;
    bool isOffered(const QString &path) const;
    void choose(const QString &path);
    void acceptSave(const QString &typed);
    // Whether the existing `path` may be chosen: asked, or refused.
    bool mayReplace(const QString &path);

    QStringList m_bundleExtensions;
    QStringList m_offeredExtensions;
    std::function<bool(const QString &)> m_accepts;
    QString m_refusal;
    QStringList m_saveExtensions;
    std::optional<QString> m_existingRefusal;
    QStringList m_chosen;
};

} // namespace brindle
