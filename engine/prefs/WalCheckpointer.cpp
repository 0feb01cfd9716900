/*
 * Turns checkpoint requests into work for one background thread, using counters guarded by mutex_.
 * Request raises requested_ and wakes Run, which checkpoints without holding the lock and then
 * moves done_ up to the count it had read. WaitIdle sleeps until done_ reaches the count at its
 * call. The destructor sets stop_ and joins.
 */
#include "engine/prefs/WalCheckpointer.h"

#include <sqlite3.h>

#include "engine/core/Log.h"

namespace engine {

WalCheckpointer::WalCheckpointer(std::string path) : path_(std::move(path)) {
  thread_ = std::thread([this] { Run(); });
}

WalCheckpointer::~WalCheckpointer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void WalCheckpointer::Request() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++requested_;
  }
  wake_.notify_one();
}

void WalCheckpointer::WaitIdle() {
  std::unique_lock<std::mutex> lock(mutex_);
  // Taken once, so requests made during the wait do not prolong it.
  const uint64_t target = requested_;
  idle_.wait(lock, [&] { return done_ >= target; });
}

uint64_t WalCheckpointer::Completed() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return runs_;
}

void WalCheckpointer::Run() {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    log::Error("prefs: {}: cannot open the checkpoint connection ({}); saves are checkpointed when the store closes",
               path_, db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close_v2(db);
    db = nullptr;
  } else {
    // A checkpoint syncs the WAL before it copies it and the file after.
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  }
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || requested_ > done_; });
    // stop_ alone does not end the loop: a pending request runs first.
    if (requested_ == done_ && stop_) break;
    // If requested_ is 1 here and 3 after the run, done_ becomes 1 and one further run covers
    // both.
    const uint64_t target = requested_;
    lock.unlock();
    // Without a connection the request still counts as done, or WaitIdle would never return.
    if (db) {
      int logFrames = 0, copied = 0;
      // Passive: it copies what no reader still needs and never waits for, or blocks, a writer.
      rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
      if (rc != SQLITE_OK) log::Debug("prefs: checkpoint of {} deferred ({})", path_, sqlite3_errmsg(db));
    }
    lock.lock();
    done_ = target;
    ++runs_;
    idle_.notify_all();
  }
  lock.unlock();
  sqlite3_close_v2(db);
}

}  // namespace engine
