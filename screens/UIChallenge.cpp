/*
 * Binds a challenge row's layout references, carries them over to clones, and shrinks the
 * description to fit its card.
 */
#include "screens/UIChallenge.h"

#include <cassert>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/UIChallengeText.h"

void UIChallenge::FitDescription() {
  engine::Text* text = descriptionText.get();
  assert(text && "a challenge row has a description text");
  auto* box = text->gameObject()->GetComponent<engine::RectTransform>();
  auto* row = gameObject()->GetComponent<engine::RectTransform>();
  assert(box && row && "a challenge row and its text are laid out");
  challenge_text::CardLimits limits;
  limits.textWidth = box->sizeDelta().x;
  // The present font size serves as the upper limit and is then overwritten, so a second call
  // starts from the size already fitted.
  limits.maxFontSize = text->fontSize;
  limits.cardHeight = row->sizeDelta().y;
  text->fontSize = challenge_text::FitCard(text->Displayed(), limits).fontSize;
}

void UIChallenge::ReadFields(const engine::FieldReader& f) {
  if (f.Has("descriptionText")) descriptionText.Reset(f.ComponentRef<engine::Text>("descriptionText"));
  if (f.Has("starImage")) starImage.Reset(f.ComponentRef<engine::Image>("starImage"));
  coinsHolder.Reset(f.Object("coinsHolder"));
  coinImage.Reset(f.Object("coinImage"));
  if (f.Has("levelTypeChallengeBg")) levelTypeChallengeBg.Reset(f.ComponentRef<engine::Image>("levelTypeChallengeBg"));
}

// A clone's references still point into the source row until each is mapped to its counterpart. A
// new Ref field needs a line here too, or the clone would go on using the source's object.
void UIChallenge::RemapReferences(const engine::CloneMap& map) {
  descriptionText.Reset(map.Map(descriptionText.get()));
  starImage.Reset(map.Map(starImage.get()));
  coinsHolder.Reset(map.Map(coinsHolder.get()));
  coinImage.Reset(map.Map(coinImage.get()));
  levelTypeChallengeBg.Reset(map.Map(levelTypeChallengeBg.get()));
}
