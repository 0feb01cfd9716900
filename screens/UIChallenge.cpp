/*
 * Fills the row's references from the layout block and, when the row is cloned, points them at the
 * clone's own parts.
 */
#include "screens/UIChallenge.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

void UIChallenge::ReadFields(const engine::FieldReader& f) {
  if (f.Has("descriptionText")) descriptionText.Reset(f.ComponentRef<engine::Text>("descriptionText"));
  if (f.Has("starImage")) starImage.Reset(f.ComponentRef<engine::Image>("starImage"));
  coinsHolder.Reset(f.Object("coinsHolder"));
  coinImage.Reset(f.Object("coinImage"));
  if (f.Has("levelTypeChallengeBg")) levelTypeChallengeBg.Reset(f.ComponentRef<engine::Image>("levelTypeChallengeBg"));
}

// Without this step a cloned row would go on holding the template's text and images, and filling
// it would change the template.
void UIChallenge::RemapReferences(const engine::CloneMap& map) {
  descriptionText.Reset(map.Map(descriptionText.get()));
  starImage.Reset(map.Map(starImage.get()));
  coinsHolder.Reset(map.Map(coinsHolder.get()));
  coinImage.Reset(map.Map(coinImage.get()));
  levelTypeChallengeBg.Reset(map.Map(levelTypeChallengeBg.get()));
}
