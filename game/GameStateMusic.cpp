// Music fades.
#include <cassert>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/scene/Scene.h"
#include "game/GameState.h"

// Moves the music volume to a share of maxMusicVolume over musicFadeDuration. Both entry points
// stop the routine in musicFadeCoroutine before starting their own, so two fades never write
// musicVolume in turn. Each routine awaits RampMusic and then sets its closing volume itself.
void GameState::FadeInMusic(float _volume) {
  StopRoutine(musicFadeCoroutine);
  musicFadeCoroutine = StartRoutine(FadeInMusicCoroutine(_volume));
}

void GameState::FadeOutMusic(float _volume) {
  StopRoutine(musicFadeCoroutine);
  musicFadeCoroutine = StartRoutine(FadeOutMusicCoroutine(_volume));
}

void GameState::ApplyMusicVolume(float v) {
  assert(bgMusic && "the scene hands the game state its music source before it plays");
  musicVolume = v;
  bgMusic->volume = v;
  bgMusic->Apply();
}

engine::Routine GameState::RampMusic(float target) {
  // From wherever the volume is now, so an interrupted fade continues smoothly.
  const float start = musicVolume;
  const double began = time().unscaledTime;
  // Unscaled time keeps the fade independent of the time scale. The loop ends before f is sure to
  // reach 1, so the caller sets the last value; a zero duration skips the loop.
  while (time().unscaledTime - began < musicFadeDuration) {
    float f = engine::Clamp01(static_cast<float>((time().unscaledTime - began) / musicFadeDuration));
    // From 0.2 to 0.8, halfway gives 0.5.
    ApplyMusicVolume(start + (target - start) * f);
    co_await engine::WaitForFrame();
  }
}

engine::Routine GameState::FadeInMusicCoroutine(float _volume) {
  ApplyMusicVolume(musicVolume);
  if (!bgMusic->isPlaying()) {
    bgMusic->UnPause();  // resumes where a fade-out paused it
    if (!bgMusic->isPlaying()) bgMusic->Play();
  }
  co_await RampMusic(maxMusicVolume * _volume);
  ApplyMusicVolume(maxMusicVolume * _volume);
  co_await engine::WaitForFrame();
}

engine::Routine GameState::FadeOutMusicCoroutine(float _volume) {
  ApplyMusicVolume(musicVolume);
  co_await RampMusic(maxMusicVolume * _volume);
  ApplyMusicVolume(0);
  if (_volume <= 0 && bgMusic->isPlaying()) bgMusic->Pause();
}
