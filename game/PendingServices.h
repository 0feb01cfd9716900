#pragma once
// The seams whose services are not built yet, served by stand-ins that log what the service would
// do and give the answer the game goes on with (nothing set up, nothing due, no icon): the replay
// recorder, the analytics match report; the store, notifications, the mobile services, the
// character deck and the settings' screens. Their real
// implementations replace them in MainScene as they arrive.
#include "content/NewPartsListener.h"
#include "game/GameStateSeams.h"
#include "game/MatchReport.h"
#include "gameplay/ReplayRecorder.h"
#include "screens/ScreenSeams.h"

class GameState;
class PlaySettlement;

class LoggedReplayRecorder : public ReplayRecorder {
 public:
  void StartRecording() override;
  void StopRecording() override;
};

class LoggedMatchReport : public MatchReport {
 public:
  void SendMatch(const MatchFacts& _facts) override;
};

class LoggedStore : public StoreService {
 public:
  void InitStore() override;
};

class LoggedNotifications : public NotificationService {
 public:
  void CheckNotification() override;
  void ScheduleNotification(int _type, int _minutes) override;
  void CancelNotification(const std::string& _name) override;
  void ClearBadge() override;
};

class LoggedMobileServices : public MobileServices, public RecorderPauses {
 public:
  void Init() override;
  void PauseRecording() override;
  void ResumeRecording() override;
};

// The deck's object is shown and hidden by the screen machine itself; the deck's own show and
// hide (its cards, the new-character marker) are logged.
class LoggedDeck : public CharacterDeck {
 public:
  void Show() override;
  void Hide() override;
  void CustomiseFinished() override;
};

class LoggedMenuScreens : public MenuScreens {
 public:
  void ShowLanguage() override;
  void ShowMoreInfo() override;
  void InitDeleteAccount() override;
};

// The character screen's share of a part grant until that screen is built: the category's new
// flag (GameState::newMale / newFemale) and the deck's indicator are set; the refresh of its
// new-part badges is logged.
class LoggedNewPartIcons : public NewPartsListener {
 public:
  explicit LoggedNewPartIcons(GameState& _gameState) : gameState_(_gameState) {}
  void UpdateNewIcons(int _category) override;

 private:
  GameState& gameState_;
};

