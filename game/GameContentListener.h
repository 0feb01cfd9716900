#pragma once
// The game's side of what the content tables tell it: a return to a fresh install reaches the
// player's profile, location content leaves the scene, and new prices would reach the shop
// (logged: the shop screen is not written yet).
#include "content/ContentListener.h"

class PlayerProfile;

class GameContentListener : public ContentListener {
 public:
  explicit GameContentListener(PlayerProfile& _profile) : profile_(_profile) {}
  void OnPricesChanged() override;
  // Content built from a template and content loaded by address alike: the instance goes.
  void ReleaseLocationContent(engine::GameObject& _content, std::uint64_t _handle) override;
  void LockProfile() override;

 private:
  PlayerProfile& profile_;
};
