#pragma once
// The content check behind `zandrift --check-content`: loads every template and the location list
// from an assets folder, builds the levels as the game does, and checks the rules the code relies
// on: unique comma-free level uids; a start marker and landing zones (capsule triggers) under
// every jump's target; sensors (TriggerSensor with a trigger collider) under every challenge
// area, and an area behind every area challenge; a land-on-target goal on every map level (the
// unlock chain runs through it); the tutorial levels; the 28 pirate-story uids in the pirate
// world; the race level; locations hidden from the map after the shown ones; every template the
// content and the game name; every sound clip the sound manager names. Besides: the numeric rules
// of every template and layout tree and of the location list (ContentRules.h), and the layouts,
// terms, skeleton, poses, animation graph, looks, ragdoll and sprites (ContentFiles.h). A broken
// file is one problem and the check goes on with the rest.
//
// Prints what it counted (files per kind, locations, levels per location, challenges per type,
// pirate levels) and one line per problem. Returns 0 when the content is sound, 1 otherwise.
#include <ostream>
#include <string>

int CheckContent(const std::string& assetsDir, std::ostream& out);
