#include "game/PendingServices.h"

#include "engine/core/Log.h"
#include "content/Data.h"
#include "engine/ui/Graphic.h"
#include "game/GameState.h"
#include "game/PlaySettlement.h"
#include "screens/GameUI.h"

void LoggedReplayRecorder::StartRecording() { engine::log::Debug("replay: would start recording"); }
void LoggedReplayRecorder::StopRecording() { engine::log::Debug("replay: would stop recording and keep the clip"); }

void LoggedMatchReport::SendMatch(const MatchFacts& _facts) {
  engine::log::Debug("analytics: would send match: duration {} s, level {}, world {}, {} achievements, target {}, "
                     "energy {}",
                     _facts.duration, _facts.levelId, _facts.worldId, _facts.achievements.size(),
                     _facts.landedOnTarget, _facts.energy);
}

void LoggedStore::InitStore() { engine::log::Debug("store: would register its callbacks and initialise"); }

void LoggedNotifications::CheckNotification() { engine::log::Debug("notifications: would subscribe and check the launch"); }
void LoggedNotifications::ScheduleNotification(int _type, int _minutes) {
  engine::log::Debug("notifications: would schedule type {} in {} minutes", _type, _minutes);
}
void LoggedNotifications::CancelNotification(const std::string& _name) {
  engine::log::Debug("notifications: would cancel '{}'", _name);
}
void LoggedNotifications::ClearBadge() { engine::log::Debug("notifications: would clear the badge"); }

void LoggedMobileServices::Init() { engine::log::Debug("mobile services: would start the runtime"); }
void LoggedMobileServices::PauseRecording() { engine::log::Debug("replay recorder: would pause"); }
void LoggedMobileServices::ResumeRecording() { engine::log::Debug("replay recorder: would resume"); }

void LoggedDeck::Show() { engine::log::Debug("deck: would show its cards"); }
void LoggedDeck::Hide() { engine::log::Debug("deck: would hide its cards"); }
void LoggedDeck::CustomiseFinished() { engine::log::Debug("deck: the character screen would save its choice"); }

void LoggedMenuScreens::ShowLanguage() { engine::log::Debug("settings: the language screen would fill its list"); }
void LoggedMenuScreens::ShowMoreInfo() { engine::log::Debug("settings: the more-information screen would fill in"); }
void LoggedMenuScreens::InitDeleteAccount() { engine::log::Debug("settings: the account deletion would set up"); }

void LoggedNewPartIcons::UpdateNewIcons(int _category) {
  if (_category == Data::kMale) gameState_.newMale = true;
  if (_category == Data::kFemale) gameState_.newFemale = true;
  if (GameUI* ui = GameUI::Instance())
    if (auto* img = ui->newCharacterDeckImage.get()) img->SetEnabled(true);
  engine::log::Debug("character screen: would refresh the new-part badges (UpdateNewIcons)");
}

