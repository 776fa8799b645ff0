#pragma once

#include <QFileDialog>

namespace brindle {

// A file dialog in which folders named *.<extension> (player bundles,
// snapshots) are chosen like files: double-clicking one, or typing its path
// and pressing Enter, chooses it instead of opening it.
class BundleFileDialog : public QFileDialog {
    Q_OBJECT
public:
    BundleFileDialog(QWidget *parent, const QString &caption, QStringList bundleExtensions);

    // The paths chosen when the dialog was accepted, in the order the person
    // typed them (Qt's own list follows the folder's sort order).
    QStringList chosenPaths() const;

    void accept() override;

private:
    bool isBundle(const QString &path) const;
    void choose(const QString &path);

    QStringList m_bundleExtensions;
    QStringList m_chosen;
};

} // namespace brindle
