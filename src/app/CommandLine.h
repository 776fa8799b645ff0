#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

namespace brindle::commandLine {

// True when the arguments ask for a headless run (they hold `--export`).
bool isHeadless(const QStringList &arguments);

// Runs the headless export; returns the process exit status. Prints
// "Player exported." on success, or one line on standard error.
int runHeadless(const QStringList &arguments);

// The value after the first occurrence of `option`; nullopt when the
// option is absent. Throws UsageError when it is the last argument.
class UsageError : public std::exception {
public:
    explicit UsageError(QString text) : message(std::move(text)), m_what(message.toUtf8()) {}
    const char *what() const noexcept override { return m_what.constData(); }

    QString message;

private:
    QByteArray m_what;
};
std::optional<QString> optionValue(const QStringList &arguments, const QString &option);

// A signed decimal in the 64-bit range: optional sign, then digits only.
std::optional<qint64> parseSignedDecimal(const QString &text);

} // namespace brindle::commandLine
