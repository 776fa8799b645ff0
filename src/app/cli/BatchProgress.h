#pragma once

#include "app/BatchPlayers.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <mutex>

// What a batch shows while it runs: the lines about its titles and files,
// one each, and on a terminal below them one status line (done of total,
// failed, time left, the titles being made) redrawn in place and never
// wider than the terminal. Safe to call from every worker at once.
class BatchProgress {
public:
    struct Output {
        std::FILE *stream = stdout;
        bool terminal = false;
        std::function<int()> columns;      // the terminal's width now
        std::function<qint64()> elapsedMs; // none: a clock started with the progress
    };

    BatchProgress(int total, Output output);

    // A line about a title or a file; on a terminal above the status line.
    void print(const QStringList &lines);
    void started(const QString &title);
    // Counts the title done unless it was stopped, and prints `lines`.
    void finished(const QString &title, brindle::batchPlayers::State state, const QStringList &lines);
    // Clears the status line, so that the summary starts on a clean one.
    void end();

    // The status line as it is drawn now, without the redraw's control characters.
    QString statusLine();

private:
    QString status() const; // with the lock held
    void clear();           // with the lock held
    void redraw();          // with the lock held

    std::mutex m_lock;
    Output m_output;
    QElapsedTimer m_clock;
    QStringList m_running;
    int m_total;
    int m_done = 0;
    int m_worked = 0; // made or updated: the players a time left is estimated from
    int m_failed = 0;
    bool m_drawn = false;
};
