#pragma once
// Runs the built game program with arguments (no input) and keeps its exit code and output.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace gamecmd {

struct Outcome {
  int code = -1;
  std::string output;  // stdout and stderr
};

inline Outcome Run(const std::string& _arguments) {
  const std::string command = std::string(ZD_BINARY_DIR) + "/zandrift " + _arguments + " 2>&1 </dev/null";
  Outcome out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.output.append(buffer, n);
  const int status = pclose(pipe);
  out.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return out;
}

}  // namespace gamecmd
