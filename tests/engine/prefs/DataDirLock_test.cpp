// One running game per data folder: the lock is exclusive, and the system drops it with its
// holder, a killed one included.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/prefs/DataDirLock.h"
#include "support/ScratchDir.h"

namespace {

using engine::DataDirLock;

TEST(DataDirLock, IsHeldByOneHolderAtATime) {
  ScratchDir dir;
  {
    DataDirLock first(dir.path().string());
    EXPECT_EQ(first.state(), DataDirLock::State::Held);
    // Both holders live in one process here, so a lock that only kept other processes out would
    // fail this check.
    DataDirLock second(dir.path().string());
    EXPECT_EQ(second.state(), DataDirLock::State::HeldByOther);
  }
  DataDirLock again(dir.path().string());
  EXPECT_EQ(again.state(), DataDirLock::State::Held) << "a released lock can be taken again";
}

TEST(DataDirLock, AFolderWithoutRoomForTheLockFileIsSaidSo) {
  ScratchDir dir;
  // The folder is never created, so there is nowhere to put the lock file.
  DataDirLock lock(dir.File("no-such-folder"));
  EXPECT_EQ(lock.state(), DataDirLock::State::NoLockFile);
}

TEST(DataDirLock, AKilledHolderReleasesIt) {
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "fork under ThreadSanitizer";
#endif
  ScratchDir dir;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    DataDirLock held(dir.path().string());
    // The byte is sent only after the lock attempt, so the parent's blocking read can't get ahead
    // of it.
    char state = held.state() == DataDirLock::State::Held ? 'y' : 'n';
    if (write(ready[1], &state, 1) != 1) _exit(2);
    while (true) pause();
  }
  char state = 0;
  ASSERT_EQ(read(ready[0], &state, 1), 1);
  ASSERT_EQ(state, 'y');
  EXPECT_EQ(DataDirLock(dir.path().string()).state(), DataDirLock::State::HeldByOther);
  // SIGKILL runs no destructor, so only the system can let go of the child's lock.
  kill(child, SIGKILL);
  // Waiting until the child has ended comes before the last check, which could otherwise still
  // meet the old lock.
  waitpid(child, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  EXPECT_EQ(DataDirLock(dir.path().string()).state(), DataDirLock::State::Held);
}

}  // namespace
