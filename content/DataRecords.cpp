/*
 * Fills in the content records and answers look-ups on them. A location holds its levels and a
 * level its challenges, and the two Add methods stamp the parent's key on the child before storing
 * it. Look-ups walk these lists from the front and return raw pointers that the lists still own,
 * with null for no match, so callers must test the result and not keep it beyond the record.
 */
#include "content/Data.h"

// A position of -1 or one equal to Length() gives null instead of reading outside items;
// InitLevels relies on this for its fallback owner.
Data::Location* Data::LocationsList::operator[](int _position) const {
  return _position >= 0 && _position < Length() ? items[static_cast<size_t>(_position)].get() : nullptr;
}

// The single _unlocked flag sets head, body and legs alike.
Data::Character::Character(int _id, std::string _prefab_name, std::string _iap_id, bool _unlocked, float _rarity,
                           int _type, bool _starRoad, bool _special)
    : id(_id),
      prefab_name(std::move(_prefab_name)),
      iap_id(std::move(_iap_id)),
      rarity(_rarity),
      headUnlocked(_unlocked),
      bodyUnlocked(_unlocked),
      legsUnlocked(_unlocked),
      type(_type),
      starRoad(_starRoad),
      special(_special) {}

bool Data::Character::PartUnlocked(int _part) const {
  switch (_part) {
    case kHead: return headUnlocked;
    case kBody: return bodyUnlocked;
    case kLegs: return legsUnlocked;
    default: return false;
  }
}

Data::Challenge::Challenge(int _id, std::string _description, challengeType _type, float _targetValue)
    : id(_id), type(_type), description(std::move(_description)), targetValue(_targetValue) {}

// Written out by hand to reset justCompleted, so a new field must be added here too or copies lose
// it. The area pointers are copied as they are and lead to the same scene objects. Assignment is
// defaulted and does carry justCompleted over.
Data::Challenge::Challenge(const Challenge& _other)
    : id(_other.id),
      level_id(_other.level_id),
      type(_other.type),
      description(_other.description),
      completed(_other.completed),
      justCompleted(false),
      targetValue(_other.targetValue),
      targetString(_other.targetString),
      jumpThroughArea(_other.jumpThroughArea),
      landInArea(_other.landInArea),
      bumpHeadArea(_other.bumpHeadArea) {}

Data::Level::Level(std::string _uid, std::string _name, bool _unlocked, levelType _type, int _location_id,
                   int _sublocationId, int _index, ::cameraStyle _cameraStyle, bool _isPirateLevel)
    : uid(std::move(_uid)),
      location_id(_location_id),
      sublocationId(_sublocationId),
      name(std::move(_name)),
      unlocked(_unlocked),
      type(_type),
      index(_index),
      cameraStyle(_cameraStyle),
      isPirateLevel(_isPirateLevel) {}

void Data::Level::AddChallenge(std::shared_ptr<Challenge> _challenge) {
  if (!_challenge) return;
  // Must come before the push_back, which moves the pointer out and leaves _challenge empty.
  _challenge->level_id = uid;
  challenges.push_back(std::move(_challenge));
}

Data::Challenge* Data::Level::GetChallenge(int _id) const {
  for (const auto& c : challenges)
    if (c->id == _id) return c.get();
  return nullptr;
}

int Data::Level::GetCompletedChallengesCount() const {
  int n = 0;
  for (const auto& c : challenges)
    if (c->completed) ++n;
  return n;
}

// One completed challenge of the type is enough: with two Bones goals, one met and one open, the
// answer is true.
bool Data::Level::IsChallengeCompleted(challengeType _type) const {
  for (const auto& c : challenges)
    if (c->type == _type && c->completed) return true;
  return false;
}

Data::Location::Location(int _id, std::string _name, std::string _iap_id, bool _unlocked, float _rarity)
    : id(_id), name(std::move(_name)), iap_id(std::move(_iap_id)), rarity(_rarity), unlocked(_unlocked) {}

void Data::Location::AddLevel(std::shared_ptr<Level> _level) {
  if (!_level) return;
  _level->location_id = id;
  levels.push_back(std::move(_level));
}

Data::Level* Data::Location::GetLevel(const std::string& _uid) const {
  for (const auto& l : levels)
    if (l->uid == _uid) return l.get();
  return nullptr;
}

// Null has two causes: an id outside the list, or a slot that holds no object, as for an empty
// template name.
engine::GameObject* Data::Location::SublocationObject(int _sublocationId) const {
  if (_sublocationId < 0 || static_cast<size_t>(_sublocationId) >= locationObjects.size()) return nullptr;
  return locationObjects[static_cast<size_t>(_sublocationId)].get();
}

// Delegates with reward id 0 for all four variants.
Data::StarRoadReward::StarRoadReward(int _id, int _starCount, starRoadReward _rewardA, starRoadReward _rewardB,
                                     starRoadReward _rewardC, starRoadReward _rewardD)
    : StarRoadReward(_id, _starCount, _rewardA, 0, _rewardB, 0, _rewardC, 0, _rewardD, 0) {}

Data::StarRoadReward::StarRoadReward(int _id, int _starCount, starRoadReward _rewardA, int _rewardIdA,
                                     starRoadReward _rewardB, int _rewardIdB, starRoadReward _rewardC, int _rewardIdC,
                                     starRoadReward _rewardD, int _rewardIdD)
    : id(_id),
      starCount(_starCount),
      rewardA(_rewardA),
      rewardIdA(_rewardIdA),
      rewardB(_rewardB),
      rewardIdB(_rewardIdB),
      rewardC(_rewardC),
      rewardIdC(_rewardIdC),
      rewardD(_rewardD),
      rewardIdD(_rewardIdD) {}
