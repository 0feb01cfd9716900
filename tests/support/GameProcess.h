#pragma once
// Runs the built game program as a child process, as a player or a script would, and gathers
// what it printed and how it ended. For fault tables: each row prepares a data folder, runs
// the game on it with some settings, and checks what is left.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

struct GameLaunch {
  std::vector<std::string> args;                            // after the program name
  std::vector<std::pair<std::string, std::string>> env;    // set in the child (an empty value too)
  bool dropRoot = false;       // a root child runs as nobody, so that file modes apply to it
  rlim_t fileSizeLimit = RLIM_INFINITY;  // a full disk: writes past this size fail (SIGXFSZ ignored)
};

struct GameRun {
  int exitCode = -1;  // -1: ended by a signal
  int signal = 0;
  std::string out, err;
  std::string all() const { return out + err; }
};

// The game program of this build; empty when the build has none (the sanitizer presets build
// the test programs only).
inline std::string GameProgram() {
  const std::string path = std::string(ZD_BINARY_DIR) + "/zandrift";
  return std::filesystem::exists(path) ? path : std::string();
}

namespace game_process {

[[noreturn]] inline void Exec(const std::string& program, const GameLaunch& launch, int outFd, int errFd) {
  dup2(outFd, STDOUT_FILENO);
  dup2(errFd, STDERR_FILENO);
  for (const auto& [name, value] : launch.env) setenv(name.c_str(), value.c_str(), 1);
  if (launch.fileSizeLimit != RLIM_INFINITY) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{launch.fileSizeLimit, launch.fileSizeLimit};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(120);
  }
  if (launch.dropRoot && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(121);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const auto& a : launch.args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(122);
}

}  // namespace game_process

// A started child; Wait gathers its output and status.
class GameProcess {
 public:
  GameProcess(const std::string& program, const GameLaunch& launch) {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(out[0]);
      close(err[0]);
      game_process::Exec(program, launch, out[1], err[1]);
    }
    close(out[1]);
    close(err[1]);
    outFd_ = out[0];
    errFd_ = err[0];
  }
  ~GameProcess() {
    if (pid_ > 0 && !waited_) Wait();
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  // Sends `_signal` to the child while it runs (SIGKILL: stopped at once, at whatever it was doing).
  void Signal(int _signal) {
    if (pid_ > 0 && !waited_) ::kill(pid_, _signal);
  }

  GameRun Wait() {
    GameRun run;
    pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
    std::string* sinks[2] = {&run.out, &run.err};
    int open = 2;
    while (open > 0 && poll(fds, 2, -1) >= 0) {
      for (int i = 0; i < 2; ++i) {
        if (fds[i].fd < 0 || fds[i].revents == 0) continue;
        char buf[4096];
        ssize_t n = read(fds[i].fd, buf, sizeof buf);
        if (n > 0) {
          sinks[i]->append(buf, static_cast<size_t>(n));
        } else {
          close(fds[i].fd);
          fds[i].fd = -1;
          --open;
        }
      }
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    waited_ = true;
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    return run;
  }

 private:
  pid_t pid_ = -1;
  int outFd_ = -1, errFd_ = -1;
  bool waited_ = false;
};

inline GameRun RunGame(const GameLaunch& launch) { return GameProcess(GameProgram(), launch).Wait(); }
