// The landing decision, the challenges, the end-of-jump routine by level type and the end of the
// play (records, balances, match report, interstitial or game-over screen).
#include <chrono>
#include <cmath>

#include "content/Data.h"
#include "engine/core/Log.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "game/GameState.h"
#include "gameplay/BumpHeadArea.h"
#include "gameplay/GamePlayer.h"
#include "gameplay/JumpThroughArea.h"
#include "gameplay/LandInArea.h"
#include "gameplay/LevelLayers.h"
#include "services/SoundManager.h"

namespace {

bool AreaSatisfied(const Data::Challenge& c) {
  switch (c.type) {
    case challengeType::JumpThroughArea: return c.jumpThroughArea && c.jumpThroughArea->Activated();
    case challengeType::LandInArea: return c.landInArea && c.landInArea->Active();
    case challengeType::BumpHeadArea: return c.bumpHeadArea && c.bumpHeadArea->Activated();
    default: return false;
  }
}

// Judges the open challenges (of one kind, or all); pays 10 coins for each one this call
// completed. A challenge completed earlier in the play is not paid again.
void Judge(const GamePlayer& racer, bool landingOnly) {
  Data* d = Data::Instance();
  GameState* gs = GameState::Instance();
  Data::Level* level = d ? d->GetCurrentLevel() : nullptr;
  if (!level || !gs) return;
  const GamePlayer& local = gs->player ? *gs->player : racer;
  scoring::PlayFacts facts;
  facts.crashed = local.crashed;
  facts.jumpScore = gs->jumpScore;
  facts.bonesBroken = gs->bonesBroken;
  facts.frontFlipCount = local.frontFlipCount();
  facts.backFlipCount = local.backFlipCount();
  facts.jumpsCount = local.jumpsCount;
  int paid = 0;
  for (const auto& cp : level->challenges) {
    Data::Challenge& c = *cp;
    if (c.completed || (landingOnly && c.type != challengeType::LandInArea)) continue;
    if (!scoring::ChallengeMet(c, facts, AreaSatisfied(c))) continue;
    c.completed = true;
    c.justCompleted = true;
    ++paid;
  }
  gs->coinsCount += paid * scoring::kCoinsPerChallenge;
}

}  // namespace

void GamePlayer::CheckChallenges() { Judge(*this, false); }
void GamePlayer::CheckLandingChallenges() { Judge(*this, true); }

engine::Routine GamePlayer::JingleCoroutine(engine::ClipPtr _clip) {
  co_await engine::WaitForSeconds(0.8f);
  PlaySound(_clip, pitchVariance::None, Volume());
}

void GamePlayer::DecideLanding() {
  landed = true;
  finalZone = 10;
  const std::vector<engine::GameObject*> zones = CurrentZones();
  engine::GameObject* body = character.body.get();
  auto& world = engine::PhysicsWorld::Of(scene());
  for (size_t i = 0; i < zones.size(); ++i) {
    engine::GameObject* zone = zones[i];
    if (!zone) continue;
    if (auto* cap = zone->GetComponent<engine::CapsuleCollider>()) {
      const float h = cap->height(), r = cap->radius() * zone->localScale.x;
      const engine::Vec3 p = zone->position();
      for (engine::Collider* c : world.OverlapCapsule(p + engine::kUp * (h / 2), p - engine::kUp * (h / 2), r, playerLayer))
        if (c->gameObject()->tag == level_tags::kFoot) {
          targetHit = true;
          finalZone = std::min(finalZone, static_cast<int>(i));
        }
    }
    if (body) targetDistance = glm::length(zone->position() - body->position());
  }
  const levelType type = CurrentLevelType();
  if (type == levelType::SingleJump || type == levelType::PirateWorld) {
    TintZones(finalZone <= 9 ? finalZone : -1);
  } else if (type == levelType::ContinuousJump) {
    if (finalZone <= 9) TintZones(finalZone);
    CheckLandingChallenges();
  }
  if (!crashed && isLocal && (targetHit || type == levelType::SingleJump || type == levelType::PirateWorld) &&
      links.multiplierScore)
    links.multiplierScore(finalZone);
  if (GameState* gs = GameState::Instance()) gs->jumpScore = scoring::ScoreAfterLanding(gs->jumpScore, finalZone, type);
  if (links.updateScore) links.updateScore();
  SetPuppetMode(2);
  if (!frozen) {
    if (FirstTutorialLevel()) {
      if (links.setTutorialStep) links.setTutorialStep(2);
    } else {
      StartGameOverCoroutine();
    }
  }
}

void GamePlayer::StartGameOverCoroutine() {
  if (frozen) return;
  frozen = true;  // at once: the routine starts only once a jump
  gameOverCoroutine_ = StartRoutine(GameOverCoroutine());
}

engine::Routine GamePlayer::GameOverCoroutine() {
  engine::log::Debug("GameOverCoroutine");
  frozen = true;
  if (links.showPauseButton) links.showPauseButton(false);
  const levelType type = CurrentLevelType();
  if (!crashed && links.landingMessage) {
    const std::string text = DrawTerm(scoring::LandingTerms(targetHit, finalZone, type, targetDistance));
    if (!text.empty()) links.landingMessage(text);
  }
  if (type != levelType::Multiplayer) co_await engine::WaitForSeconds(crashed ? 1.0f : 2.0f);

  GameState* gs = GameState::Instance();
  Data* d = Data::Instance();
  auto refresh = [] {
    if (links.updateScore) links.updateScore();
  };
  switch (scoring::DecideEndOfJump(type, crashed, targetHit, isLocal)) {
    case scoring::EndOfJump::GameIsOver: GameIsOver(); break;
    case scoring::EndOfJump::ZeroScoreGameIsOver:
      if (gs) gs->jumpScore = 0;
      GameIsOver();
      break;
    case scoring::EndOfJump::NextJumpHere:
      character.SetTrigger(CharacterTrigger::Reset);
      ReadyPlayerToJump(false);
      break;
    case scoring::EndOfJump::BackToStart: ResetPlayer(false, false, isLocal); break;
    case scoring::EndOfJump::Nothing: break;
    case scoring::EndOfJump::PirateRetry:
      if (gs && scoring::PirateCrashEndsPlay(gs->lives)) {
        gs->jumpScore = 0;
        refresh();
        GameIsOver();
      } else {
        if (gs) gs->jumpScore = gs->previousJumpScore;
        refresh();
        ResetPlayer(false, true, true);
      }
      break;
    case scoring::EndOfJump::PirateAdvance:
      if (gs) {
        ++gs->currentPirateLevelIndex;
        if (gs->currentPirateLevelIndex >= static_cast<int>(gs->currentPirateLevelIndexes.size()) ||
            gs->currentPirateLevelIndex < 0) {
          ++gs->completedPirateWorlds;
          GameIsOver();
        } else {
          if (d) d->selectedLevelIndex = gs->currentPirateLevelIndexes[static_cast<size_t>(gs->currentPirateLevelIndex)];
          ResetPlayer(false, true, true);
        }
      }
      break;
    case scoring::EndOfJump::PirateLoseLife:
      if (gs) {
        gs->lives -= 1;
        if (links.animateLostLife) links.animateLostLife();
        if (links.updateLives) links.updateLives();
        if (gs->lives <= 0) {
          gs->jumpScore = 0;
          crashed = true;
          if (links.showPauseButton) links.showPauseButton(false);
          refresh();
          GameIsOver();
        } else {
          gs->jumpScore = gs->previousJumpScore;
          refresh();
          ResetPlayer(false, true, true);
        }
      }
      break;
  }
}

void GamePlayer::GameIsOver() {
  engine::log::Debug("GameIsOver");
  GameState* gs = GameState::Instance();
  Data* d = Data::Instance();
  if (!gs) return;
  ++gs->gamesSinceLastInterstitital;
  if (gs->recordReplay && links.stopRecording) links.stopRecording();
  CheckChallenges();
  Data::Level* level = d ? d->GetCurrentLevel() : nullptr;
  if (level) scoring::ApplyRecords(*level, gs->jumpScore, gs->bonesBroken, flips_.frontFlipCount, flips_.backFlipCount);
  if (!(level && level->isPirateLevel)) gs->bonesCount += gs->bonesBroken;
  gs->coinsCount += scoring::CoinsForScore(gs->jumpScore);
  gs->ClearPickups();

  const bool localCrashed = gs->player ? gs->player->crashed : crashed;
  const std::vector<nlohmann::json> achievements =
      level ? scoring::Achievements(*level, localCrashed) : std::vector<nlohmann::json>{};
  const int levelNumber = d ? d->GetCurrentLevelNumber() : 0;
  if (links.sendMatch) {
    Data::Location* loc = d ? d->GetCurrentLocation() : nullptr;
    const int duration = static_cast<int>(static_cast<float>(time().unscaledTime) - playTimeStart_);
    links.sendMatch(duration, levelNumber, loc ? loc->name : std::string(), achievements,
                    std::floor(gs->jumpScore) > 0, gs->energyCount);
  }
  if (levelNumber == 5 && !gs->level5) gs->level5 = true;
  else if (levelNumber == 10 && !gs->level10) gs->level10 = true;
  else if (levelNumber == 20 && !gs->level20) gs->level20 = true;

  scoring::InterstitialFacts facts;
  facts.group = gs->interstitialsLogicGroup;
  facts.pirateLevel = level && level->isPirateLevel;
  facts.backflipTutorialFinished = gs->tutorialBackflipFinished;
  facts.purchases = gs->iapsCount;
  facts.secondsSinceAppStart = time().unscaledTime;
  facts.secondsSinceLastInterstitial =
      std::chrono::duration<double>(std::chrono::system_clock::now() - gs->lastInterstitialTime).count();
  std::vector<std::string> lines;
  const scoring::InterstitialChoice choice = scoring::DecideInterstitial(facts, &lines);
  for (const std::string& line : lines) engine::log::Debug(line);
  if (choice == scoring::InterstitialChoice::ShowAdBreak && links.showAdBreak) links.showAdBreak();
  else if (links.showGameOver) links.showGameOver();
}
