/*
 * Carries content-side requests over to the profile and the play session. Balances go through
 * SetBalance with the Reset reason, a level restart is passed on to the session, and released
 * content is destroyed through the scene it stands in.
 */
#include "game/GameContentListener.h"

#include "content/PlayerProfile.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "gameplay/PlaySession.h"

void GameContentListener::OnPricesChanged() { engine::log::Debug("shop: would show the new prices"); }

void GameContentListener::RestartLevel() { session_.RestartLevel(); }

void GameContentListener::ReleaseLocationContent(engine::GameObject& _content, std::uint64_t) {
  _content.scene().Destroy(&_content);
}

void GameContentListener::LockProfile() {
  PlayerProfile& p = profile_;
  SetBalance(p, currency::Coins, balanceReason::Reset, 0);
  SetBalance(p, currency::Bones, balanceReason::Reset, 0);
  p.spinCount = 0;
  p.tutorialFinished = p.tutorialSpinFinished = p.tutorialBackflipFinished = false;
  p.tutorialContinuousJumpFinished = p.tutorialPirateWorldFinished = false;
  // Energy goes back to its base amount, while coins and bones go to zero.
  SetBalance(p, currency::Energy, balanceReason::Reset, PlayerProfile::baseEnergy);
}
