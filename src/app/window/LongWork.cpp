#include "app/window/LongWork.h"

#include <QMetaObject>

#include <algorithm>

#include <exception>

namespace brindle {

// The progress the job reports to: plain atomics that the window reads
// when it redraws, so that reporting costs the job next to nothing.
class LongWork::Sink : public WorkProgress {
public:
    explicit Sink(LongWork &work)
        : m_work(work)
    { }

    void begin(Step step, qint64 totalBytes) override
    {
        m_work.m_step = int(step);
        m_work.m_total = totalBytes;
        m_work.m_done = 0;
        stopIfAsked();
    }

    void advance(qint64 bytes) override
    {
        m_work.m_done += bytes;
        stopIfAsked();
    }

private:
    void stopIfAsked() const
    {
        if (m_work.m_cancel.load(std::memory_order_relaxed))
            throw workProgress::cancelled();
    }

    LongWork &m_work;
};

LongWork::LongWork(QObject *parent)
    : QObject(parent)
{ }

LongWork::~LongWork()
{
    stopAndWait();
}

void LongWork::stopAndWait()
{
    if (!isRunning())
        return;
    m_cancel = true;
    m_thread.join();
    m_finished = {};
    m_failure.reset();
    m_cancel = false;
}

bool LongWork::start(Job job, Finished finished)
{
    if (isRunning())
        return false;
    m_finished = std::move(finished);
    m_failure.reset();
    m_cancel = false;
    m_step = int(WorkProgress::Step::checking);
    m_done = 0;
    m_total = 0;
    const quint64 generation = ++m_generation;
    m_thread = std::thread([this, generation, job = std::move(job)] {
        Sink sink(*this);
        try {
            job(sink);
        } catch (const Error &error) {
            m_failure = error;
        } catch (const std::exception &error) {
            m_failure = Error(Error::platformDomain, 0, QString::fromLocal8Bit(error.what()));
        }
        // The window's thread takes over; a LongWork gone by then drops it.
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (generation == m_generation)
                    end();
            },
            Qt::QueuedConnection);
    });
    emit started();
    return true;
}

void LongWork::cancel()
{
    if (isRunning())
        m_cancel = true;
}

void LongWork::finishNow()
{
    end();
}

void LongWork::end()
{
    if (!isRunning())
        return; // already ended through finishNow
    m_thread.join();
    const Finished finished = std::exchange(m_finished, {});
    const std::optional<Error> failure = std::exchange(m_failure, std::nullopt);
    m_cancel = false;
    emit ended();
    if (finished)
        finished(failure);
}

LongWork::State LongWork::state() const
{
    State state;
    state.step = WorkProgress::Step(m_step.load());
    const qint64 total = m_total.load();
    const qint64 done = m_done.load();
    state.total = total;
    state.done = total > 0 ? std::min(done, total) : done;
    if (total > 0)
        state.share = std::min(1.0, double(done) / double(total));
    return state;
}

} // namespace brindle
