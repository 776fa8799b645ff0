#pragma once

#include <QString>

#include <exception>

namespace brindle {

// The one error type of the program. Every failing operation throws it; the
// window shows `description()` in its alert and the command line prints it.
class Error : public std::exception {
public:
    Error(QString domain, int code, QString description);

    const QString &domain() const { return m_domain; }
    int code() const { return m_code; }
    const QString &description() const { return m_description; }

    const char *what() const noexcept override { return m_what.constData(); }

    // An error of the operating system about one file: the description is
    // `<action> "<path>": <reason of errno>`.
    static Error fromErrno(const QString &action, const QString &path, int errorNumber);
    // Same, for actions involving two paths (copy, move).
    static Error fromErrno(const QString &action, const QString &from, const QString &to, int errorNumber);

    // One of the program's own messages (a broken rule, a refused input),
    // shown as it is: the program's domain, code 1.
    static Error failure(const QString &message);

    // The system's errors: files, processes, parsers of the platform.
    static inline const QString platformDomain = QStringLiteral("Platform");
    // The program's own messages; the domain carries the program's name.
    static inline const QString programDomain = QStringLiteral("Tamber");

private:
    QString m_domain;
    int m_code;
    QString m_description;
    QByteArray m_what;
};

} // namespace brindle
