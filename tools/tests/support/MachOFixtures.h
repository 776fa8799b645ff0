#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Real Mach-O files made on this machine: clang compiles for macOS and
// ld64.lld links against a small text stub of the system library. The linker
// signs arm64 output ad hoc itself; x86_64 output is left unsigned.
namespace machofixtures {

// Empty when clang, ld64.lld and llvm-lipo are all there, else what is missing.
QString missingTools();

enum class Arch { Arm64, X86_64 };

struct Build {
    Arch arch = Arch::Arm64;
    qint64 payload = 0;  // bytes of pseudo-random constant data in __TEXT
    bool dylib = false;  // a dynamic library instead of an executable
    QString installName; // of a dylib
};

// Builds in `work` and returns the output file's path. Fails the test on error.
QString build(const QString &work, const QString &name, const Build &options);
// A universal file of the given thin files.
QString universal(const QString &work, const QString &name, const QStringList &thinFiles);

// llvm-otool -l output of a file (of one slice of a universal file).
QString loadCommands(const QString &file, const QString &arch = QString());

} // namespace machofixtures

#define REQUIRE_MACHO_TOOLS()                                                                                          \
    do {                                                                                                               \
        const QString missing = machofixtures::missingTools();                                                         \
        if (!missing.isEmpty())                                                                                        \
            QSKIP(                                                                                                     \
                qPrintable(QStringLiteral("Mach-O fixtures need %1 (Debian packages clang lld llvm)").arg(missing)));  \
    } while (false)
