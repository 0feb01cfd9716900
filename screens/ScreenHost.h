#pragma once
// What the screens ask of the game they run in: location loading, the level restart, the music,
// the local racer and the session's values that are not the player's profile. Implemented by
// the game (GameScreenHost over GameState) and handed to GameUI once, where the scene is built.
#include <string>
#include <vector>

namespace engine {
class Camera;
}
class GamePlayer;

class ScreenHost {
 public:
  virtual ~ScreenHost() = default;

  // ---- Location loading and the level
  // A play of the selected level of a location (a call while a load runs is ignored).
  virtual void LoadLocation(int _locationId, int _sublocationId, const std::string& _levelId) = 0;
  // The movable objects of the loaded level back at their start poses.
  virtual void RestartLevel() = 0;
  // The tuning values (gravity, spin and camera modes, the speeds) back at their defaults.
  virtual void ResetTuning() = 0;

  // ---- Music (volume 0..1 of the music's maximum)
  virtual void FadeInMusic(float _volume) = 0;
  virtual void FadeOutMusic(float _volume) = 0;

  // ---- The local racer (the play's `localRacer`)
  // The camera following the local racer; none when there is no racer or it has none.
  virtual engine::Camera* GameplayCamera() const = 0;
  // ResetPlayer(true, true, true) on the local racer, and its game-over routine (tutorial end).
  virtual void ResetPlayer() = 0;
  virtual void StartPlayerGameOver() = 0;

  // ---- The session
  virtual bool UseEnergy() const = 0;  ///< energy is in use for this player's A/B group
  virtual std::string InterstitialsLogicGroup() const = 0;
  virtual bool GameUIOn() const = 0;  ///< the in-game interface is shown at all
  virtual bool DebugOn() const = 0;   ///< a debug build with its debug controls on
  // The interstitial rule's clock starts again now.
  virtual void RestartInterstitialClock() = 0;

};
