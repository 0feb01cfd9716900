#pragma once
// One running game per data folder: an advisory lock (flock) on "<folder>/zandrift.lock",
// held for the life of the object. The system drops it when the process ends in any way,
// a kill included, so a crashed run never leaves the folder locked.
#include <string>

namespace engine {

class DataDirLock {
 public:
  enum class State {
    Held,         // this process holds the folder
    HeldByOther,  // another process holds it
    NoLockFile,   // the lock file cannot be made (a read-only folder): nothing can be saved there
                  // anyway, so the run goes on without the lock
  };

  explicit DataDirLock(const std::string& folder);
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  State state() const { return state_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int fd_ = -1;
  State state_ = State::NoLockFile;
};

}  // namespace engine
