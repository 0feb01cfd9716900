#pragma once
// The screens `zandrift --screenshot FILE --show SCREEN` can draw, by name, and how each is
// opened once the game has started on its profile. A screen joins the list with one line in
// ShowScreens.cpp.
#include <string>
#include <vector>

class MainScene;

struct ShowScreen {
  const char* name;
  // Opens the screen on the started game; false, with the reason in `why`, when it cannot.
  bool (*open)(MainScene& _game, std::string* _why);
};

const std::vector<ShowScreen>& ShowScreens();
// The names, in table order.
std::vector<std::string> ShowScreenNames();
// The entry of a name; none for an unknown one.
const ShowScreen* FindShowScreen(const std::string& _name);
