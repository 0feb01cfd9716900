#pragma once
// The game's sound clips by name: every .wav under a folder, named by file stem.
// Arrays of clips are stored as <name>_0, <name>_1, ... and fetched with GetArray(name).
#include "engine/audio/AudioClip.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ClipLibrary {
 public:
  // Adds every .wav file under `folder`, sub-folders included, in path order; their headers are
  // checked now and their samples read when first played. A file whose header is bad is logged
  // and skipped; a second file with a stem already loaded is logged
  // and skipped. Returns the number of clips added.
  int LoadFolder(const std::string& folder);

  // Adds a clip under its name; false (and nothing changes) when the name is taken.
  bool Add(ClipPtr clip);

  // The clip of that name, or none.
  ClipPtr Get(std::string_view name) const;
  // The clips <base>_0, <base>_1, ... up to the first missing index; empty when there is none.
  std::vector<ClipPtr> GetArray(std::string_view base) const;

  std::vector<std::string> Names() const;  // sorted
  size_t Size() const { return clips_.size(); }
  // The errors of the files LoadFolder skipped, one line each, naming the file.
  const std::vector<std::string>& Errors() const { return errors_; }

 private:
  std::map<std::string, ClipPtr, std::less<>> clips_;
  std::vector<std::string> errors_;
};

}  // namespace engine
