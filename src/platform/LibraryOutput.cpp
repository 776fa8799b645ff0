#include "platform/LibraryOutput.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace brindle::libraryOutput {

namespace {

void dropUnlessFatal(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtFatalMsg)
        return;
    const QByteArray bytes = message.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

} // namespace

void keepOffStandardStreams()
{
    qInstallMessageHandler(dropUnlessFatal);
}

StandardErrorMuted::StandardErrorMuted()
{
    std::fflush(stderr);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere < 0)
        return;
    m_saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (m_saved >= 0 && ::dup2(nowhere, STDERR_FILENO) < 0) {
        ::close(m_saved);
        m_saved = -1;
    }
    ::close(nowhere);
}

StandardErrorMuted::~StandardErrorMuted()
{
    if (m_saved < 0)
        return;
    std::fflush(stderr);
    ::dup2(m_saved, STDERR_FILENO);
    ::close(m_saved);
}

} // namespace brindle::libraryOutput
