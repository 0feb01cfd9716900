/*
 * Answers the screen machine's questions from constant data: each function maps its arguments to a
 * value and keeps no state that changes between calls. A state change can be followed through
 * several of them, with TransitionCalls giving the screens to hide and show, RuleOf what showing a
 * screen does besides, and MusicFor the fade. BackOf can supply the target of such a change, so
 * its parents and the transition table have to agree. The last two functions turn counters and
 * clock values into what a dialog and the currency bar display.
 */
#include "screens/ScreenRules.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

using S = Screen;
using G = gameState;

struct Row {
  G from, to;
  std::vector<ScreenCall> calls;
};

// Built on the first call and then shared. Each from/to pair occurs once, so row order has no
// effect, but the order inside a row does: hides come before the show. MainMenu to MainMenu hides
// and shows the same screen again, and leaving Settings for MainMenu also hides DeleteAccount,
// which has no state of its own.
const std::vector<Row>& Table() {
  static const std::vector<Row> rows = {
      {G::None, G::MainMenu, {{S::MainMenu, true}}},
      {G::Game, G::Debug, {{S::Game, false}}},
      {G::Game, G::MainMenu, {{S::Game, false}, {S::MainMenu, true}}},
      {G::Game, G::GameOver, {{S::Game, false}, {S::GameOver, true}}},
      {G::GameOver, G::Shop, {{S::GameOver, false}, {S::Shop, true}}},
      {G::GameOver, G::MainMenu, {{S::GameOver, false}, {S::MainMenu, true}}},
      {G::GameOver, G::Game, {{S::GameOver, false}, {S::Game, true}}},
      {G::MainMenu, G::Debug, {{S::MainMenu, false}}},
      {G::MainMenu, G::Game, {{S::MainMenu, false}, {S::Game, true}}},
      {G::MainMenu, G::GameOver, {{S::MainMenu, false}, {S::GameOver, true}}},
      {G::MainMenu, G::MainMenu, {{S::MainMenu, false}, {S::MainMenu, true}}},
      {G::MainMenu, G::Character, {{S::MainMenu, false}, {S::Character, true}}},
      {G::MainMenu, G::PrizeMachine, {{S::MainMenu, false}, {S::PrizeMachine, true}}},
      {G::MainMenu, G::Shop, {{S::MainMenu, false}, {S::Shop, true}}},
      {G::MainMenu, G::Settings, {{S::MainMenu, false}, {S::Settings, true}}},
      {G::Character, G::Shop, {{S::Character, false}, {S::Shop, true}}},
      {G::Character, G::PrizeMachine, {{S::Character, false}, {S::PrizeMachine, true}}},
      {G::Character, G::MainMenu, {{S::Character, false}, {S::MainMenu, true}}},
      {G::PrizeMachine, G::Shop, {{S::PrizeMachine, false}, {S::Shop, true}}},
      {G::PrizeMachine, G::Character, {{S::PrizeMachine, false}, {S::Character, true}}},
      {G::PrizeMachine, G::MainMenu, {{S::PrizeMachine, false}, {S::MainMenu, true}}},
      {G::Shop, G::Character, {{S::Shop, false}, {S::Character, true}}},
      {G::Shop, G::MainMenu, {{S::Shop, false}, {S::MainMenu, true}}},
      {G::Settings, G::MoreInfo, {{S::Settings, false}, {S::MoreInfo, true}}},
      {G::Settings, G::Language, {{S::Settings, false}, {S::Language, true}}},
      {G::Settings, G::MainMenu, {{S::DeleteAccount, false}, {S::Settings, false}, {S::MainMenu, true}}},
      {G::Language, G::Settings, {{S::Language, false}, {S::Settings, true}}},
      {G::MoreInfo, G::Settings, {{S::MoreInfo, false}, {S::Settings, true}}},
  };
  return rows;
}

}  // namespace

// Linear search that returns a copy of the row's calls. A pair without a row, such as Shop to
// PrizeMachine, gives an empty list just as a target of None does, so a new route needs its own
// row before any screen changes.
std::vector<ScreenCall> TransitionCalls(gameState _from, gameState _to) {
  if (_to == G::None) return {};
  for (const auto& r : Table())
    if (r.from == _from && r.to == _to) return r.calls;
  return {};
}

// Each parent named here has a matching row in Table(), for example Language to Settings; without
// that row the change would produce no screen calls. GameOver names two buttons but no parent, so
// the key does nothing there when neither can be pressed.
BackRule BackOf(gameState _state) {
  switch (_state) {
    case G::GameOver: return {{"ButtonHome", "HomeButton"}, G::None};
    case G::Character:
    case G::PrizeMachine:
    case G::Shop:
    case G::Settings: return {{"ButtonBack"}, G::MainMenu};
    case G::Language:
    case G::MoreInfo: return {{"ButtonBack"}, G::Settings};
    case G::Game: break;  // the HUD answers the key itself: it pauses and resumes the play
    case G::None:
    case G::Debug:
    case G::MainMenu: break;  // the map is the root: a phone sends the game to the background
  }
  return {};
}

// The order matters: a dialog with both ButtonClose and ButtonOK is closed through ButtonClose.
const std::vector<const char*>& DialogBackButtons() {
  static const std::vector<const char*> names = {"ButtonClose", "ButtonBack", "ButtonOK"};
  return names;
}

// These are the same six states to which BackOf gives a parent, so keep the two switches in step.
// GameOver is left out although it has back buttons.
bool IsMenuScreen(gameState _state) {
  switch (_state) {
    case G::Character:
    case G::PrizeMachine:
    case G::Shop:
    case G::Settings:
    case G::Language:
    case G::MoreInfo: return true;
    default: return false;
  }
}

// Game and PrizeMachine fade the music out to silence, GameOver fades it in to half volume, and
// every other target, None and Debug included, fades it in to full.
MusicRule MusicFor(gameState _to) {
  if (_to == G::Game || _to == G::PrizeMachine) return {true, 0.0f};
  if (_to == G::GameOver) return {false, 0.5f};
  return {false, 1.0f};
}

// The values fill ScreenRule by position: state, deck, light, resetTimeScale, currency. Reordering
// the struct's fields would therefore change these rows.
ScreenRule RuleOf(Screen _screen) {
  switch (_screen) {
    case S::MainMenu:
      return {G::MainMenu, DeckRule::ShowWhenMoreThanThreeLevels, LightRule::Hide, true, CurrencyRule::WithScreen};
    case S::Character:
      return {G::Character, DeckRule::Show, LightRule::Hide, true, CurrencyRule::WithScreen};
    case S::Game:
      return {G::Game, DeckRule::Hide, LightRule::Show, true, CurrencyRule::HiddenOnShow};
    case S::GameOver:
      return {G::GameOver, DeckRule::Keep, LightRule::Show, false, CurrencyRule::WithScreen};
    case S::PrizeMachine:
      return {G::PrizeMachine, DeckRule::Show, LightRule::Hide, true, CurrencyRule::WithScreen};
    case S::Shop:
      return {G::Shop, DeckRule::Hide, LightRule::Hide, true, CurrencyRule::WithScreen};
    case S::Settings:
      return {G::Settings, DeckRule::Hide, LightRule::Hide, true, CurrencyRule::AlwaysHidden};
    case S::Language:
      return {G::Language, DeckRule::Keep, LightRule::Keep, false, CurrencyRule::AlwaysHidden};
    case S::MoreInfo:
      return {G::MoreInfo, DeckRule::Keep, LightRule::Keep, false, CurrencyRule::AlwaysHidden};
    // The account dialog belongs to no game state, hence None, and it leaves deck, light and time
    // scale as they are.
    case S::DeleteAccount:
      return {G::None, DeckRule::Keep, LightRule::Keep, false, CurrencyRule::WithScreen};
  }
  return {};
}

const char* ScreenName(Screen _screen) {
  switch (_screen) {
    case S::MainMenu: return "MainMenu";
    case S::Game: return "Game";
    case S::GameOver: return "GameOver";
    case S::Character: return "Character";
    case S::PrizeMachine: return "PrizeMachine";
    case S::Shop: return "Shop";
    case S::Settings: return "Settings";
    case S::Language: return "Language";
    case S::MoreInfo: return "MoreInfo";
    case S::DeleteAccount: return "DeleteAccount";
  }
  return "?";
}

// The count restarts at 0 when the stored day differs from today, and the button shows while it is
// below 3. With 3 spins used today the button is hidden and more-coins sits at x 0; on another day
// the count is 0 and more-coins moves to -130. Only the returned count is reset, the stored one is
// not touched here.
FreeSpinLayout NotEnoughCoinsLayout(int _freeSpinCount, int _lastFreeSpinDay, int _todayDayOfMonth) {
  FreeSpinLayout l;
  l.freeSpinCount = _lastFreeSpinDay != _todayDayOfMonth ? 0 : _freeSpinCount;
  l.freeSpinButtonShown = l.freeSpinCount < 3;
  l.moreCoinsX = l.freeSpinButtonShown ? -130.0f : 0.0f;
  return l;
}

std::string EnergyCountdownText(long long _secondsSinceEnergyTime) {
  // 53 seconds leave 7, shown as "0:07"; 75 would leave -15 and is held at 0, and -20 would leave
  // 80 and is held at 60.
  const long long r = std::clamp(60 - _secondsSinceEnergyTime, 0LL, 60LL);
  return fmt::format("{}:{:02}", r / 60, r % 60);
}
