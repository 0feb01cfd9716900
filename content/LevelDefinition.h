#pragma once
// Marks a level's root object inside a sublocation. The content tables read it once, when the
// level list is built: kind, initial unlock, camera style, unique id and authored challenges.
//
// Layout block:
//   {"type": "LevelDefinition", "levelType": "ContinuousJump" (or 1), "maxJumps": 1,
//    "unlocked": false, "cameraStyle": "Low" (or 1), "uniqueId": "1-004",
//    "challenges": [{"id": 1, "type": "LandInArea" (or 3), "targetValue": 0,
//                    "targetString": "Pool", "description": "", "landInArea": "Pool"}]}
// An area reference is a path below the template's root ("Pool", "Rings/Ring1"); the level build
// finds the area on that object (Data::InitLevels).
#include <string>
#include <vector>

#include "content/Data.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class LevelDefinition : public engine::Component {
 public:
  void ReadFields(const engine::FieldReader& fields) override;

  levelType type = levelType::SingleJump;
  int maxJumps = 1;  ///< kept for the layout; nothing reads it
  bool unlocked = false;
  ::cameraStyle cameraStyle = ::cameraStyle::Default;
  std::string uniqueId;  ///< the level's uid, "xx-yyy": location id, level id
  std::vector<Data::Challenge> challenges;
  // The objects the area fields of each challenge read from the layout name, in the order of
  // `challenges` (none where a field is absent).
  struct ChallengeAreas {
    engine::Ref<engine::GameObject> jumpThroughArea, landInArea, bumpHeadArea;
  };
  std::vector<ChallengeAreas> challengeAreas;
};
