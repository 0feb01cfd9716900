#pragma once
// A preference store held in memory only: the cache under the file back end, and the store of
// tests. Save keeps nothing but counts the calls, so tests can see when a flush was asked for.
#include <map>
#include <string>
#include <variant>

#include "engine/prefs/PrefStore.h"

namespace engine {

// A stored value; the alternative's index is its kind (0 int, 1 float, 2 string).
using PrefValue = std::variant<int, float, std::string>;

class MemoryPrefStore : public PrefStore {
 public:
  int GetInt(const std::string& key, int defaultValue = 0) const override;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;

  void SetInt(const std::string& key, int value) override;
  void SetFloat(const std::string& key, float value) override;
  void SetString(const std::string& key, const std::string& value) override;

  bool HasKey(const std::string& key) const override;
  std::vector<std::string> Keys() const override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;

  bool Writable() const override { return true; }
  bool Save() override;

  int saveCount() const { return saveCount_; }
  const std::map<std::string, PrefValue>& values() const { return values_; }

 protected:
  // Called after a key was given a new value or deleted, and after everything was deleted.
  virtual void OnChanged(const std::string& key) {}
  virtual void OnCleared() {}

  void Put(const std::string& key, PrefValue value);
  std::map<std::string, PrefValue>& mutableValues() { return values_; }

 private:
  template <typename T>
  T Get(const std::string& key, const T& defaultValue) const;

  std::map<std::string, PrefValue> values_;
  int saveCount_ = 0;
};

}  // namespace engine
