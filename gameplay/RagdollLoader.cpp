/*
 * Reads a ragdoll description, has it checked into a plan, logs the findings and carries the plan
 * out on a physics builder. Load runs these steps in order and Apply makes the changes. A plan
 * exists only when there were no errors, so a faulty description never reaches the builder.
 */
#include "gameplay/RagdollLoader.h"

#include "engine/core/Log.h"
#include "gameplay/XMLSerializer.h"

RagdollPlanResult RagdollLoader::Load(const std::string& _ragdoll,
                                      const engine::Skeleton& _hierarchy,
                                      const std::string& _target, IRagdollBuilder& _builder,
                                      bool _editor) {
  RagdollPlanResult result;
  std::string why;
  std::vector<std::string> skipped;
  std::optional<Ragdoll> description = XMLSerializer::ReadRagdoll(_ragdoll, &why, &skipped);
  for (const std::string& s : skipped) engine::log::Warn("XMLSerializer: {}", s);
  // The result keeps its empty plan here, so nothing is applied below.
  if (!description) {
    engine::log::Warn("XMLSerializer: cannot read a Ragdoll: {}", why);
    result.errors.push_back("Ragdoll Loader: not a ragdoll description: " + why);
  } else {
    result = MakeRagdollBuildPlan(*description, _hierarchy, _target);
  }
  for (const std::string& w : result.warnings) engine::log::Warn("Ragdoll Loader: {}", w);
  for (const std::string& p : result.passed) engine::log::Error(p);
  for (const std::string& e : result.errors) engine::log::Error(e);
  if (result.plan) Apply(*result.plan, _builder, _editor);
  return result;
}

void RagdollLoader::Apply(const RagdollBuildPlan& _plan, IRagdollBuilder& _builder, bool _editor) {
  // All clearing is done before anything is added, so it cannot take away a newly built part.
  for (const std::string& bone : _plan.clearBones) _builder.RemovePhysics(bone);
  int count = 0;
  for (const RagdollBodyPlan& body : _plan.bodies) {
    // A bone without a described collider still gets its body.
    if (body.collider) _builder.AddCollider(body.boneName, *body.collider);
    _builder.AddBody(body.boneName, body);
    ++count;
    if (_editor) engine::log::Debug("Ragdoll Loader: " + body.boneName + " joint processed");
  }
  // A second pass, so that both bodies of a connected joint have been added before the joint is.
  for (const RagdollBodyPlan& body : _plan.bodies) {
    if (body.joint) _builder.AddCharacterJoint(body.boneName, *body.joint);
  }
  if (_editor) {
    engine::log::Debug("Ragdoll Loader: " + std::to_string(count) + " joints processed");
    engine::log::Debug("Success!");
  }
}
