/*
 * Opens a named screen of a started game so that it can be drawn. The command line checks a name
 * with FindShowScreen and lists the choices with ShowScreenNames; the screenshot run then calls
 * the entry's `open`. The openers go through OpenState, which reaches a screen by way of the map,
 * and customise and star road add a step of their own. When the interface is not loaded they
 * return false with the reason in `_why`.
 */
#include "app/ShowScreens.h"

#include "engine/time/Time.h"
#include "game/GameState.h"
#include "game/MainScene.h"
#include "screens/GameUI.h"
#include "screens/UICharacter.h"

namespace {

GameUI* Interface(std::string* _why) {
  GameUI* ui = GameUI::Instance();
  if (!ui) *_why = "the interface is not loaded";
  return ui;
}

// A full screen through the screen machine, with the tutorial overlay of a first run put away.
bool OpenState(gameState _state, std::string* _why) {
  GameUI* ui = Interface(_why);
  if (!ui) return false;
  ui->HideTutorial();
  // The menus are reached from the map, as a player reaches them.
  if (GameState::currentGameState != gameState::MainMenu) ui->ChangeState(gameState::MainMenu);
  // The line above has already brought up the map, so asking for the map makes no second change.
  if (_state != gameState::MainMenu) ui->ChangeState(_state);
  return true;
}

bool OpenMap(MainScene&, std::string* _why) { return OpenState(gameState::MainMenu, _why); }
bool OpenCharacters(MainScene&, std::string* _why) { return OpenState(gameState::Character, _why); }
bool OpenGameOver(MainScene&, std::string* _why) { return OpenState(gameState::GameOver, _why); }
bool OpenPrizeMachine(MainScene&, std::string* _why) { return OpenState(gameState::PrizeMachine, _why); }
bool OpenShop(MainScene&, std::string* _why) { return OpenState(gameState::Shop, _why); }

bool OpenCustomise(MainScene& _game, std::string* _why) {
  if (!OpenCharacters(_game, _why)) return false;
  _game.Frame(engine::Time::kFixedStep);  // the screen sets itself up before its first frame
  // OpenCharacters succeeded, so the interface was loaded; whether the screen itself came up is
  // checked here.
  CharacterScreen* screen = GameUI::Instance()->character();
  if (!screen || !GameUI::Instance()->UICharacter->activeInHierarchy()) {
    *_why = "the character screen did not open";
    return false;
  }
  screen->ButtonCustomise();
  return true;
}

bool OpenStarRoad(MainScene& _game, std::string* _why) {
  if (!OpenMap(_game, _why)) return false;
  // The star road is a dialogue shown from the map, not a state of its own.
  GameUI::Instance()->ShowStarRoadDialogue();
  return true;
}

}  // namespace

const std::vector<ShowScreen>& ShowScreens() {
  // Built on the first call and kept until exit, so the pointers FindShowScreen returns stay
  // valid.
  static const std::vector<ShowScreen> screens = {
      {"map", OpenMap},
      {"characters", OpenCharacters},
      {"customise", OpenCustomise},
      {"starroad", OpenStarRoad},
      {"gameover", OpenGameOver},
      {"prize", OpenPrizeMachine},
      {"shop", OpenShop},
  };
  return screens;
}

std::vector<std::string> ShowScreenNames() {
  std::vector<std::string> names;
  for (const ShowScreen& s : ShowScreens()) names.emplace_back(s.name);
  return names;
}

const ShowScreen* FindShowScreen(const std::string& _name) {
  // Compares the text exactly, case included: "shop" is found, "Shop" is not.
  for (const ShowScreen& s : ShowScreens())
    if (_name == s.name) return &s;
  return nullptr;
}
