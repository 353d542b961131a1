#include "history/checkpointer.h"

#include <chrono>

namespace yanchuan {

namespace {

// At most one checkpoint a second: each syncs the file, and a burst of
// writes is folded back in one.
constexpr std::chrono::seconds kBetweenCheckpoints {1};

} // namespace

std::unique_ptr<Checkpointer> Checkpointer::Start(const std::string& file)
{
    DbResult<Database> db = Database::Open(file, 0);
    if (!db.Ok()) {
        return nullptr;
    }
    return std::unique_ptr<Checkpointer>(new Checkpointer(std::move(db.Value())));
}

Checkpointer::Checkpointer(Database db)
    : m_db(std::move(db))
    , m_thread([this] { Run(); })
{ }

Checkpointer::~Checkpointer()
{
    {
        const std::scoped_lock guard(m_lock);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void Checkpointer::Written()
{
    {
        const std::scoped_lock guard(m_lock);
        m_written = true;
    }
    m_wake.notify_all();
}

void Checkpointer::Run()
{
    std::unique_lock guard(m_lock);
    while (true) {
        m_wake.wait(guard, [this] { return m_written || m_stopping; });
        if (m_stopping) {
            return;
        }
        m_written = false;
        guard.unlock();
        // PASSIVE copies what no reader still needs and waits for no one; a
        // failure leaves the log to the next checkpoint, or to the close.
        (void)m_db.Execute("PRAGMA wal_checkpoint(PASSIVE)");
        guard.lock();
        m_wake.wait_for(guard, kBetweenCheckpoints, [this] { return m_stopping; });
    }
}

} // namespace yanchuan
