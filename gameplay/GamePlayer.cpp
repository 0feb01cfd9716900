// The racer: reset onto the current jump, ready to jump, the frame update and the end-of-frame
// pass. Aim and flight are in GamePlayerFlight.cpp, contacts and the crash in
// GamePlayerCollisions.cpp, landing and the end of the play in GamePlayerLanding.cpp, the CPU
// racer in GamePlayerAutoJump.cpp.
#include "gameplay/GamePlayer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/CharacterRig.h"
#include "engine/puppet/FootIK.h"
#include "engine/puppet/Puppet.h"
#include "engine/puppet/PuppetComponents.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "engine/text/Localization.h"
#include "content/PlayerProfile.h"
#include "gameplay/AdvertBreak.h"
#include "gameplay/BumpHeadArea.h"
#include "gameplay/CharacterDresser.h"
#include "gameplay/CoinPlacement.h"
#include "gameplay/LaunchArc.h"
#include "gameplay/GamePlayerContacts.h"
#include "gameplay/Jump.h"
#include "gameplay/JumpThroughArea.h"
#include "gameplay/LandInArea.h"
#include "gameplay/MultiJump.h"
#include "gameplay/PlaySession.h"
#include "gameplay/RacerCameras.h"
#include "gameplay/RacerListener.h"
#include "gameplay/Tint.h"
#include "services/SoundManager.h"

namespace {

// Accepts either a ready-made integer mask or a list of layer numbers whose bits are OR-ed
// together. A missing field keeps the fallback, while a list without entries gives 0, not the
// fallback.
uint32_t ReadMask(const engine::FieldReader& f, const char* field, uint32_t fallback) {
  if (!f.Has(field)) return fallback;
  const nlohmann::json* raw = f.Raw(field);
  if (raw && raw->is_number_integer()) return raw->get<uint32_t>();
  uint32_t mask = 0;
  for (int layer : f.Ints(field)) mask |= engine::LayerBit(layer);
  return mask;
}

}  // namespace

void GamePlayer::RegisterComponents() {
  // The character the racer spawns is made of these.
  engine::RegisterPuppetComponents();
  engine::ComponentRegistry::Register<GamePlayer>("GamePlayer");
  engine::ComponentRegistry::Register<BehaviourCollision>("BehaviourCollision");
}

// The racer returned has no play or profile yet: Join has to come before ResetPlayer, because
// Play() and Profile() assert on both. A null return means the template carries no GamePlayer.
GamePlayer* GamePlayer::CreateRacer(engine::Scene& _scene, bool _isLocal, engine::GameObject* _parent) {
  engine::GameObject* obj = engine::Templates::Global().Instantiate(_scene, kTemplate, _parent);
  obj->SetActive(true);
  GamePlayer* p = obj->GetComponent<GamePlayer>();
  if (!p) {
    engine::log::Error("GamePlayer: template {} has no GamePlayer", kTemplate);
    return nullptr;
  }
  p->isLocal = _isLocal;
  return p;
}

// isLocal must be settled before this call, since it picks the slot the racer is entered in.
// Joining twice does not list a CPU racer twice. The play and the profile are kept by address, and
// OnDestroy still uses the play, so the play has to outlive the racer.
void GamePlayer::Join(PlayContext& _play, PlayerProfile& _profile) {
  assert(_play.seams.complete() && "the play's seams are wired where the scene is built");
  play_ = &_play;
  profile_ = &_profile;
  if (isLocal) _play.localRacer = this;
  else if (std::find(_play.cpuRacers.begin(), _play.cpuRacers.end(), this) == _play.cpuRacers.end())
    _play.cpuRacers.push_back(this);
}

// Where the current value is passed as the fallback, a field missing from the layout leaves the
// member's default alone.
void GamePlayer::ReadFields(const engine::FieldReader& f) {
  isLocal = f.Bool("isLocal", isLocal);
  playerOrder = f.Int("playerOrder", playerOrder);
  basePoint = f.Object("basePoint");
  railPoint = f.Object("railPoint");
  leftFootTarget = f.Object("leftFootTarget");
  rightFootTarget = f.Object("rightFootTarget");
  arrow = f.Object("arrow");
  spinBar = f.Object("spinBar");
  cameraAbove = f.Object("cameraAbove");
  cameraPreview = f.Object("cameraPreview");
  particlesHolder = f.Object("particlesHolder");
  playerLayer = ReadMask(f, "playerLayer", playerLayer);
  footCollisionLayer = ReadMask(f, "footCollisionLayer", footCollisionLayer);
  if (const nlohmann::json* c = f.Raw("aimingAngleCurve"))
    if (!aimingAngleCurve.FromJson(*c)) f.Fail("aimingAngleCurve", "expected a list of [time, value] pairs");
  characterTemplate = f.String("characterTemplate", characterTemplate);
}

void GamePlayer::Start() {
  if (arrow) arrow->SetActive(false);
}

void GamePlayer::OnDestroy() {
  if (!play_) return;  // never joined a play (a template instance)
  // The slot is emptied only if this racer still holds it, so destroying an old racer does not
  // unregister a newer local one.
  if (play_->localRacer == this) play_->localRacer = nullptr;
  std::erase(play_->cpuRacers, this);
}

// ---- the phase

void GamePlayer::EnterPhase(RacerPhase _next) {
  // The phase table is the one authority on which changes are allowed. The error is logged before
  // the assert, so a build with asserts off still reports the change, and then makes it.
  if (!racer_phase::CanEnter(phase_, _next)) {
    engine::log::Error("GamePlayer: a racer cannot go from {} to {}", racer_phase::Name(phase_), racer_phase::Name(_next));
    assert(!"a way the racer's phase table does not have");
  }
  phase_ = _next;
}

// ---- helpers

engine::Input& GamePlayer::In() const { return input ? *input : engine::Input::Global(); }
// A racer given its own generator draws trick terms, coin places and CPU delays from it, which
// makes them repeatable; otherwise it shares the global one.
engine::Random& GamePlayer::Rng() const { return random ? *random : engine::Random::Global(); }

bool GamePlayer::PointerOverUI() const { return Play().seams.session->IsPointerOverUIObject(); }

std::string GamePlayer::Translate(const std::string& term) const { return engine::Localization::Global().Translate(term); }

PlayContext& GamePlayer::Play() const {
  assert(play_ && "a racer plays in a play (CreateRacer or Join)");
  return *play_;
}

Data& GamePlayer::Content() const {
  Data* d = Data::Instance();
  assert(d && "the game's content is made before any racer");
  return *d;
}

// A CPU racer gets a listener of its own that is not the play's, so callers can report score,
// lives and hints without testing isLocal each time.
RacerListener& GamePlayer::Hud() {
  if (!isLocal) return unseenHud_;
  return *Play().seams.listener;
}

int GamePlayer::Trick() const { return Profile().activeTrick; }

PlayerProfile& GamePlayer::Profile() const {
  assert(profile_ && "a racer plays in a play (CreateRacer or Join)");
  return *profile_;
}

std::string GamePlayer::DrawTerm(const std::vector<std::string>& terms) const {
  if (terms.empty()) return {};
  // The index relies on the integer Range leaving out its upper bound: with 3 terms it has to draw
  // 0, 1 or 2.
  return Translate(terms[static_cast<size_t>(Rng().Range(0, static_cast<int>(terms.size())))]);
}

bool GamePlayer::FirstTutorialLevel() const {
  Data& d = Content();
  Data::Level* l = d.GetCurrentLevel();
  // An unset tutorial id matches nothing, so a level that also lacks a uid is not mistaken for the
  // tutorial.
  return l && !d.tutorialLevelId1.empty() && l->uid == d.tutorialLevelId1;
}

// A new player learns the aim from the arrow: it always shows on the tutorial levels and on the
// first three levels of location 1; on every other level the aim-aid setting decides.
bool GamePlayer::AimArrowShown() const {
  if (Profile().aimAid) return true;
  Data& d = Content();
  if (d.selectedLocationId == 1 && d.selectedLevelIndex >= 0 && d.selectedLevelIndex < 3) return true;
  const Data::Level* l = d.GetCurrentLevel();
  if (!l) return false;
  for (const std::string* uid : {&d.tutorialLevelId1, &d.tutorialBackflipLevelId, &d.tutorialContinuousLevelId})
    if (!uid->empty() && l->uid == *uid) return true;
  return false;
}

// Without a current level the answer is SingleJump, which sends callers down the Jump branch,
// where they still have to cope with a null jump.
levelType GamePlayer::CurrentLevelType() const {
  Data& d = Content();
  Data::Level* l = d.GetCurrentLevel();
  return l ? l->type : levelType::SingleJump;
}

void GamePlayer::AddScore(float value) {
  Results().jumpScore += value;
  Hud().OnScoreChanged();
}

void GamePlayer::PlaySound(const engine::ClipPtr& clip, pitchVariance variance, float volume) {
  SoundManager* sm = SoundManager::Instance();
  if (!sm || !clip) return;
  sm->PlayClipAtPoint(clip, gameObject()->position(), variance, volume);
}

float GamePlayer::SignedTilt(const engine::GameObject* _object) {
  if (!_object) return 0.0f;
  return scoring::SignedTilt(_object->up(), _object->right());
}

// Turns the object about its own right axis by its present tilt plus _angle, then sets it on the
// line through _point along its new up axis, at the distance it had before. The turn comes first
// because up() must already be the new one. With the point 2 m away, a _sign of 1 puts the object
// 2 m up that axis from the point and -1 puts it 2 m down.
void GamePlayer::RotateAroundAbsolute(engine::GameObject* _object, const engine::Vec3& _point, float _angle,
                                      float _sign) {
  if (!_object) return;
  const engine::Vec3 p = _object->position();
  const float s = SignedTilt(_object);
  _object->SetRotation(_object->rotation() * engine::AngleAxis(s + _angle, engine::kRight));
  const float d = glm::length(_point - p);
  _object->SetPosition(_point + d * _object->up() * _sign);
}

bool GamePlayer::IsOwnCollider(const engine::Collider& _collider) const {
  const engine::GameObject* root = character.root.get();
  const engine::GameObject* obj = _collider.gameObject();
  return root && obj && (obj == root || obj->IsChildOf(root));
}

// In a race playerOrder selects this racer's own start marker. The result is null when no jump is
// current, so ResetPlayer tests it before use.
engine::GameObject* GamePlayer::CurrentStart() const {
  Data& d = Content();
  if (CurrentLevelType() == levelType::Multiplayer) {
    MultiJump* mj = d.GetCurrentMultiJump();
    return mj ? mj->StartOf(playerOrder) : nullptr;
  }
  Jump* j = d.GetCurrentJump();
  return j ? j->start : nullptr;
}

std::vector<engine::GameObject*> GamePlayer::CurrentZones() const {
  Data& d = Content();
  if (CurrentLevelType() == levelType::Multiplayer) {
    MultiJump* mj = d.GetCurrentMultiJump();
    return mj ? mj->ZonesOf(playerOrder) : std::vector<engine::GameObject*>{};
  }
  Jump* j = d.GetCurrentJump();
  return j ? j->finish : std::vector<engine::GameObject*>{};
}

// Greys the landing zones except the one numbered _keep; in a race only those of this racer's
// playerOrder. RestoreZones undoes it, and ResetPlayer calls that for each new start.
void GamePlayer::TintZones(int _keep) {
  Data& d = Content();
  if (CurrentLevelType() == levelType::Multiplayer) {
    if (MultiJump* mj = d.GetCurrentMultiJump()) mj->TintZonesExcept(playerOrder, _keep, Tint::kGrey);
  } else if (Jump* j = d.GetCurrentJump()) {
    j->TintZonesExcept(_keep, Tint::kGrey);
  }
}

void GamePlayer::RestoreZones() {
  Data& d = Content();
  if (CurrentLevelType() == levelType::Multiplayer) {
    if (MultiJump* mj = d.GetCurrentMultiJump()) mj->RestoreZoneColors(playerOrder);
  } else if (Jump* j = d.GetCurrentJump()) {
    j->RestoreZoneColors();
  }
}

// Walks the whole location, not just the selected level, so jumps left on by an earlier selection
// go off too. Ordinary and race jumps share selectedJumpIndex, and the level's type decides which
// list it applies to: on a race level with index 1, multiJumps[1] goes on and jumps[1] stays off.
void GamePlayer::ActivateCurrentJump() {
  Data& d = Content();
  Data::Location* loc = d.GetCurrentLocation();
  if (!loc) return;
  for (size_t li = 0; li < loc->levels.size(); ++li) {
    Data::Level& level = *loc->levels[li];
    const bool selected = static_cast<int>(li) == d.selectedLevelIndex;
    const bool race = level.type == levelType::Multiplayer;
    for (size_t ji = 0; ji < level.jumps.size(); ++ji)
      if (Jump* j = level.jumps[ji])
        j->SetJumpActive(selected && !race && static_cast<int>(ji) == d.selectedJumpIndex);
    for (size_t ji = 0; ji < level.multiJumps.size(); ++ji)
      if (MultiJump* mj = level.multiJumps[ji])
        mj->SetJumpActive(selected && race && static_cast<int>(ji) == d.selectedJumpIndex);
  }
}

// ReadyPlayerToJump calls this for a first jump only, so what a sensor noted on an earlier jump of
// a series is kept.
void GamePlayer::ResetLevelSensors() {
  Data& d = Content();
  Data::Level* level = d.GetCurrentLevel();
  if (!level) return;
  for (const auto& c : level->challenges) {
    if (c->type == challengeType::JumpThroughArea && c->jumpThroughArea) c->jumpThroughArea->ResetSensor();
    if (c->type == challengeType::BumpHeadArea && c->bumpHeadArea) c->bumpHeadArea->ResetSensor();
    if (c->type == challengeType::LandInArea && c->landInArea) c->landInArea->ResetSensor();
  }
}

void GamePlayer::SetFootWeights(float positionWeight, float rotationWeight) {
  engine::FootIK* ik = character.ik.get();
  if (!ik) return;
  ik->leftFoot.positionWeight = ik->rightFoot.positionWeight = positionWeight;
  ik->leftFoot.rotationWeight = ik->rightFoot.rotationWeight = rotationWeight;
}

void GamePlayer::SetPuppetMode(engine::PuppetMode _mode) {
  if (engine::Puppet* p = character.pmaster.get()) p->SetMode(_mode);
}

// Turning this off also ends interpolation on each body, whereas turning it on leaves the
// interpolation setting as it was.
void GamePlayer::SetContinuous(bool speculative) {
  engine::GameObject* root = character.root.get();
  if (!root) return;
  for (engine::Rigidbody* rb : root->GetComponentsInChildren<engine::Rigidbody>(true)) {
    rb->SetCollisionDetectionMode(speculative ? engine::CollisionDetectionMode::ContinuousSpeculative
                                              : engine::CollisionDetectionMode::Discrete);
    if (!speculative) rb->interpolation = engine::RigidbodyInterpolation::None;
  }
}

// Only type 0 has an effect: it pins each muscle fully. Other values are ignored.
void GamePlayer::SetPinWeights(int _type) {
  if (_type != 0) return;
  if (engine::Puppet* p = character.pmaster.get())
    for (int i = 0; i < p->muscleCount(); ++i) p->muscle(i).pinWeight = 1.0f;
}

// ---- reset

void GamePlayer::DeletePlayer() {
  if (!character.root) return;
  // The routine is stopped first so that it cannot go on working with a character that is about to
  // be destroyed.
  StopRoutine(autoJumpCoroutine_);
  engine::GameObject* root = character.root.get();
  if (hinge_) hinge_.get()->gameObject()->DestroyComponent(hinge_.get());
  hinge_.Reset();
  scene().Destroy(root);
  // Emptying the handles makes character.valid() false, and Update and LateUpdate then do nothing
  // until SpawnCharacter has bound a new character.
  character = GamePlayerCharacter{};
  rbody.Reset();
  // Contacts gathered from the old body must not be resolved against the next one.
  muscleCollisions_.clear();
}

void GamePlayer::ResetCamera() {
  if (!isLocal) return;
  if (cameraAbove) cameraAbove->SetActive(true);
  Play().seams.cameras->ActivateGameplayCamera(*this);
}

void GamePlayer::ChangePlayerTrick() {
  // Passing false turns the racer on the spot and leaves its position alone; ResetPlayer passes
  // true to bring it to the marker as well.
  FaceTrick(CurrentStart(), Profile().activeTrick, false);
}

void GamePlayer::FaceTrick(engine::GameObject* _start, int _trick, bool _move) {
  if (_start) {
    if (_move) gameObject()->SetPosition(_start->position());
    engine::Quat q = _start->rotation();
    if (_trick == 1) q = q * engine::AngleAxis(180, engine::kUp);
    gameObject()->SetRotation(q);
  }
  // Taking the absolute value first makes repeated calls harmless. With limits of 10 and 60, a
  // trick other than 0 gives -10 and -60 however often it is chosen, and going back to trick 0
  // restores 10 and 60.
  minAngle_ = std::fabs(minAngle_);
  maxAngle_ = std::fabs(maxAngle_);
  if (_trick != 0) {
    minAngle_ = -minAngle_;
    maxAngle_ = -maxAngle_;
  }
}

// Expects DeletePlayer to have emptied the character. If the template cannot be instantiated, the
// error is logged and the character stays empty, which ResetPlayer detects through
// character.valid() and stops.
void GamePlayer::SpawnCharacter() {
  engine::GameObject* root = nullptr;
  try {
    root = engine::Templates::Global().Instantiate(scene(), characterTemplate, gameObject());
  } catch (const std::exception& e) {
    engine::log::Error("GamePlayer: no character: {}", e.what());
    return;
  }
  root->SetActive(true);
  root->SetLocalPosition(engine::Vec3(0, -1, 0));
  root->SetLocalRotation(engine::Quat(1, 0, 0, 0));
  character = GamePlayerCharacter::Bind(*root);
  // The contacts of the character reach this racer: through the puppet's behaviour, or for a
  // body without a puppet through its own contacts.
  if (engine::Puppet* p = character.pmaster.get()) {
    auto* listener = root->GetComponentInChildren<BehaviourCollision>(true);
    if (!listener) {
      engine::GameObject* holder = p->gameObject();
      // A new listener goes on the rig's behaviours object when there is one, otherwise on the
      // puppet's own object.
      if (auto* rig = root->GetComponent<engine::CharacterRig>(); rig && rig->behaviours) holder = rig->behaviours.get();
      listener = holder->AddComponent<BehaviourCollision>();
      listener->SetPuppet(p);
      // The balance is judged over the ground the feet stand on.
      listener->groundLayers = footCollisionLayer;
      listener->centerOfMass.Initiate(*p, listener->groundLayers);
    }
    // The link is set for a listener found in the template as well as for a new one; without it
    // contacts would have no racer to go to.
    listener->player = this;
  } else if (character.body) {
    auto* relay = character.body->GetComponent<GamePlayerBodyContacts>();
    if (!relay) relay = character.body->AddComponent<GamePlayerBodyContacts>();
    relay->player = this;
  }
}

void GamePlayer::DressCharacter() {
  Data& d = Content();
  if (!character.root) return;
  const CharacterDresser& dresser = *Play().seams.dresser;
  // Only the local racer wears the player's selection; other racers get entry 0 of each part.
  if (isLocal) dresser.Dress(*character.root, d.selectedHeadIndex, d.selectedBodyIndex, d.selectedLegsIndex);
  else dresser.Dress(*character.root, 0, 0, 0);
}

// Starts a jump from scratch: results, camera, a newly built character, its hold on ground or
// rail, then ReadyPlayerToJump. With _resetLives the lives return to 3 and the score to 0; without
// it both carry over, while broken bones and picked coins are cleared either way.
void GamePlayer::ResetPlayer(bool _resetLives, bool _firstJump, bool _isLocal) {
  Data& d = Content();
  PlayContext& play = Play();
  // This has to come before Hud(), which chooses its listener by isLocal.
  isLocal = _isLocal;
  PlayResults& results = Results();
  RacerListener& hud = Hud();
  if (_resetLives) results.lives = 3;
  hud.OnLivesChanged();
  results.bonesBroken = 0;
  results.coinsPicked = 0;
  hud.OnBonesHidden();
  if (Data::Level* l = d.GetCurrentLevel()) l->isNew = false;
  if (_resetLives) results.jumpScore = 0;
  // Taken after the optional clearing, so it holds the score this jump starts from: 0 after a full
  // reset, otherwise the total carried in.
  results.previousJumpScore = results.jumpScore;
  results.jumpAngle = 0;
  hud.OnScoreChanged();
  flips_.tempAngle = 0;
  ResetCamera();

  const levelType type = CurrentLevelType();
  // 1 is a jump from standing and 2 a swing from a rail; a race stays at 1. The value goes into
  // the play's tuning, from which ReadyPlayerToJump reads it back.
  int spinMode = 1;
  if (type != levelType::Multiplayer)
    if (Jump* j = d.GetCurrentJump()) spinMode = j->fromRail ? 2 : 1;
  play.tuning.spinMode = spinMode;

  DeletePlayer();
  // The level's moving parts and its coins belong to the local racer's play: another racer
  // starting over leaves them as they are.
  if (isLocal) play.seams.session->RestartLevel();

  aimStart_ = CurrentStart();
  // The racer is moved and turned before the character exists, because the character is spawned as
  // its child and the body is then laid on the racer's pose.
  FaceTrick(aimStart_.get(), Profile().activeTrick, true);
  ActivateCurrentJump();

  SpawnCharacter();
  // Spawning can fail, and what follows uses the body and its Rigidbody without further checks.
  if (!character.valid()) return;
  DressCharacter();
  rbody = character.rbody;
  engine::Rigidbody* rb = rbody.get();
  rb->SetMaxAngularVelocity(Profile().airSpinSpeed);
  rb->SetAngularDrag(10);

  const engine::Vec3 pos = gameObject()->position();
  if (aimStart_) {
    if (basePoint) basePoint->SetPosition(aimStart_->position());
    if (railPoint) railPoint->SetPosition(aimStart_->position() + 2.3f * engine::kUp);
  }
  if (engine::FootIK* ik = character.ik.get()) {
    ik->leftFoot.target = leftFootTarget;
    ik->rightFoot.target = rightFootTarget;
  }

  float w = 1;
  engine::GameObject* body = character.body.get();
  // The root body sits on the racer with the racer's rotation.
  body->SetRotation(gameObject()->rotation());
  // When the body is the root itself, this undoes the drop of 1 that SpawnCharacter gave the root;
  // otherwise the root keeps that drop and just the body is brought to the racer.
  if (body == character.root.get()) body->SetLocalPosition(engine::Vec3(0));
  else body->SetPosition(pos);
  // For a rail the body has to be dynamic so that it can swing on the hinge; a standing racer is
  // held kinematic instead.
  if (spinMode == 2) {
    rb->SetIsKinematic(false);
    auto* hinge = body->GetComponent<engine::HingeJoint>();
    if (!hinge) hinge = body->AddComponent<engine::HingeJoint>();
    hinge->SetAxis(engine::Vec3(1, 0, 0));
    hinge_ = hinge;
    if (spinBar) {
      spinBar->SetPosition(pos + 2.2f * engine::kUp);
      spinBar->SetRotation(gameObject()->rotation());
      auto* barBody = spinBar->GetComponent<engine::Rigidbody>();
      if (!barBody) {
        barBody = spinBar->AddComponent<engine::Rigidbody>();
        // A kinematic bar stays put while the body hanging from it swings.
        barBody->SetIsKinematic(true);
      }
      hinge->SetAutoConfigureConnectedAnchor(false);
      // The anchor is in the body's space and the connected anchor is the bar's own origin. With
      // the bar 2.2 above the racer and the anchor 2.3 up the body, an unscaled upright body hangs
      // 0.1 below the racer's position.
      hinge->SetAnchor(engine::Vec3(0, 2.3f, 0));
      hinge->SetConnectedAnchor(engine::Vec3(0, 0, 0));
      hinge->SetConnectedBody(barBody);
    }
    // The push acts at the racer's position, well below the hinge, so it sets the body swinging
    // backwards.
    rb->AddForceAtPosition(-50.0f * gameObject()->forward(), pos, engine::ForceMode::Force);
    SetPinWeights(0);
    SetPuppetMode(engine::PuppetMode::Kinematic);
    // On a rail the feet must hang free, so their position weight is 0; standing feet keep 1 and
    // are held to their targets.
    w = 0;
  } else {
    // A hinge left on the body would tie a standing racer to it during the jump.
    if (auto* hinge = body->GetComponent<engine::HingeJoint>()) body->DestroyComponent(hinge);
    hinge_.Reset();
    rb->SetIsKinematic(true);
  }
  SetFootWeights(w, 0);
  SetPuppetMode(engine::PuppetMode::Kinematic);

  RestoreZones();
  // The coin pool belongs to the play, so only the local racer fills it, and it does so after
  // RestartLevel has dealt with the level's coins. The first tutorial level gets no coin.
  if (isLocal && !FirstTutorialLevel() && aimStart_) {
    std::vector<engine::GameObject*> zones = CurrentZones();
    if (!zones.empty() && zones[0]) coin_placement::Place(play.pickups, *aimStart_, zones[0]->position(), Rng());
  }
  hud.HidePirateWorldInfo();
  if (type == levelType::PirateWorld && Profile().tutorialPirateWorldFinished) hud.ShowLevelInfo();
  ReadyPlayerToJump(_firstJump);
}

// Puts an existing character into the Ready phase. With _firstJump the flip counts, the jump count
// and the level's sensors start afresh; without it they run on, so several jumps can count as one
// series.
void GamePlayer::ReadyPlayerToJump(bool _firstJump) {
  Data& d = Content();
  PlayContext& play = Play();
  const PlayerProfile& profile = Profile();
  RacerListener& hud = Hud();
  engine::PhysicsWorld::Of(scene()).SetGravity(engine::Vec3(0, play.tuning.gravity, 0));
  SetCrashGravity(false);
  if (FirstTutorialLevel()) {
    tutorialAimDuration_ = launch::kTutorialAimDuration;
    tutorialFallDuration_ = 0.7f;
    tutorialSpinAngle_ = 280;
  }
  // Clears the record of the last step shown, so that Update can pause for step 4 again on this
  // jump.
  tutorialShownStep_ = -1;
  if (!character.valid()) return;
  engine::Rigidbody* rb = rbody.get();
  const int spinMode = play.tuning.spinMode;
  if (spinMode == 1) {
    rb->SetIsKinematic(true);
    if (engine::FootIK* ik = character.ik.get()) {
      if (leftFootTarget && character.leftFoot) {
        // The targets are moved to where the feet are now before the weight goes to 1; otherwise
        // the legs would be pulled to wherever the targets were last left.
        leftFootTarget->SetPosition(character.leftFoot->position());
        leftFootTarget->SetRotation(character.leftFoot->rotation());
      }
      if (rightFootTarget && character.rightFoot) {
        rightFootTarget->SetPosition(character.rightFoot->position());
        rightFootTarget->SetRotation(character.rightFoot->rotation());
      }
      ik->leftFoot.positionWeight = ik->rightFoot.positionWeight = 1;
    }
  }
  SetContinuous(false);
  hud.HideMultiplierAndLanding();
  aimAngle_ = 0;
  // Only a dynamic body, as on a rail, has speed to clear; the standing body has just been made
  // kinematic.
  if (!rb->isKinematic()) {
    rb->SetVelocity(engine::Vec3(0));
    rb->SetAngularVelocity(engine::Vec3(0));
  }

  EnterPhase(RacerPhase::Ready);
  frozen_ = jumpFinished_ = collidedSafe_ = targetHit_ = false;
  didSpin_ = false;
  jumpDuration = 0;
  lastTrampolineCollisionTime_ = 0;
  finalZone = 10;
  // Starting at the largest float means the first real distance to be compared comes out smaller.
  targetDistance = std::numeric_limits<float>::max();
  playTimeStart_ = 0;
  hud.ShowPauseButton(play.seams.session->InterfaceShown());

  if (_firstJump) {
    flips_.frontFlipCount = flips_.backFlipCount = 0;
    jumpsCount = 0;
  }
  // Counts from 1: a first jump goes from 0 to 1, which passes the test below 2 for the trick
  // button, and the next makes it 2, which hides the button.
  ++jumpsCount;
  rb->SetConstraints(engine::ConstraintsNone);

  const int trick = profile.activeTrick;
  if (arrow) arrow->SetActive(false);
  if (character.arrowRail) character.arrowRail->SetActive(false);
  // The arrow that fits the start is switched on here, and AimArrowShown may switch it off again
  // below. The rail trigger is sent in both cases, since the pose does not depend on the aid.
  if (spinMode == 2) {
    if (character.arrowRail) character.arrowRail->SetActive(true);
    character.SetTrigger(CharacterTrigger::AimRail);
  } else if (arrow) {
    arrow->SetActive(true);
  }
  character.SetFloat(CharacterFloat::Trick, static_cast<float>(trick));
  if (!AimArrowShown()) {
    if (arrow) arrow->SetActive(false);
    if (character.arrowRail) character.arrowRail->SetActive(false);
  }
  if (character.jumpCollider) character.jumpCollider->SetEnabled(true);
  character.SetFloat(CharacterFloat::TrickAiming, trick != 0 ? 2.0f : 0.0f);
  if (arrow) {
    arrow->SetPosition(character.body->position());
    arrow->SetLocalRotation(engine::Quat(1, 0, 0, 0));
  }
  // Done after the body and the arrow are in place. Only the local racer moves the cameras, so a
  // CPU racer getting ready does not pull the view away.
  if (isLocal) {
    play.seams.cameras->ResetCamera(*this);
    play.seams.cameras->ResetPreviewCamera(*this);
  }

  bool showTrick = false;
  if (!FirstTutorialLevel() && jumpsCount < 2) {
    Data::Level* l = d.GetCurrentLevel();
    const bool backflipLevel = l && !d.tutorialBackflipLevelId.empty() && l->uid == d.tutorialBackflipLevelId;
    showTrick = profile.tutorialBackflipFinished || backflipLevel;
  }
  hud.ShowTrickButton(showTrick);
  if (_firstJump) {
    ResetLevelSensors();
    if (isLocal) play.seams.adverts->PreloadAds(0.1f);
  }
  // Ends a pause left by the tutorial, where Update sets the scale to 0; otherwise the new jump
  // would stand still.
  scene().time().timeScale = 1;
}

// ---- the frame

void GamePlayer::Update() {
  // One frame runs in a fixed order: end of a crash, CPU aim, press, hold, flight, release, flight
  // timers, then ground contact. Several of these steps can replace or remove the character, which
  // is why it is checked again between them.
  Data& d = Content();
  if (!character.valid() || !d.currentLocation3DObject) return;
  const engine::Time& t = time();
  const float dt = t.deltaTime;
  // This clock ignores timeScale, so crash and landing waits keep running through slow motion or a
  // pause. collisionTime_ has to be stamped from the same clock for the differences below to mean
  // anything.
  const float now = static_cast<float>(t.unscaledTime);

  // End of a crash: the limp body came to rest, or 4 s went by.
  if (crashed() && !frozen_) {
    engine::Puppet* p = character.pmaster.get();
    if ((p && p->isFrozen()) || now - collisionTime_ > 4.0f)
      if (CrashWaitOver()) return;
  }

  // The delay is drawn on each frame the CPU racer is Ready, so the number of such frames affects
  // what later draws from the same generator give.
  if (!isLocal && phase_ == RacerPhase::Ready) AutoJump(true, Rng().Range(0.5f, 1.5f));

  engine::Input& in = In();
  // The interface is asked only when the pointer did something this frame, and not at all for a
  // CPU racer.
  const bool overUI = isLocal && (in.PointerPressed() || in.PointerHeld() || in.PointerReleased()) && PointerOverUI();
  // The press that skips the crash's wait is not a press of the next jump.
  if (isLocal && !overUI && in.PointerPressed() && crashed() && now - collisionTime_ >= kCrashTapSkipDelay &&
      SkipCrashWait())
    return;
  if (isLocal && !overUI && in.PointerPressed()) HandleTouchPressed();
  // A press handler may have removed the character, and the steps below use its parts directly.
  if (!character.valid()) return;
  if (isLocal && !overUI && in.PointerHeld()) HandleTouchHeld();

  if (phase_ == RacerPhase::Flying) {
    CountFlipsThisFrame();
    ApplyInertia(dt);
  }

  bool skip = false;
  if (isLocal && !overUI && in.PointerReleased() && !ignoreNextMouseButtonUp) HandleTouchReleased(skip);
  if (!character.valid()) return;
  // The flag swallows a release up to and including this frame. A frame that returns further up
  // leaves it set for the next one.
  ignoreNextMouseButtonUp = false;

  if (jumped() && !landed()) {
    if (jumpDuration > 10.0f) {
      // A flight that never touches anything ends in a crash, timed like any other.
      collisionTime_ = now;
      Crash();
    }
    jumpDuration += dt;
    // Splits flight time in two: seconds with the pointer held count as spin, the rest as fall.
    // Holding for 0.4 s and then letting go for 0.3 s gives 0.4 and 0.3. A CPU racer's flight
    // counts wholly as fall.
    const bool held = isLocal && in.PointerHeld();
    if (held) spinDuration_ += dt;
    else jumpFallDuration_ += dt;
    character.SetFloat(CharacterFloat::TrickAiming, engine::Lerp(character.GetFloat(CharacterFloat::Trick), 0, dt * 10));
    if (jumpFinished_)
      if (engine::FootIK* ik = character.ik.get())
        for (engine::IKEffector* e : {&ik->leftFoot, &ik->rightFoot}) {
          // Fades the hold on the feet instead of dropping it at once, so the legs do not snap. At
          // a dt of 0.02 each frame keeps 80 %: 1, 0.8, 0.64 and so on.
          e->positionWeight = engine::Lerp(e->positionWeight, 0, dt * 10);
          e->rotationWeight = engine::Lerp(e->rotationWeight, 0, dt * 10);
        }
    // First tutorial level: pause once the character falls without a spin.
    if (FirstTutorialLevel() && jumpFallDuration_ > tutorialFallDuration_ && !didSpin_ && tutorialShownStep_ != 4) {
      // Recording the step makes the pause happen once per jump; without it the condition would
      // hold again on the next frame and stop the game anew.
      tutorialShownStep_ = 4;
      Hud().SetTutorialJumpStep(4);
      scene().time().timeScale = 0;
    }
  }

  if (collided() && !crashed()) {
    StandUpright(dt);
    collidedSafe_ = true;
    // The racer gets 0.6 s after contact to be stood upright, and a crash in that time takes it
    // out of this branch before the landing is judged.
    if (phase_ == RacerPhase::TouchingDown && now - collisionTime_ > 0.6f) DecideLanding();
  }
  // Multiplying by dt makes a flight earn the same score at any frame rate, and nothing while the
  // game is paused.
  if (phase_ == RacerPhase::Flying) AddScore(dt * scoring::kFlightScorePerSecond);
}

// Runs after Update, so contacts are resolved together at the end of the frame. The tilt is stored
// last, as the contacts left the body; if they removed the character, SignedTilt gets null and
// stores 0.
void GamePlayer::LateUpdate() {
  if (!character.valid()) return;
  ResolveCollisionsEndOfFrame();
  previousAngle_ = SignedTilt(character.body.get());
}
