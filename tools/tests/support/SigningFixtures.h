#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Bundles to sign and a way to run the two programs, for the tools' tests.
namespace signingfixtures {

struct Run {
    int status = -1;
    QString out;
    QString err;
};

Run runProgram(const QString &program, const QStringList &arguments);
// brindle-codesign --force --sign - BUNDLE
Run codesign(const QString &bundle);

// An application bundle whose main executable is a copy of `executable`
// (any file), with Info.plist naming it and a few resources.
QString makeApp(const QString &path, const QString &executable, const QString &identifier = "org.example.game");

void writeFile(const QString &path, const QByteArray &data);

} // namespace signingfixtures
