#pragma once
// A dialog: a dimming backdrop and a panel that pops in. Show activates the dialog's object,
// puts the backdrop colour and the panel scale back to what they were at creation and pops the
// panel in over 0.3 s on real time (so it opens at time scale 0 as well, in the pause dialog and
// an ad break). While a dialog is open the world map does not scroll.
//
// Layout block: {"type": "UIDialogue", "background": "Backdrop", "dialogue": "Panel"}
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class GameObject;
}

class UIDialogue : public engine::Component {
 public:
  engine::Ref<engine::GameObject> background;  ///< with an Image
  engine::Ref<engine::GameObject> dialogue;    ///< the panel that pops in

  void Show();
  void Close();
  bool IsOpen() const;

  void ReadFields(const engine::FieldReader& f) override;
  void Awake() override;

  const engine::Vec4& bgcolor() const { return bgcolor_; }
  const engine::Vec3& scale() const { return scale_; }

  static constexpr float kPopInDuration = 0.3f;  ///< s

 private:
  void Remember();
  bool remembered_ = false;
  engine::Vec4 bgcolor_{0, 0, 0, 0.6f};
  engine::Vec3 scale_{1, 1, 1};
};

// Lets the world map scroll or stops it (nothing when there is no map).
void SetMapScrolling(bool _canScroll);
