#pragma once
// The content records nested in Data. Include content/Data.h, not this file.
#include <memory>
#include <string>
#include <vector>

#include "content/Data.h"

// One playable character; head, body and legs unlock separately and mix with other characters'.
class Data::Character {
 public:
  Character() = default;
  Character(int _id, std::string _prefab_name, std::string _iap_id, bool _unlocked, float _rarity, int _type,
            bool _starRoad, bool _special);

  // Whether a part (kHead, kBody, kLegs) may be worn; false for any other index.
  bool PartUnlocked(int _part) const;

  int id = 0;
  std::string name;
  std::string prefab_name;  ///< asset address of the model
  std::string iap_id;
  float rarity = 0.0f;
  bool headUnlocked = false;
  bool headJustUnlocked = false;
  bool bodyUnlocked = false;
  bool bodyJustUnlocked = false;
  bool legsUnlocked = false;
  bool legsJustUnlocked = false;
  int type = 0;  ///< category: 0 male, 1 female
  std::string headMesh;  ///< shared mesh of each part, filled when the model is loaded
  std::string bodyMesh;
  std::string legsMesh;
  int packId = 0;  ///< index into Data::packMaterials, filled on load
  std::string price = "N/A";
  bool starRoad = false;  ///< given only by the star road
  bool special = false;
};

// One goal of a level.
class Data::Challenge {
 public:
  Challenge() = default;
  Challenge(int _id, std::string _description, challengeType _type, float _targetValue);
  // Copies every field but justCompleted, which starts false.
  Challenge(const Challenge& _other);
  Challenge& operator=(const Challenge& _other) = default;

  int id = 0;
  std::string level_id;
  challengeType type = challengeType::Score;
  std::string description;
  bool completed = false;
  bool justCompleted = false;  ///< met during the current play; not stored
  float targetValue = 0.0f;
  std::string targetString;  ///< lower-cased, the localisation term of an area's display name
  JumpThroughArea* jumpThroughArea = nullptr;
  LandInArea* landInArea = nullptr;
  BumpHeadArea* bumpHeadArea = nullptr;
};

// One level, built at start-up from a level definition in the scene.
class Data::Level {
 public:
  Level(std::string _uid, std::string _name, bool _unlocked, levelType _type, int _location_id, int _sublocationId,
        int _index, ::cameraStyle _cameraStyle, bool _isPirateLevel);

  // Sets the challenge's level_id to this level's uid, then appends it.
  void AddChallenge(std::shared_ptr<Challenge> _challenge);
  Challenge* GetChallenge(int _id) const;
  int GetCompletedChallengesCount() const;
  bool IsChallengeCompleted(challengeType _type) const;

  std::string uid;
  int location_id = 0;
  int sublocationId = 0;
  std::string name;
  bool unlocked = false;
  bool isNew = false;
  levelType type = levelType::SingleJump;
  int highscore = 0;
  int highbones = 0;
  int highfrontflips = 0;
  int highbackflips = 0;
  std::vector<Jump*> jumps;  ///< scene components, alive as long as the scene
  std::vector<MultiJump*> multiJumps;
  std::vector<std::shared_ptr<Challenge>> challenges;
  int index = 0;  ///< running number over the whole game in build order, from 0
  ::cameraStyle cameraStyle = ::cameraStyle::Default;
  bool isPirateLevel = false;
};

// One location of the world map.
class Data::Location {
 public:
  Location(int _id, std::string _name, std::string _iap_id, bool _unlocked, float _rarity);

  // Sets the level's location_id to this location's id, then appends it.
  void AddLevel(std::shared_ptr<Level> _level);
  Level* GetLevel(const std::string& _uid) const;
  // The level object of a sublocation, or none.
  engine::GameObject* SublocationObject(int _sublocationId) const;

  int id = 0;
  std::string name;
  std::vector<std::string> locationAssets;       ///< per sublocation: address of its 3D content
  std::vector<std::string> locationAmbientClips; ///< per sublocation: its looping ambient sound, or none
  std::vector<std::string> locationPrefabNames;  ///< per sublocation: resource name of the same
  std::vector<engine::Ref<engine::GameObject>> locationObjects;  ///< per sublocation: holder of its levels
  std::vector<std::string> locationObjectTemplates;  ///< per sublocation: template of that holder
  std::string iap_id;
  float rarity = 0.0f;
  bool unlocked = false;
  std::string price = "N/A";
  std::string skyboxMaterial;
  int starGateCount = 0;  ///< stars (over this and all earlier locations) that open the next one
  bool isPirateWorld = false;
  bool showOnMap = true;
  std::vector<std::shared_ptr<Level>> levels;
};

class Data::TellurnChallenge {
 public:
  TellurnChallenge(std::string _key, std::string _value) : key(std::move(_key)), value(std::move(_value)) {}
  std::string key;
  std::string value;
};

// The price text of one store product.
class Data::LocalizedPrice {
 public:
  LocalizedPrice(std::string _inapp_id, std::string _price, engine::StoreProduct _product)
      : inapp_id(std::move(_inapp_id)), price(std::move(_price)), product(std::move(_product)) {}
  std::string inapp_id;
  std::string price;
  engine::StoreProduct product;
};

// One station of the star road. Variant B is the one shown and granted.
class Data::StarRoadReward {
 public:
  StarRoadReward(int _id, int _starCount, starRoadReward _rewardA, starRoadReward _rewardB, starRoadReward _rewardC,
                 starRoadReward _rewardD);
  StarRoadReward(int _id, int _starCount, starRoadReward _rewardA, int _rewardIdA, starRoadReward _rewardB,
                 int _rewardIdB, starRoadReward _rewardC, int _rewardIdC, starRoadReward _rewardD, int _rewardIdD);

  int id = 0;
  bool collected = false;
  int starCount = 0;
  starRoadReward rewardA = starRoadReward::Coins;
  int rewardIdA = 0;
  starRoadReward rewardB = starRoadReward::Coins;
  int rewardIdB = 0;
  starRoadReward rewardC = starRoadReward::Coins;
  int rewardIdC = 0;
  starRoadReward rewardD = starRoadReward::Coins;
  int rewardIdD = 0;
};
