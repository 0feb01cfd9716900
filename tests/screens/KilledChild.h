#pragma once
// A game killed on the spot: `_child` runs in a forked process, writes what it holds into the pipe
// it is given and dies by SIGKILL (no quit, no pause save). The parent reads the report back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace screenstest {

// Success when the child reached its kill and wrote all of `_report` (a plain value).
template <typename Report>
::testing::AssertionResult RunUntilKilled(const std::function<void(int)>& _child, Report& _report) {
  int fds[2];
  if (pipe(fds) != 0) return ::testing::AssertionFailure() << "no pipe";
  const pid_t child = fork();
  if (child < 0) return ::testing::AssertionFailure() << "no fork";
  if (child == 0) {
    close(fds[0]);
    _child(fds[1]);
    _exit(100);  // the child's own kill was not reached
  }
  close(fds[1]);
  int status = 0;
  waitpid(child, &status, 0);
  const bool reported = read(fds[0], &_report, sizeof _report) == static_cast<ssize_t>(sizeof _report);
  close(fds[0]);
  if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))
    return ::testing::AssertionFailure() << "the child did not reach its kill; exit status "
                                         << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  if (!reported) return ::testing::AssertionFailure() << "the child reported nothing";
  return ::testing::AssertionSuccess();
}

}  // namespace screenstest
