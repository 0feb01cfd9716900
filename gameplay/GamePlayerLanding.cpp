// The landing decision, the challenges, the end-of-jump routine by level type and the end of the
// play, emitted as a PlayOutcome to the play's end listener.
#include <cmath>

#include "content/Data.h"
#include "engine/core/Log.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "content/PlayerProfile.h"
#include "gameplay/BumpHeadArea.h"
#include "gameplay/GamePlayer.h"
#include "gameplay/JumpThroughArea.h"
#include "gameplay/LandInArea.h"
#include "gameplay/LevelLayers.h"
#include "gameplay/PlaySession.h"
#include "gameplay/RacerListener.h"
#include "gameplay/ReplayRecorder.h"
#include "services/SoundManager.h"

namespace {

// An area challenge with no area assigned is not satisfied. Other types give false here and are
// left to ChallengeMet and the facts.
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
void Judge(const GamePlayer& racer, PlayContext& play, const Data& content, bool landingOnly) {
  Data::Level* level = content.GetCurrentLevel();
  if (!level) return;
  // Crash, flips and jumps come from the local racer even when another one triggers the check;
  // score and broken bones are shared by the play.
  const GamePlayer& local = play.localRacer ? *play.localRacer : racer;
  scoring::PlayFacts facts;
  facts.crashed = local.crashed();
  facts.jumpScore = play.results.jumpScore;
  facts.bonesBroken = play.results.bonesBroken;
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
  // One credit covers the whole call: two challenges completed together pay 20 coins.
  if (paid > 0) play.seams.session->CreditCoins(balanceReason::ChallengeReward, paid * scoring::kCoinsPerChallenge);
}

}  // namespace

void GamePlayer::CheckChallenges() { Judge(*this, Play(), Content(), false); }
void GamePlayer::CheckLandingChallenges() { Judge(*this, Play(), Content(), true); }

engine::Routine GamePlayer::JingleCoroutine(engine::ClipPtr _clip) {
  co_await engine::WaitForSeconds(0.8f);
  PlaySound(_clip, pitchVariance::None, Volume());
}

// Finds the best zone under a foot, where a lower index ranks better and 10 stands for none, then
// scores the landing with it. If feet touch zones 3 and 1, finalZone ends as 1.
void GamePlayer::DecideLanding() {
  EnterPhase(RacerPhase::Landed);
  finalZone = 10;
  const std::vector<engine::GameObject*> zones = CurrentZones();
  engine::GameObject* body = character.body.get();
  auto& world = engine::PhysicsWorld::Of(scene());
  for (size_t i = 0; i < zones.size(); ++i) {
    engine::GameObject* zone = zones[i];
    if (!zone) continue;
    if (auto* cap = zone->GetComponent<engine::CapsuleCollider>()) {
      const float h = cap->height(), r = cap->radius() * zone->localScale().x;
      const engine::Vec3 p = zone->position();
      for (engine::Collider* c : world.OverlapCapsule(p + engine::kUp * (h / 2), p - engine::kUp * (h / 2), r, playerLayer))
        if (c->gameObject()->tag == level_tags::kFoot) {
          targetHit_ = true;
          finalZone = std::min(finalZone, static_cast<int>(i));
        }
    }
    if (body) targetDistance = glm::length(zone->position() - body->position());
  }
  const levelType type = CurrentLevelType();
  // A miss passes -1 in single and pirate levels; in continuous ones it leaves the tint as it was.
  if (type == levelType::SingleJump || type == levelType::PirateWorld) {
    TintZones(finalZone <= 9 ? finalZone : -1);
  } else if (type == levelType::ContinuousJump) {
    if (finalZone <= 9) TintZones(finalZone);
    CheckLandingChallenges();
  }
  RacerListener& hud = Hud();
  // In single and pirate levels a miss is announced too, as zone 10; elsewhere only a hit is.
  if (!crashed() && isLocal && (targetHit_ || type == levelType::SingleJump || type == levelType::PirateWorld))
    hud.OnLandingMultiplier(finalZone);
  PlayResults& results = Results();
  results.jumpScore = scoring::ScoreAfterLanding(results.jumpScore, finalZone, type);
  hud.OnScoreChanged();
  SetPuppetMode(engine::PuppetMode::Disabled);
  // An end of jump already under way is not started again. The first tutorial level moves to its
  // next step instead of ending the jump.
  if (!frozen_) {
    if (FirstTutorialLevel()) {
      hud.SetTutorialStep(2);
    } else {
      StartGameOverCoroutine();
    }
  }
}

// Does nothing while frozen_ is set, so one jump cannot end twice. The kept handle lets
// SkipCrashWait stop the wait.
void GamePlayer::StartGameOverCoroutine() {
  if (frozen_) return;
  frozen_ = true;  // at once: the routine starts only once a jump
  gameOverCoroutine_ = StartRoutine(GameOverCoroutine());
}

engine::Routine GamePlayer::GameOverCoroutine() {
  engine::log::Debug("GameOverCoroutine");
  frozen_ = true;
  RacerListener& hud = Hud();
  hud.ShowPauseButton(false);
  const levelType type = CurrentLevelType();
  if (!crashed()) {
    const std::string text = DrawTerm(scoring::LandingTerms(targetHit_, finalZone, type, targetDistance));
    if (!text.empty()) hud.OnLandingMessage(text);
  }
  // A race goes straight to EndOfJump; otherwise a crash waits 1 s and a landing 2 s, the span
  // SkipCrashWait can cut short.
  if (type != levelType::Multiplayer) co_await engine::WaitForSeconds(crashed() ? 1.0f : 2.0f);
  EndOfJump();
}

// True means the racer was reset for another tutorial try; false means the jump's end was left to
// the game-over routine.
bool GamePlayer::CrashWaitOver() {
  if (FirstTutorialLevel()) {
    ResetPlayer(false, false, true);
    Hud().SetTutorialStep(0);
    return true;
  }
  StartGameOverCoroutine();
  return false;
}

// During the limp wait outside the tutorial this starts the routine, stops it in its own wait and
// runs EndOfJump itself, so both waits fall away. Stopping it first keeps EndOfJump from running a
// second time. False means there was nothing to skip.
bool GamePlayer::SkipCrashWait() {
  const bool crashWaiting = !frozen_;  // the limp body's wait, before the end of the jump begins
  if (crashWaiting && CrashWaitOver()) return true;
  // The end-of-jump routine is in its own wait (a race's has none: it already went on).
  if (!gameOverCoroutine_.Running()) return crashWaiting;
  StopRoutine(gameOverCoroutine_);
  EndOfJump();
  return true;
}

void GamePlayer::EndOfJump() {
  RacerListener& hud = Hud();
  const levelType type = CurrentLevelType();
  PlayContext& play = Play();
  PlayResults& results = Results();
  Data& d = Content();
  // A pirate jump gone wrong: the play ends without a score, or the level starts over with the
  // score it began with.
  auto endOrRetry = [&](bool _ends) {
    results.jumpScore = _ends ? 0 : results.previousJumpScore;
    hud.OnScoreChanged();
    if (_ends) GameIsOver();
    else ResetPlayer(false, true, true);
  };
  switch (scoring::DecideEndOfJump(type, crashed(), targetHit_, isLocal)) {
    case scoring::EndOfJump::GameIsOver: GameIsOver(); break;
    case scoring::EndOfJump::ZeroScoreGameIsOver:
      results.jumpScore = 0;
      GameIsOver();
      break;
    case scoring::EndOfJump::NextJumpHere:
      character.SetTrigger(CharacterTrigger::Reset);
      ReadyPlayerToJump(false);
      break;
    case scoring::EndOfJump::BackToStart: ResetPlayer(false, false, isLocal); break;
    case scoring::EndOfJump::Nothing: break;
    case scoring::EndOfJump::PirateRetry:
      // Lives are not changed in this case; their count only decides between ending the play with
      // score 0 and a retry.
      endOrRetry(scoring::PirateCrashEndsPlay(results.lives));
      break;
    case scoring::EndOfJump::PirateAdvance:
      // The index moves first and is then checked: in a run of 3 levels, 1 becomes 2 and loads the
      // last one, while 2 becomes 3 and completes the run.
      ++play.currentPirateLevelIndex;
      if (play.currentPirateLevelIndex >= static_cast<int>(play.currentPirateLevelIndexes.size()) ||
          play.currentPirateLevelIndex < 0) {
        GameIsOver(true);
      } else {
        d.selectedLevelIndex = play.currentPirateLevelIndexes[static_cast<size_t>(play.currentPirateLevelIndex)];
        ResetPlayer(false, true, true);
      }
      break;
    case scoring::EndOfJump::PirateLoseLife:
      results.lives -= 1;
      hud.OnLifeLost();
      hud.OnLivesChanged();
      // From 1 life the count drops to 0 and the play ends with score 0; from 3 it drops to 2 and
      // the level restarts with previousJumpScore.
      if (results.lives <= 0) {
        EnterPhase(RacerPhase::Crashed);
        hud.ShowPauseButton(false);
      }
      endOrRetry(results.lives <= 0);
      break;
  }
}

// Challenges are judged before the outcome is handed over, so their rewards are already credited
// when the listener runs.
void GamePlayer::GameIsOver(bool _pirateRunCompleted) {
  engine::log::Debug("GameIsOver");
  PlayContext& play = Play();
  if (Profile().recordReplay) play.seams.recorder->StopRecording();
  CheckChallenges();
  play.pickups.Clear();
  PlayOutcome outcome = Outcome();
  outcome.pirateRunCompleted = _pirateRunCompleted;
  play.seams.playEnd->OnPlayOver(outcome);
}

// Landed and crashed come from the local racer, while zone, flips and duration are this racer's
// own. The duration uses the unscaled clock, so tutorial freezes and the wait after a landing
// count too.
PlayOutcome GamePlayer::Outcome() const {
  const PlayContext& play = Play();
  const GamePlayer& local = play.localRacer ? *play.localRacer : *this;
  PlayOutcome o;
  o.score = play.results.jumpScore;
  o.zone = finalZone;
  o.frontFlips = flips_.frontFlipCount;
  o.backFlips = flips_.backFlipCount;
  o.bonesBroken = play.results.bonesBroken;
  o.coinsPicked = play.results.coinsPicked;
  o.landed = local.landed();
  o.crashed = local.crashed();
  o.duration = static_cast<float>(time().unscaledTime) - playTimeStart_;
  return o;
}
