/*
 * Keeps the counts and running titles of a batch behind one mutex and rebuilds the whole progress
 * line from them whenever a title starts or finishes. Workers report a start, then a finish with
 * the same title; the closing call wipes the line. Without a terminal the redraw does nothing and
 * the finish prints its own line instead.
 */
#include "app/cli/BatchProgress.h"

#include "app/Console.h"
#include "text/Text.h"

#include <cstdio>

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

// A redrawn line longer than a terminal row would wrap and stop being redrawn in place.
constexpr qsizetype longestLine = 78;

} // namespace

BatchProgress::BatchProgress(int total, bool terminal)
    : m_total(total)
    , m_terminal(terminal)
{
    m_clock.start();
}

void BatchProgress::started(const QString &title)
{
    const std::lock_guard lock(m_lock);
    m_running.append(title);
    redraw();
}

void BatchProgress::finished(const QString &title, bool failed, const QString &line)
{
    const std::lock_guard lock(m_lock);
    // Removes a single entry, so another running title of the same name stays listed.
    m_running.removeOne(title);
    ++m_done;
    if (failed)
        ++m_failed;
    if (m_terminal)
        redraw();
    else
        brindle::console::printLine(stdout, line);
}

void BatchProgress::end()
{
    const std::lock_guard lock(m_lock);
    if (m_terminal) {
        std::fputs("\r\033[K", stdout);
        std::fflush(stdout);
    }
}

void BatchProgress::redraw()
{
    if (!m_terminal)
        return;
    //: Builder: The progress line of --batch: players done of all.
    QString line =
        brindle::text::format(brindle::text::localized("Builder", "%1$ld of %2$ld done", "batchProgressDone"),
                              {qlonglong(m_done), qlonglong(m_total)});
    if (m_failed > 0)
        //: Builder: Part of the progress line of --batch.
        line += brindle::text::localized("Builder", ", %n failed", "batchProgressFailed", m_failed);
    // Scales the time so far by players left over players done: 60000 ms with 3 of 9 done gives
    // 60000 * 6 / 3 / 1000 = 120 seconds, shown as 2:00. The first test also keeps the division
    // from zero.
    if (m_done > 0 && m_done < m_total) {
        const qint64 left = m_clock.elapsed() * (m_total - m_done) / m_done / 1000;
        //: Builder: Part of the progress line of --batch: the time left, as 1:05.
        line += brindle::text::format(brindle::text::localized("Builder", ", %1$@ left", "batchProgressLeft"),
                                      {duration(left)});
    }
    if (!m_running.isEmpty())
        line += QStringLiteral(" \u00b7 ") + m_running.join(QStringLiteral(", "));
    // 77 characters plus the ellipsis make exactly 78.
    if (line.size() > longestLine)
        line = line.left(longestLine - 1) + QChar(0x2026);
    // Returns to the first column and erases the row, so a shorter line leaves no tail of the
    // longer one before it.
    const QByteArray bytes = "\r\033[K" + line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    // The line has no newline, so without the flush it could sit in the buffer.
    std::fflush(stdout);
}
