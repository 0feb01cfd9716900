#pragma once
// Copies a WAL store's committed saves into its main file, and syncs both to disk, on a thread
// of its own with its own connection, so a save on the main thread only appends to the WAL.
// A save appended to the WAL survives the program being killed at once; it survives a power cut
// once the checkpoint after it has synced (a few milliseconds later). A checkpoint never takes
// the writer's lock, so it never makes a save wait.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class WalCheckpointer {
 public:
  explicit WalCheckpointer(std::string path);
  ~WalCheckpointer();  // finishes a checkpoint under way, drops none that was asked for
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // Asks for a checkpoint of everything committed so far; returns at once.
  void Request();
  // Waits until every checkpoint asked for so far has run.
  void WaitIdle();
  // Checkpoints run so far (each may cover several requests).
  uint64_t Completed() const;

 private:
  void Run();

  std::string path_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  uint64_t requested_ = 0;
  uint64_t done_ = 0;
  uint64_t runs_ = 0;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace engine
