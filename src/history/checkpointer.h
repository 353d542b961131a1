#pragma once

#include "history/sqlite.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace yanchuan {

// Folds a history file's write-ahead log back into the file on a thread and a
// connection of its own. SQLite would otherwise run that checkpoint inside a
// commit every thousand pages, copying them and syncing the file on the thread
// that records the reads and forecasts: milliseconds, once every few dozen
// reads. Here the recording thread only says it wrote, which never waits for
// the checkpoint, and a checkpoint takes no lock a writer waits for.
class Checkpointer final {
public:
    // Its own connection to `file`, or nothing when that cannot be opened (the
    // writer's connection then keeps checkpointing by itself).
    static std::unique_ptr<Checkpointer> Start(const std::string& file);
    ~Checkpointer();
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    // A write transaction was committed: a checkpoint follows within a second.
    void Written();

private:
    explicit Checkpointer(Database db);
    void Run();

    Database m_db;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_written = false;
    bool m_stopping = false;
    // Last, so that it starts once the rest is made.
    std::thread m_thread;
};

} // namespace yanchuan
