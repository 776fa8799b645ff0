#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <optional>

// Small fixtures that tests build on purpose, in their own temporary folders.
namespace fixtures {

QString writeFile(const QString &path, const QByteArray &data);

// A disk image of `size` bytes whose first bytes are `header`.
QString makeDiskImage(const QString &path, qint64 size, const QByteArray &header = {});

struct TemplateOptions {
    bool withInfoPlist = true;
    QByteArray infoPlist; // empty: a normal XML dictionary
    bool withResources = true;
    QByteArray playerJson;      // written as Resources/Player.json when not empty
    QStringList extraResources; // files written into Resources
    bool withStartupSnapshot = false;
    bool withSymlink = true; // Contents/Frameworks/Current -> A, as in real bundles
};

// A template player bundle with an executable, an identity file and, by default, a link.
QString makeTemplateBundle(const QString &path, const TemplateOptions &options = {});

// A program that appends its arguments, one per line and then "--", to
// `log` and exits with `status`.
QString makeRecordingTool(const QString &path, const QString &log, int status);
QList<QStringList> recordedCalls(const QString &log);

// A shell program that runs `commands` and then waits until `release`
// exists (20 s at most), so a test can act while the work waits on it.
QString makeWaitingProgram(const QString &path, const QString &commands, const QString &release);

// A file of `size` bytes that are data all through (a copy of holes would
// report nothing), written piece by piece so a large one is never held whole.
QString writeDataFile(const QString &path, qint64 size);

// Everything under a folder: relative path -> kind, permissions and content
// (or link target). Two equal maps mean an unchanged tree.
QMap<QString, QString> treeState(const QString &root);

// The description of the error `call` throws, or an empty text when it succeeds.
QString errorOf(const std::function<void()> &call);

// Every entry of a folder, hidden ones included.
QStringList entries(const QString &folder);

// The hidden work entries in a folder (".a2-…" work folders and their lock files).
QStringList hiddenWork(const QString &folder);

// The temporary players' folders ("a2-preview-…") in the temporary folder.
QStringList previewFolders();

// Points TMPDIR at a folder of its own while it lives, so whatever work
// leaves in the temporary folder shows and nothing of other tests does;
// then puts the setting back as it was.
class TemporaryFolderScope {
public:
    TemporaryFolderScope();
    // TMPDIR names `path`, which need not exist.
    explicit TemporaryFolderScope(const QString &path);
    ~TemporaryFolderScope();
    TemporaryFolderScope(const TemporaryFolderScope &) = delete;
    TemporaryFolderScope &operator=(const TemporaryFolderScope &) = delete;

    QString path() const { return m_path; }
    // Every entry left in the folder, hidden ones included.
    QStringList leftovers() const;

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::optional<QByteArray> m_previous;
};

// The shared reference data, or an empty string when absent.
QString testData(const QString &relative);

// One entry of a zip archive; empty when it is not there.
QByteArray archiveEntry(const QString &archive, const QString &name);

} // namespace fixtures

// Skips the current test with a reason when the reference data is absent.
#define REQUIRE_TESTDATA(var, relative)                                                                                \
    const QString var = fixtures::testData(relative);                                                                  \
    if (var.isEmpty())                                                                                                 \
        QSKIP("reference data " relative " is not present (../shared/testdata)");
