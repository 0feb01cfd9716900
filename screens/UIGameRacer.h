#pragma once
// Wires the HUD to the game both ways: the racers' HUD links (GamePlayer::links) call the shown
// HUD (UIGame::Instance(), so a rebuilt HUD is found again), and the HUD's own links reach the
// local racer (GameState's player), the screens (GameUI: dialogues, tutorial overlay, the way
// home), the replay recorder links of the racer and the racer's gameplay camera. Links already
// set are kept.
class UIGame;

void InstallHudLinks(UIGame& _hud);
