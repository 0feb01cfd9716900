/*
 * Plays a level once for each aim and spin pair of a grid and collects the verdicts as a map.
 * Sweep brings the game past its start-up, loads the level, then alternates PlayCell and
 * StartOver, so a reset takes the place of a reload between plays. Frames are run by Step, after
 * Input::BeginFrame and the frame's touches, and counted in frames_. held_ tells whether the
 * sweep's pointer is down; it outlives a play, so StartOver lets go before the reset.
 */
#include "autoplay/LandabilitySweep.h"

#include <cassert>
#include <cmath>

#include "autoplay/AutoplayPlan.h"
#include "autoplay/AutoplayScreens.h"
#include "content/Data.h"
#include "content/DataRecords.h"
#include "content/Enums.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screen.h"
#include "engine/time/Time.h"
#include "game/GameState.h"
#include "game/MainScene.h"
#include "gameplay/GamePlayer.h"
#include "gameplay/Jump.h"

namespace {
constexpr float kSweepFrameRate = 60.0f;  ///< a frame is one fixed step
static_assert(kSweepFrameRate * engine::Time::kFixedStep == 1.0f);
// Frames the racer stands ready before the aim is pressed (its pose settles after a reset).
constexpr int kReadyFrames = 8;
// Frames after the launch before the top is looked for (the launch push is still on).
constexpr int kClimbingFrames = 8;
// Frames the start-up and a level's load may take at most.
constexpr int kSweepLoadFrames = 60 * 30;

// Rounds to the nearest frame, as cutting off a product just under a whole number would lose one:
// 0.45 s is 27 frames.
int Frames(float seconds) { return static_cast<int>(std::lround(seconds * kSweepFrameRate)); }

bool OnTheMap(const Data& d, const std::string& uid) {
  for (const AutoplayTarget& t : BuildAutoplayPlan(d, 0, 0))
    if (!IsPirateRun(t) && !IsRace(t) && t.uid == uid) return true;
  return false;
}
}  // namespace

LandabilitySweep::LandabilitySweep(MainScene& game) : game_(game) {
  assert(game_.data && game_.gameState && game_.gameState->play.localRacer);
}

// `_why` is written only when the answer is false, and must not be null then.
bool LandabilitySweep::CanSweep(const std::string& _uid, std::string* _why) const {
  const Data& d = *game_.data;
  const Data::Level* level = d.GetLevel(_uid);
  if (!level) {
    *_why = "no level has the uid '" + _uid + "'";
    return false;
  }
  if (!OnTheMap(d, _uid)) {
    *_why = "level '" + _uid + "' is not a world-map level (a " + std::string(ToString(level->type)) +
            " level of location " + std::to_string(level->location_id) + ")";
    return false;
  }
  return true;
}

LandabilityGrid LandabilitySweep::GridFor(const std::string& _uid) const {
  const Data::Level* level = game_.data->GetLevel(_uid);
  // The first jump alone picks the grid; an unknown uid or a level without jumps gets the standing
  // one.
  return LandabilityGrid::Standard(level && !level->jumps.empty() && level->jumps.front()->fromRail);
}

void LandabilitySweep::Down() {
  const engine::Screen& s = engine::Screen::Current();
  engine::Input::Global().OnPointerDown(s.width * 0.5f, s.height * 0.7f);
  held_ = true;
}

void LandabilitySweep::Up() {
  const engine::Screen& s = engine::Screen::Current();
  engine::Input::Global().OnPointerUp(s.width * 0.5f, s.height * 0.7f);
  held_ = false;
}

void LandabilitySweep::Step() {
  game_.gameState->AwaitServiceAnswer();
  game_.Frame(engine::Time::kFixedStep);
  ++frames_;
}

// Runs frames, answering dialogs on the way, until the game has started and no location is
// loading. After 1800 frames (30 s of game time) it logs an error and returns all the same.
void LandabilitySweep::StartUp() {
  AutoplayScreens screens(game_, engine::Input::Global());
  const GameState& gs = *game_.gameState;
  for (int i = 0; i < kSweepLoadFrames; ++i) {
    if (gs.startGameFinished && !gs.loadLocationCoroutineRunning && !game_.scene().Find("UILoadingScreen")) return;
    engine::Input::Global().BeginFrame();
    screens.AnswerDialogs();
    screens.Step();
    Step();
  }
  engine::log::Error("landability: the start-up did not finish in {} frames", kSweepLoadFrames);
}

void LandabilitySweep::LoadLevel(const std::string& _uid) {
  Data& d = *game_.data;
  GameState& gs = *game_.gameState;
  const Data::Level* level = d.GetLevel(_uid);
  assert(level);
  d.selectedLocationId = level->location_id;
  d.selectedSublocationId = level->sublocationId;
  d.selectedLevelIndex = d.GetLevelIndex(_uid);
  d.selectedJumpIndex = 0;
  gs.LoadLocation(level->location_id, level->sublocationId, "", false, false);
  for (int i = 0; i < kSweepLoadFrames; ++i) {
    // The wait ends only when the racer has its character and the current level is the very record
    // asked for, so a level still standing from before does not count.
    const GamePlayer* racer = gs.play.localRacer;
    if (!gs.loadLocationCoroutineRunning && GameState::currentGameState == gameState::Game &&
        !game_.scene().Find("UILoadingScreen") && racer->characterObject() && d.GetCurrentLevel() == level)
      return;
    engine::Input::Global().BeginFrame();
    Step();
  }
  engine::log::Error("landability: level {} did not start in {} frames", _uid, kSweepLoadFrames);
}

void LandabilitySweep::StartOver() {
  GamePlayer& racer = *game_.gameState->play.localRacer;
  engine::Input::Global().BeginFrame();
  if (held_) Up();
  Step();
  // The play's routines (the wait before the game-over screen, a crash's wait) end with it.
  racer.StopAllRoutines();
  racer.ResetPlayer(true, true, true);
}

// A frame has three parts: the stage decides the touch, the game runs one step, then the verdict
// is read. `count` is raised before the switch, so it is 1 on a stage's first frame after a
// restart.
LandabilityCell LandabilitySweep::PlayCell(float _aimSeconds, float _spinSeconds) {
  GameState& gs = *game_.gameState;
  GamePlayer& racer = *gs.play.localRacer;
  AutoplayScreens screens(game_, engine::Input::Global());
  enum class Stage { Settle, Aim, LetGo, Climb, Spin, Coast };
  Stage stage = Stage::Settle;
  // An aim lasts at least one frame, while 0 spin frames means no press at the top. A 0.3 s aim is
  // pressed before one step and let go 18 steps later.
  const int aimFrames = std::max(1, Frames(_aimSeconds)), spinFrames = Frames(_spinSeconds);
  int count = 0, jumps = 0;
  LandabilityCell cell;
  for (int frame = 0; frame < Frames(kMaxPlaySeconds); ++frame) {
    engine::Input::Global().BeginFrame();
    const bool stopped = game_.scene().time().timeScale == 0;
    ++count;
    switch (stage) {
      case Stage::Settle:
        // A level's overlay (the tutorial's dialog) is answered before the first touch.
        if (screens.AnswerTutorialDialog() != AutoplayScreens::Act::None || racer.phase() != RacerPhase::Ready) {
          // The count starts again, so the press needs kReadyFrames ready frames in a row without
          // an overlay.
          count = 0;
        } else if (count >= kReadyFrames) {
          Down();
          stage = Stage::Aim;
          count = 0;
        }
        break;
      case Stage::Aim:
        if (count >= aimFrames) {
          Up();
          stage = Stage::LetGo;
          count = 0;
        }
        break;
      case Stage::LetGo:
        // Asked first, so no press follows the launch. Until then a refused let-go is retried:
        // press while the racer still aims, let go on the next frame.
        if (racer.jumped()) {
          ++jumps;
          stage = Stage::Climb;
          count = 0;
        } else if (held_) {
          Up();
        } else if (racer.aiming()) {
          Down();  // the level wants a longer aim: hold on
        }
        break;
      case Stage::Climb: {
        const engine::Rigidbody* rb = racer.rbody.get();
        // Without a rigidbody there is no top, and the stage waits for a collision or a stop.
        const bool top = count > kClimbingFrames && rb && rb->velocity().y <= 0;
        if (racer.collided()) {
          stage = Stage::Coast;
        } else if (stopped || (top && spinFrames > 0)) {
          // A stopped game gets this press even with 0 spin frames; the Spin stage then lets go
          // one frame later.
          Down();
          stage = Stage::Spin;
          count = 0;
        } else if (top) {
          stage = Stage::Coast;
        }
        break;
      }
      case Stage::Spin:
        if (stopped || count >= spinFrames || racer.collided()) {
          Up();
          stage = Stage::Coast;
        }
        break;
      case Stage::Coast:
        // A press given to a stopped game is held until the game stops again (or touches down).
        if (stopped) held_ ? Up() : Down();
        else if (held_ && racer.collided()) Up();
        break;
    }
    screens.Step();
    Step();
    // No verdict is read before the launch, so on a continuous level the last landing is not taken
    // for the next jump's.
    if (stage < Stage::Climb) continue;
    if (racer.crashed()) {
      cell.kind = LandabilityCell::Crash;
      return cell;
    }
    if (racer.phase() != RacerPhase::Landed) continue;
    if (racer.finalZone <= 9) {
      cell.kind = LandabilityCell::OnTarget;
      cell.zone = racer.finalZone;
      return cell;
    }
    const Data::Level* level = game_.data->GetCurrentLevel();
    // Jumps are counted at launch, so a continuous level is off target only once the fourth
    // landing misses too.
    if (!level || level->type != levelType::ContinuousJump || jumps >= kMaxJumps) {
      cell.kind = LandabilityCell::OffTarget;
      return cell;
    }
    // A continuous level: the next jump from where the racer stands.
    stage = Stage::Settle;
    count = 0;
  }
  // Time ran out: 25 s, or 1500 frames, shared by all jumps of the play. The cell keeps its
  // default, NoVerdict.
  return cell;
}

LandabilityMap LandabilitySweep::Sweep(const std::string& _uid, const LandabilityGrid& _grid) {
  [[maybe_unused]] std::string why;
  assert(CanSweep(_uid, &why));
  const long began = frames_;
  StartUp();
  LoadLevel(_uid);
  LandabilityMap map;
  map.uid = _uid;
  map.grid = _grid;
  for (float aim : _grid.aimSeconds)
    for (float spin : _grid.spinSeconds) {
      // Aim outside and spin inside gives the row-by-row order that LandabilityMap::At reads.
      map.cells.push_back(PlayCell(aim, spin));
      StartOver();
    }
  map.frames = frames_ - began;
  return map;
}

float LandableShare(const std::string& _assetsDir, const std::string& _uid) {
  MainSceneOptions o;
  o.assetsDir = _assetsDir;
  MainScene game(o);
  // Nobody answers the consent question in a sweep: it is declined.
  if (game.gameState->userConsent == -1) game.gameState->userConsent = 0;
  LandabilitySweep sweep(game);
  std::string why;
  if (!sweep.CanSweep(_uid, &why)) {
    engine::log::Error("landability: {}", why);
    // Outside the 0 to 1 of a real share, so it differs from a level where no pair lands.
    return -1;
  }
  const float share = sweep.Sweep(_uid, sweep.GridFor(_uid)).Share();
  game.Quit();
  return share;
}
