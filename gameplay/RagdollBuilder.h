#pragma once
// The builder RagdollLoader applies a checked ragdoll through (the physics side implements it).
#include "engine/puppet/RagdollPlan.h"
#include "gameplay/RagdollBuildPlan.h"

using engine::IRagdollBuilder;
