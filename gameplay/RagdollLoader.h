#pragma once
// Builds the physical body of a character from its ragdoll description: removes the physics
// parts the bone hierarchy has and rebuilds them from the description. A building tool for
// character templates; nothing calls it while playing.
#include "engine/puppet/PoseLibrary.h"
#include "gameplay/RagdollBuildPlan.h"
#include "gameplay/RagdollBuilder.h"

#include <string>

class RagdollLoader {
 public:
  // Layout values of the component, which has no behaviour of its own.
  std::string ragdoll;  // the description text asset (its path)
  std::string target;   // name of the root bone's scene object

  // Reads the XML text, checks it against the hierarchy below `_target` and applies it through
  // `_builder`. What the description's text accepts is logged and gone past: unknown elements
  // and attributes are skipped, a described bone outside the hierarchy is ignored, a bone with
  // no collider gets none, a joint whose connected bone is not found or has no body is left
  // unconnected. What cannot be read at all is logged as an error naming its bone and element,
  // and nothing is changed: a text that is not a ragdoll description, a target that is not
  // described ("Ragdoll Loader: target needs to be the root bone!"), or any error of
  // MakeRagdollBuildPlan. With `_editor` the progress lines are logged.
  static RagdollPlanResult Load(const std::string& _ragdoll, const engine::Skeleton& _hierarchy,
                                const std::string& _target, IRagdollBuilder& _builder,
                                bool _editor);

  // Applies a plan: physics removed from every bone of clearBones, then collider and body of
  // each planned bone (root first), then the joints, in plan order.
  static void Apply(const RagdollBuildPlan& _plan, IRagdollBuilder& _builder, bool _editor);
};
