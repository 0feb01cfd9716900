#pragma once
// `zandrift --landability LEVEL_UID`: sweeps the level's landability and prints its map.
struct RunOptions;

// Prints the map as text (or one JSON object with `--json`); 2 when the uid is no map level.
int RunLandability(const RunOptions& opt);
