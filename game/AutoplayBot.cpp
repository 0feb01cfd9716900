/*
 * Plays a planned list of levels by feeding presses and releases to the global Input, advancing a
 * small state machine once per BeforeFrame. The constructor builds the plan and hooks the
 * game-over link, which only sets a flag. NextLevel loads an entry, the pilot decides when to
 * press and let go, and FinishPlay stores the record and returns to WaitStart for the next entry.
 */
#include "game/AutoplayBot.h"

#include <algorithm>
#include <cmath>

#include "content/Data.h"
#include "content/DataRecords.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screen.h"
#include "game/GameState.h"
#include "game/MainScene.h"
#include "gameplay/GamePlayer.h"
#include "gameplay/Jump.h"
#include "gameplay/Scoring.h"

AutoplayBot::AutoplayBot(MainScene& game, Options options) : game_(game), options_(options) {
  Data* d = game_.data;
  for (int i = 0; d && i < d->locations.Length(); ++i) {
    Data::Location* loc = d->locations[i];
    if (!loc->showOnMap || loc->isPirateWorld) continue;
    if (options_.location != 0 && loc->id != options_.location) continue;
    for (size_t k = 0; k < loc->levels.size(); ++k) {
      const auto& lvl = loc->levels[k];
      if (lvl->type == levelType::Multiplayer || lvl->jumps.empty()) continue;
      plan_.push_back({loc->id, lvl->sublocationId, static_cast<int>(k)});
    }
  }
  if (options_.levels > 0 && !plan_.empty()) {
    // Spread the plays over the locations: take every n-th level, then wrap.
    std::vector<Planned> spread;
    // With 10 levels and 4 plays the step is 2, taking entries 0, 2, 4, 6. With 4 levels and 6
    // plays the step is 1 and the second round starts one entry later: 0, 1, 2, 3, 1, 2.
    for (int i = 0; i < options_.levels; ++i)
      spread.push_back(plan_[(static_cast<size_t>(i) * std::max<size_t>(1, plan_.size() / options_.levels) + i / plan_.size()) % plan_.size()]);
    plan_ = spread;
  }
  // The end of a play reaches the game-over screen; note it, then let the screen do its part.
  auto previous = GamePlayer::links.showGameOver;
  // The link is static and the hook captures this, so the bot must live as long as the hook can be
  // called.
  GamePlayer::links.showGameOver = [this, previous] {
    playEnded_ = true;
    if (previous) previous();
  };
  if (plan_.empty()) done_ = true;
}

void AutoplayBot::NextLevel() {
  if (next_ >= plan_.size()) {
    done_ = true;
    return;
  }
  current_ = plan_[next_++];
  Data* d = game_.data;
  d->selectedLocationId = current_.location;
  d->selectedSublocationId = current_.sublocation;
  d->selectedLevelIndex = current_.levelIndex;
  d->selectedJumpIndex = 0;
  game_.gameState->LoadLocation(current_.location, current_.sublocation, "", false, false);
  phase_ = Phase::Settle;
  phaseFrames_ = 0;
  playFrames_ = 0;
  // Cleared after the load call, so an end reported during that call is not taken for the new
  // play's.
  playEnded_ = false;
}

void AutoplayBot::FinishPlay(bool timedOut) {
  GameState* gs = game_.gameState;
  GamePlayer* p = gs->player;
  Data* d = game_.data;
  AutoplayRecord r;
  r.location = current_.location;
  if (Data::Level* lvl = d->GetCurrentLevel()) {
    r.uid = lvl->uid;
    for (const auto& c : lvl->challenges) r.stars += c->completed ? 1 : 0;
  }
  // A timeout never counts as landed, whatever the player's flags say.
  r.landed = !timedOut && p && p->landed && !p->crashed;
  r.zone = p ? p->finalZone : 10;
  r.frontFlips = p ? p->frontFlipCount() : 0;
  r.backFlips = p ? p->backFlipCount() : 0;
  r.score = static_cast<int>(gs->jumpScore);
  r.bones = gs->bonesBroken;
  r.frames = playFrames_;
  // Stored before the callback, which therefore finds the new record in Records().
  records_.push_back(r);
  if (onRecord) onRecord(r);
  phase_ = Phase::WaitStart;
  phaseFrames_ = 0;
}

void AutoplayBot::BeforeFrame() {
  if (done_) return;
  GameState* gs = game_.gameState;
  GamePlayer* p = gs ? gs->player : nullptr;
  auto& in = engine::Input::Global();
  ++phaseFrames_;
  if (phase_ != Phase::WaitStart) ++playFrames_;
  // Middle of the width, 70% down: (540, 1344) on a 1080 by 1920 screen.
  press_ = {engine::Screen::Current().width * 0.5f, engine::Screen::Current().height * 0.7f};

  switch (phase_) {
    case Phase::WaitStart:
      // The start routine runs first; then one level after another.
      if (gs->startGameFinished && !gs->loadLocationCoroutineRunning && phaseFrames_ > 30) NextLevel();
      break;
    case Phase::Settle:
      if (gs->loadLocationCoroutineRunning || !p || !p->characterObject()) {
        // Held at zero until the level and the character are there, so the 40-frame wait below
        // starts only then.
        phaseFrames_ = 0;
        break;
      }
      if (playEnded_) {
        FinishPlay(false);
        break;
      }
      if (phaseFrames_ > 40 && !p->jumped && !p->aiming) {
        in.OnPointerDown(press_.x, press_.y);
        phase_ = Phase::Aim;
        phaseFrames_ = 0;
      }
      break;
    case Phase::Aim:
      // The counter was zeroed at the press, so it reads 1 on the next frame: the pilot is set up
      // once, before its first AimFrame.
      if (phaseFrames_ == 1) pilot_.BeginAim(ReadPilotJump(game_), ReadPilotBody(game_));
      if (pilot_.AimFrame(ReadPilotBody(game_))) {
        in.OnPointerUp(press_.x, press_.y);
        phase_ = Phase::Fly;
        phaseFrames_ = 0;
      }
      break;
    case Phase::Fly:
      switch (pilot_.FlyFrame(ReadPilotBody(game_))) {
        case AutoplayPilot::Act::Press: in.OnPointerDown(press_.x, press_.y); break;
        case AutoplayPilot::Act::Release: in.OnPointerUp(press_.x, press_.y); break;
        case AutoplayPilot::Act::None: break;
      }
      // The pilot stops flying in the same call that returns Release, so the pointer is let go
      // before the wait begins.
      if (!pilot_.Flying()) {
        phase_ = Phase::WaitEnd;
        phaseFrames_ = 0;
      }
      break;
    case Phase::WaitEnd:
      if (playEnded_) {
        FinishPlay(false);
      } else if (!p->jumped && !p->aiming && p->characterObject() && phaseFrames_ > 30) {
        // A continuous level: the next jump of the same play.
        phase_ = Phase::Settle;
        // playFrames_ is not reset, so the jumps of a continuous level share one time limit.
        phaseFrames_ = 0;
      } else if (playFrames_ > static_cast<long>(options_.maxPlaySeconds * 60)) {
        // The default 25 seconds make 1500 frames, counted from the load and including the
        // settling.
        FinishPlay(true);
      }
      break;
  }
}
