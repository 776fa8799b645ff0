/*
 * Builds small Mach-O files by writing C and assembly sources into a work folder and running the
 * LLVM tools found on the search path. A build goes from sources through clang to objects and then
 * through the linker; thin results can be joined into one universal file or dumped as load
 * commands. The helpers that write files and run programs report errors through QtTest, which ends
 * only the helper itself, so the public functions ask whether the test has failed and then return
 * an empty path.
 */
#include "support/MachOFixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace machofixtures {

namespace {

// Tries the names in order, so a plain name wins over a versioned one. An empty result means none
// was found.
QString findTool(const QStringList &names)
{
    for (const QString &name : names) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

QString clang()
{
    return findTool({"clang", "clang-14"});
}
QString linker()
{
    return findTool({"ld64.lld", "ld64.lld-14"});
}
QString lipo()
{
    return findTool({"llvm-lipo", "llvm-lipo-14"});
}
QString otool()
{
    return findTool({"llvm-otool", "llvm-otool-14"});
}

void run(const QString &program, const QStringList &arguments, const QString &work)
{
    QProcess process;
    process.setWorkingDirectory(work);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // waitForFinished also returns false when the program could not start, so an empty program
    // path ends here too. The limit is two minutes.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        QFAIL(qPrintable(QStringLiteral("%1 %2 failed: %3")
                             .arg(program, arguments.join(' '), QString::fromLocal8Bit(process.readAll()))));
}

void write(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(data), qint64(data.size()));
}

// Stands in for the system library at link time; _puts is listed because both C sources call it.
const char *stub = R"(--- !tapi-tbd
tbd-version:     4
targets:         [ x86_64-macos, arm64-macos ]
install-name:    '/usr/lib/libSystem.B.dylib'
current-version: 1311
exports:
  - targets:         [ x86_64-macos, arm64-macos ]
    symbols:         [ _puts, dyld_stub_binder ]
...
)";

} // namespace

QString missingTools()
{
    QStringList missing;
    if (clang().isEmpty())
        missing << "clang";
    if (linker().isEmpty())
        missing << "ld64.lld";
    if (lipo().isEmpty())
        missing << "llvm-lipo";
    if (otool().isEmpty())
        missing << "llvm-otool";
    return missing.join(", ");
}

QString build(const QString &work, const QString &name, const Build &options)
{
    const bool arm = options.arch == Arch::Arm64;
    const QString target = arm ? "arm64-apple-macos11" : "x86_64-apple-macos10.15";
    const QString base = QDir(work).filePath(name);
    write(base + ".c",
          options.dylib ? "extern int puts(const char *);\nint helper(void) { return puts(\"helper\"); }\n"
                        : "extern int puts(const char *);\nextern const unsigned char payload[];\n"
                          "int main(void) { puts(\"player\"); return payload[0]; }\n");
    QByteArray data;
    data.reserve(options.payload);
    // A fixed non-zero seed makes the payload the same on every run. Zero would stay zero through
    // the shifts and give a constant payload.
    quint32 state = 2463534242u;
    for (qint64 i = 0; i < options.payload; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        data.append(char(state));
    }
    write(base + ".payload", data);
    // The leading byte 1 keeps _payload readable even when the payload size is 0, and it is what
    // main returns.
    write(base + ".s",
          QByteArray(".section __TEXT,__const\n.globl _payload\n_payload:\n.byte 1\n.incbin \"")
              + QFile::encodeName(base + ".payload") + "\"\n");
    write(QDir(work).filePath("libSystem.tbd"), stub);
    run(clang(), {"-target", target, "-c", base + ".c", "-o", base + ".o"}, work);
    run(clang(), {"-target", target, "-c", base + ".s", "-o", base + ".payload.o"}, work);
    // One check covers all the steps above, since a failed write or compile leaves the test marked
    // as failed.
    if (QTest::currentTestFailed())
        return QString();
    // libSystem.tbd is a bare name that resolves because the linker runs with the work folder as
    // its current directory.
    QStringList link{"-arch",
                     arm ? "arm64" : "x86_64",
                     "-platform_version",
                     "macos",
                     arm ? "11.0" : "10.15",
                     arm ? "11.0" : "10.15",
                     "-o",
                     base,
                     base + ".o",
                     "libSystem.tbd"};
    // Only the executable refers to payload, so only it links that object. A dylib without a given
    // install name gets "@rpath/" and its file name.
    if (options.dylib)
        link << "-dylib"
             << "-install_name" << (options.installName.isEmpty() ? "@rpath/" + name : options.installName);
    else
        link << base + ".payload.o";
    run(linker(), link, work);
    return QTest::currentTestFailed() ? QString() : base;
}

QString universal(const QString &work, const QString &name, const QStringList &thinFiles)
{
    const QString out = QDir(work).filePath(name);
    run(lipo(), QStringList{"-create"} + thinFiles + QStringList{"-output", out}, work);
    return QTest::currentTestFailed() ? QString() : out;
}

// A failing tool does not fail the test here: its error text is returned in place of the load
// commands, for the caller's checks to trip over.
QString loadCommands(const QString &file, const QString &arch)
{
    QProcess process;
    process.start(otool(), arch.isEmpty() ? QStringList{"-l", file} : QStringList{"-arch", arch, "-l", file});
    process.waitForFinished(60000);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("llvm-otool failed: ") + QString::fromLocal8Bit(process.readAllStandardError());
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

} // namespace machofixtures
