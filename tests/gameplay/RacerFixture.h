#pragma once
// A main scene with one hand-built level: a ground slab, a jump whose start marker and landing
// zones the test places, and a racer made from the shipped "GamePlayer" template with the real
// character (puppet) on it, fed by its own input. The racer tells a recording listener instead of
// the HUD, and its plays end in a recording end-of-play listener (no settlement, no screen).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/Data.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/PoseAssets.h"
#include "engine/scene/Scene.h"
#include "game/GameState.h"
#include "gameplay/GamePlayer.h"
#include "gameplay/Jump.h"
#include "gameplay/LevelLayers.h"
#include "gameplay/OutOfBoundsArea.h"
#include "gameplay/RacerDoubles.h"
#include "support/GameFixture.h"

namespace zdtest {

// The ground of these tests has a layer of its own, away from the character's layers.
constexpr int kTestGroundLayer = 12;

class RacerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    GamePlayer::RegisterComponents();
    engine::PoseAssets::SetDirectory(AssetsDir());
    game = MakeGame();
    gs = game->gameState;
    data = game->data;
    gs->play.seams.listener = &hud;
    gs->play.seams.playEnd = &playEnd;
    // Start-up runs through (and its first-run level load is over) before the test builds its
    // own level.
    gs->serviceWaitLimit = 0.05f;
    for (int i = 0; i < 600 && !gs->startGameFinished; ++i) RunFrames(*game, 1);
    // Whatever the first run loaded leaves the scene: the test's level stands alone.
    data->UnloadCurrentLocationGameObject();
    gs->sceneDynamicHolder = nullptr;
    gs->levelDynamicPos.clear();
    gs->levelDynamicRot.clear();
    for (const auto& loc : data->locations.items)
      for (const auto& obj : loc->locationObjects)
        if (obj) obj->SetActive(false);
    // The game's own racer leaves too: each test makes the racers it plays with.
    for (GamePlayer* r : scene().FindObjectsOfType<GamePlayer>(true)) {
      r->DeletePlayer();
      scene().Destroy(r->gameObject());
    }
    RunFrames(*game, 3);
    // The racer is tested alone: the interface (its loading screen, its buttons) takes no touch.
    GameStateSeams seams = gs->seams();
    seams.hitTest = &noInterface_;
    gs->Connect(seams);
    ground = AddBox("Ground", engine::Vec3(0, -0.5f, 0), engine::Vec3(60, 1, 60), kTestGroundLayer);
  }

  engine::Scene& scene() { return game->scene(); }

  engine::GameObject* AddBox(const std::string& name, const engine::Vec3& centre, const engine::Vec3& size, int layer,
                             bool trigger = false) {
    engine::GameObject* o = scene().CreateObject(name);
    o->layer = layer;
    o->SetPosition(centre);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return o;
  }

  // A level of one jump: start marker at `start` facing +z, zones (capsule triggers of radius
  // `zoneRadius`, best first) at `zones`.
  Jump* MakeLevel(levelType type, const engine::Vec3& start, const std::vector<engine::Vec3>& zones,
                  float zoneRadius = 0.8f) {
    engine::GameObject* root = scene().CreateObject("Level");
    engine::GameObject* jumpObj = scene().CreateObject("Jump", root);
    jumpObj->SetActive(false);
    engine::GameObject* startObj = scene().CreateObject("Start", jumpObj);
    startObj->SetPosition(start);
    engine::GameObject* target = scene().CreateObject("Target", jumpObj);
    for (size_t i = 0; i < zones.size(); ++i) {
      engine::GameObject* z = scene().CreateObject("Zone" + std::to_string(i), target);
      z->layer = level_layers::kTriggers;
      z->SetPosition(zones[i]);
      auto* cap = z->AddComponent<engine::CapsuleCollider>();
      cap->SetRadius(zoneRadius);
      cap->SetHeight(2.0f);
      cap->SetIsTrigger(true);
    }
    jump = jumpObj->AddComponent<Jump>();
    jump->start = startObj;
    jump->target = target;
    jumpObj->SetActive(true);

    auto loc = std::make_shared<Data::Location>(99, "Test", "", true, 0.0f);
    auto level = std::make_shared<Data::Level>("99-001", "Test", true, type, 99, 0, 0, cameraStyle::Default, false);
    level->jumps.push_back(jump);
    loc->AddLevel(level);
    data->locations.Clear();
    data->locations.Add(loc);
    data->selectedLocationId = 99;
    data->selectedSublocationId = 0;
    data->selectedLevelIndex = 0;
    data->selectedJumpIndex = 0;
    data->currentLocation3DObject = ground;
    return jump;
  }

  GamePlayer* MakeRacer(bool local) {
    GamePlayer* p = GamePlayer::CreateRacer(scene(), local);
    EXPECT_NE(p, nullptr);
    if (!p) return nullptr;
    p->Join(gs->play, *gs);
    p->footCollisionLayer = engine::LayerBit(kTestGroundLayer);
    p->input = &input;
    p->random = &random;
    if (local) {
      p->playerOrder = 0;
    } else {
      p->playerOrder = 1;
    }
    p->ResetPlayer(true, true, local);
    return p;
  }

  // Puts the racer's character in the air as a launched flight: `height` metres above the ground,
  // pitched by `pitch` degrees about its right axis, with the given velocity.
  void StartFlight(GamePlayer& p, float height, float pitch, const engine::Vec3& velocity = engine::Vec3(0)) {
    engine::GameObject* body = p.characterObject();
    body->SetPosition(engine::Vec3(body->position().x, height, body->position().z));
    body->SetRotation(body->rotation() * engine::AngleAxis(pitch, engine::kRight));
    p.character.pmaster->SetMode(engine::PuppetMode::Active);
    p.rbody->SetIsKinematic(false);
    p.rbody->SetVelocity(velocity);
    p.rbody->SetAngularVelocity(engine::Vec3(0));
    p.SetPhaseForTest(RacerPhase::Flying);
    p.jumpDuration = 0.6f;  // past the launch guard
  }

  // Frames until `done` holds (true) or `limit` frames passed (false).
  template <typename F>
  bool RunUntil(F&& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      game->Frame(engine::Time::kFixedStep);
      input.BeginFrame();
      if (done()) return true;
    }
    return false;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      game->Frame(engine::Time::kFixedStep);
      input.BeginFrame();
    }
  }

  // The racer is tested alone: no interface element is ever under the pointer.
  struct NoInterface : InterfaceHitTest {
    bool IsPointerOverUI() const override { return false; }
  } noInterface_;
  std::unique_ptr<MainScene> game;
  GameState* gs = nullptr;
  Data* data = nullptr;
  RecordingRacerListener hud;
  RecordingPlayEnd playEnd;
  engine::GameObject* ground = nullptr;
  Jump* jump = nullptr;
  engine::Input input;
  engine::Random random{11};
};

}  // namespace zdtest
