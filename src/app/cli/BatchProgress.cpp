#include "app/cli/BatchProgress.h"

#include "app/cli/TerminalText.h"
#include "platform/Utf8.h"
#include "text/Text.h"

#include <algorithm>
#include <cstdio>

using brindle::batchPlayers::State;

namespace {

// Hours appear only from 3600 seconds on: 65 gives 1:05 and 3665 gives 1:01:05.
QString duration(qint64 seconds)
{
    return seconds >= 3600 ? QStringLiteral("%1:%2:%3")
                                 .arg(seconds / 3600)
                                 .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                                 .arg(seconds % 60, 2, 10, QLatin1Char('0'))
                           : QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void write(std::FILE *stream, const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

// Back to the start of the line and everything on it erased.
const QByteArray clearLine = QByteArrayLiteral("\r\033[K");

} // namespace

BatchProgress::BatchProgress(int total, Output output)
    : m_output(std::move(output))
    , m_total(total)
{
    m_clock.start();
}

void BatchProgress::print(const QStringList &lines)
{
    const std::lock_guard lock(m_lock);
    clear();
    for (const QString &line : lines)
        write(m_output.stream, brindle::visibleControls(line).toUtf8() + '\n');
    redraw();
}

void BatchProgress::started(const QString &title)
{
    const std::lock_guard lock(m_lock);
    m_running.append(title);
    redraw();
}

void BatchProgress::finished(const QString &title, State state, const QStringList &lines)
{
    const std::lock_guard lock(m_lock);
    m_running.removeOne(title);
    // A stopped player is not done: the summary counts it among those the stop came before.
    if (state != State::stopped && state != State::planned)
        ++m_done;
    if (state == State::made || state == State::updated)
        ++m_worked;
    if (state == State::failed)
        ++m_failed;
    clear();
    for (const QString &line : lines)
        write(m_output.stream, brindle::visibleControls(line).toUtf8() + '\n');
    redraw();
}

void BatchProgress::end()
{
    const std::lock_guard lock(m_lock);
    clear();
}

QString BatchProgress::statusLine()
{
    const std::lock_guard lock(m_lock);
    return status();
}

QString BatchProgress::status() const
{
    //: Builder: The progress line of --batch: players done of all.
    QString line =
        brindle::text::format(brindle::text::localized("Builder", "%1$ld of %2$ld done", "batchProgressDone"),
                              {qlonglong(m_done), qlonglong(m_total)});
    if (m_failed > 0)
        //: Builder: Part of the progress line of --batch.
        line += brindle::text::localized("Builder", ", %n failed", "batchProgressFailed", m_failed);
    // Skipped players take no time: the pace is that of the players made.
    if (m_worked > 0 && m_done < m_total) {
        const qint64 elapsed = m_output.elapsedMs ? m_output.elapsedMs() : m_clock.elapsed();
        const qint64 leftMs = elapsed * (m_total - m_done) / m_worked;
        // Rounded up: work is left, so "0:00" would say what is not so.
        const qint64 left = std::max<qint64>(1, (leftMs + 999) / 1000);
        //: Builder: Part of the progress line of --batch: the time left, as 1:05.
        line += brindle::text::format(brindle::text::localized("Builder", ", %1$@ left", "batchProgressLeft"),
                                      {duration(left)});
    }
    // The last column stays free: some terminals wrap as soon as it is written.
    const int width = (m_output.columns ? m_output.columns() : 80) - 1;
    line = brindle::terminalText::fittedToWidth(line, width);
    if (!m_running.isEmpty()) {
        const QString separator = QStringLiteral(" \u00b7 ");
        const int room = width - brindle::terminalText::displayWidth(line + separator);
        // The titles' part is shortened, down to its first character and an ellipsis.
        if (room >= 2)
            line += separator + brindle::terminalText::fittedToWidth(m_running.join(QStringLiteral(", ")), room);
    }
    return line;
}

void BatchProgress::clear()
{
    if (m_output.terminal && m_drawn) {
        write(m_output.stream, clearLine);
        m_drawn = false;
    }
}

void BatchProgress::redraw()
{
    if (!m_output.terminal)
        return;
    write(m_output.stream, clearLine + status().toUtf8());
    m_drawn = true;
}
