#pragma once
// Registers the screen components under the names layout files use: "GameUI", "UIDialogue",
// "UILevel", "UILevelPopup", "UIChallenge", "UITutorial", "UIDebug", "ButtonSquash",
// "StateTransition", "DisableOnStart", "UIMainMenu", "UIScroll", "UIGameOver".
void RegisterScreenComponents();
