#pragma once
// The replay recorder: a clip of the jump from the launch to the end of the play.
class ReplayRecorder {
 public:
  virtual ~ReplayRecorder() = default;
  virtual void StartRecording() = 0;
  virtual void StopRecording() = 0;  ///< keeps the clip for the game-over screen
};
