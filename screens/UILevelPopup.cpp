/*
 * Drives the level pop-up from the map button that fills it to the loading of the level. Prepare
 * runs first: it copies the button's ids and builds the challenge rows. OnEnable then looks the
 * level up by levelId and chooses between the live camera view and a still picture. ButtonPlay
 * takes the energy and, directly or after the icon's flight, reaches TweenPlayComplete, which
 * stores the selection and loads the location. ButtonClose hides the view again and gives the map
 * its scrolling back.
 */
#include "screens/UILevelPopup.h"

#include <filesystem>

#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/text/Localization.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIClone.h"
#include "engine/ui/UITweens.h"
#include "engine/render/Camera.h"
#include "screens/ScreenHost.h"
#include "gameplay/CameraPreview.h"
#include "gameplay/Jump.h"
#include "screens/GameUI.h"
#include "screens/LevelRules.h"
#include "screens/UIChallenge.h"
#include "screens/UIDialogue.h"
#include "screens/UILevel.h"
#include "screens/UIMainMenu.h"
#include "screens/UIObjects.h"
#include "screens/UIScroll.h"

namespace {

using uiobjects::SpriteAt;

// White leaves a sprite's own colours unchanged, so only pirate-world levels are tinted.
engine::Vec4 KindTint(const Data::Level& level) {
  GameUI& ui = GameUI::Current();
  if (level.type == levelType::PirateWorld) return ui.pirateWorldDialogueColor;
  return engine::Vec4(1);
}

using uiobjects::SetObj;

// Whether the sprite `_name` was authored (assets/sprites/<name>.png). Names that would leave the
// sprite folder are never there.
bool SpriteAuthored(const std::string& _name) {
  if (_name.empty() || _name.front() == '/' || _name.find("..") != std::string::npos ||
      _name.find('\\') != std::string::npos)
    return false;
  namespace fs = std::filesystem;
  // With the default folder, "LevelPreviewImages/1_0_a" is looked for at
  // assets/sprites/LevelPreviewImages/1_0_a.png.
  const fs::path p = fs::path(engine::Config::Global().GetString("paths.assets", "assets")) / "sprites" / (_name + ".png");
  std::error_code ec;
  // The error_code overload makes a failed lookup count as "not authored" instead of throwing.
  return fs::is_regular_file(p, ec);
}

// Looked up by uid at each use rather than kept as a pointer; callers have to check for null.
Data::Level* LevelOf(const std::string& uid) {
  Data& data = GameUI::Current().content();
  return data.GetLevel(uid);
}

}  // namespace

void UILevelPopup::ReadFields(const engine::FieldReader& f) {
  auto text = [&](const char* name, engine::Ref<engine::Text>& out) {
    if (f.Has(name)) out.Reset(f.ComponentRef<engine::Text>(name));
  };
  auto image = [&](const char* name, engine::Ref<engine::Image>& out) {
    if (f.Has(name)) out.Reset(f.ComponentRef<engine::Image>(name));
  };
  text("numberText", numberText);
  text("bestScoreText", bestScoreText);
  text("multiJumpText", multiJumpText);
  buttonClose.Reset(f.Object("buttonClose"));
  buttonPlay.Reset(f.Object("buttonPlay"));
  uiChallenge.Reset(f.Object("uiChallenge"));
  challengesHolder.Reset(f.Object("challengesHolder"));
  cameraPreview.Reset(f.Object("cameraPreview"));
  cameraImage.Reset(f.Object("cameraImage"));
  if (f.Has("levelTypeSprites")) levelTypeSprites = f.Strings("levelTypeSprites");
  if (f.Has("levelTypeBgSprites")) levelTypeBgSprites = f.Strings("levelTypeBgSprites");
  if (f.Has("levelTypeChallengeBgSprites")) levelTypeChallengeBgSprites = f.Strings("levelTypeChallengeBgSprites");
  image("levelTypeIcon", levelTypeIcon);
  image("levelTypeBg", levelTypeBg);
  image("previewImage", previewImage);
  textPlay.Reset(f.Object("textPlay"));
  textLoading.Reset(f.Object("textLoading"));
  playText.Reset(f.Object("playText"));
  energyValueText.Reset(f.Object("energyValueText"));
  energyImage.Reset(f.Object("energyImage"));
  previewTexture = f.String("previewTexture", previewTexture);
  if (f.Has("previewSize")) {
    const std::vector<float> s = f.Floats("previewSize");
    // A side below 1 px is refused because these numbers become the render target's size. After a
    // bad value the earlier previewSize stays in place.
    if (s.size() == 2 && s[0] >= 1 && s[1] >= 1) previewSize = engine::Vec2(s[0], s[1]);
    else f.Fail("previewSize", "expected [width, height] of at least 1 px");
  }
}

// Builds a camera that draws into the texture named `_texture`. Fractions of a pixel are cut off:
// 512.9 gives 512. It is returned inactive, so the caller decides when it runs, and the caller
// also has to destroy it.
engine::GameObject* MakePreviewCamera(engine::Scene& _scene, const std::string& _name, const std::string& _texture,
                                      const engine::Vec2& _size) {
  engine::GameObject* cam = _scene.CreateObject(_name);
  auto* c = cam->AddComponent<engine::Camera>();
  c->targetTexture = _texture;
  c->targetWidth = static_cast<int>(_size.x);
  c->targetHeight = static_cast<int>(_size.y);
  c->fieldOfView = 50.0f;
  cam->AddComponent<CameraPreview>();
  cam->SetActive(false);
  return cam;
}

void UILevelPopup::Awake() {
  if (auto* img = previewImage.get()) {
    // Kept before OnEnable first overwrites them, as they are what a level without its own picture
    // falls back to.
    layoutPreviewSprite_ = img->sprite;
    layoutPreviewColor_ = img->color;
  }
  // The image and the preview camera meet only through this texture name. A camera supplied by the
  // layout is not given the name here, so it must already draw into the same texture.
  if (auto* o = cameraImage.get())
    if (auto* raw = o->GetComponent<engine::RawImage>()) raw->texture = previewTexture;
  // ownPreviewCamera_ marks the camera as made here; OnDestroy destroys that one and leaves a
  // camera from the layout alone.
  if (!cameraPreview) {
    ownPreviewCamera_.Reset(MakePreviewCamera(scene(), "LevelPopupPreviewCamera", previewTexture, previewSize));
    cameraPreview = ownPreviewCamera_;
  }
  if (auto* b = buttonPlay ? buttonPlay->GetComponent<engine::Button>() : nullptr)
    b->onClick.AddListener([this] { ButtonPlay(); });
  if (auto* b = buttonClose ? buttonClose->GetComponent<engine::Button>() : nullptr)
    b->onClick.AddListener([this] { ButtonClose(); });
}

std::string UILevelPopup::PreviewSprite(int _locationId, int _sublocationId, const std::string& _levelId) {
  return "LevelPreviewImages/" + std::to_string(_locationId) + "_" + std::to_string(_sublocationId) + "_" + _levelId;
}

void UILevelPopup::SetInteractable(bool _on) {
  for (const auto* o : {&buttonPlay, &buttonClose})
    if (auto* b = *o ? (*o)->GetComponent<engine::Button>() : nullptr) b->interactable = _on;
}

// A missing play button, or one without a Button, counts as interactable, so the Back key can
// still close the pop-up.
bool UILevelPopup::PlayInteractable() const {
  auto* b = buttonPlay ? buttonPlay->GetComponent<engine::Button>() : nullptr;
  return !b || b->interactable;
}

// Must run before the dialog is enabled. It also undoes what an earlier play left behind:
// ButtonPlay switched the buttons off and TweenPlayComplete swapped the play text for the loading
// text.
void UILevelPopup::Prepare(const UILevel& _button, const Data::Level& _level) {
  levelNumber = _button.levelNumber;
  levelId = _button.levelId;
  levelIndex = _button.levelIndex;
  locationId = _button.locationId;
  sublocationId = _button.sublocationId;
  starImages = _button.starImages;
  SetInteractable(true);
  SetObj(textPlay, true);
  SetObj(textLoading, false);
  // The index counts from 0 and the label from 1: index 0 is shown as 1.
  if (auto* t = numberText.get()) t->SetParameter("VALUE", std::to_string(levelIndex + 1));
  if (auto* t = bestScoreText.get()) t->SetParameter("VALUE", std::to_string(_level.highscore));
  SetObj(uiChallenge, false);
  // Off until OnEnable has found out whether the level's content is there to be filmed.
  SetObj(cameraPreview, false);
  BuildChallenges(_level);
}

void UILevelPopup::BuildChallenges(const Data::Level& _level) {
  ClearChallenges();
  engine::GameObject* tmpl = uiChallenge.get();
  if (!tmpl) return;
  engine::GameObject* holder = challengesHolder ? challengesHolder.get() : gameObject();
  auto& terms = engine::Localization::Global();
  // Entry 0 is the background for a single jump, entry 1 for every other kind of level.
  const size_t kind = _level.type == levelType::SingleJump ? 0 : 1;
  for (const auto& c : _level.challenges) {
    if (!c) continue;
    engine::GameObject* row = engine::UIClone(tmpl, holder);
    // Numbered by the rows built so far, so a null challenge leaves no gap: the names run
    // Challenge0, Challenge1 and on.
    row->SetName("Challenge" + std::to_string(challenges.size()));
    row->SetActive(true);
    if (auto* ch = row->GetComponent<UIChallenge>()) {
      if (auto* bg = ch->levelTypeChallengeBg.get()) {
        bg->sprite = SpriteAt(levelTypeChallengeBgSprites, kind);
        bg->color = KindTint(_level);
      }
      if (auto* t = ch->descriptionText.get()) {
        const ChallengeText text =
            ChallengeTextOf(*c, [&terms](const std::string& term) { return terms.Translate(term); });
        // Cleared first, so that a text without a value does not keep a parameter that came with
        // the template.
        t->params.clear();
        t->SetTerm(text.term);
        if (text.value) t->SetParameter("VALUE", *text.value);
        // Comes after the term and its value are set, because the fit depends on the final text.
        ch->FitDescription();
      }
      // A completed challenge takes entry 0 of starImages and an open one entry 1, from the list
      // copied off the map button.
      if (auto* s = ch->starImage.get()) s->sprite = c->completed ? SpriteAt(starImages, 0) : SpriteAt(starImages, 1);
    }
    challenges.emplace_back(row);
  }
}

void UILevelPopup::ClearChallenges() {
  for (auto& r : challenges)
    if (auto* o = r.get()) scene().Destroy(o);
  challenges.clear();
}

void UILevelPopup::OnEnable() {
  Data::Level* level = LevelOf(levelId);
  if (!level) return;
  GameUI& ui = GameUI::Current();
  // The first jump's start is what the camera looks at. A level with no jumps gives null, which
  // also rules out the live view below.
  engine::GameObject* start = !level->jumps.empty() && level->jumps[0] ? level->jumps[0]->start : nullptr;
  if (auto* cam = cameraPreview.get()) {
    if (auto* preview = cam->GetComponent<CameraPreview>()) {
      preview->target.Reset(start);
      preview->Reset();
    } else {
      engine::log::Error("UILevelPopup: the preview camera '{}' has no CameraPreview", cam->name());
    }
  }
  // Live when the level's content is the one loaded; ButtonClose hides it again.
  Data& data = GameUI::Current().content();
  engine::GameObject* content = data.currentLocation3DObject.get();
  // All conditions are needed: a start to look at, content that is loaded, and the same location
  // and sublocation. Content from another sublocation would show the wrong place.
  const bool live = start && content && data.currentLocation3DObject_locationId == level->location_id &&
                    data.currentLocation3DObject_sublocationId == level->sublocationId;
  if (live) {
    content->SetActive(true);
    if (ui.levelLight) ui.levelLight->SetActive(true);
  }
  // The camera with its image and the still picture exclude each other, so exactly one of the two
  // views is switched on.
  SetObj(cameraPreview, live);
  SetObj(cameraImage, live);
  if (auto* img = previewImage.get()) img->gameObject()->SetActive(!live);
  previewImageSprite = PreviewSprite(locationId, sublocationId, levelId);
  // A level without a picture of its own keeps the layout's picture and tint; its own shows as drawn.
  if (auto* img = previewImage.get()) {
    // A level's own picture is drawn in white, so the layout's tint does not colour it. Both
    // values are written each time, as the previous level may have used the other case.
    const bool own = SpriteAuthored(previewImageSprite);
    img->sprite = own ? previewImageSprite : layoutPreviewSprite_;
    img->color = own ? engine::Vec4(1) : layoutPreviewColor_;
  }
  if (auto* icon = levelTypeIcon.get()) {
    if (level->type == levelType::SingleJump) icon->sprite = SpriteAt(levelTypeSprites, 0);
    else if (level->type == levelType::ContinuousJump) icon->sprite = SpriteAt(levelTypeSprites, 1);
  }
  if (auto* bg = levelTypeBg.get()) {
    bg->sprite = SpriteAt(levelTypeBgSprites, level->type == levelType::SingleJump ? 0 : 1);
    bg->color = KindTint(*level);
  }
  if (auto* t = multiJumpText.get()) {
    if (level->type == levelType::PirateWorld) t->SetText(engine::Localization::Global().Translate("Pirate World"));
    else t->SetTerm(level->type == levelType::SingleJump ? "singlejump_level" : "multijump_level");
  }
  const bool useEnergy = GameUI::Current().host().UseEnergy();
  // The text moves 37 units left when the energy value and icon are shown with it, and returns to
  // 0 without them.
  if (auto* p = playText.get())
    if (auto* r = p->GetComponent<engine::RectTransform>()) r->SetAnchoredX(useEnergy ? -37.0f : 0.0f);
  SetObj(energyValueText, useEnergy);
  SetObj(energyImage, useEnergy);
}

void UILevelPopup::OnDestroy() {
  if (auto* cam = ownPreviewCamera_.get()) scene().Destroy(cam);
}

// The Back key follows the buttons' state: once ButtonPlay has switched them off, the pop-up
// cannot be closed in the middle of the energy flight.
void UILevelPopup::Update() {
  if (input && input->KeyDown(engine::Key::Back) && PlayInteractable()) ButtonClose();
}

// The lock is checked before the energy is taken, so a locked level costs nothing.
void UILevelPopup::ButtonPlay() {
  GameUI& ui = GameUI::Current();
  Data::Level* level = LevelOf(levelId);
  if (!level || !level->unlocked) {
    ui.ShowLevelLockedDialogue();
    return;
  }
  if (!ui.TakePlayEnergy()) {
    // The rows and the pop-up go first, so the energy dialogue does not open on top of them.
    ClearChallenges();
    GameUI::CloseDialog(gameObject());
    SetMapScrolling(false);
    ui.ShowNotEnoughEnergyDialogue("rewarded-popup-map");
    return;
  }
  // Switched off before the flight starts, as a second press during it would take energy again.
  SetInteractable(false);
  if (!ui.host().UseEnergy()) {
    TweenPlayComplete();
    return;
  }
  ui.RefreshCurrency();
  engine::GameObject* icon = ui.currency().EnergyIcon();
  // With no icon to copy or no button to fly to, the flight is skipped but the level still starts.
  if (!icon || !buttonPlay) {
    TweenPlayComplete();
    return;
  }
  namespace tw = engine::tween;
  engine::GameObject* copy = engine::UIClone(icon, gameObject(), true);
  copy->SetActive(true);
  energyIcon_.Reset(copy);
  // The copy flies to the play button in 0.5 s while growing to 2, then swells to 5 and fades
  // within 0.2 s. The end of that last swell, 0.7 s after the press, starts the level.
  tw::Move(copy, buttonPlay->position(), 0.5f).SetEase(engine::Ease::OutCubic);
  tw::Scale(copy, 2.0f, 0.5f);
  tw::Scale(copy, 5.0f, 0.2f).SetDelay(0.5f).OnComplete([this] { TweenPlayComplete(); });
  if (auto* img = copy->GetComponent<engine::Image>()) tw::Fade(img, 0.0f, 0.2f).SetDelay(0.5f);
}

// Also called directly when there was no flight; energyIcon_ is then empty and nothing is
// destroyed.
void UILevelPopup::TweenPlayComplete() {
  if (auto* icon = energyIcon_.get()) scene().Destroy(icon);
  energyIcon_.Reset();
  SetObj(textPlay, false);
  SetObj(textLoading, true);
  Data& data = GameUI::Current().content();
  data.selectedLocationId = locationId;
  data.selectedSublocationId = sublocationId;
  // From counting by 1 to counting by 0: level 3 of its location is selected as index 2.
  data.selectedLevelIndex = levelNumber - 1;
  data.selectedJumpIndex = 0;
  GameUI& ui = GameUI::Current();
  if (UIMainMenu* map = ui.mainMenu()) {
    // The map counts its buttons over every band, which the level's own index does not when a
    // location before it is not on the map.
    const int onMap = map->MapIndexOf(levelId);
    // A level without a button on the map gives a negative index, and its index over the whole
    // game is used instead.
    map->selectedLevelIndex = onMap >= 0 ? onMap : levelIndex;
    map->selectedLocationId = locationId;
    map->selectedSublocationId = sublocationId;
  }
  // Asked only after the selection above is stored, so that it concerns the level just chosen.
  Data::Level* current = data.GetCurrentLevel();
  if (current && current->unlocked) {
    // The pop-up is left open here with its loading text showing and its buttons off.
    ui.LoadLocation(locationId, sublocationId, levelId);
    return;
  }
  // Reached when the selection leads to no unlocked level: the pop-up is taken down before the
  // locked dialogue appears.
  GameUI::CloseDialog(gameObject());
  SetObj(cameraPreview, false);
  ClearChallenges();
  ui.ShowLevelLockedDialogue();
}

void UILevelPopup::ButtonClose() {
  Data& data = GameUI::Current().content();
  // The content is hidden and not destroyed, so the next OnEnable can show it live again if the
  // location still matches.
  if (data.currentLocation3DObject) data.currentLocation3DObject->SetActive(false);
  GameUI& ui = GameUI::Current();
  if (ui.levelLight) ui.levelLight->SetActive(false);
  SetObj(cameraPreview, false);
  ClearChallenges();
  GameUI::CloseDialog(gameObject());
  if (UIMainMenu* map = ui.mainMenu())
    if (map->uiScroll) {
      // Counterpart of the SetMapScrolling(false) made by the level button's press; without it the
      // map would stay still after closing.
      map->uiScroll->SetEnabled(true);
      map->uiScroll->canScroll = true;
    }
}
