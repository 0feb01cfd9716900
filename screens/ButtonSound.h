#pragma once
// The sound a button makes when it is clicked, through the interface's button sounds: "tap"
// (the usual one), "soft" (the HUD's), "play" (starting a play) or "back" (closing, going home).
//
// Layout block: {"type": "ButtonSound", "sound": "tap"}
#include "engine/ui/UIBehaviour.h"

class ButtonSound : public engine::UIBehaviour {
 public:
  ZD_UI_CLONEABLE(ButtonSound)
  enum class Kind { Tap, Soft, Play, Back };
  Kind sound = Kind::Tap;

  void ReadFields(const engine::FieldReader& f) override;
  void Start() override;
  void Play() const;

 private:
  bool bound_ = false;
};
