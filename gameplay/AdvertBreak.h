#pragma once
// The advert break between plays: loaded ahead while the first jump of a play is readied, shown
// at the end of a play when the interstitial rule says so.
class AdvertBreak {
 public:
  virtual ~AdvertBreak() = default;
  virtual void PreloadAds(float _delay) = 0;  ///< s
  // Shows the break; when it closes the break shows the game-over screen itself.
  virtual void ShowAdBreak() = 0;
};
