/*
 * Fills the end-of-level screen and handles the ways out of it. Show clears what the last showing
 * left, picks the replay or a live camera view, draws one of three results by level type (pirate
 * run, versus, or normal with challenge rows), then asks the host to restart the level and saves
 * the profile. The results therefore have to be read before that last step. Restart spends energy
 * and may wait for an icon flight before entering the game state, while Home, Next and Claim all
 * go through Leave to the main menu. Delayed tweens outlive the call that starts them, so they
 * check a serial number, a Ref or the screen state before acting.
 */
#include "screens/UIGameOver.h"

#include <algorithm>

#include "content/BalanceLedger.h"
#include "content/Data.h"
#include "content/DataRecords.h"
#include "content/Economy.h"
#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/text/Localization.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ParticleEmitter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIClone.h"
#include "engine/ui/UITweens.h"
#include "content/PlayerProfile.h"
#include "gameplay/PlayContext.h"
#include "screens/ScreenHost.h"
#include "screens/ScreenState.h"
#include "gameplay/CameraPreview.h"
#include "gameplay/CharacterBounds.h"
#include "gameplay/GamePlayer.h"
#include "gameplay/Jump.h"
#include "screens/GameOverRules.h"
#include "screens/GameUI.h"
#include "screens/LevelRules.h"
#include "screens/UIChallenge.h"
#include "screens/UIGameOverReplay.h"
#include "screens/UILevelPopup.h"
#include "screens/UIMainMenu.h"
#include "screens/UIObjects.h"
#include "services/SoundManager.h"

namespace {

namespace tw = engine::tween;

using uiobjects::SetObj;

// Switches the text's whole object, whereas SetEnabled, used elsewhere here, touches only the
// component. An unbound ref is skipped, as in the other small setters below.
void SetTextObj(const engine::Ref<engine::Text>& _t, bool _on) {
  if (auto* t = _t.get()) t->gameObject()->SetActive(_on);
}

void SetInteractable(const engine::Ref<engine::GameObject>& _r, bool _on) {
  if (auto* o = _r.get())
    if (auto* b = o->GetComponent<engine::Button>()) b->interactable = _on;
}

// Moves the object sideways only; its y is read back and kept, so the layout still decides the
// height.
void SetX(const engine::Ref<engine::GameObject>& _r, float _x) {
  if (auto* o = _r.get())
    if (auto* r = o->GetComponent<engine::RectTransform>()) r->SetAnchoredPosition({_x, r->anchoredPosition().y});
}

// For literal or already translated text. The term is emptied first, so the component does not
// keep a term beside text that did not come from it; SetTerm is the counterpart for terms.
void SetText(const engine::Ref<engine::Text>& _t, const std::string& _s) {
  if (auto* t = _t.get()) {
    t->term.clear();
    t->SetText(_s);
  }
}

void SetTerm(const engine::Ref<engine::Text>& _t, const std::string& _term) {
  if (auto* t = _t.get()) t->SetTerm(_term);
}

using uiobjects::SpriteAt;

// Maps the clip name a CoinFlight carries to the loaded clip. An unknown name gets the first win
// sound, which is also the answer for that clip's own name.
engine::ClipPtr WinClip(const SoundManager& _s, const std::string& _name) {
  if (_name == "sfx_winScreen2") return _s.sfx_winScreen2;
  if (_name == "sfx_winScreen3") return _s.sfx_winScreen3;
  if (_name == "sfx_winScreen4") return _s.sfx_winScreen4;
  if (_name == "sfx_winScreen5") return _s.sfx_winScreen5;
  return _s.sfx_winScreen1;
}

// A named icon of the currency bar (its coin or energy icon), when the bar is there.
engine::GameObject* CurrencyIcon(const char* _name) {
  GameUI& ui = GameUI::Current();
  engine::GameObject* bar = ui.UICurrency.get();
  return bar ? bar->FindInDescendants(_name) : nullptr;
}

// Binds one layout reference. A name the layout does not give leaves the ref as it was. GameObject
// needs its own branch because it is the holder of components and not one itself, so GetComponent
// cannot fetch it.
template <typename T>
void ReadRef(const engine::FieldReader& f, const char* _name, engine::Ref<T>& _out) {
  if (auto* o = f.Object(_name)) {
    if constexpr (std::is_same_v<T, engine::GameObject>) _out.Reset(o);
    else _out.Reset(o->GetComponent<T>());
  }
}

}  // namespace

void UIGameOver::ReadFields(const engine::FieldReader& f) {
  // Each pair ties a layout field name to the member it fills. The pairs hold pointers, so ReadRef
  // writes straight into this object. A new reference needs a row here, in this table for objects
  // or in the next for texts, or it stays unbound.
  for (auto [name, ref] : std::initializer_list<std::pair<const char*, ObjRef*>>{
           {"uiChallenge", &uiChallenge}, {"challengesHolder", &challengesHolder},
           {"tutorialChallengesHolder", &tutorialChallengesHolder}, {"buttonRestart", &buttonRestart},
           {"buttonHome", &buttonHome}, {"buttonNext", &buttonNext}, {"tutorialPanel", &tutorialPanel},
           {"tutorialNextHand", &tutorialNextHand}, {"clipPlayer", &clipPlayer}, {"replayPreview", &replayPreview},
           {"shareButton", &shareButton}, {"cameraPreview", &cameraPreview}, {"previewImage", &previewImage},
           {"tryAgainText", &tryAgainText}, {"energyValueText", &energyValueText}, {"energyImage", &energyImage},
           {"normalLevelinfo", &normalLevelinfo}, {"pirateWorldInfo", &pirateWorldInfo},
           {"pirateInfoButtonHome", &pirateInfoButtonHome}, {"pirateInfoButtonWatchAd", &pirateInfoButtonWatchAd},
           {"pirateInfoButtonClaim", &pirateInfoButtonClaim}, {"pirateInfoChestImage", &pirateInfoChestImage},
           {"pirateCoinImage", &pirateCoinImage}, {"pirateEnergyImage", &pirateEnergyImage},
           {"prizeBodyPartCharacter", &prizeBodyPartCharacter}, {"coinTarget", &coinTarget}})
    ReadRef(f, name, *ref);
  for (auto [name, ref] : std::initializer_list<std::pair<const char*, TextRef*>>{
           {"numberText", &numberText}, {"infoText", &infoText}, {"goldScoreText", &goldScoreText},
           {"goldCollectedText", &goldCollectedText}, {"bonesText", &bonesText}, {"scoreText", &scoreText},
           {"bestScoreText", &bestScoreText}, {"pirateFailedInfoText", &pirateFailedInfoText},
           {"pirateSuccessInfoText", &pirateSuccessInfoText}, {"giftValueText", &giftValueText},
           {"characterText", &characterText}})
    ReadRef(f, name, *ref);
  ReadRef(f, "levelTypeBg", levelTypeBg);
  ReadRef(f, "InfoBg", InfoBg);
  ReadRef(f, "giftParticleSystem", giftParticleSystem);
  // Replaced only when the layout names the field, so the built-in list survives otherwise.
  // BuildChallengeRows takes entry 0 for a completed challenge and entry 1 for an open one.
  if (f.Has("starImages")) starImages = f.Strings("starImages");
  previewTexture = f.String("previewTexture", previewTexture);
  if (f.Has("previewSize")) {
    const std::vector<float> s = f.Floats("previewSize");
    // Needs exactly two numbers, both at least 1: [512, 256] gives a 512 by 256 preview, while
    // [512] or [0, 256] ends in Fail.
    if (s.size() == 2 && s[0] >= 1 && s[1] >= 1) previewSize = engine::Vec2(s[0], s[1]);
    else f.Fail("previewSize", "expected [width, height] of at least 1 px");
  }
}

// Runs on the bound references, so ReadFields must have come first. A button that is unbound, or
// an object without a Button component, gets no listener.
void UIGameOver::Awake() {
  const std::pair<ObjRef*, void (UIGameOver::*)()> binds[] = {
      {&buttonRestart, &UIGameOver::ButtonRestart}, {&buttonHome, &UIGameOver::ButtonHome},
      {&buttonNext, &UIGameOver::ButtonNext}, {&pirateInfoButtonHome, &UIGameOver::ButtonHome},
      {&pirateInfoButtonClaim, &UIGameOver::ButtonClaimPirateWorldPrize}, {&shareButton, &UIGameOver::ExportMyGif},
      {&pirateInfoButtonWatchAd, &UIGameOver::ButtonWatchAd}};
  // The init-capture fn = fn is needed because a structured binding cannot be captured by its
  // plain name before C++20.
  for (auto [ref, fn] : binds)
    if (auto* o = ref->get())
      if (auto* b = o->GetComponent<engine::Button>()) b->onClick.AddListener([this, fn = fn] { (this->*fn)(); });
  SetUpPreview();
}

// Destroys only the camera SetUpPreview made itself. One supplied by the layout never enters
// ownPreviewCamera_ and is left alone.
void UIGameOver::OnDestroy() {
  if (auto* cam = ownPreviewCamera_.get()) scene().Destroy(cam);
}

// Joins image and camera through the texture name: the camera is made with previewTexture and the
// image shows the same name. The image is set even when the layout brings its own camera, which is
// why the early return comes after it.
void UIGameOver::SetUpPreview() {
  if (auto* o = previewImage.get())
    if (auto* raw = o->GetComponent<engine::RawImage>()) raw->texture = previewTexture;
  if (cameraPreview) return;
  // Two refs to one camera: ownPreviewCamera_ records that it must be destroyed here, and
  // cameraPreview is what the rest of the code uses, whoever made it.
  ownPreviewCamera_.Reset(MakePreviewCamera(scene(), "GameOverPreviewCamera", previewTexture, previewSize));
  cameraPreview = ownPreviewCamera_;
}

// Tries the layout's own target, then the currency's coin icon, then a search of the bar by name.
// The result can be null, in which case the coin copy grows and fades where it is.
engine::GameObject* UIGameOver::CoinFlightTarget() const {
  if (auto* t = coinTarget.get()) return t;
  if (auto* icon = GameUI::Current().currency().CoinIcon()) return icon;
  return CurrencyIcon("CoinIcon");
}

void UIGameOver::Show() {
  // Raised before anything else so that coin flights still waiting from an earlier showing drop
  // out. A delay started under serial 3 finds 4 here and returns.
  ++showSerial_;
  ShowLevelTypeLook();
  SetObj(tutorialPanel, false);
  // Rows and coins are cloned afresh for each showing, so the old ones must go or they would pile
  // up. The refs can already be empty, since a flying coin destroys itself after 0.8 seconds.
  for (auto* list : {&challenges_, &tutorialChallenges_, &coinIcons_}) {
    for (auto& r : *list)
      if (auto* o = r.get()) scene().Destroy(o);
    list->clear();
  }
  // All four go off first; ShowReplayOrLiveView then turns on either the replay and share button
  // or the camera and its image.
  for (auto* o : {&shareButton, &replayPreview, &cameraPreview, &previewImage}) SetObj(*o, false);
  // Only ShowNormalResult switches the level number back on, so the pirate and versus results show
  // none.
  if (auto* t = numberText.get()) t->SetEnabled(false);
  ShowReplayOrLiveView();
  Data& data = GameUI::Current().content();
  const Data::Level* level = data.GetCurrentLevel();
  // Without a current level the screen falls back to the normal result, whose code copes with a
  // null level.
  const levelType kind = level ? level->type : levelType::SingleJump;
  if (kind == levelType::PirateWorld) {
    ShowPirateResult();
  } else if (kind == levelType::Multiplayer) {
    ShowVersusResult();
    SetObj(normalLevelinfo, true);
    SetObj(pirateWorldInfo, false);
    SetObj(buttonRestart, false);
    SetObj(buttonNext, false);
    SetObj(buttonHome, true);
    // ButtonRestart may have disabled Home during an earlier showing, and this branch does not
    // pass through SetButtons(true), so it is enabled by hand.
    SetInteractable(buttonHome, true);
  } else {
    ShowNormalResult();
  }
  GameUI& ui = GameUI::Current();
  ui.host().RestartLevel();
  ui.profile().SaveBase();
}

void UIGameOver::ShowLevelTypeLook() {
  Data& data = GameUI::Current().content();
  const Data::Level* level = data.GetCurrentLevel();
  GameUI& ui = GameUI::Current();
  const UILevelPopup* popup = ui.levelPopup();
  if (!level) return;
  // The sprite lists have two slots: 0 for a single jump, 1 for every other type, pirate world
  // included. A list too short for the slot leaves the present sprite in place.
  const size_t kind = level->type == levelType::SingleJump ? 0 : 1;
  if (auto* bg = levelTypeBg.get()) {
    if (popup && kind < popup->levelTypeBgSprites.size()) bg->sprite = popup->levelTypeBgSprites[kind];
    // Set in both cases, because the screen is reused and a pirate tint would otherwise stay on
    // for the next ordinary level.
    bg->color = level->type == levelType::PirateWorld ? ui.pirateWorldDialogueColor : engine::Vec4(1);
  }
  if (auto* bg = InfoBg.get())
    if (popup && kind < popup->levelTypeChallengeBgSprites.size()) bg->sprite = popup->levelTypeChallengeBgSprites[kind];
}

void UIGameOver::ShowReplayOrLiveView() {
  const GameUI& ui = GameUI::Current();
  // The replay needs all three: a recorder, the player's recording setting, and a clip. If one is
  // missing the live view is used and the share button stays hidden.
  if (replay && ui.profile().recordReplay && replay->HasClip()) {
    SetObj(replayPreview, true);
    SetObj(shareButton, true);
    if (auto* p = clipPlayer.get()) replay->Play(*p);
    return;
  }
  // The live view: the preview camera films the character's body where it lies, seen from the
  // jump's side, or the start of the current jump.
  const GamePlayer* racer = ui.play().localRacer;
  engine::GameObject* target = nullptr;
  if (!racer || !racer->characterObject())
    if (Jump* jump = GameUI::Current().content().GetCurrentJump()) target = jump->start;
  if (auto* cam = cameraPreview.get())
    if (auto* preview = cam->GetComponent<CameraPreview>()) {
      // With a character the camera follows the pelvis of its ragdoll, using the racer's rotation
      // for the viewing side. Otherwise it gets the fixed target and is reset after the target
      // changes. Either way it is set up before the object is switched on below.
      if (racer && racer->characterObject()) {
        preview->FollowBody(RagdollPelvis(racer->character), racer->gameObject()->rotation());
      } else {
        preview->target.Reset(target);
        preview->Reset();
      }
    }
  SetObj(cameraPreview, true);
  SetObj(previewImage, true);
}

// Covers the three buttons of the normal panel. The pirate panel's own buttons are not touched.
void UIGameOver::SetButtons(bool _interactable) {
  for (auto* b : {&buttonRestart, &buttonNext, &buttonHome}) SetInteractable(*b, _interactable);
}

void UIGameOver::ShowVersusResult() {
  const PlayContext& play = GameUI::Current().play();
  // Starting from 0 means that with no other racers the player is compared with 0. With rivals at
  // 900 and 1200 the comparison uses 1200.
  float best = 0;  // the best of the other racers
  for (const GamePlayer* cpu : play.cpuRacers) best = std::max(best, cpu->racerResults().jumpScore);
  const VersusResult r = VersusResultFor(play.results.jumpScore, best);
  SetTerm(infoText, r.headlineTerm);
  SetText(scoreText, r.numbers);
  if (auto* t = bestScoreText.get()) {
    t->SetTerm(kVersusScoresTerm);
    t->SetParameter("PLAYER", r.playerScore);
    t->SetParameter("CPU", r.cpuScore);
  }
}

void UIGameOver::ShowNormalResult() {
  GameUI& ui = GameUI::Current();
  const PlayerProfile& profile = ui.profile();
  Data& data = GameUI::Current().content();
  const Data::Level* level = data.GetCurrentLevel();
  SetObj(normalLevelinfo, true);
  SetObj(pirateWorldInfo, false);
  SetButtons(true);
  const bool newly = data.IsNextLevelNewlyUnlocked();
  // Whether the next level is unlocked, and whether that has just happened, decides which buttons
  // appear and at what x. The positions are applied each time because the same buttons are reused
  // with other arrangements.
  const GameOverButtons b = GameOverButtonsFor(newly, data.IsNextLevelUnlocked());
  SetObj(buttonRestart, true);
  SetX(buttonRestart, b.restartX);
  SetObj(buttonNext, b.nextShown);
  SetObj(buttonHome, b.homeShown);
  SetX(buttonHome, b.homeX);
  if (newly && level) SetObj(tutorialNextHand, level->uid == data.tutorialLevelId1 && !profile.tutorialFinished);
  // The rating dialogue needs a level unlocked just now and at least 7 unlocked in all (6 is not
  // enough). It also gives way to the starter pack and no-ads dialogues, so it does not open on
  // top of them.
  if (newly && data.GetUnlockedLevelCount(0) > 6 && !GameUI::IsOpen(ui.UIStarterPack) && !GameUI::IsOpen(ui.UINoAds))
    ui.ShowRateUsDialogue();
  const GamePlayer* p = ui.play().localRacer;
  const PlayResults& results = ui.play().results;
  // A missing racer counts as neither crashed nor having hit the target.
  SetTerm(infoText, GameOverHeadline(p && p->crashed(), results.lives, p && p->targetHit()));
  const GameOverNumbers n =
      GameOverNumbersFor(results.jumpScore, results.bonesBroken, results.coinsPicked, level ? level->highscore : 0);
  SetText(bonesText, n.bones);
  SetText(goldScoreText, n.goldScore);
  SetText(goldCollectedText, n.goldCollected);
  SetText(scoreText, n.score);
  if (auto* t = bestScoreText.get()) {
    // Parameters of an earlier showing would linger, as the text is reused. VALUE is given only
    // with the "best_score" term; a new best is shown without it.
    t->params.clear();
    t->SetTerm(n.newBest ? "new_best_score" : "best_score");
    if (!n.newBest) t->SetParameter("VALUE", std::to_string(level ? level->highscore : 0));
  }
  BuildChallengeRows();
  if (auto* t = numberText.get(); t) {
    t->SetEnabled(true);
    t->SetParameter("VALUE", std::to_string(data.GetCurrentLevelNumber()));
  }
  SoundManager::Current().PlayClipAtPoint(SoundManager::Current().sfx_popupWin, gameObject()->position(), pitchVariance::None, 1.0f);
  // With energy in use the caption moves 39 units left, and the energy value and icon are shown
  // beside it under the same condition; otherwise it sits at the centre and both are hidden.
  if (auto* o = tryAgainText.get())
    if (auto* r = o->GetComponent<engine::RectTransform>()) r->SetAnchoredPosition(ui.host().UseEnergy() ? engine::Vec2(-39, 0) : engine::Vec2(0, 0));
  SetObj(energyValueText, ui.host().UseEnergy());
  SetObj(energyImage, ui.host().UseEnergy());
}

void UIGameOver::BuildChallengeRows() {
  Data& data = GameUI::Current().content();
  Data::Level* level = data.GetCurrentLevel();
  engine::GameObject* tmpl = uiChallenge.get();
  if (!level || !tmpl) return;
  // Without a holder in the layout the rows go directly under this screen.
  engine::GameObject* holder = challengesHolder ? challengesHolder.get() : gameObject();
  auto& terms = engine::Localization::Global();
  // Counts only the challenges completed just now, not the rows, and so sets the timing of each
  // flight. If the first was done earlier and the next two are new, those two get 0 and 1.
  int n = 0;
  for (const auto& c : level->challenges) {
    if (!c) continue;
    engine::GameObject* row = engine::UIClone(tmpl, holder);
    row->SetName("Challenge" + std::to_string(challenges_.size()));
    row->SetActive(true);
    challenges_.emplace_back(row);
    UIChallenge* ch = row->GetComponent<UIChallenge>();
    if (!ch) continue;
    if (auto* t = ch->descriptionText.get()) {
      const ChallengeText text = ChallengeTextOf(*c, [&terms](const std::string& term) { return terms.Translate(term); });
      // The row is a clone, so parameters present on the template are dropped before the new term
      // is set. FitDescription comes last because it has to measure the final text.
      t->params.clear();
      t->SetTerm(text.term);
      if (text.value) t->SetParameter("VALUE", *text.value);
      ch->FitDescription();
    }
    if (auto* s = ch->starImage.get()) s->sprite = SpriteAt(starImages, c->completed ? 0 : 1);
    engine::GameObject* coins = ch->coinsHolder.get();
    // Challenges still open, or completed in an earlier play, keep a still star and show no coins;
    // continue also leaves n unchanged for them.
    if (!c->justCompleted) {
      if (coins) coins->SetActive(false);
      continue;
    }
    // Cleared once it is used, so that the star and coin animation plays a single time; showing
    // the level's result again gives the plain completed row.
    c->justCompleted = false;
    const CoinFlight f = CoinFlightFor(n);
    if (auto* s = ch->starImage.get()) {
      engine::GameObject* star = s->gameObject();
      // Zero width and height keep the star out of sight until its delay has passed, then it
      // springs up to 1.5 times its size. The coins below do the same at the same moment but end
      // at normal size.
      star->SetLocalScale(engine::Vec3(0, 0, 1));
      tw::Scale(star, 1.5f, 0.3f).SetDelay(f.starDelay).SetEase(engine::Ease::OutBack);
    }
    if (coins) {
      coins->SetActive(true);
      coins->SetLocalScale(engine::Vec3(0, 0, 1));
      tw::Scale(coins, 1.0f, 0.3f).SetDelay(f.starDelay).SetEase(engine::Ease::OutBack);
    }
    AnimateCoins(row, n);
    ++n;
  }
}

// Sends a copy of the row's coin to the currency bar once the delay for this counter has passed.
// The row is held by Ref because it may be destroyed during the wait.
void UIGameOver::AnimateCoins(engine::GameObject* _row, int _counter) {
  const CoinFlight f = CoinFlightFor(_counter);
  engine::Ref<engine::GameObject> row(_row);
  tw::Delay(scene(), f.flightDelay, [this, row, f, serial = showSerial_] {
    // The rows of an earlier showing fly nothing.
    if (serial != showSerial_) return;
    GameUI& ui = GameUI::Current();
    ui.RefreshCurrency();
    engine::GameObject* r = row.get();
    UIChallenge* ch = r ? r->GetComponent<UIChallenge>() : nullptr;
    engine::GameObject* coin = ch ? ch->coinImage.get() : nullptr;
    if (!coin) return;
    // The copy is parented to the screen and not to the row, and is kept in coinIcons_ so that the
    // next Show can remove it if it is still flying.
    engine::GameObject* copy = engine::UIClone(coin, gameObject(), true);
    copy->SetName("FlyingCoin");
    copy->SetActive(true);
    copy->SetLocalScale(engine::Vec3(1, 1, 1));
    coinIcons_.emplace_back(copy);
    // The currency bar and this screen share the canvas: the icon's place on it is the target.
    if (auto* target = CoinFlightTarget()) tw::Move(copy, target->position(), 0.5f).SetEase(engine::Ease::Linear);
    tw::Scale(copy, 2.0f, 1.0f);
    // Starts as the move ends: the coin swells and fades from 0.5 to 0.7 seconds, and the delay
    // below destroys it at 0.8.
    tw::Scale(copy, 5.0f, 0.2f).SetDelay(0.5f);
    if (auto* img = copy->GetComponent<engine::Image>()) tw::Fade(img, 0.0f, 0.2f).SetDelay(0.5f);
    SoundManager& s = SoundManager::Current();
    s.PlayClipAtPoint(WinClip(s, f.sound), gameObject()->position(), pitchVariance::None, 1.0f);
    engine::Ref<engine::GameObject> c(copy);
    // Holds a Ref, since a new Show may already have destroyed the copy by then.
    tw::Delay(scene(), 0.8f, [this, c] {
      if (auto* o = c.get()) scene().Destroy(o);
    });
  });
}

void UIGameOver::ShowPirateResult() {
  const PlayContext& play = GameUI::Current().play();
  SetObj(pirateWorldInfo, true);
  SetObj(normalLevelinfo, false);
  for (auto* o : {&pirateInfoChestImage, &pirateInfoButtonHome, &pirateInfoButtonWatchAd, &pirateInfoButtonClaim})
    SetObj(*o, false);
  // Both text objects are made active but their text components are off; the branch that applies
  // then enables just its own, so the two messages never appear together.
  for (auto* t : {pirateFailedInfoText.get(), pirateSuccessInfoText.get()})
    if (t) {
      t->gameObject()->SetActive(true);
      t->SetEnabled(false);
    }
  // The index must have reached the run length: in a run of 5, index 5 is finished and 4 is a
  // failed run.
  const bool finished = play.currentPirateLevelIndex == play.PirateRunLength();
  auto& terms = engine::Localization::Global();
  if (finished) {
    if (auto* t = pirateSuccessInfoText.get()) {
      t->SetEnabled(true);
      SetText(pirateSuccessInfoText, terms.Translate("pirate_finished"));
    }
    SetObj(pirateInfoButtonClaim, true);
    prize = prizeType::Coins;
    prizeIndex = 0;
    ShowPirateWorldPrize(prizeType::Coins, 0);
    return;
  }
  if (auto* t = pirateFailedInfoText.get()) {
    t->SetEnabled(true);
    SetText(pirateFailedInfoText, terms.Translate("pirate_failed"));
  }
  SetObj(pirateInfoChestImage, true);
  SetObj(pirateInfoButtonHome, true);
  SetObj(pirateInfoButtonWatchAd, true);
  // From here on, what a finished run shows in ShowPirateWorldPrize is switched off, because an
  // earlier showing may have left it on.
  if (auto* p = giftParticleSystem.get()) p->Stop();
  SetTextObj(giftValueText, false);
  SetObj(pirateCoinImage, false);
  SetObj(pirateEnergyImage, false);
  SetObj(prizeBodyPartCharacter, false);
  SetTextObj(characterText, false);
}

// Resets the prize display, then shows and pays the reward. Every type except BodyPart is handled
// as the fixed coin prize, and _rewardIndex is only logged.
void UIGameOver::ShowPirateWorldPrize(prizeType _rewardType, int _rewardIndex) {
  engine::log::Debug("ShowPirateWorldPrize _rewardType:{} _rewardIndex:{}", ToString(_rewardType), _rewardIndex);
  if (auto* p = giftParticleSystem.get()) p->Stop();
  SetTextObj(giftValueText, false);
  SetObj(pirateCoinImage, false);
  SetObj(pirateEnergyImage, false);
  SetObj(prizeBodyPartCharacter, false);
  SetTextObj(characterText, false);
  currentCharacterIndexHead = currentCharacterIndexBody = currentCharacterIndexLegs = -1;
  if (_rewardType != prizeType::BodyPart) {
    SetObj(pirateCoinImage, true);
    SetTextObj(giftValueText, true);
    SetText(giftValueText, std::to_string(kPiratePrizeCoins));
    prizeValue = kPiratePrizeCoins;
    // The prize is paid once per finished run, however often the result is shown.
    if (TakePiratePrize(UIMainMenu::pirateRunSerial, lastRewardedPirateRun_)) {
      GameUI& ui = GameUI::Current();
      // The balance changes first, so that the refreshed bar and the saved profile both come after
      // it.
      ChangeBalance(ui.profile(), currency::Coins, balanceReason::PiratePrize, kPiratePrizeCoins);
      ui.RefreshCurrency();
      ui.profile().SaveBase();
    }
  }
  // Sound and particles run on each showing, even when the prize of this run was already paid.
  SoundManager::Current().PlayClipAtPoint(SoundManager::Current().sfx_prizeMachine_win, gameObject()->position(), pitchVariance::None, 1.0f);
  if (auto* p = giftParticleSystem.get()) p->Play();
}

void UIGameOver::ButtonRestart() {
  GameUI& ui = GameUI::Current();
  // Energy is taken before anything else changes. On refusal the buttons stay usable, so the
  // player can still leave or try again after the dialogue.
  if (!ui.TakePlayEnergy()) {
    ui.ShowNotEnoughEnergyDialogue("rewarded-popup-gameover");
    return;
  }
  // Every way out waits for the restart: a Home press during the flight would start a play from
  // the map when the flight ends.
  SetButtons(false);
  // Without energy there is nothing to fly, so the restart completes at once.
  if (!ui.host().UseEnergy()) {
    TweenRestartComplete();
    return;
  }
  ui.RefreshCurrency();
  engine::GameObject* icon = ui.currency().EnergyIcon();
  if (!icon) icon = CurrencyIcon("EnergyIcon");
  // A flight needs both a start and an end. If the icon or the button is missing the restart still
  // goes ahead, or the disabled buttons would leave the player stuck.
  if (!icon || !buttonRestart) {
    TweenRestartComplete();
    return;
  }
  engine::GameObject* copy = engine::UIClone(icon, gameObject(), true);
  copy->SetName("FlyingEnergy");
  copy->SetActive(true);
  energyIcon_.Reset(copy);
  tw::Move(copy, buttonRestart->position(), 0.5f).SetEase(engine::Ease::OutCubic);
  tw::Scale(copy, 2.0f, 0.5f);
  // This last tween carries the restart: 0.5 seconds of flight plus 0.2 of swelling, so the game
  // starts about 0.7 seconds after the press.
  tw::Scale(copy, 5.0f, 0.2f).SetDelay(0.5f).OnComplete([this] { TweenRestartComplete(); });
  if (auto* img = copy->GetComponent<engine::Image>()) tw::Fade(img, 0.0f, 0.2f).SetDelay(0.5f);
}

// Common end of both restart paths, with or without a flight. The flying icon is removed before
// the state check, so it also goes when the screen was left in the meantime.
void UIGameOver::TweenRestartComplete() {
  if (auto* icon = energyIcon_.get()) scene().Destroy(icon);
  energyIcon_.Reset();
  // A flight that ends after the screen was left starts nothing.
  if (screenstate::current != gameState::GameOver) return;
  CleanupGif();
  // The level is played again from its first jump; the index is set before the player is reset and
  // the game state entered.
  GameUI::Current().content().selectedJumpIndex = 0;
  GameUI& ui = GameUI::Current();
  ui.host().ResetPlayer();
  SetObj(cameraPreview, false);
  ui.ChangeState(gameState::Game);
}

// Shared exit to the main menu. The replay clip is released and the preview camera switched off
// first; the level's 3D location is hidden only after the state change.
void UIGameOver::Leave() {
  CleanupGif();
  SetObj(cameraPreview, false);
  GameUI::Current().ChangeState(gameState::MainMenu);
  if (auto* loc = GameUI::Current().content().currentLocation3DObject.get()) loc->SetActive(false);
}

// The pirate panel's watch-ad button: a life to go on with the run.
void UIGameOver::ButtonWatchAd() { GameUI::Current().adverts().ShowAd(adType::SaveLife); }

void UIGameOver::ButtonHome() { Leave(); }
// Next also returns to the main menu; it does not start the following level itself.
void UIGameOver::ButtonNext() { Leave(); }
// Pays nothing: ShowPirateWorldPrize already credited the coins when the result was shown.
void UIGameOver::ButtonClaimPirateWorldPrize() { Leave(); }

// Releases the recorded clip on the way out. The HasClip test makes a repeated call, or one
// without a recording, do nothing.
void UIGameOver::CleanupGif() {
  if (replay && replay->HasClip()) replay->Dispose();
}

// ---------------------------------------------------------------- GIF sharing

void UIGameOver::ExportMyGif() {
  if (!replay || !replay->HasClip()) return;
  GameUI& ui = GameUI::Current();
  ui.ShowGifProgressDialogue();
  ui.SetInfoText(GifProgressText(0.0f));
  // The export reports back later, when this screen may be gone. Each callback captures the Ref
  // through alive and asks it before using this.
  engine::Ref<engine::GameObject> self(gameObject());
  auto alive = [self] { return static_cast<bool>(self.get()); };
  replay->ExportGif(
      GifExportSettings{},
      [this, alive](float p) {
        if (alive()) OnGifExportProgress(p);
      },
      [this, alive](const std::string& path) {
        if (alive()) OnGifExportCompleted(path);
      },
      [this, alive](const std::string& why) {
        if (alive()) OnGifExportFailed(why);
      });
}

void UIGameOver::OnGifExportProgress(float _progress) {
  GameUI::Current().SetInfoText(GifProgressText(_progress));
}

void UIGameOver::OnGifExportCompleted(const std::string& _path) {
  engine::log::Debug("A GIF image has been created at {}", _path);
  GameUI& ui = GameUI::Current();
  // The progress dialogue is closed before sharing starts, and also when there is no recorder left
  // to share with.
  GameUI::CloseDialog(ui.UIInfo.get());
  if (!replay) return;
  ShareRequest r;
  r.path = _path;
  r.text = GifShareText(engine::Config::Global().GetString("share.downloadLink", ""));
  replay->Share(r);
}

void UIGameOver::OnGifExportFailed(const std::string& _reason) {
  // The progress dialog says so and gets its OK button back, or it would stay up for good.
  engine::log::Error("GIF export failed: {}", _reason);
  GameUI& ui = GameUI::Current();
  ui.SetInfo("share_replay", "share_replay_failed", true);
  GameUI::ShowDialog(ui.UIInfo.get());
}
