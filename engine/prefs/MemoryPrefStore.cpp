/*
 * Keeps every preference in one map: the typed getters share a single lookup, and the setters
 * share Put. The change hooks run after the map has been altered, so an override that looks at it
 * finds the new state.
 */
#include "engine/prefs/MemoryPrefStore.h"

namespace engine {

template <typename T>
T MemoryPrefStore::Get(const std::string& key, const T& defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  // The stored kind must match exactly, with no conversion: after SetInt("a", 1), GetFloat("a",
  // 2.0f) gives 2.0f.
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
  values_[key] = std::move(value);
  OnChanged(key);
}

void MemoryPrefStore::SetInt(const std::string& key, int value) { Put(key, value); }
void MemoryPrefStore::SetFloat(const std::string& key, float value) { Put(key, value); }
void MemoryPrefStore::SetString(const std::string& key, const std::string& value) { Put(key, value); }

bool MemoryPrefStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }

void MemoryPrefStore::DeleteKey(const std::string& key) {
  // Deleting an absent key changes nothing, so the hook stays silent.
  if (values_.erase(key) > 0) OnChanged(key);
}

void MemoryPrefStore::DeleteAll() {
  values_.clear();
  OnCleared();
}

bool MemoryPrefStore::Save() {
  ++saveCount_;
  return true;
}

}  // namespace engine
