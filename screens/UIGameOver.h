#pragma once
// The game-over screen.
//
// Placeholder for the game-over work: only what the screen machine calls is here (Show,
// CleanupGif, the live preview). The results, the challenge rows, the coin flights, the buttons
// and the replay are to be filled in with the screen.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class GameObject;
}

class UIGameOver : public engine::Component {
 public:
  engine::Ref<engine::GameObject> cameraPreview;

  void Show() {}
  void CleanupGif() {}

  void ReadFields(const engine::FieldReader& f) override;
};
