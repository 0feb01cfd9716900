#pragma once
// What the game-over screen asks of the replay of the last play: whether a clip was recorded,
// playing it in the screen's replay view, throwing it away, exporting it as a GIF and sharing
// the file. The recorder, the GIF encoder and the share sheet are written elsewhere; whoever
// owns them sets `UIGameOver::replay`. Without one the screen shows the live preview camera and
// keeps the share button hidden.
#include <functional>
#include <string>

namespace engine {
class GameObject;
}

struct GifExportSettings {
  std::string fileName = "Zandrifter";
  int loopCount = 0;  ///< 0 loops for ever
  int quality = 80;
  bool normalThreadPriority = true;
};

struct ShareRequest {
  std::string path;
  std::string mimeType = "image/gif";
  std::string subject = "Zandrift";
  std::string text;
};

class GameOverReplay {
 public:
  virtual ~GameOverReplay() = default;
  // A clip of the last play exists (`myClip`).
  virtual bool HasClip() const = 0;
  // Plays the clip in the replay view `_clipPlayer`, looping, with no start delay.
  virtual void Play(engine::GameObject& _clipPlayer) = 0;
  // Disposes of the clip; HasClip is false afterwards.
  virtual void Dispose() = 0;
  // Starts the GIF export of the clip. Exactly one of `_completed` (the file's path) and
  // `_failed` (a reason) is called once, on the main thread; `_progress` (0..1) before that.
  virtual void ExportGif(const GifExportSettings& _settings, std::function<void(float)> _progress,
                         std::function<void(const std::string&)> _completed,
                         std::function<void(const std::string&)> _failed) = 0;
  // Opens the platform's share sheet.
  virtual void Share(const ShareRequest& _request) = 0;
};
