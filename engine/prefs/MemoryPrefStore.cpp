/*
 * Keeps typed preferences in an ordered map and tells a derived store what changed. The setters go
 * through Put, which drops a write that changes nothing. Put and the deletes alter the map before
 * calling a hook, so the hook sees the new state.
 */
#include "engine/prefs/MemoryPrefStore.h"

#include <bit>
#include <cstdint>

namespace engine {

template <typename T>
T MemoryPrefStore::Get(const std::string& key, const T& defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  // Kinds are not converted: a key holding 2.0f, read by GetInt with default 7, gives 7.
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  return defaultValue;
}

int MemoryPrefStore::GetInt(const std::string& key, int defaultValue) const {
  return Get<int>(key, defaultValue);
}

float MemoryPrefStore::GetFloat(const std::string& key, float defaultValue) const {
  return Get<float>(key, defaultValue);
}

std::string MemoryPrefStore::GetString(const std::string& key, const std::string& defaultValue) const {
  return Get<std::string>(key, defaultValue);
}

void MemoryPrefStore::Put(const std::string& key, PrefValue value) {
  // Copies `value` rather than moving it, since an existing key still needs it below.
  auto [it, inserted] = values_.try_emplace(key, value);
  // By bits, 0.0f to -0.0f is a change although == calls them equal, and an identical NaN is not.
  if (!inserted) {
    // The same kind and the same bits: nothing changed, so nothing is written at the next save.
    const bool same = it->second.index() == value.index() &&
                      (std::holds_alternative<float>(value)
                           ? std::bit_cast<uint32_t>(std::get<float>(it->second)) ==
                                 std::bit_cast<uint32_t>(std::get<float>(value))
                           : it->second == value);
    if (same) return;
    it->second = std::move(value);
  }
  OnChanged(key);
}

void MemoryPrefStore::SetInt(const std::string& key, int value) { Put(key, value); }
void MemoryPrefStore::SetFloat(const std::string& key, float value) { Put(key, value); }
void MemoryPrefStore::SetString(const std::string& key, const std::string& value) { Put(key, value); }

bool MemoryPrefStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }

std::vector<std::string> MemoryPrefStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& entry : values_) keys.push_back(entry.first);
  return keys;
}

void MemoryPrefStore::DeleteKey(const std::string& key) {
  // Deleting an absent key reports no change.
  if (values_.erase(key) > 0) OnChanged(key);
}

void MemoryPrefStore::DeleteAll() {
  values_.clear();
  // Called even if the map was already empty.
  OnCleared();
}

bool MemoryPrefStore::Save() {
  ++saveCount_;
  return true;
}

}  // namespace engine
