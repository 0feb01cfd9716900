#pragma once
// The content singleton: characters, locations, levels, challenges, the star road and store
// prices; the player's progress on them; and the current selection (location, sublocation,
// level, jump and the three worn parts).
//
// Records have reference semantics: every list holds shared pointers, and a record fetched from a
// list (as a raw pointer) is changed in place. Lookups return the first match or nullptr; an
// invalid selection (selectedLocationId 0, selectedLevelIndex -1) reads as none, so callers check.
// The records themselves are in content/DataRecords.h, included at the end of this file.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentListener.h"
#include "content/Enums.h"
#include "content/LevelObjects.h"
#include "content/NewPartsListener.h"
#include "engine/platform/StoreProduct.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
class Random;
class PrefStore;
}  // namespace engine
class EncryptedPlayerPrefs;
struct CharacterModel;
class CharacterModelLibrary;

// One of the locked parts (kHead, kBody, kLegs) drawn at random, kNoPart when none is locked: the
// draw of Data::GetRandomLockedBodyPartForCharacter, for callers that hold the flags alone.
int RandomLockedPart(bool _headLocked, bool _bodyLocked, bool _legsLocked, engine::Random& _random);

class Data : public engine::Component {
 public:
  class Character;
  class Location;
  class Level;
  class Challenge;
  class TellurnChallenge;
  class LocalizedPrice;
  class StarRoadReward;

  // The locations in map order; the order of every location loop.
  class LocationsList {
   public:
    int Length() const { return static_cast<int>(items.size()); }
    // The location at a position, or none out of range.
    Location* operator[](int _position) const;
    void Add(std::shared_ptr<Location> _location) { items.push_back(std::move(_location)); }
    void Clear() { items.clear(); }
    std::vector<std::shared_ptr<Location>> items;
  };

  // Part indexes.
  static constexpr int kHead = 0;
  static constexpr int kBody = 1;
  static constexpr int kLegs = 2;
  static constexpr int kNoPart = -1;
  // Character categories (the value of Character::type).
  static constexpr int kMale = 0;
  static constexpr int kFemale = 1;

  // The gate between location `locationPosition` and the next one, after one pass of the gate rule.
  struct GateResult {
    int locationPosition = 0;
    int runningStars = 0;   ///< completed challenges of this location and all before it
    int starGateCount = 0;  ///< stars the gate asks for
    bool opened = false;    ///< this pass unlocked the next location
    int openedLocationId = 0;
  };

  // The singleton, or none before the scene made it (and after it went).
  static Data* Instance();

  // The level objects the level build finds jumps and challenge areas through. Handed over once,
  // before Data wakes (it builds the levels then); it must outlive Data.
  void UseLevelObjects(const LevelObjects& _objects) { levelObjects_ = &_objects; }
  // Who hears of new prices, of location content leaving and of LockAll's share of the profile.
  // Handed over once, before any of those; it must outlive Data.
  void UseListener(ContentListener& _listener) { listener_ = &_listener; }
  // Who hears of parts just given (the character screen's badges). Handed over once, before the
  // first grant; it must outlive Data.
  void UseNewPartsListener(NewPartsListener& _listener) { newParts_ = &_listener; }

  void ReadFields(const engine::FieldReader& fields) override;
  void Awake() override;
  void OnDestroy() override;

  // True once stored progress has been laid over the tables.
  bool IsLoaded() const { return loaded; }

  // ---- Tables ----
  // Appends the 76 characters (does not clear the list first).
  void InitCharacters();
  // Builds the levels of every location; loads the location list from `locationsFile` first when
  // it is empty, and makes each sublocation's level object from its template.
  void InitLocations();
  // Builds the levels of one sublocation. The last four values are shared by all calls of one
  // InitLocations run.
  void InitLevels(Location& _location, int _locationPosition, int _sublocationId, bool& _continuousTutorialFound,
                  int& _levelCounter, std::vector<std::string>& _uidsSeen, std::vector<std::string>& _targetStrings);
  // Appends the 41 star-road stations.
  void InitStarRoadRewards();
  // Builds the six pirate stories.
  void InitPirateLevelIds();
  // Records the store's prices, one per product id: a product already known replaces its record
  // in place, a new one is appended. Then InitPrices.
  void InitLocalisedPrices(const std::vector<engine::StoreProduct>& _products);
  // Tells the listener that prices changed.
  void InitPrices();
  // The price text of a product id, or "" when the store did not report it.
  std::string GetLocalisedPrice(const std::string& _inappId) const;
  // The store's product of an id, or none.
  const engine::StoreProduct* GetProduct(const std::string& _inappId) const;

  // Location list from content: {"locations": [...]} (see assets/content/locations.json).
  // Replaces `locations`; a missing or malformed file is logged and leaves the list unchanged.
  bool LoadLocationsFile(const std::string& _path);
  bool LoadLocationsJson(const nlohmann::json& _root, const std::string& _file);

  // ---- Queries: selection ----
  Location* GetLocation(int _id) const;
  Location* GetLocation(const std::string& _iapId) const;
  Location* GetCurrentLocation() const;
  Level* GetCurrentLevel() const;
  // Number of the current level over the whole game, from 1; the total level count when no
  // location has the selected id.
  int GetCurrentLevelNumber() const;
  engine::GameObject* GetSubLocation(int _locationId, int _sublocationId) const;
  engine::GameObject* GetCurrentSubLocation() const;
  Jump* GetCurrentJump() const;
  MultiJump* GetCurrentMultiJump() const;
  bool CurrentJumpNotNull() const;
  // Advances selectedJumpIndex, wrapping after the current level's last jump (multi-jumps for a
  // Multiplayer level); unchanged without a current level or without jumps.
  void NextJump();

  // ---- Queries: levels and locations ----
  Level* GetLevel(const std::string& _uid) const;
  // Position of a level within its own location, or -1 (logged) for an unknown uid.
  int GetLevelIndex(const std::string& _uid) const;
  bool IsLevelCompleted(const std::string& _uid) const;
  int GetUnlockedLevelCount(int _locationPosition) const;
  bool IsNextLevelUnlocked() const;
  bool IsNextLevelNewlyUnlocked() const;
  int GetLockedLocationCount() const;

  // ---- Stars and star road ----
  int GetUnlockedStarsCount() const;
  int GetNextStarRoadStarCount() const;
  int GetNextStarRoadStarCount(int _stars) const;

  // ---- Characters ----
  Character* GetCharacter(int _id) const;
  // ---- Grants of character parts (every screen that gives a part goes through these) ----
  // Unlocks part `_part` (kHead, kBody, kLegs) of character `_characterId` with its just-unlocked
  // flag and tells the new-parts listener. Returns false (logged, nothing changed) for an unknown
  // id or part index. A part unlocked already is marked just-unlocked again.
  bool UnlockPart(int _characterId, int _part);
  // The three parts of a character at once (one listener call).
  bool UnlockCharacter(int _characterId);
  Character* GetCharacter(const std::string& _iapId) const;
  // List position of a character, or 0 when none matches.
  int GetCharacterIndex(int _id) const;
  int GetCharacterIndex(const std::string& _prefabName) const;
  int GetFirstCharacterIdForCategory(int _category) const;
  int GetCharacterCategoryCount(int _category) const;
  int GetLockedCharacterPartCount(int _part, int _category) const;
  int GetTotalLockedCharacterPartsCount(int _category) const;
  int GetTotalLockedCharacterPartsCount() const;
  // A random character (list position) whose part is locked, of the category, never a star-road
  // or special one; -1 when there is none.
  int GetRandomLockedCharacterPart(int _part, int _category);
  // A random locked part index of a character, -1 when none is locked or the id is unknown.
  int GetRandomLockedBodyPartForCharacter(int _id);

  // ---- Pirate world and location content ----
  // Positions in pirateLevels of up to `_levelCount` random levels whose first jump has
  // `_targetCount` landing zones.
  std::vector<int> GetRandomPirateLevels(int _levelCount, int _targetCount);
  // Hands the current location content to the listener to release, and forgets it.
  void UnloadCurrentLocationGameObject();

  // ---- Unlock rules (applied by the world map on each refresh) ----
  // Opens levels in a chain through their LandOnTarget goal; returns the levels that changed from
  // locked to unlocked (their isNew is set), in walk order, for the map to animate.
  std::vector<Level*> ApplyLevelUnlockRule();
  // Opens locations through star gates; one result per location position.
  std::vector<GateResult> ApplyGateRule();

  // ---- Content checks (each problem as one line; empty when sound) ----
  // Every uid of the pirate stories names exactly one level, and that level is a pirate level.
  std::vector<std::string> CheckStoryLevels() const;
  // No level uid is empty, repeated or holds a comma (stored progress splits on commas).
  std::vector<std::string> CheckLevelUids() const;

  // ---- Progress persistence ----
  // The preference store progress lives in, and the checksummed wrapper over the same store (for
  // "selectedLocationId"); without a wrapper Data makes its own from the settings' profile keys.
  // Both must outlive Data. Without a store, loads keep the tables and saves write nothing.
  void SetStore(engine::PrefStore* _store, EncryptedPlayerPrefs* _secure = nullptr);
  engine::PrefStore* Store() const { return store_; }
  // Lays stored progress over the tables (characters, worn models, locations, star road), then
  // sets loaded. The first call also remembers the table state that LockAll returns to.
  void LoadData();
  // Writes characters, locations and the star road to the store without flushing it (the
  // profile's save flushes once for both); nothing before the first LoadData.
  void Save();
  // Save, then flush the store: for a save of content progress on its own. False when nothing
  // was written or the flush failed.
  bool SaveAndFlush();
  void SaveCharacters();
  void LoadCharacters();
  void SaveLocations();
  void LoadLocations();
  void SaveStarRoadRewards();
  void LoadStarRoadRewards();
  // There is no cloud storage: these do nothing.
  void LoadCloudData() {}
  void LoadCharactersCloud() {}
  void LoadLocationsCloud() {}
  // Rebuilds the character table, dropping every character unlock held in memory; the worn
  // models are requested again and charactersLoaded is cleared.
  void ResetAll();
  // Opens every location.
  void UnlockAll();
  // Content progress and the profile's share of it back to a fresh install: only the table's
  // unlocks (characters 0 and 7, the first location and its first level, the first level of
  // location 1, and whatever else the tables open), no best values, no stars, no claimed
  // stations, no just-unlocked marks, selection back to its start; and the listener locks the
  // profile. Writes nothing to the store.
  void LockAll();

  // Invoked with the character's list position once its model's meshes are in place.
  using CharacterLoadedCallback = std::function<void(int)>;
  // Loads the model at `_address` (the character looks of `looksFile`) and completes through
  // OnCharacterLoadDone before returning; models stay loaded for the run.
  void LoadCharacterAsync(int _index, const std::string& _address, CharacterLoadedCallback _callback = {});
  // Fills the character's meshes and packId from the loaded model, then calls back. A failed
  // load (`_model` none) or an unknown position changes nothing and does not call back.
  void OnCharacterLoadDone(int _index, const std::string& _address, const CharacterLoadedCallback& _callback,
                           const CharacterModel* _model);

  // ---- Fields ----
  std::string tutorialLevelId1;
  std::string tutorialBackflipLevelId;
  std::string tutorialContinuousLevelId;
  std::vector<std::shared_ptr<StarRoadReward>> starRoadRewards;
  bool charactersLoaded = false;
  std::vector<std::shared_ptr<Character>> characters;
  int selectedCharacterCategory = 0;
  int selectedHeadIndex = 0;
  int selectedBodyIndex = 0;
  int selectedLegsIndex = 0;
  LocationsList locations;
  std::vector<std::shared_ptr<Level>> pirateLevels;
  std::vector<std::vector<std::string>> pirateLevelIds;
  int selectedLocationId = 0;
  int selectedSublocationId = 0;
  int selectedLevelIndex = -1;
  int selectedJumpIndex = 0;
  std::vector<std::shared_ptr<LocalizedPrice>> localisedPrices;
  std::vector<std::string> packMaterials;     ///< texture-pack material names, indexed by packId
  std::uint64_t currentAddressableHandle = 0;  ///< id of the asynchronous content load; 0 none
  engine::Ref<engine::GameObject> currentLocation3DObject;
  int currentLocation3DObject_locationId = -1;
  int currentLocation3DObject_sublocationId = -1;

  // Distinct lower-cased targetString values of all challenges (localisation terms), from the
  // last InitLocations.
  std::vector<std::string> challengeTargets;

  // Layout values: the location list file, relative to the assets folder (setting
  // "paths.assets", default "assets") unless absolute.
  std::string locationsFile = "content/locations.json";
  // The character looks the models are made from, resolved as locationsFile is.
  std::string looksFile = "characters/looks.json";

  engine::Random* random = nullptr;  ///< random source of the draws; the global one when none

 private:
  static Data* instance;
  bool loaded = false;
  const LevelObjects* levelObjects_ = nullptr;
  ContentListener* listener_ = nullptr;
  NewPartsListener* newParts_ = nullptr;
  bool UnlockParts(int _characterId, bool _head, bool _body, bool _legs);

  struct ProgressDefaults;
  engine::PrefStore* store_ = nullptr;
  EncryptedPlayerPrefs* secure_ = nullptr;
  std::shared_ptr<EncryptedPlayerPrefs> ownSecure_;  // when SetStore was given no wrapper
  std::shared_ptr<ProgressDefaults> progressDefaults_;  // the tables' state, from the first LoadData
  std::shared_ptr<CharacterModelLibrary> models_;
  bool reportedNoStore_ = false;

  void CaptureProgressDefaults();
  void RequestWornModels();

  engine::Random& Rng() const;
  const LevelObjects& Objects() const;
  ContentListener& Listener() const;
  int LocationPosition(int _id) const;
  Level* NextLevel() const;
  std::string ResolveContentPath(const std::string& _path) const;
  void MakeSublocationObjects(Location& _location);
  // Gives a sublocation object its looping ambient sound (a clip of the scene's sounds); a
  // named clip that is missing is logged and the sublocation stays silent.
  void AttachAmbientSound(engine::GameObject& _sublocation, const std::string& _clip, int _locationId,
                          int _sublocationId);
  static constexpr float kAmbientVolume = 0.35f;
};

#include "content/DataRecords.h"
