#include "platform/Error.h"

#include <cstring>

namespace brindle {

Error::Error(QString domain, int code, QString description)
    : m_domain(std::move(domain))
    , m_code(code)
    , m_description(std::move(description))
    , m_what(m_description.toUtf8())
{ }

Error Error::failure(const QString &message)
{
    return Error(programDomain, 1, message);
}

static QString reasonOf(int errorNumber)
{
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

Error Error::fromErrno(const QString &action, const QString &path, int errorNumber)
{
    return Error(platformDomain, errorNumber, QStringLiteral("%1 \"%2\": %3").arg(action, path, reasonOf(errorNumber)));
}

Error Error::fromErrno(const QString &action, const QString &from, const QString &to, int errorNumber)
{
    return Error(platformDomain, errorNumber,
                 QStringLiteral("%1 \"%2\" to \"%3\": %4").arg(action, from, to, reasonOf(errorNumber)));
}

} // namespace brindle
