#pragma once
// The seams between the racer controller and the screens and services it calls into: the HUD,
// the tutorial overlay, the cameras, the game-over screen and the advert break, analytics and the
// replay recorder. Every link is optional: an empty one is skipped (the play goes on). The owner
// of each subsystem sets its links once, on GamePlayer::links.
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

class GamePlayer;
namespace engine {
class GameObject;
}

struct GamePlayerLinks {
  // ---- HUD
  std::function<void()> updateScore;
  std::function<void(int value)> bonusScore;       ///< the +100 of a flip
  std::function<void(int zone)> multiplierScore;   ///< the landing multiplier, by zone (10 none)
  std::function<void(const std::string& text)> landingMessage;  ///< a translated text
  std::function<void()> updateLives;
  std::function<void()> animateLostLife;
  std::function<void(bool isLocal)> boneBroken;
  std::function<void()> boneBrokenHide;
  std::function<void(bool shown)> showPauseButton;
  std::function<void(bool shown)> showTrickButton;
  std::function<void()> hideMultiplierAndLanding;  ///< the multiplier and landing texts
  std::function<void()> hidePirateWorldInfo;
  std::function<void()> showLevelInfo;
  // ---- tutorial overlay
  std::function<void(int step)> setTutorialJumpStep;
  std::function<void(int step)> setTutorialStep;
  // ---- cameras (the gameplay camera of the local racer and the preview camera)
  std::function<void(GamePlayer& racer)> resetCamera;          ///< CameraAbove.Reset
  std::function<void(GamePlayer& racer)> resetPreviewCamera;   ///< target = the character, Reset
  std::function<void(float frequency, float bounds, float duration)> shakeCamera;
  std::function<void(GamePlayer& racer)> activateGameplayCamera;  ///< ResetCamera: cameraAbove on
  // ---- end of the play
  std::function<void()> showGameOver;  ///< GameUI.ChangeState(GameOver)
  std::function<void()> showAdBreak;   ///< UIVideoAd.ShowAdBreak; it shows the game-over screen itself
  std::function<void(float delay)> preloadAds;
  // Analytics match report: duration (whole s), level number, world name, achievements,
  // landed on target, energy after the match.
  std::function<void(int duration, int levelId, const std::string& worldId,
                     const std::vector<nlohmann::json>& achievements, bool landedOnTarget, int energy)>
      sendMatch;
  // ---- replay recorder
  std::function<void()> startRecording;
  std::function<void()> stopRecording;  ///< keeps the clip for the game-over screen
  // ---- the character's look: dress the spawned character with the parts of three characters
  // (positions in Data's character list)
  std::function<void(engine::GameObject& character, int head, int body, int legs)> dressCharacter;
  // ---- texts: the translation of a term (empty: the localisation of the running game)
  std::function<std::string(const std::string& term)> translate;
};
