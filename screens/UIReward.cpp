/*
 * Displays one star road station and passes its claim upwards. The layout fills a template,
 * RemapReferences points a clone at its own nodes, and SetImage and SetState then switch nodes and
 * sprites to match the reward and progress. A tap goes through ButtonClaim to the enclosing
 * UIStarRoad; the station does not change its own state.
 */
#include "screens/UIReward.h"

#include <cassert>
#include <iterator>

#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "screens/UIStarRoad.h"

namespace {

void ShowPart(const engine::Ref<engine::GameObject>& _o, bool _on) {
  if (auto* o = _o.get()) o->SetActive(_on);
}
// Switches the object that carries the text, not the text component.
void ShowPart(const engine::Ref<engine::Text>& _t, bool _on) {
  if (auto* t = _t.get()) t->gameObject()->SetActive(_on);
}
// An index past the list leaves the present sprite in place.
void SetSprite(const engine::Ref<engine::Image>& _img, const std::vector<std::string>& _sprites, size_t _index) {
  if (auto* img = _img.get(); img && _index < _sprites.size()) img->sprite = _sprites[_index];
}

}  // namespace

void UIReward::ReadFields(const engine::FieldReader& f) {
  id = f.Int("id", id);
  auto text = [&f](const char* name, engine::Ref<engine::Text>& out) { out.Reset(f.ComponentRef<engine::Text>(name)); };
  text("starCountText", starCountText);
  text("starCountUnlockedText", starCountUnlockedText);
  text("rewardNameText", rewardNameText);
  text("rewardValueText", rewardValueText);
  headImage.Reset(f.Object("headImage"));
  torsoImage.Reset(f.Object("torsoImage"));
  legsImage.Reset(f.Object("legsImage"));
  fullBodyImage.Reset(f.Object("fullBodyImage"));
  energyImage.Reset(f.Object("energyImage"));
  coinsImage.Reset(f.Object("coinsImage"));
  bonesImage.Reset(f.Object("bonesImage"));
  backgroundImage.Reset(f.ComponentRef<engine::Image>("backgroundImage"));
  starCountBackgroundImage.Reset(f.ComponentRef<engine::Image>("starCountBackgroundImage"));
  backgroundImages = f.Strings("backgroundImages");
  starCountBackgroundImages = f.Strings("starCountBackgroundImages");
  if (backgroundImages.size() != 3) f.Fail("backgroundImages", "needs 3 sprites: locked, reached, collected");
  if (starCountBackgroundImages.size() != 2) f.Fail("starCountBackgroundImages", "needs 2 sprites: locked, reached");
  collectedCheckImage.Reset(f.Object("collectedCheckImage"));
  claimButton.Reset(f.Object("claimButton"));
  claimArrow.Reset(f.Object("claimArrow"));
}

// Without this a clone would go on switching the template's nodes. A new Ref field must be added
// here too.
void UIReward::RemapReferences(const engine::CloneMap& m) {
  for (auto* r : {&starCountText, &starCountUnlockedText, &rewardNameText, &rewardValueText}) r->Reset(m.Map(r->get()));
  for (auto* r : {&headImage, &torsoImage, &legsImage, &fullBodyImage, &energyImage, &coinsImage, &bonesImage,
                  &collectedCheckImage, &claimButton, &claimArrow})
    r->Reset(m.Map(r->get()));
  backgroundImage.Reset(m.Map(backgroundImage.get()));
  starCountBackgroundImage.Reset(m.Map(starCountBackgroundImage.get()));
}

void UIReward::Awake() {
  if (auto* o = claimButton.get())
    if (auto* b = o->GetComponent<engine::Button>()) b->onClick.AddListener([this] { ButtonClaim(); });
}

void UIReward::ButtonClaim() {
  // The road is found through the parents, so a station must sit below one; id tells it which
  // station was tapped.
  UIStarRoad* road = gameObject()->GetComponentInParent<UIStarRoad>();
  assert(road && "a station outside its star road");
  road->Claim(id);
}

void UIReward::SetImage(starRoadReward _reward) {
  // Indexed by the numeric value of starRoadReward, so the order must match the enum: 0 shows
  // coins, 1 the head, 6 bones. A value outside the array leaves all seven hidden.
  const engine::Ref<engine::GameObject>* icons[] = {&coinsImage, &headImage, &torsoImage, &legsImage,
                                                    &fullBodyImage, &energyImage, &bonesImage};
  for (const auto* icon : icons) ShowPart(*icon, false);
  const auto k = static_cast<size_t>(_reward);
  if (k < std::size(icons)) ShowPart(*icons[k], true);
}

void UIReward::SetState(starroad::StationState _state) {
  using S = starroad::StationState;
  state_ = _state;
  // Everything that depends on the state is hidden first, so a station can go from any state to
  // any other.
  ShowPart(collectedCheckImage, false);
  ShowPart(claimButton, false);
  ShowPart(claimArrow, false);
  ShowPart(starCountText, false);
  ShowPart(starCountUnlockedText, false);
  const bool reached = _state != S::Ahead;
  ShowPart(reached ? starCountUnlockedText : starCountText, true);
  if (_state == S::Claimable) {
    ShowPart(claimButton, true);
    ShowPart(claimArrow, true);
  }
  if (_state == S::Collected) ShowPart(collectedCheckImage, true);
  SetSprite(starCountBackgroundImage, starCountBackgroundImages, reached ? 1 : 0);
  // Ahead gives 0, Claimable 1 and Collected 2, the order that ReadFields names for the sprites.
  SetSprite(backgroundImage, backgroundImages, _state == S::Collected ? 2 : reached ? 1 : 0);
}
