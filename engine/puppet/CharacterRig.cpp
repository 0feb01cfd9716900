/*
 * Fills a character's references in two passes: what the layout names is read first, then waking
 * looks for some of those still empty on the object itself, its children or the model. A skin part
 * reads its own fields and looks up bones by name under its root.
 */
#include "engine/puppet/CharacterRig.h"

#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"

namespace engine {

void CharacterRig::ReadFields(const FieldReader& f) {
  // An absent field leaves the reference as it was, so values set beforehand survive and Awake can
  // tell what still needs a default.
  auto obj = [&f](const char* n, Ref<GameObject>& out) {
    if (f.Has(n)) out.Reset(f.Object(n));
  };
  if (f.Has("pmaster")) pmaster.Reset(f.ComponentRef<Puppet>("pmaster"));
  obj("character", character);
  if (f.Has("anim")) anim.Reset(f.ComponentRef<PoseAnimator>("anim"));
  if (f.Has("ik")) ik.Reset(f.ComponentRef<FootIK>("ik"));
  obj("hips", hips);
  obj("leftFoot", leftFoot);
  obj("rightFoot", rightFoot);
  obj("leftFootPmaster", leftFootPmaster);
  obj("rightFootPmaster", rightFootPmaster);
  if (f.Has("jumpCollider")) jumpCollider.Reset(f.ComponentRef<CapsuleCollider>("jumpCollider"));
  if (f.Has("rbody")) rbody.Reset(f.ComponentRef<Rigidbody>("rbody"));
  obj("arrowRail", arrowRail);
  obj("behaviours", behaviours);
  movementSpeed = f.Float("movementSpeed", movementSpeed);
}

void CharacterRig::Awake() {
  GameObject* go = gameObject();
  if (!rbody) rbody.Reset(go->GetComponent<Rigidbody>());
  if (!jumpCollider) jumpCollider.Reset(go->GetComponent<CapsuleCollider>());
  if (!pmaster) pmaster.Reset(go->GetComponentInChildren<Puppet>(true));
  // These two sit on the model, so without `character` they stay empty unless the layout named
  // them.
  if (character && !anim) anim.Reset(character->GetComponent<PoseAnimator>());
  if (character && !ik) ik.Reset(character->GetComponent<FootIK>());
}

GameObject* CharacterSkin::FindBone(const std::string& name) const {
  // The root is compared by name first because the search below it covers only descendants.
  GameObject* root = bones.get();
  if (!root) return nullptr;
  return root->name() == name ? root : root->FindInDescendants(name);
}

void CharacterSkin::ReadFields(const FieldReader& f) {
  partIndex = f.Int("partIndex", partIndex);
  if (partIndex < 0 || partIndex > 2) f.Fail("partIndex", "expected 0 (head), 1 (body) or 2 (legs)");
  characterId = f.Int("characterId", characterId);
  if (f.Has("bones")) bones.Reset(f.Object("bones"));
}

}  // namespace engine
