#pragma once
// The one seam between the game state and the subsystems it drives during start-up, pause and
// quit: screens, store, adverts, notifications, location loading. Each link is optional; an
// unset link is logged once as "not available" and skipped, so the start routine always runs
// through. The owners of those subsystems set their links when they are created.
#include <functional>
#include <string>

#include "content/Enums.h"

namespace engine {
class GameObject;
}

struct GameStateLinks {
  // Store set-up: registers the store callbacks and starts its initialisation.
  std::function<void()> initStore;
  // Shows the consent dialog (GDPR form when `gdpr`, else the plain one) with its context term;
  // returns the dialog's object so the start routine can wait while it is open.
  std::function<engine::GameObject*(bool gdpr, const std::string& context)> showConsentDialog;
  // Ad service logging, user id and event reporting; mediation set-up; the placements.
  std::function<void()> setupAdService;
  std::function<void()> setupMediation;
  std::function<void()> createPlacements;
  // After the A/B group was applied: screens refresh their group label and currency bar.
  std::function<void()> abTestApplied;
  // Screens: a state change through the screen machine, the loading screen, the level pop-up.
  std::function<void(gameState)> changeState;
  std::function<void()> hideLoadingScreen;
  std::function<bool()> isLevelPopupShown;
  std::function<void()> closeLevelPopup;
  // The world map shown directly (not through the screen transition).
  std::function<void(bool)> showMainMenu;
  // Notifications: subscription and the launch check; scheduling (type, minutes from now).
  std::function<void()> checkNotification;
  std::function<void(int type, int minutes)> scheduleNotification;
  std::function<void()> clearBadge;
  // Pause from the HUD, and the advert overlay.
  std::function<bool()> isHudActive;
  std::function<void()> pauseGame;
  std::function<bool()> isAdOverlayActive;
  std::function<void()> hideAd;
  // The mobile-services runtime (replay recorder) start.
  std::function<void()> initMobileServices;
  // Content progress load (after the profile).
  std::function<void()> loadContentProgress;
  // The pointer is over an interface element.
  std::function<bool()> isPointerOverUI;
};
