#pragma once
// The two sides of the gate gift dialog. Side 1 and 2 each show either the character given
// ("Character<side>": a dressed menu model standing in the ModelView below it, its name in
// "CharacterName<side>") or the coins given instead of a character the player had whole already
// ("Coins<side>").
//
// A side owns at most one model: showing the side again replaces it, and closing the dialog
// (the dialog object going inactive) destroys both, so no model outlives a showing.
//
// Lives on the dialog's root object; Of() adds it on first use.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class GameObject;
}
class Data;

class UIGateGiftDisplay : public engine::Component {
 public:
  static constexpr int kSides = 2;
  static constexpr float kSwayDegrees = 18.0f;  ///< the models turn this far either way
  static constexpr float kSwayPeriod = 4.0f;    ///< s of real time for one turn there and back
  static constexpr float kFacingDegrees = 200.0f;  ///< the models' yaw at rest: towards the camera, a little turned

  // The display of the dialog `_dialog` (none without a dialog).
  static UIGateGiftDisplay* Of(engine::GameObject* _dialog);

  // Side `_side` (1 or 2) shows the character of id `_characterId` whole (head, body and legs its
  // own), or the coins when `_coins` is set. Whatever the side showed before is removed first.
  // An id missing from Data's list shows the coins (logged).
  void ShowSide(int _side, int _characterId, bool _coins);

  // Asks Data for the models of the two characters given (their loads redress the sides) and then
  // for every other character's, once per run of the game (Data::charactersLoaded).
  void RequestModels(Data& _data, int _characterId1, int _characterId2);

  // A character model finished loading: while the dialog is open, each side showing the
  // character at list position `_position` is dressed again.
  void UpdateCharacter(int _position);

  // Destroys both models.
  void Clear();

  // The model of a side (1 or 2); none when the side shows coins or nothing.
  engine::GameObject* model(int _side) const;
  // The character id a side shows; -1 for coins or nothing.
  int characterId(int _side) const;

  void Update() override;
  void OnDisable() override { Clear(); }

 private:
  struct Side {
    engine::Ref<engine::GameObject> model;
    int characterId = -1;
    int position = -1;  ///< in Data's character list
  };
  Side* SideAt(int _side);
  const Side* SideAt(int _side) const;
  void ClearSide(Side& _s);

  Side sides_[kSides];
  double swayTime_ = 0.0;
};
