// Music fades and the easing curves of interface animations.
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/scene/Scene.h"
#include "game/GameState.h"

// The running fade is stopped first, because two fades at once would both write the volume each
// frame. Fade-in and fade-out share this one routine handle.
void GameState::FadeInMusic(float _volume) {
  StopRoutine(musicFadeCoroutine);
  musicFadeCoroutine = StartRoutine(FadeInMusicCoroutine(_volume));
}

void GameState::FadeOutMusic(float _volume) {
  StopRoutine(musicFadeCoroutine);
  musicFadeCoroutine = StartRoutine(FadeOutMusicCoroutine(_volume));
}

// The value is kept even without a music source, since RampMusic starts from it.
void GameState::ApplyMusicVolume(float v) {
  musicVolume = v;
  if (bgMusic) {
    bgMusic->volume = v;
    bgMusic->Apply();
  }
}

// Halfway from 0.8 to 0.2 the volume is 0.5. The loop can end just short of the target, so the
// callers set the final value themselves. A duration of 0 skips the loop, and with it the
// division.
engine::Routine GameState::RampMusic(float target) {
  // From wherever the volume is now, so an interrupted fade continues smoothly.
  const float start = musicVolume;
  const double began = time().unscaledTime;
  while (time().unscaledTime - began < musicFadeDuration) {
    float f = engine::Clamp01(static_cast<float>((time().unscaledTime - began) / musicFadeDuration));
    ApplyMusicVolume(start + (target - start) * f);
    co_await engine::WaitForFrame();
  }
}

engine::Routine GameState::FadeInMusicCoroutine(float _volume) {
  ApplyMusicVolume(musicVolume);
  if (bgMusic && !bgMusic->isPlaying()) {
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
  if (bgMusic && _volume <= 0 && bgMusic->isPlaying()) bgMusic->Pause();
}

// Runs from b at t = 0 to b + c at t = d, passing the end value on the way: with power 1, halfway
// gives about b + 1.088c. d must not be 0.
float GameState::BackEaseOut(float t, float b, float c, float d, float power) {
  float u = t / d - 1.0f;
  float s = 1.70158f * power;
  return c * (u * u * ((s + 1.0f) * u + s) + 1.0f) + b;
}

// Four parabolas joined where they touch b + c. Between the first two touches the value dips to b
// + 0.75c, and the later dips are shallower.
float GameState::BounceEaseOut(float t, float b, float c, float d) {
  float u = t / d;
  if (u < 1.0f / 2.75f) return c * (7.5625f * u * u) + b;
  if (u < 2.0f / 2.75f) {
    u -= 1.5f / 2.75f;
    return c * (7.5625f * u * u + 0.75f) + b;
  }
  if (u < 2.5f / 2.75f) {
    u -= 2.25f / 2.75f;
    return c * (7.5625f * u * u + 0.9375f) + b;
  }
  u -= 2.625f / 2.75f;
  return c * (7.5625f * u * u + 0.984375f) + b;
}
