#pragma once
// Logging for the whole game: debug lines and errors, through spdlog.
// Tests can capture what was logged with engine::LogCapture.
#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

namespace log {
template <typename... Args>
void Debug(fmt::format_string<Args...> f, Args&&... args) {
  spdlog::debug(f, std::forward<Args>(args)...);
}
template <typename... Args>
void Info(fmt::format_string<Args...> f, Args&&... args) {
  spdlog::info(f, std::forward<Args>(args)...);
}
template <typename... Args>
void Warn(fmt::format_string<Args...> f, Args&&... args) {
  spdlog::warn(f, std::forward<Args>(args)...);
}
template <typename... Args>
void Error(fmt::format_string<Args...> f, Args&&... args) {
  spdlog::error(f, std::forward<Args>(args)...);
}
inline void Debug(const std::string& s) { spdlog::debug("{}", s); }
inline void Error(const std::string& s) { spdlog::error("{}", s); }

// The level names Setup takes, least severe first.
const std::vector<std::string>& LevelNames();

// Sets up the default logger: console (stderr) at `level` (one of LevelNames()), and optionally
// a file. The file of the run before is kept: `filePath` becomes `filePath`.1, .1 becomes .2 and
// so on; the oldest beyond KeptLogs goes. Warnings and errors are written through at once, so a
// killed process keeps them.
constexpr int KeptLogs = 3;
void Setup(const std::string& level, const std::string& filePath = "");
}  // namespace log

// Records every line logged while it lives (thread-safe); for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> Lines() const;
  bool Contains(const std::string& fragment) const;
  size_t Count(const std::string& fragment) const;
  void Clear();

 private:
  struct Sink;
  std::shared_ptr<Sink> sink_;
  spdlog::level::level_enum previousLevel_;
};

}  // namespace engine
