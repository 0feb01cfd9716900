#pragma once
// The purchase dialog: a header and an info term ("connecting" / "Please wait" while the store
// works, "purchase_failed" / "Purchase was cancelled." when it failed) and an OK button shown
// when there is something to acknowledge. Its close button, its OK button and the back key
// close it.
//
// Layout block: {"type": "UIPurchase", "headerText": "...", "infoText": "...", "okButton": "..."};
// each is required and a missing one is named at load.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Text;
}

class UIPurchase : public engine::Component {
 public:
  engine::Ref<engine::Text> headerText, infoText;
  engine::Ref<engine::GameObject> okButton;

  // Sets the two terms and the OK button, and opens the dialog.
  void Show(const std::string& _header, const std::string& _info, bool _okButton);

  void ReadFields(const engine::FieldReader& f) override;
};
