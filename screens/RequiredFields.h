#pragma once
// Reads the layout references a screen cannot work without and names every missing one at once:
// "UIShop: no coinsGroup, priceText of jumbrel.iap.coins01" (a ContentError from Check).
#include <string>

#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

class RequiredFields {
 public:
  RequiredFields(const engine::FieldReader& _f, std::string _owner) : f_(_f), owner_(std::move(_owner)) {}

  void Object(const char* _field, engine::Ref<engine::GameObject>& _out) {
    if (f_.Has(_field)) _out.Reset(f_.Object(_field));
    Need(_field, static_cast<bool>(_out));
  }
  template <class T>
  void Component(const char* _field, engine::Ref<T>& _out) {
    if (f_.Has(_field)) _out.Reset(f_.ComponentRef<T>(_field));
    Need(_field, static_cast<bool>(_out));
  }
  // Notes `_what` as missing unless `_found`.
  void Need(const std::string& _what, bool _found) {
    if (!_found) missing_ += (missing_.empty() ? "" : ", ") + _what;
  }
  // Throws the ContentError naming every missing reference, if any.
  void Check() const {
    if (!missing_.empty()) throw engine::ContentError(owner_ + ": no " + missing_);
  }

 private:
  const engine::FieldReader& f_;
  std::string owner_;
  std::string missing_;
};
