#pragma once
// Wires the HUD to the game both ways: the racers' HUD links (GamePlayer::links) call the shown
// HUD (UIGame::Instance(), so a rebuilt HUD is found again), and the HUD's own links reach the
// local racer (the screens' host's). Links already set are kept.
class UIGame;

void InstallHudLinks(UIGame& _hud);
