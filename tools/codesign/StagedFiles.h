#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>
#include <vector>

// New file contents written beside their destinations first and put in place
// only once everything is written, each by a rename, so that a failure while
// preparing leaves every destination as it was.
namespace brindle::codesign {

class StagedFiles {
public:
    StagedFiles() = default;
    ~StagedFiles(); // removes whatever was not put in place
    StagedFiles(const StagedFiles &) = delete;
    StagedFiles &operator=(const StagedFiles &) = delete;

    // Writes `data` to a temporary file in the destination's folder, with
    // the permission bits `mode`.
    void stage(const QString &destination, const QByteArray &data, mode_t mode);
    // Renames every staged file over its destination, in the order staged.
    void commit();

private:
    struct Staged {
        QString temporary;
        QString destination;
        bool placed = false;
    };
    std::vector<Staged> m_files;
};

} // namespace brindle::codesign
