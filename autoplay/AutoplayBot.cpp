#include "autoplay/AutoplayBot.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "content/Data.h"
#include "content/DataRecords.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/time/Time.h"
#include "game/GameState.h"
#include "game/GameAdverts.h"
#include "game/MainScene.h"
#include "game/PlaySettlement.h"
#include "gameplay/GamePlayer.h"
#include "gameplay/PlayContext.h"

AutoplayBot::AutoplayBot(MainScene& game, Options options)
    : game_(game), options_(options), screens_(game, engine::Input::Global()), human_(options.seed) {
  // The scene builds its data, its game state and the local racer before anything plays.
  assert(game_.data && game_.gameState && game_.gameState->play.localRacer);
  Data& d = *game_.data;
  if (!options_.uids.empty()) {
    for (const auto& uid : options_.uids) {
      if (const Data::Level* l = d.GetLevel(uid)) plan_.push_back({l->location_id, uid});
      else engine::log::Error("autoplay: no level {} to play", uid);
    }
  } else {
    plan_ = BuildAutoplayPlan(d, options_.location, options_.levels);
  }
  // The map is built with the first planned level open.
  if (!plan_.empty()) OpenForAutoplay(d, plan_.front().uid);
  // The end of a play reaches the game-over screen: the way on is opened before the screen lays
  // out its buttons.
  game_.playSettlement().Watch(*this);
  if (plan_.empty()) done_ = true;
}

AutoplayBot::~AutoplayBot() { game_.playSettlement().Unwatch(*this); }

void AutoplayBot::BeforeGameOverScreen() {
  playEnded_ = true;
  PrepareWayOn();
}

void AutoplayBot::PrepareWayOn() {
  Data& d = *game_.data;
  if (next_ >= plan_.size()) return;
  const Data::Level* current = d.GetCurrentLevel();
  Data::Level* after = current ? NextLevelAfter(d, current->uid) : nullptr;
  // A level landed on target opens the next one on the map's next visit (and the screen offers
  // Next); any other planned level still locked is opened for the bot now.
  if (IsPirateRun(plan_[next_]) || IsRace(plan_[next_])) return;  // the map's own buttons, always there
  const std::string& wanted = plan_[next_].uid;
  if (!(after && after->uid == wanted && OpensOnNextMapVisit(d, *current, *after))) OpenForAutoplay(d, wanted);
  // With the level after this one locked the screen offers only Restart; the bot goes on from
  // there through the play's pause dialog (see BeginPlay).
}

void AutoplayBot::GiveUp(const std::string& why) {
  engine::log::Error("autoplay: stopped: {}", why);
  problem_ = why;
  done_ = true;
}

void AutoplayBot::BetweenPlays() {
  using Act = AutoplayScreens::Act;
  GameState* gs = game_.gameState;
  GamePlayer* p = gs->play.localRacer;
  if (phase_ == Phase::WaitStart) {
    // The start routine asks for consent, then shows the map or puts a new player into the
    // tutorial level.
    if (!gs->startGameFinished) {
      if (screens_.AnswerDialogs() == Act::Stuck) GiveUp(screens_.problem());
      else if (phaseFrames_ > static_cast<long>(options_.maxMenuSeconds * 60)) GiveUp("the start-up did not finish");
      return;
    }
    phase_ = Phase::Menus;
    phaseFrames_ = 0;
  }
  const long limit = static_cast<long>(options_.maxMenuSeconds * 60);
  if (phase_ == Phase::Leave) {
    if (GameState::currentGameState != gameState::Game) {
      phase_ = Phase::Menus;
      phaseFrames_ = 0;
    } else if (screens_.LeavePlay() == Act::Stuck) {
      GiveUp(screens_.problem());
    } else if (phaseFrames_ > limit) {
      GiveUp("the play of level " + current_.uid + " could not be left");
    }
    return;
  }
  if (GameState::currentGameState == gameState::Game && !gs->loadLocationCoroutineRunning && p->characterObject()) {
    BeginPlay();
    return;
  }
  if (next_ >= plan_.size() && !retry_) {
    // The plan's last play may be a lost pirate run: its life is taken back for an advert first.
    const Act a = screens_.TakeOfferedLife();
    if (a == Act::Stuck) GiveUp(screens_.problem());
    else if (a == Act::None) done_ = true;
    return;
  }
  const AutoplayTarget& target = retry_ ? *retry_ : plan_[next_];
  Act act = Act::None;
  if (IsPirateRun(target)) {
    // Between plays, on the map: a profile short of bones is given them (and the log says so).
    if (GameState::currentGameState == gameState::MainMenu && !pirateWayOpened_) {
      screens_.OpenPirateWorld();
      pirateWayOpened_ = true;
    }
    act = screens_.TowardsPirateRun();
  } else {
    act = IsRace(target) ? screens_.TowardsRace() : screens_.TowardsLevel(target.uid);
  }
  if (act == Act::Stuck) GiveUp(screens_.problem());
  else if (phaseFrames_ > limit)
    GiveUp("no play of level " + Wanted() + " started within " + std::to_string(limit / 60) + " s (state " +
           std::string(ToString(GameState::currentGameState)) + ")");
}

std::string AutoplayBot::Wanted() const {
  assert(retry_ || next_ < plan_.size());
  const AutoplayTarget& t = retry_ ? *retry_ : plan_[next_];
  return IsPirateRun(t) ? "a pirate run" : t.uid;
}

void AutoplayBot::PlanRetry(const Data::Level& level) {
  if (options_.player != AutoplayPlayer::Pilot || !OnTheMap(level)) return;
  if (attempt_) tried_[level.uid].push_back(attempt_->aim);
  int& used = retriesUsed_[level.uid];
  if (used >= options_.retries) return;
  const std::optional<AutoplayAttempt> a = NextAttempt(level, tried_[level.uid]);
  if (!a) return;
  ++used;
  retry_ = AutoplayTarget{level.location_id, level.uid};
  retryAttempt_ = a;
  engine::log::Info("autoplay: level {} again for {} ({} of {})", level.uid, ChallengeKindName(a->aim), used,
                    options_.retries);
}

long AutoplayBot::PlayLimitFrames() const {
  // A pirate run is one play of all its levels, each a jump and a life's retries.
  const PlayContext& play = game_.gameState->play;
  const Data::Level* level = game_.data->GetCurrentLevel();
  const int jumps = level && level->type == levelType::PirateWorld ? play.PirateRunLength() + play.results.lives : 1;
  return static_cast<long>(options_.maxPlaySeconds * 60) * std::max(1, jumps);
}

bool AutoplayBot::OnTheMap(const Data::Level& level) {
  return !level.isPirateLevel && level.type != levelType::PirateWorld && level.type != levelType::Multiplayer;
}

void AutoplayBot::BeginPlay() {
  const Data::Level* level = game_.data->GetCurrentLevel();
  current_ = {level ? level->location_id : 0, level ? level->uid : std::string()};
  const int restarts = screens_.Count(AutoplayScreens::Act::Restart);
  const bool restarted = restarts != restartsSeen_;
  restartsSeen_ = restarts;
  phaseFrames_ = 0;
  if (retry_ && retry_->uid == current_.uid) {
    attempt_ = retryAttempt_;
    retry_.reset();
    retryAttempt_.reset();
  } else if (next_ < plan_.size() && level && Plays(plan_[next_], *level)) {
    attempt_.reset();
    ++next_;
  } else if (restarted) {
    // The game-over screen offered only Restart (the level after it is locked): a player who
    // wants another level leaves the restarted play through its pause dialog.
    phase_ = Phase::Leave;
    return;
  }
  playEnded_ = false;
  playFrames_ = 0;
  pirateWayOpened_ = false;
  coinsAtStart_ = screens_.Coins();
  phase_ = Phase::Settle;
}

void AutoplayBot::FinishPlay(bool timedOut) {
  GameState* gs = game_.gameState;
  const GamePlayer& p = *gs->play.localRacer;
  AutoplayRecord r;
  r.player = options_.player;
  r.location = current_.location;
  Data::Level* lvl = game_.data->GetCurrentLevel();
  if (lvl) {
    r.uid = lvl->uid;
    // A map level's stars; a pirate run's levels and a race are not the map's.
    if (OnTheMap(*lvl)) r.challenges = ReadChallenges(*lvl);
    for (const auto& c : lvl->challenges) r.stars += c->completed ? 1 : 0;
  }
  const PlayContext& play = gs->play;
  if (lvl && lvl->type == levelType::PirateWorld) {
    r.pirateLevels = std::max(0, play.currentPirateLevelIndex);
    r.pirateRunLength = play.PirateRunLength();
    r.lives = play.results.lives;
    // The game-over screen gives a finished run's prize as it shows it.
    r.coins = screens_.Coins() - coinsAtStart_;
  }
  if (lvl && lvl->type == levelType::Multiplayer) {
    float best = 0;
    for (const GamePlayer* cpu : play.cpuRacers) best = std::max(best, cpu->racerResults().jumpScore);
    r.race = play.cpuRacers.empty() ? RaceOutcome::None : play.results.jumpScore > best ? RaceOutcome::Won : RaceOutcome::Lost;
  }
  if (attempt_) r.aim = ChallengeKindName(attempt_->aim);
  r.landed = !timedOut && p.landed() && !p.crashed();
  r.zone = p.finalZone;
  r.frontFlips = p.frontFlipCount();
  r.backFlips = p.backFlipCount();
  r.score = static_cast<int>(gs->play.results.jumpScore);
  r.bones = gs->play.results.bonesBroken;
  if (!timedOut) {
    // The play as it ended: an advert break before the game-over screen leaves the ragdoll moving.
    const PlayOutcome& o = game_.playSettlement().lastOutcome();
    r.landed = o.landed && !o.crashed;
    r.zone = o.zone;
    r.frontFlips = o.frontFlips;
    r.backFlips = o.backFlips;
    r.bones = o.bonesBroken;
  }
  r.frames = playFrames_;
  records_.push_back(r);
  if (onRecord) onRecord(r);
  // A play that never ended is left through the pause dialog (the way on opened first, as at a
  // game-over); otherwise the game-over screen is up.
  if (lvl) PlanRetry(*lvl);
  if (timedOut) PrepareWayOn();
  phase_ = timedOut ? Phase::Leave : Phase::Menus;
  phaseFrames_ = 0;
  // A pirate run lost on the plan's last play still has its save-life advert to watch.
  const bool lifeOffered = !timedOut && r.pirateRunLength > 0 && r.lives <= 0 && !screens_.LifeSavedThisRun();
  if (next_ >= plan_.size() && !retry_ && !lifeOffered) done_ = true;
}

int AutoplayBot::UnlockedParts(const Data& _data) {
  int n = 0;
  for (const auto& c : _data.characters) n += c->headUnlocked + c->bodyUnlocked + c->legsUnlocked;
  return n;
}

bool AutoplayBot::InPlay() const {
  if (done_ || playEnded_) return false;
  if (phase_ != Phase::Settle && phase_ != Phase::Aim && phase_ != Phase::Fly && phase_ != Phase::WaitEnd) return false;
  const GameState* gs = game_.gameState;
  return !gs->loadLocationCoroutineRunning && gs->play.localRacer && gs->play.localRacer->characterObject();
}

void AutoplayBot::BeforeFrame() {
  if (done_) return;
  if (partsAtStart_ < 0 && game_.data->IsLoaded()) partsAtStart_ = UnlockedParts(*game_.data);
  GameState* gs = game_.gameState;
  GamePlayer* p = gs->play.localRacer;
  auto& in = engine::Input::Global();
  ++phaseFrames_;
  if (phase_ != Phase::WaitStart) ++playFrames_;
  press_ = {engine::Screen::Current().width * 0.5f, engine::Screen::Current().height * 0.7f};
  // The screens' finger moves last, whatever this frame decided.
  struct FingerLast {
    AutoplayScreens& screens;
    ~FingerLast() { screens.Step(); }
  } fingerLast{screens_};

  if (phase_ == Phase::WaitStart || phase_ == Phase::Menus || phase_ == Phase::Leave) {
    BetweenPlays();
    return;
  }
  // A play that has not ended in time (a racer stuck, or a game waiting for a touch it does not
  // get) is given up: let go of the pointer and record it as a crash.
  if (playFrames_ > PlayLimitFrames()) {
    if (screens_.finger().Held()) screens_.finger().Release();
    else if (in.PointerHeld()) in.OnPointerUp(press_.x, press_.y);
    FinishPlay(true);
    return;
  }
  // An overlay that introduces the level (its dialog) is answered before the first touch, and a
  // dialog left open over the play is closed.
  if (phase_ == Phase::Settle && (screens_.AnswerTutorialDialog() != AutoplayScreens::Act::None ||
                                  screens_.CloseDialogsOverPlay() != AutoplayScreens::Act::None)) {
    phaseFrames_ = 0;
    return;
  }
  switch (phase_) {
    case Phase::Settle:
      if (gs->loadLocationCoroutineRunning || !p->characterObject()) {
        phaseFrames_ = 0;
        break;
      }
      if (playEnded_) {
        FinishPlay(false);
        break;
      }
      if (phaseFrames_ > 40 && !p->jumped() && !p->aiming() && options_.player == AutoplayPlayer::Human) {
        // The person looks, reacts and presses by itself.
        human_.BeginJump();
        phase_ = Phase::Fly;
        phaseFrames_ = 0;
      } else if (phaseFrames_ > 40 && !p->jumped() && !p->aiming()) {
        // The trick the play goes for, through the HUD's button (when the HUD offers it).
        if (const auto t = screens_.SetTrick(attempt_ ? attempt_->trick : 0); t != AutoplayScreens::Act::None) {
          if (t == AutoplayScreens::Act::Stuck) GiveUp(screens_.problem());
          break;
        }
        in.OnPointerDown(press_.x, press_.y);
        phase_ = Phase::Aim;
        phaseFrames_ = 0;
      }
      break;
    case Phase::Aim:
      if (phaseFrames_ == 1) {
        PilotJump jump = ReadPilotJump(game_);
        if (attempt_) AimFor(*attempt_, jump);
        if (const Data::Level* level = game_.data->GetCurrentLevel(); level && level->type == levelType::PirateWorld)
          if (pirateJumps_++ < options_.pirateCrashes) {
            AutoplayAttempt crash{};
            crash.headFirst = true;
            AimFor(crash, jump);
          }
        pilot_.BeginAim(jump, ReadPilotBody(game_));
        if (jump.throughPoint)
          engine::log::Debug("autoplay: aim {:.0f} passes {:.2f} m from ({:.2f}, {:.2f}, {:.2f}), from ({:.2f}, {:.2f}, {:.2f})",
                             pilot_.targetAim(), AutoplayPilot::PassDistance(jump, pilot_.targetAim(), jump.via),
                             jump.via.x, jump.via.y, jump.via.z, jump.start.x, jump.start.y, jump.start.z);
      }
      if (pilot_.AimFrame(ReadPilotBody(game_))) {
        in.OnPointerUp(press_.x, press_.y);
        phase_ = Phase::Fly;
        phaseFrames_ = 0;
      }
      break;
    case Phase::Fly:
      if (options_.player == AutoplayPlayer::Human) {
        HumanFrame();
        break;
      }
      switch (pilot_.FlyFrame(ReadPilotBody(game_))) {
        case AutoplayPilot::Act::Press: in.OnPointerDown(press_.x, press_.y); break;
        case AutoplayPilot::Act::Release: in.OnPointerUp(press_.x, press_.y); break;
        case AutoplayPilot::Act::None: break;
      }
      if (!pilot_.Flying()) {
        phase_ = Phase::WaitEnd;
        phaseFrames_ = 0;
      }
      break;
    case Phase::WaitEnd:
      if (playEnded_) {
        FinishPlay(false);
      } else if (!p->jumped() && !p->aiming() && p->characterObject() && phaseFrames_ > 30) {
        // A continuous level: the next jump of the same play.
        phase_ = Phase::Settle;
        phaseFrames_ = 0;
      } else if (playFrames_ > PlayLimitFrames()) {
        FinishPlay(true);
      }
      break;
    default: break;
  }
}

void AutoplayBot::HumanFrame() {
  AutoplayFinger& finger = screens_.finger();
  switch (human_.Frame(ReadHumanView(game_), engine::Time::kFixedStep)) {
    case AutoplayHuman::Act::Press: finger.Press(finger.FreePoint(press_)); break;
    case AutoplayHuman::Act::Release: finger.Release(); break;
    case AutoplayHuman::Act::None: break;
  }
  if (!human_.Jumping()) {
    phase_ = Phase::WaitEnd;
    phaseFrames_ = 0;
  }
}

void PlayAutoplayFrame(MainScene& game, AutoplayBot& bot) {
  engine::Input::Global().BeginFrame();
  bot.BeforeFrame();
  game.Frame(engine::Time::kFixedStep);
}

AutoplaySummary AutoplayBot::Summary(long _frames, double _wallSeconds) const {
  AutoplaySummary s = Summarize(records_, _frames, _wallSeconds);
  s.player = options_.player;
  s.dailyGifts = screens_.Count(AutoplayScreens::Act::DailyGift);
  s.starRoadStations = screens_.Count(AutoplayScreens::Act::ClaimStation);
  s.spinsBodyPart = screens_.Spins(prizeType::BodyPart);
  s.spinsEnergy = screens_.Spins(prizeType::Energy);
  s.spinsCoins = screens_.Spins(prizeType::Coins);
  s.spinsFree = screens_.FreeSpins();
  s.equips = screens_.Count(AutoplayScreens::Act::Equip) + screens_.Count(AutoplayScreens::Act::EquipMix);
  s.mixesOfThree = screens_.MixesOfThree();
  s.partsUnlocked = partsAtStart_ < 0 ? 0 : UnlockedParts(*game_.data) - partsAtStart_;
  s.coins = game_.gameState->coinsCount;
  s.bones = game_.gameState->bonesCount;
  s.energy = game_.gameState->energyCount;
  s.ledger = game_.gameState->ledger;
  const AdvertCounts& ads = game_.adverts().counts();
  s.rewardedAsked = screens_.Count(AutoplayScreens::Act::WatchAd);
  s.rewardedShown = ads.rewardedShown;
  s.rewardsGranted = ads.rewardsGranted;
  s.interstitialsShown = ads.interstitialsShown;
  return s;
}
