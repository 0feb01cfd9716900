// Tellurn: the saved queue, "Tellurn.data" in the data directory: a JSON array with one object
// per event ("globalParametersJson", "type", "json", "timeCreated"). Keys are never written; a
// loaded event takes the current environment's keys. The file is replaced by write and rename,
// and emptied once its events are back in the queue.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/BoundedInput.h"
#include "engine/core/Log.h"
#include "sdk/Tellurn.h"

namespace sdk {

namespace fs = std::filesystem;
namespace log = engine::log;

namespace {

// The brace position is left out as well, because EventsFromSaved finds it again from "json".
nlohmann::json ToSaved(const Tellurn::Event& e) {
  return nlohmann::json{{"globalParametersJson", e.globalParametersJson},
                        {"type", e.type},
                        {"json", e.json},
                        {"timeCreated", e.timeCreated}};
}

// The parsed file, or none with `error` set.
std::optional<nlohmann::json> ReadSaved(const std::string& path, std::string& error) {
  std::optional<std::string> text = engine::ReadTextFile(path, engine::kQueueLimits, &error);
  if (!text) return std::nullopt;
  if (text->empty()) return nlohmann::json::array();  // emptied in place
  std::string why;
  std::optional<nlohmann::json> parsed = engine::ParseJson(*text, engine::kQueueLimits, &why);
  if (!parsed) {
    error = "not valid JSON (" + why + ")";
    return std::nullopt;
  }
  if (!parsed->is_array()) {
    error = "not a JSON array";
    return std::nullopt;
  }
  return parsed;
}

// Frees the path for the next save while keeping the unreadable contents. The error code overload
// reports a failed rename without throwing, so the caller carries on either way.
void MoveAside(const std::string& path) {
  std::error_code ec;
  fs::rename(path, path + ".corrupt", ec);
  if (ec) log::Error("Tellurn: cannot move the unreadable queue file aside: {}", ec.message());
  else log::Error("Tellurn: the unreadable queue file was kept as {}.corrupt", path);
}

}  // namespace

// Takes no lock itself; Serialize and Deserialize call it with mutex_ held. On failure `error` is
// set and the file under savePath_ is still the previous one, since only the last step touches it.
bool Tellurn::WriteSaveFile(const nlohmann::json& array, std::string& error) const {
  std::error_code ec;
  fs::path path(savePath_);
  // The result is not tested here: a directory that could not be made shows up as the fopen error
  // below.
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  std::string tmp = savePath_ + ".tmp";
  std::string text = array.dump();
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) {
    error = std::string("cannot open ") + tmp + ": " + std::strerror(errno);
    return false;
  }
  // fflush hands the stdio buffer to the system and fsync pushes it to the disk. Both come before
  // the rename, so the final name does not point at data still waiting to be written. The chain
  // stops at the first failure, which leaves errno describing that step.
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0 && fsync(fileno(f)) == 0;
  if (!ok) error = std::string("cannot write ") + tmp + ": " + std::strerror(errno);
  // The file is closed even after a failed write, to release the handle, but a close error is
  // recorded only if nothing failed before it, so the first cause is kept.
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    error = std::string("cannot close ") + tmp + ": " + std::strerror(errno);
  }
  if (ok) {
    // The temporary file lies in the same directory, so the rename stays on one file system and
    // replaces the old file in one step.
    fs::rename(tmp, savePath_, ec);
    if (ec) {
      ok = false;
      error = "cannot rename " + tmp + ": " + ec.message();
    }
  }
  if (!ok) fs::remove(tmp, ec);
  return ok;
}

// Write and rename where the disk allows; else the file is cut to nothing in place, which needs
// no free space and no right to the folder.
bool Tellurn::EmptySaveFile(std::string& error) const {
  if (WriteSaveFile(nlohmann::json::array(), error)) return true;
  std::error_code ec;
  fs::resize_file(savePath_, 0, ec);
  if (!ec) return true;
  error += "; cannot cut it in place: " + ec.message();
  return false;
}

std::vector<Tellurn::Event> Tellurn::EventsFromSaved(const nlohmann::json& array, size_t& skipped) const {
  std::vector<Event> out;
  skipped = 0;
  for (const auto& item : array) {
    bool ok = item.is_object() && item.contains("type") && item["type"].is_string() &&
              !item["type"].get<std::string>().empty() && item.contains("json") && item["json"].is_string() &&
              item.contains("globalParametersJson") && item["globalParametersJson"].is_string() &&
              item.contains("timeCreated") && item["timeCreated"].is_number_integer();
    if (!ok) {
      ++skipped;
      continue;
    }
    Event e;
    e.type = item["type"].get<std::string>();
    e.json = item["json"].get<std::string>();
    e.timeCreated = item["timeCreated"].get<int64_t>();
    size_t brace = e.json.find('{');
    const nlohmann::json discarded(nlohmann::json::value_t::discarded);
    auto globals =
        engine::ParseJson(item["globalParametersJson"].get<std::string>(), engine::kQueueLimits).value_or(discarded);
    auto own =
        brace == std::string::npos
            ? discarded
            : engine::ParseJson(std::string_view(e.json).substr(brace), engine::kQueueLimits).value_or(discarded);
    bool globalsOk = !globals.is_discarded() && globals.is_object() &&
                     (!globals.contains("user_id") || globals["user_id"].is_string());
    if (!globalsOk || own.is_discarded() || !own.is_object()) {
      ++skipped;
      continue;
    }
    e.globalParametersJson = globals.dump();
    e.brace = static_cast<int>(brace);
    e.apiKey = environment_.ApiKey;  // keys in files of older versions are ignored
    e.hmacKey = environment_.HmacKey;
    out.push_back(std::move(e));
  }
  return out;
}

bool Tellurn::Serialize() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (savePath_.empty()) {
    log::Error("Wasn't able to serialize the events: no data directory; {} events stay in memory", events_.size());
    return false;
  }
  log::Debug("Serializing events to {}", savePath_);
  nlohmann::json array = nlohmann::json::array();
  // Events saved by an earlier stop (not loaded since) stay first.
  if (fs::exists(savePath_)) {
    std::string error;
    if (auto saved = ReadSaved(savePath_, error)) {
      for (auto& item : *saved) array.push_back(std::move(item));
    } else {
      log::Error("Tellurn: the saved queue at {} cannot be read ({})", savePath_, error);
      MoveAside(savePath_);
    }
  }
  size_t previouslySaved = array.size();
  for (const auto& [id, sending] : inFlight_)
    for (const auto& e : sending.events) array.push_back(ToSaved(e));
  for (const auto& e : events_) array.push_back(ToSaved(e));

  std::string error;
  if (!WriteSaveFile(array, error)) {
    log::Error("Wasn't able to serialize the events: {}", error);
    return false;  // nothing was taken out of the queue
  }
  size_t inFlightCount = array.size() - previouslySaved - events_.size();
  saveFileRead_ = false;  // what it holds now goes back into the queue at the next start
  events_.clear();
  inFlight_.clear();  // their late answers find them saved
  inFlightChanged_.notify_all();
  log::Debug("{} events serialized ({} were in flight)", array.size(), inFlightCount);
  return true;
}

void Tellurn::Deserialize() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (savePath_.empty() || saveFileRead_) return;
  saveFileRead_ = true;
  log::Debug("Deserializing events from {}", savePath_);
  if (!fs::exists(savePath_)) {
    log::Warn("Failed to deserialize: File not found at {}", savePath_);
    return;
  }
  std::string error;
  auto saved = ReadSaved(savePath_, error);
  if (!saved) {
    log::Error("Error deserializing events: {}", error);
    MoveAside(savePath_);
    return;
  }
  size_t skipped = 0;
  std::vector<Event> loaded = EventsFromSaved(*saved, skipped);
  if (skipped) log::Error("Tellurn: {} malformed entries in the saved queue were skipped", skipped);
  // Empty the file first, so a kill after this point does not send the events twice. Events
  // that cannot be taken out of the file stay there for a run that can, and are not sent now.
  if (!saved->empty() && !EmptySaveFile(error)) {
    log::Error("Tellurn: the saved queue at {} cannot be emptied ({}); its {} events stay in it for a later run and "
               "are not sent now",
               savePath_, error, loaded.size());
    return;
  }
  size_t count = loaded.size();
  stats_.loaded += count;
  RequeueAtHeadLocked(std::move(loaded));  // saved events are older than anything queued now
  log::Debug("{} events deserialized", count);
}

}  // namespace sdk
