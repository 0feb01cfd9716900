#pragma once
// Every puppet component, and their registration for scene and template files.
#include "engine/puppet/CharacterRig.h"
#include "engine/puppet/FootIK.h"
#include "engine/puppet/PoseAnimator.h"
#include "engine/puppet/Puppet.h"
#include "engine/puppet/PuppetBehaviour.h"

namespace engine {

// Registers "Puppet", "PoseAnimator", "FootIK", "CharacterRig" and "CharacterSkin" (and the
// physics components they stand on) with the ComponentRegistry.
void RegisterPuppetComponents();

}  // namespace engine
