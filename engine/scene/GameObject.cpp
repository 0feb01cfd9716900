/*
 * Keeps a tree of scene objects: which are active, where they stand in the world, and which
 * lifecycle hooks their components get. A change of the object's own flag or its parent leads to
 * UpdateHierarchyActivation, which calls hooks on the object's components and then descends to the
 * children. Transform setters write local values and mark the cached world pose stale; the next
 * world read rebuilds it from the parent's pose.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/scene/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}
GameObject::~GameObject() = default;

void GameObject::Attach(std::shared_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  components_.push_back(std::move(c));
  scene_->Register(raw);
  // On an inactive object the component is only registered; Awake waits for the first activation.
  if (!activeInHierarchy_) return;
  raw->awoken_ = true;
  raw->Awake();
  // Awake may have disabled or destroyed the component, deactivated the object, or made the
  // component live through SetEnabled, so all of this is checked again before OnEnable.
  if (raw->enabled_ && !raw->destroyed_ && activeInHierarchy_ && !raw->live_) {
    raw->live_ = true;
    scene_->SyncHooks(raw);
    raw->OnEnable();
    if (!raw->started_) scene_->QueueStart(raw);
  }
}

void GameObject::SetActive(bool on) {
  if (destroyed_ || activeSelf_ == on) return;
  activeSelf_ = on;
  UpdateHierarchyActivation();
}

void GameObject::UpdateHierarchyActivation() {
  bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_) && !destroyed_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Components added by a hook get their own calls from Attach: walk a snapshot.
  std::vector<std::shared_ptr<Component>> comps = components_;
  for (auto& c : comps) {
    // A hook may toggle the object during this walk. The nested call then deals with the
    // components itself, so the rest are skipped here.
    if (c->destroyed_ || activeInHierarchy_ != now) continue;
    if (now) {
      if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
      }
      if (c->enabled_ && !c->live_ && !c->destroyed_ && activeInHierarchy_) {
        c->live_ = true;
        scene_->SyncHooks(c.get());
        c->OnEnable();
        if (!c->started_) scene_->QueueStart(c.get());
      }
    } else {
      // Routines stop for disabled components too, since they depend on the object's activation
      // and not on live_.
      scene_->routines().StopAllOf(c.get());
      if (c->live_) {
        c->live_ = false;
        scene_->SyncHooks(c.get());
        c->OnDisable();
      }
    }
  }
  if (activeInHierarchy_ != now) return;  // a hook changed it again and already cascaded
  // Hooks below may reparent or reorder children, so a copy is walked and each child must still
  // belong here.
  std::vector<GameObject*> kids = children_;
  for (auto* ch : kids)
    if (!ch->destroyed_ && ch->parent_ == this) ch->UpdateHierarchyActivation();
}

void GameObject::RemoveChild(GameObject* child) {
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_ || newParent == this) return;
  if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
  // Read before the parent changes, because the world pose comes from the old chain of parents.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  if (parent_) parent_->RemoveChild(this);
  parent_ = newParent;
  ++scene_->hierarchyVersion_;
  if (parent_) parent_->children_.push_back(this);
  MarkWorldStale();
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
    Vec3 s = localScale_;
    // World scale 6 under a parent scale of 2 gives local 3. Where the parent's scale is nearly
    // zero the division is skipped and the world value is used.
    for (int i = 0; i < 3; ++i) s[i] = std::fabs(ps[i]) > 1e-9f ? ws[i] / ps[i] : ws[i];
    SetLocalScale(s);
  }
  // Comes last, so that hooks run by the move see the new parent and pose.
  UpdateHierarchyActivation();
}

int GameObject::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void GameObject::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  if (GetSiblingIndex() == std::clamp(index, 0, static_cast<int>(sib.size()) - 1)) return;  // already there
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  // The object is already taken out, so size() is the slot after the last one: of 4 siblings 3
  // remain, and index 9 becomes 3, the end.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
  ++scene_->hierarchyVersion_;
}

// Takes the first match at each level and doesn't go back to try a sibling of the same name. An
// empty part matches only a child with an empty name, so "" doesn't return this object.
GameObject* GameObject::Find(const std::string& path) const {
  const GameObject* cur = this;
  size_t start = 0;
  while (cur && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const GameObject* next = nullptr;
    for (auto* ch : cur->children_)
      if (!ch->destroyed_ && ch->name_ == part) {
        next = ch;
        break;
      }
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<GameObject*>(cur);
}

GameObject* GameObject::FindInDescendants(const std::string& n) const {
  for (auto* ch : children_) {
    if (ch->destroyed_) continue;
    if (ch->name_ == n) return ch;
    if (auto* f = ch->FindInDescendants(n)) return f;
  }
  return nullptr;
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

std::string GameObject::Path() const {
  return parent_ ? parent_->Path() + "/" + name_ : name_;
}

void GameObject::RecomputeWorld() const {
  if (parent_) {
    // World() refreshes a stale parent first, so a fresh object never sits below a stale one. The
    // early exit in MarkWorldStale relies on that.
    const WorldCache& p = parent_->World();
    // A parent at x = 10 with scale 2 and no rotation puts a local x of 1 at 12.
    world_.position = p.position + p.rotation * (p.scale * localPosition_);
    world_.rotation = p.rotation * localRotation_;
    world_.scale = p.scale * localScale_;
  } else {
    world_.position = localPosition_;
    world_.rotation = localRotation_;
    world_.scale = localScale_;
  }
  ++world_.version;
  world_.stale = false;
}

void GameObject::MarkWorldStale() {
  if (world_.stale) return;  // its descendants are stale already
  world_.stale = true;
  for (GameObject* ch : children_) ch->MarkWorldStale();
}

namespace {
// Bit for bit, so that a write of -0 over 0 (equal as numbers) still reaches the cached pose.
template <typename T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

void GameObject::SetLocalPosition(const Vec3& p) {
  if (SameBits(p, localPosition_)) return;
  localPosition_ = p;
  MarkWorldStale();
}

void GameObject::SetLocalRotation(const Quat& q) {
  if (SameBits(q, localRotation_)) return;
  localRotation_ = q;
  MarkWorldStale();
}

void GameObject::SetLocalScale(const Vec3& s) {
  if (SameBits(s, localScale_)) return;
  localScale_ = s;
  MarkWorldStale();
}

Vec3 GameObject::TransformPoint(const Vec3& local) const {
  return position() + rotation() * (lossyScale() * local);
}

Vec3 GameObject::InverseTransformPoint(const Vec3& world) const {
  Vec3 v = glm::inverse(rotation()) * (world - position());
  Vec3 s = lossyScale();
  // An axis scaled to nearly zero can't be undone, so it reads as 0.
  for (int i = 0; i < 3; ++i) v[i] = std::fabs(s[i]) > 1e-9f ? v[i] / s[i] : 0.0f;
  return v;
}

void GameObject::SetPosition(const Vec3& p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

void GameObject::SetRotation(const Quat& q) {
  SetLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q);
}

Mat4 GameObject::localToWorld() const {
  Mat4 m = glm::translate(Mat4(1.0f), position()) * glm::mat4_cast(rotation());
  return glm::scale(m, lossyScale());
}

void GameObject::LookAt(const Vec3& target, const Vec3& worldUp) {
  Vec3 f = target - position();
  if (glm::length(f) < 1e-9f) return;
  f = glm::normalize(f);
  Vec3 r = glm::cross(worldUp, f);
  // With worldUp along the view direction the cross product vanishes, as when looking straight up;
  // the x axis then takes its place.
  if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(1, 0, 0), f);
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  // The columns are where the x, y and z axes end up, so forward() becomes f.
  SetRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

void GameObject::Rotate(const Vec3& e) { SetLocalRotation(glm::normalize(localRotation_ * EulerDegrees(e))); }

void GameObject::DestroyComponent(Component* c) {
  if (!c || c->owner_ != this || c->destroyed_) return;
  scene_->DestroyComponentNow(c);
}

}  // namespace engine
