#pragma once
// The rules of the screen machine with no interface in them, so they can be read and tested as
// tables: which screens a transition hides and shows, what each screen does to the deck, the
// level light, the time scale and the currency bar, and which way the music fades.
#include <string>
#include <vector>

#include "content/Enums.h"

// A full screen (or, in one transition, the account-deletion dialog).
enum class Screen { MainMenu, Game, GameOver, Character, PrizeMachine, Shop, Settings, Language, MoreInfo, DeleteAccount };

struct ScreenCall {
  Screen screen;
  bool enabled;
  friend bool operator==(const ScreenCall&, const ScreenCall&) = default;
};

// The screen calls of a transition from `_from` to `_to`, in order; empty for a pair that changes
// no screen (and for a target of None).
std::vector<ScreenCall> TransitionCalls(gameState _from, gameState _to);

// The music after a transition to `_to`, when music is on.
struct MusicRule {
  bool fadeOut = false;  ///< FadeOutMusic(volume), else FadeInMusic(volume)
  float volume = 1.0f;
  friend bool operator==(const MusicRule&, const MusicRule&) = default;
};
MusicRule MusicFor(gameState _to);

enum class DeckRule { Keep, Show, Hide, ShowWhenMoreThanThreeLevels };
enum class LightRule { Keep, Show, Hide };
enum class CurrencyRule {
  WithScreen,    ///< shown and hidden with the screen
  AlwaysHidden,  ///< hidden whether the screen shows or hides
  HiddenOnShow,  ///< hidden when the screen shows, untouched when it hides
};

// What showing a screen does besides recording its state.
struct ScreenRule {
  gameState state = gameState::None;
  DeckRule deck = DeckRule::Keep;
  LightRule light = LightRule::Keep;
  bool resetTimeScale = false;
  CurrencyRule currency = CurrencyRule::WithScreen;
};
ScreenRule RuleOf(Screen _screen);

const char* ScreenName(Screen _screen);

// What the back key does on a full screen with no dialog open: presses the first of `buttons`
// that is shown and pressable on the screen; with none, changes to `parent` (None: stays).
struct BackRule {
  std::vector<const char*> buttons;
  gameState parent = gameState::None;
};
BackRule BackOf(gameState _state);
// The button names that close a dialog, in the order the back key tries them.
const std::vector<const char*>& DialogBackButtons();
// The menu screens: entered only when their screen is built, and left by the back key.
bool IsMenuScreen(gameState _state);

// The two buttons of the not-enough-coins dialog for today (UTC day of the month). A new day
// resets the free-spin count.
struct FreeSpinLayout {
  int freeSpinCount = 0;  ///< after the day check
  bool freeSpinButtonShown = false;
  float moreCoinsX = 0.0f;  ///< anchored x of the more-coins button (y is -70)
};
FreeSpinLayout NotEnoughCoinsLayout(int _freeSpinCount, int _lastFreeSpinDay, int _todayDayOfMonth);

// The currency bar's countdown to the next energy point, `_secondsSinceEnergyTime` whole seconds
// after the refill clock's reference: "0:55" five seconds after it, "1:00" at it. Outside a
// minute (a clock set back, a late regeneration step) it stays within "0:00".."1:00".
std::string EnergyCountdownText(long long _secondsSinceEnergyTime);
