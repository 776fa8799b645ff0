#include "support/Fixtures.h"

#include "platform/Error.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace fixtures {

QString writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size())
        qFatal("fixture: cannot write %s", qPrintable(path));
    return path;
}

QString makeDiskImage(const QString &path, qint64 size, const QByteArray &header)
{
    QByteArray data(size, '\0');
    for (qint64 i = 0; i < size; ++i)
        data[i] = char((i * 7 + 3) & 0xFF);
    data.replace(0, qMin<qint64>(header.size(), size), header.left(size));
    return writeFile(path, data);
}

QString makeTemplateBundle(const QString &path, const TemplateOptions &options)
{
    QDir().mkpath(path + "/Contents/MacOS");
    if (options.withInfoPlist) {
        const QByteArray plist = !options.infoPlist.isEmpty()
            ? options.infoPlist
            : QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                         "<plist version=\"1.0\"><dict>"
                         "<key>CFBundleExecutable</key><string>Player</string>"
                         "<key>CFBundleIdentifier</key><string>com.example.template</string>"
                         "<key>CFBundleName</key><string>Template</string>"
                         "<key>CFBundleShortVersionString</key><string>1.0</string>"
                         "<key>LSMinimumSystemVersion</key><string>11.0</string>"
                         "</dict></plist>\n");
        writeFile(path + "/Contents/Info.plist", plist);
    }
    const QString executable = writeFile(path + "/Contents/MacOS/Player", "#!/bin/sh\necho player\n");
    QFile::setPermissions(executable,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                              | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                              | QFileDevice::ExeOther);
    if (options.withResources) {
        QDir().mkpath(path + "/Contents/Resources");
        writeFile(path + "/Contents/Resources/Snapshot-Core-ID.txt", QByteArray(64, 'C') + "\n");
        if (!options.playerJson.isEmpty())
            writeFile(path + "/Contents/Resources/Player.json", options.playerJson);
        for (const QString &name : options.extraResources)
            writeFile(path + "/Contents/Resources/" + name, name.toUtf8());
        if (options.withStartupSnapshot)
            writeFile(path + "/Contents/Resources/Startup.a2snapshot/Snapshot.json", "{}");
    }
    if (options.withSymlink) {
        writeFile(path + "/Contents/Frameworks/Core.framework/Versions/A/Core", "core");
        QFile::link("A", path + "/Contents/Frameworks/Core.framework/Versions/Current");
    }
    return path;
}

QString makeRecordingTool(const QString &path, const QString &log, int status)
{
    const QByteArray script = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + log.toUtf8()
        + "'; done\nprintf -- '--\\n' >> '" + log.toUtf8() + "'\nexit " + QByteArray::number(status) + "\n";
    writeFile(path, script);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

QString makeWaitingProgram(const QString &path, const QString &commands, const QString &release)
{
    writeFile(path,
              QStringLiteral("#!/bin/sh\n%1\n"
                             "i=0; while [ ! -e \"%2\" ] && [ $i -lt 400 ]; do sleep 0.05; i=$((i+1)); done\n")
                  .arg(commands, release)
                  .toUtf8());
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

QString writeDataFile(const QString &path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("fixture: cannot write %s", qPrintable(path));
    QByteArray piece;
    for (qint64 at = 0; at < size; at += piece.size()) {
        piece.resize(qMin<qint64>(size - at, 1 << 20));
        for (qsizetype i = 0; i < piece.size(); ++i)
            piece[i] = char(((at + i) * 7919) >> 3);
        if (file.write(piece) != piece.size())
            qFatal("fixture: cannot write %s", qPrintable(path));
    }
    return path;
}

QList<QStringList> recordedCalls(const QString &log)
{
    QFile file(log);
    QList<QStringList> calls;
    if (!file.open(QIODevice::ReadOnly))
        return calls;
    QStringList current;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line == "--") {
            calls.append(current);
            current.clear();
        } else if (!line.isEmpty()) {
            current.append(QString::fromUtf8(line));
        }
    }
    return calls;
}

QMap<QString, QString> treeState(const QString &root)
{
    QMap<QString, QString> state;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(root).relativeFilePath(path);
        struct stat info;
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
            continue;
        QString description = QString::number(info.st_mode, 8);
        if (S_ISLNK(info.st_mode)) {
            char target[4096];
            const ssize_t n = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
            description += " link " + QString::fromLocal8Bit(target, n > 0 ? n : 0);
        } else if (S_ISREG(info.st_mode)) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            description += " " + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        }
        state.insert(relative, description);
    }
    return state;
}

QString errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const brindle::Error &e) {
        return e.description();
    }
    return QString();
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

QStringList hiddenWork(const QString &folder)
{
    QStringList hidden;
    for (const QString &entry : entries(folder))
        if (entry.startsWith(".a2-"))
            hidden << entry;
    return hidden;
}

QStringList previewFolders()
{
    return QDir(QDir::tempPath()).entryList({"a2-preview-*"}, QDir::Dirs);
}

TemporaryFolderScope::TemporaryFolderScope()
    : TemporaryFolderScope(QString())
{ }

TemporaryFolderScope::TemporaryFolderScope(const QString &path)
    : m_path(path.isEmpty() ? m_dir.path() : path)
{
    if (qEnvironmentVariableIsSet("TMPDIR"))
        m_previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(m_path));
}

TemporaryFolderScope::~TemporaryFolderScope()
{
    if (m_previous)
        qputenv("TMPDIR", *m_previous);
    else
        qunsetenv("TMPDIR");
}

QStringList TemporaryFolderScope::leftovers() const
{
    return QDir(m_path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

QString testData(const QString &relative)
{
    const QString path = QStringLiteral(BRINDLE_SHARED_TESTDATA) + "/" + relative;
    return QFileInfo::exists(path) ? path : QString();
}

QByteArray archiveEntry(const QString &archive, const QString &name)
{
    zip_t *zip = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, nullptr);
    if (!zip)
        return {};
    QByteArray data;
    zip_stat_t info;
    if (zip_stat(zip, name.toUtf8().constData(), 0, &info) == 0) {
        if (zip_file_t *file = zip_fopen(zip, name.toUtf8().constData(), 0)) {
            data.resize(qsizetype(info.size));
            if (zip_fread(file, data.data(), info.size) != zip_int64_t(info.size))
                data.clear();
            zip_fclose(file);
        }
    }
    zip_discard(zip);
    return data;
}

} // namespace fixtures
