#pragma once
// The key-value preference store: ints, floats and strings under string keys.
//
// Writes go to memory at once (writing the value a key already holds changes nothing); Save makes everything written so far durable in one step (a
// back end either stores all of it or none of it). A read of a key that is absent, or that
// holds a value of another kind, gives the caller's default. Main thread only.
#include <string>
#include <vector>

namespace engine {

class PrefStore {
 public:
  virtual ~PrefStore() = default;

  virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
  virtual float GetFloat(const std::string& key, float defaultValue = 0.0f) const = 0;
  virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") const = 0;

  virtual void SetInt(const std::string& key, int value) = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;

  // True when the key holds a value of any kind.
  virtual bool HasKey(const std::string& key) const = 0;
  // Every key that holds a value, in key order.
  virtual std::vector<std::string> Keys() const = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;

  // False when saves cannot reach the store's medium now (a file that is read-only or could not
  // be opened); values are still read and written in memory.
  virtual bool Writable() const = 0;

  // Flushes every change since the last save. Returns true when the changes are durable;
  // on false nothing is lost from memory and the next Save tries again.
  virtual bool Save() = 0;
};

}  // namespace engine
