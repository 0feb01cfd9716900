#pragma once
// One challenge row of the level pop-up and the game-over screen; they fill it.
//
// Layout block: {"type": "UIChallenge", "descriptionText": "Text", "starImage": "Star",
//                "coinsHolder": "Coins", "coinImage": "Coins/Coin", "levelTypeChallengeBg": ""}
#include "engine/scene/Object.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

class UIChallenge : public engine::UIBehaviour {
 public:
  ZD_UI_CLONEABLE(UIChallenge)
  engine::Ref<engine::Text> descriptionText;
  engine::Ref<engine::Image> starImage;
  engine::Ref<engine::GameObject> coinsHolder, coinImage;
  engine::Ref<engine::Image> levelTypeChallengeBg;

  // Sizes the description to its box, once its text is set: the row's own font size when it
  // fits on one line, else smaller or on two lines, so a long text never runs under the coin.
  void FitDescription();

  void ReadFields(const engine::FieldReader& f) override;
  void RemapReferences(const engine::CloneMap& map) override;
};
