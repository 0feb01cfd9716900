/*
 * Collects sound files into a map from clip name to shared clip. LoadFolder lists and sorts the
 * paths, probes each file and passes the result to Add, which settles name clashes; failures
 * gather in errors_ while loading goes on.
 */
#include "engine/audio/ClipLibrary.h"

#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <filesystem>

namespace engine {

int ClipLibrary::LoadFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> files;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // The comparison is case-sensitive, so a file ending in ".WAV" is not picked up.
    if (it->is_regular_file() && it->path().extension() == ".wav") files.push_back(it->path());
  }
  // Files found before the listing failed are still loaded below.
  if (ec) {
    errors_.push_back(folder + ": cannot list sounds (" + ec.message() + ")");
    log::Error("Sounds: {}", errors_.back());
  }
  // Directory order is unspecified; sorting makes it predictable which of two files with the same
  // name wins.
  std::sort(files.begin(), files.end());

  int added = 0;
  for (const auto& path : files) {
    ClipLoadResult result = ProbeWavFile(path.string());
    if (!result) {
      errors_.push_back(result.error);
      log::Error("Sounds: {}", result.error);
      continue;
    }
    // Add receives a copy of the pointer, so result.clip is still valid for the message.
    if (!Add(result.clip)) {
      errors_.push_back(path.string() + ": a clip named \"" + result.clip->Name() +
                        "\" is already loaded");
      log::Error("Sounds: {}", errors_.back());
      continue;
    }
    ++added;
  }
  log::Debug("Sounds: found {} clips in {} (each decoded when first played)", added, folder);
  return added;
}

bool ClipLibrary::Add(ClipPtr clip) {
  if (!clip) return false;
  return clips_.emplace(clip->Name(), std::move(clip)).second;
}

ClipPtr ClipLibrary::Get(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

std::vector<ClipPtr> ClipLibrary::GetArray(std::string_view base) const {
  std::vector<ClipPtr> out;
  // Stops at the first gap: with step_0, step_1 and step_3 loaded, "step" gives two clips.
  for (int i = 0;; ++i) {
    ClipPtr clip = Get(std::string(base) + "_" + std::to_string(i));
    if (!clip) break;
    out.push_back(std::move(clip));
  }
  return out;
}

std::vector<std::string> ClipLibrary::Names() const {
  std::vector<std::string> names;
  names.reserve(clips_.size());
  for (const auto& [name, clip] : clips_) names.push_back(name);
  return names;
}

}  // namespace engine
