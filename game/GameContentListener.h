#pragma once
// The game's side of what the content tables tell it: a return to a fresh install reaches the
// player's profile, location content is put back and leaves the scene, and new prices would reach the shop
// (logged: the shop screen is not written yet).
#include "content/ContentListener.h"

class PlayerProfile;
class PlaySession;

class GameContentListener : public ContentListener {
 public:
  GameContentListener(PlayerProfile& _profile, PlaySession& _session) : profile_(_profile), session_(_session) {}
  void OnPricesChanged() override;
  void RestartLevel() override;
  // Content built from a template and content loaded by address alike: the instance goes.
  void ReleaseLocationContent(engine::GameObject& _content, std::uint64_t _handle) override;
  void LockProfile() override;

 private:
  PlayerProfile& profile_;
  PlaySession& session_;
};
