#pragma once
// Marks the root of a sublocation's level object. No fields, no behaviour.
//
// Layout block: {"type": "LocationDefinition"}
#include "engine/scene/Component.h"

class LocationDefinition : public engine::Component {};
