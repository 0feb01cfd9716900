#pragma once
// Copies a canvas subtree as it is now (names, activation, transforms and every component's
// current fields), as templates placed in a screen layout are cloned at run time. Every
// component of the tree must be a UIBehaviour; references between objects of the tree point to
// the copies. The copy wakes when it becomes active under its parent.
#include "engine/scene/GameObject.h"

namespace engine {

// Throws ContentError naming the node and component kind that cannot be copied.
GameObject* UIClone(const GameObject* original, GameObject* parent, bool worldPositionStays = false);

}  // namespace engine
