#pragma once
// What the content tables tell the game above them: new store prices, location content put back
// and leaving the scene, and a return to a fresh install reaching the profile. The game implements it
// (game/GameContentListener.h) and hands it to Data once, where the scene is built.
#include <cstdint>

namespace engine {
class GameObject;
}

class ContentListener {
 public:
  virtual ~ContentListener() = default;
  // The store's prices were recorded (Data::InitPrices): the shop, while it is shown, shows them.
  virtual void OnPricesChanged() = 0;
  // The movable objects of the loaded location go back to their start poses; the first step of
  // Data::UnloadCurrentLocationGameObject.
  virtual void RestartLevel() = 0;
  // The current location content leaves (Data::UnloadCurrentLocationGameObject): `_handle` is the
  // id of its asynchronous load, 0 when it was built from a template.
  virtual void ReleaseLocationContent(engine::GameObject& _content, std::uint64_t _handle) = 0;
  // Data::LockAll's share of the profile: coins, bones and spins 0, the five tutorial flags
  // cleared, energy back to its base.
  virtual void LockProfile() = 0;
};
