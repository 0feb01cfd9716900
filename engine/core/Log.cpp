/*
 * Sets up the spdlog default logger that the log functions write to, and lets tests listen in on
 * it. Setup moves the old log files along, builds a new logger and installs it as the default.
 * LogCapture adds its own sink to whichever logger is the default and looks that logger up again
 * when it ends. Setup therefore must not run while a capture lives, or the sink would stay on the
 * old logger.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <filesystem>

namespace engine {

namespace {

// zandrift.log -> zandrift.log.1 -> ... -> zandrift.log.<KeptLogs>, the oldest dropped.
void RotateLogs(const std::string& path) {
  namespace fs = std::filesystem;
  // Failures are collected here and not thrown, so a file that cannot be moved does not stop the
  // start.
  std::error_code ec;
  auto numbered = [&](int n) { return path + "." + std::to_string(n); };
  fs::remove(numbered(log::KeptLogs), ec);
  // Works from the oldest down so each target name is already free: with three kept, .3 is
  // removed, .2 becomes .3, .1 becomes .2, and then the last log becomes .1.
  for (int n = log::KeptLogs - 1; n >= 1; --n)
    if (fs::exists(numbered(n), ec)) fs::rename(numbered(n), numbered(n + 1), ec);
  if (fs::exists(path, ec)) {
    fs::rename(path, numbered(1), ec);
    if (ec) fprintf(stderr, "log: cannot keep the last log %s: %s\n", path.c_str(), ec.message().c_str());
  }
}

}  // namespace

const std::vector<std::string>& log::LevelNames() {
  static const std::vector<std::string> names = {"trace", "debug", "info", "warn", "error", "off"};
  return names;
}

void log::Setup(const std::string& level, const std::string& filePath) {
  [[maybe_unused]] const auto& names = LevelNames();
  // spdlog turns an unknown name into "off", which would silence the log without a word.
  assert(std::find(names.begin(), names.end(), level) != names.end() && "the command line checks the level");
  std::vector<spdlog::sink_ptr> sinks;
  sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
  if (!filePath.empty()) {
    // Has to come before the sink below, which truncates the file as it opens it.
    RotateLogs(filePath);
    try {
      sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(filePath, true));
    } catch (const spdlog::spdlog_ex& e) {
      // The logger is not built yet, so this goes straight to stderr; logging then carries on with
      // the console alone.
      fprintf(stderr, "log: cannot open %s: %s\n", filePath.c_str(), e.what());
    }
  }
  auto logger = std::make_shared<spdlog::logger>("zandrift", sinks.begin(), sinks.end());
  logger->set_level(spdlog::level::from_str(level));
  logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
  logger->flush_on(spdlog::level::warn);
  spdlog::set_default_logger(logger);
}

// The base class holds mutex_ while it calls sink_it_, so that method must not lock it again.
// Snapshot and Reset are called from outside and take the lock themselves.
struct LogCapture::Sink : spdlog::sinks::base_sink<std::mutex> {
  std::vector<std::string> lines;
  std::vector<std::string> Snapshot() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines;
  }
  void Reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines.clear();
  }

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    // Copies the bare message, without the time and level of the pattern, because the payload is
    // only a view that ends with the call.
    lines.emplace_back(msg.payload.data(), msg.payload.size());
  }
  void flush_() override {}
};

// Saves the level before setting debug, so trace lines are not recorded. The level belongs to the
// logger, so its other sinks get the debug lines too.
LogCapture::LogCapture() : sink_(std::make_shared<Sink>()) {
  auto logger = spdlog::default_logger();
  previousLevel_ = logger->level();
  logger->sinks().push_back(sink_);
  logger->set_level(spdlog::level::debug);
}

// Removes only its own sink, so captures may be nested; they must end in reverse order for the
// first level to come back.
LogCapture::~LogCapture() {
  auto logger = spdlog::default_logger();
  auto& sinks = logger->sinks();
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
  logger->set_level(previousLevel_);
}

std::vector<std::string> LogCapture::Lines() const { return sink_->Snapshot(); }

bool LogCapture::Contains(const std::string& fragment) const { return Count(fragment) > 0; }

// Counts lines, not occurrences: a line holding the fragment twice counts once, and an empty
// fragment matches every line.
size_t LogCapture::Count(const std::string& fragment) const {
  auto lines = Lines();
  return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.find(fragment) != std::string::npos;
  }));
}

void LogCapture::Clear() { sink_->Reset(); }

}  // namespace engine
