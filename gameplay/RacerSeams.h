#pragma once
// The seams of a play toward the layers above it, wired once where the scene is built. Every
// seam is required: a racer that joins a play without one fails its assertion.
class AdvertBreak;
class CharacterDresser;
class PlayEndListener;
class PlaySession;
class RacerCameras;
class RacerListener;
class ReplayRecorder;

struct RacerSeams {
  RacerListener* listener = nullptr;  ///< HUD and tutorial overlay
  RacerCameras* cameras = nullptr;
  PlayEndListener* playEnd = nullptr;
  ReplayRecorder* recorder = nullptr;
  AdvertBreak* adverts = nullptr;
  PlaySession* session = nullptr;
  const CharacterDresser* dresser = nullptr;  ///< dresses the spawned character

  bool complete() const {
    return listener && cameras && playEnd && recorder && adverts && session && dresser;
  }
};
