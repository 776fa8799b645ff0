#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <mutex>

// What a batch shows while it runs: on a terminal one line redrawn in place
// (done of total, failed, the titles being made, time left); elsewhere one
// line per finished player. Safe to call from every worker at once.
class BatchProgress {
public:
    BatchProgress(int total, bool terminal);

    void started(const QString &title);
    // `line` is what a finished player prints when the output is no terminal.
    void finished(const QString &title, bool failed, const QString &line);
    // Clears the redrawn line, so that the summary starts on a clean one.
    void end();

private:
    void redraw(); // with the lock held

    std::mutex m_lock;
    QElapsedTimer m_clock;
    QStringList m_running;
    int m_total;
    int m_done = 0;
    int m_failed = 0;
    bool m_terminal;
};
