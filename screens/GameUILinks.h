#pragma once
// The seams from the screen machine to the screens and services that are written elsewhere
// (character deck and screen, language, more information, rating, account deletion, purchase
// dialog, consent dialogs, currency bar, advert flow, replay recorder, HUD). Each link is
// optional: an empty one is skipped. Their owners set them once they exist.
#include <functional>
#include <string>

namespace engine {
class GameObject;
}

struct GameUILinks {
  std::function<void()> deckShow, deckHide;      ///< UIDeck.Show / Hide
  std::function<void()> customiseFinished;       ///< UICharacter.ButtonCustomiseFinished
  std::function<void()> languageShow;            ///< UILanguage.Show
  std::function<void()> moreInfoShow;            ///< UIMoreInfo.Show
  std::function<bool()> rateUsAllowed;           ///< the rating rules (empty: allowed)
  std::function<void()> rateUsInit;              ///< UIRateUs.Init
  std::function<void()> deleteAccountInit;       ///< UIDeleteAccount.Init
  std::function<void(const std::string& header, const std::string& info, bool ok)> purchaseShow;  ///< UIPurchase.Show
  // The `context` of the consent dialog on this object (UIGDPR or UICCPA).
  std::function<void(engine::GameObject& dialog, const std::string& context)> setConsentContext;
  std::function<void()> refreshCurrency;                 ///< UICurrency.Refresh
  std::function<engine::GameObject*()> currencyEnergyIcon;  ///< UICurrency.energyIcon
  std::function<engine::GameObject*()> currencyCoinIcon;    ///< UICurrency.coinIcon (where flying coins land)
  std::function<void(const std::string& name)> setRewardedEntryPoint;  ///< GameState.rewardedEntryPointName
  std::function<void()> pauseRecorder, resumeRecorder;   ///< the replay recorder
  std::function<void()> showHudLevelInfo;                ///< UIGame's level information
  // The local racer: ResetPlayer(true, true, true), and its game-over routine (tutorial end).
  std::function<void()> resetPlayer, startPlayerGameOver;
  // Points the preview camera on `camera` at `target` and resets it (CameraPreview).
  std::function<void(engine::GameObject& camera, engine::GameObject* target)> resetPreviewCamera;
};
