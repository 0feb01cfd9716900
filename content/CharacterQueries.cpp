// Character look-ups and the random draws of locked parts for rewards.
#include "content/Data.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {

// Whether a part may come up in a random draw. The locked counts and the draw itself both use this
// test and have to agree on it, because the draw picks a rank out of the count.
bool Drawable(const Data::Character& _c, int _part, int _category) {
  return _c.type == _category && !_c.PartUnlocked(_part) && !_c.starRoad && !_c.special;
}

bool ValidPart(int _part) { return _part >= Data::kHead && _part <= Data::kLegs; }

}  // namespace

Data::Character* Data::GetCharacter(int _id) const {
  for (const auto& c : characters)
    if (c->id == _id) return c.get();
  return nullptr;
}

Data::Character* Data::GetCharacter(const std::string& _iapId) const {
  for (const auto& c : characters)
    if (c->iap_id == _iapId) return c.get();
  return nullptr;
}

// The fallback 0 is also the first character's position, so a caller cannot tell an unknown id
// from a match there.
int Data::GetCharacterIndex(int _id) const {
  for (size_t i = 0; i < characters.size(); ++i)
    if (characters[i]->id == _id) return static_cast<int>(i);
  return 0;
}

int Data::GetCharacterIndex(const std::string& _prefabName) const {
  for (size_t i = 0; i < characters.size(); ++i)
    if (characters[i]->prefab_name == _prefabName) return static_cast<int>(i);
  return 0;
}

int Data::GetFirstCharacterIdForCategory(int _category) const {
  for (const auto& c : characters)
    if (c->type == _category) return c->id;
  return 0;
}

int Data::GetCharacterCategoryCount(int _category) const {
  int n = 0;
  for (const auto& c : characters)
    if (c->type == _category) ++n;
  return n;
}

int Data::GetLockedCharacterPartCount(int _part, int _category) const {
  // Checked first, so PartUnlocked is not asked about an index outside the three parts.
  if (!ValidPart(_part)) return 0;
  int n = 0;
  for (const auto& c : characters)
    if (Drawable(*c, _part, _category)) ++n;
  return n;
}

int Data::GetTotalLockedCharacterPartsCount(int _category) const {
  return GetLockedCharacterPartCount(kHead, _category) + GetLockedCharacterPartCount(kBody, _category) +
         GetLockedCharacterPartCount(kLegs, _category);
}

int Data::GetTotalLockedCharacterPartsCount() const {
  return GetTotalLockedCharacterPartsCount(kMale) + GetTotalLockedCharacterPartsCount(kFemale);
}

// Counts the drawable characters, draws a rank among them, then walks the list again to the
// character of that rank. With drawable characters at positions 2, 5 and 9, a rank of 1 returns 5.
// The result is a list position and not a character id; the returnId in the log is the rank. With
// no candidates nothing is drawn from the random source.
int Data::GetRandomLockedCharacterPart(int _part, int _category) {
  int n = GetLockedCharacterPartCount(_part, _category);
  int r = n > 0 ? Rng().Range(0, n) : 0;
  engine::log::Debug("GetRandomLockedCharacterPart _part:{} _category:{} lockedCount:{} returnId:{}", _part,
                     _category, n, r);
  if (n == 0) return -1;
  int seen = 0;
  for (size_t i = 0; i < characters.size(); ++i) {
    const Character& c = *characters[i];
    if (!Drawable(c, _part, _category)) continue;
    if (seen == r) {
      engine::log::Debug("GetRandomLockedCharacterPart returning {} at i:{}", c.name, i);
      return static_cast<int>(i);
    }
    ++seen;
  }
  return -1;
}

// Looks at the three lock flags alone, so unlike GetRandomLockedCharacterPart it also serves
// star-road and special characters.
int Data::GetRandomLockedBodyPartForCharacter(int _id) {
  const Character* c = GetCharacter(_id);
  if (!c) {
    engine::log::Error("Data.GetRandomLockedBodyPartForCharacter: no character with id {}", _id);
    return -1;
  }
  return RandomLockedPart(!c->headUnlocked, !c->bodyUnlocked, !c->legsUnlocked, Rng());
}

int RandomLockedPart(bool _headLocked, bool _bodyLocked, bool _legsLocked, engine::Random& _random) {
  // Drawn before the cases, so every call advances the random source, even with one part or none
  // locked; with all three locked a second draw follows. Moving it would change the results of a
  // seeded sequence.
  const float v = _random.Value();
  const bool h = _headLocked, b = _bodyLocked, l = _legsLocked;
  if (h && b && l) return _random.Range(0, 3);
  // With two parts locked, a value above 0.5 takes the first and exactly 0.5 the second.
  if (h && b) return v > 0.5f ? Data::kHead : Data::kBody;
  if (h && l) return v > 0.5f ? Data::kHead : Data::kLegs;
  if (b && l) return v > 0.5f ? Data::kBody : Data::kLegs;
  if (h) return Data::kHead;
  if (b) return Data::kBody;
  if (l) return Data::kLegs;
  return Data::kNoPart;
}
