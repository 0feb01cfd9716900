// Coins of the game state's pool in the real physics world, and where a jump's coin goes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameState.h"
#include "gameplay/CoinPlacement.h"
#include "gameplay/LevelLayers.h"
#include "gameplay/Pickup.h"
#include "support/GameFixture.h"

namespace {

using engine::Vec3;

class CoinsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = zdtest::MakeGame();
    zdtest::RunFrames(*game, 3);
    gs = game->gameState;
    gs->soundOn = false;
  }
  // A floating ball of the given layer, already where the coin will be.
  engine::GameObject* Ball(const Vec3& pos, int layer, const std::string& tag = "Body") {
    auto* go = game->scene().CreateObject(tag);
    go->tag = tag;
    go->layer = layer;
    go->SetLocalPosition(pos);
    go->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    go->AddComponent<engine::SphereCollider>()->SetRadius(0.1f);
    return go;
  }
  Pickup* PlacedCoin() {
    for (Pickup* p : gs->play.pickups.items)
      if (p && p->active) return p;
    return nullptr;
  }

  std::unique_ptr<MainScene> game;
  GameState* gs = nullptr;
};

TEST_F(CoinsTest, TwoCollidersEnteringInOneStepPayOnce) {
  const Vec3 at(3, 2, 3);
  // Hand and head of the character both inside the coin when it appears.
  Ball(at + Vec3(0.2f, 0, 0), level_layers::kPlayer, "Body");
  Ball(at - Vec3(0.2f, 0, 0), level_layers::kPlayer, "Head");
  int coins = gs->coinsCount;
  gs->play.pickups.Clear();
  gs->play.pickups.Add(at);
  Pickup* coin = PlacedCoin();
  ASSERT_NE(coin, nullptr);
  ASSERT_NE(coin->sphereCollider.get(), nullptr) << "the coin template carries its trigger";
  zdtest::RunFrames(*game, 2);
  EXPECT_EQ(gs->play.results.coinsPicked, 5);
  EXPECT_EQ(gs->coinsCount, coins + 5);
  EXPECT_FALSE(coin->active);
  EXPECT_TRUE(coin->pickingUp());
  EXPECT_FALSE(coin->model->activeSelf());
  EXPECT_TRUE(coin->particles->activeSelf());
  EXPECT_FALSE(coin->sphereCollider->IsInWorld());
  // A second report of the same step (or any later one) pays nothing either.
  coin->OnTriggerEnter(*game->scene().Find("Body")->GetComponent<engine::Collider>());
  EXPECT_EQ(gs->play.results.coinsPicked, 5);
  // After a second the coin goes back to the pool; placing it again makes it whole.
  zdtest::RunFrames(*game, 62);
  EXPECT_FALSE(coin->gameObject()->activeSelf());
  gs->play.pickups.Add(Vec3(30, 2, 30));
  EXPECT_TRUE(coin->active);
  EXPECT_FALSE(coin->pickingUp());
  EXPECT_TRUE(coin->model->activeSelf());
}

TEST_F(CoinsTest, CollidersOutsideThePlayerLayersAreIgnored) {
  const Vec3 at(-3, 2, 3);
  Ball(at, level_layers::kProps, "Untagged");
  gs->play.pickups.Clear();
  gs->play.pickups.Add(at);
  zdtest::RunFrames(*game, 3);
  ASSERT_NE(PlacedCoin(), nullptr);
  EXPECT_EQ(gs->play.results.coinsPicked, 0);
}

TEST_F(CoinsTest, PlacementLiesOnTheArcFromAboveTheStartTowardsZoneZero) {
  auto* start = game->scene().CreateObject("Start");
  start->SetLocalPosition(Vec3(1, 4, 0));
  const Vec3 zone0(1, 0, 6);
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    engine::Random draw(seed), replay(seed);
    Vec3 p = coin_placement::Position(*start, zone0, draw);
    float v = replay.Range(0.0f, 1.0f);
    float t = v > 0.5f ? replay.Range(0.2f, 0.4f) : replay.Range(0.5f, 0.8f);
    EXPECT_TRUE((t >= 0.2f && t <= 0.4f) || (t >= 0.5f && t <= 0.8f));
    Vec3 s(1, 7, 0);
    Vec3 expected = s + t * (zone0 - s) + std::sin(t * engine::kPi) * 2.0f * Vec3(0, 0, 1);
    EXPECT_NEAR(glm::length(p - expected), 0.0f, 1e-4f) << seed;
  }
  // Placing clears the pool first: only the last reset's coin stays.
  engine::Random rng(9);
  coin_placement::Place(gs->play.pickups, *start, zone0, rng);
  coin_placement::Place(gs->play.pickups, *start, zone0, rng);
  int placed = 0;
  for (Pickup* p : gs->play.pickups.items) placed += p && p->active ? 1 : 0;
  EXPECT_EQ(placed, 1);
}

TEST_F(CoinsTest, WithEveryCoinOutPlacingDoesNothing) {
  gs->play.pickups.Clear();
  for (int i = 0; i < GameState::pickupCount; ++i) gs->play.pickups.Add(Vec3(float(i) * 3, 50, 0));
  std::vector<Vec3> before;
  for (Pickup* p : gs->play.pickups.items) before.push_back(p->gameObject()->position());
  gs->play.pickups.Add(Vec3(0, 80, 0));
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(gs->play.pickups.items[i]->gameObject()->position(), before[i]);
}

}  // namespace
