#pragma once
// Base of everything that lives in a scene (objects and components) and the weak handle to it.
#include <memory>

namespace engine {

class Object : public std::enable_shared_from_this<Object> {
 public:
  virtual ~Object() = default;
  bool IsDestroyed() const { return destroyed_; }

 protected:
  friend class Scene;
  friend class GameObject;
  bool destroyed_ = false;
};

// A weak handle: reads as none once its target is destroyed (at once, not at the end of the
// frame), never as a dangling pointer.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { Reset(p); }
  template <typename U>
  Ref(const Ref<U>& other) { Reset(other.get()); }

  void Reset(T* p = nullptr) {
    raw_ = p;
    if (p) weak_ = static_cast<Object*>(p)->weak_from_this();
    else weak_.reset();
  }
  T* get() const {
    if (!raw_ || weak_.expired() || static_cast<const Object*>(raw_)->IsDestroyed()) return nullptr;
    return raw_;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  T* raw_ = nullptr;
  std::weak_ptr<Object> weak_;
};

}  // namespace engine
