#pragma once
// Registers the HUD under its class name ("UIGame") so layout
// files can name them.
void RegisterHudComponents();
