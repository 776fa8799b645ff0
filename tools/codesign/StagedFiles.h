#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>
#include <vector>

// New file contents written beside their destinations first and put in place
// only once everything is written, each by a rename, so that a failure while
// preparing leaves every destination as it was. A failure while putting them
// in place puts back what was there before.
namespace brindle::codesign {

class StagedFiles {
public:
    // `durable`: each new file reaches the disk before it replaces the old
    // one, so that a crash leaves the old contents or the new. A bundle
    // still being built in a private work folder has no old contents to keep.
    explicit StagedFiles(bool durable = true)
        : m_durable(durable)
    { }
    ~StagedFiles(); // removes whatever was not put in place
    StagedFiles(const StagedFiles &) = delete;
    StagedFiles &operator=(const StagedFiles &) = delete;

    // Writes `data` to a temporary file in the destination's folder, with
    // the permission bits `mode`. A folder in the destination's place fails
    // here, before anything is replaced.
    void stage(const QString &destination, const QByteArray &data, mode_t mode);
    // Removes the file or link at `path`, if any, as part of the commit.
    void stageRemoval(const QString &path);
    // Renames every staged file over its destination and carries out the
    // removals, in the order staged; all or nothing.
    void commit();

private:
    struct Staged {
        QString temporary; // the new contents; empty for a removal
        QString destination;
        QString previous; // what was at the destination, moved aside until the commit succeeds
        bool placed = false;
    };
    void rollBack() noexcept;
    std::vector<Staged> m_files;
    bool m_durable = true;
};

} // namespace brindle::codesign
