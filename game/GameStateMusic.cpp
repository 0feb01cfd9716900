// Music fades and the easing curves of interface animations.
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/scene/Scene.h"
#include "game/GameState.h"

void GameState::FadeInMusic(float _volume) {
  StopRoutine(musicFadeCoroutine);
  musicFadeCoroutine = StartRoutine(FadeInMusicCoroutine(_volume));
}

void GameState::FadeOutMusic(float _volume) {
  StopRoutine(musicFadeCoroutine);
  musicFadeCoroutine = StartRoutine(FadeOutMusicCoroutine(_volume));
}

engine::Routine GameState::FadeInMusicCoroutine(float _volume) {
  if (bgMusic) {
    bgMusic->volume = musicVolume;
    bgMusic->Apply();
    if (!bgMusic->isPlaying()) {
      bgMusic->UnPause();
      if (!bgMusic->isPlaying()) bgMusic->Play();
    }
  }
  const float start = musicVolume;
  const float target = maxMusicVolume * _volume;
  const double began = time().unscaledTime;
  while (time().unscaledTime - began < musicFadeDuration) {
    float f = engine::Clamp01(static_cast<float>((time().unscaledTime - began) / musicFadeDuration));
    musicVolume = start + (target - start) * f;
    if (bgMusic) {
      bgMusic->volume = musicVolume;
      bgMusic->Apply();
    }
    co_await engine::WaitForFrame();
  }
  musicVolume = target;
  if (bgMusic) {
    bgMusic->volume = musicVolume;
    bgMusic->Apply();
  }
  co_await engine::WaitForFrame();
}

engine::Routine GameState::FadeOutMusicCoroutine(float _volume) {
  if (bgMusic) {
    bgMusic->volume = musicVolume;
    bgMusic->Apply();
  }
  const float start = musicVolume;
  const float target = maxMusicVolume * _volume;
  const double began = time().unscaledTime;
  while (time().unscaledTime - began < musicFadeDuration) {
    float f = engine::Clamp01(static_cast<float>((time().unscaledTime - began) / musicFadeDuration));
    musicVolume = start + (target - start) * f;
    if (bgMusic) {
      bgMusic->volume = musicVolume;
      bgMusic->Apply();
    }
    co_await engine::WaitForFrame();
  }
  musicVolume = 0;
  if (bgMusic) {
    bgMusic->volume = 0;
    bgMusic->Apply();
    if (_volume <= 0 && bgMusic->isPlaying()) bgMusic->Pause();
  }
}

float GameState::BackEaseOut(float t, float b, float c, float d, float power) {
  float u = t / d - 1.0f;
  float s = 1.70158f * power;
  return c * (u * u * ((s + 1.0f) * u + s) + 1.0f) + b;
}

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
