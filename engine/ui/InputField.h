#pragma once
// A one-line text entry. A click focuses it; typed text (UIEventSystem::TypeText) goes to the
// focused field; Enter, a press elsewhere or DeactivateInputField end the edit and report the
// text through onEndEdit.
#include <string>

#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"

namespace engine {

class InputField : public UIBehaviour, public IPointerClickHandler {
 public:
  ZD_UI_CLONEABLE(InputField)

  bool interactable = true;
  int characterLimit = 0;  ///< 0: no limit (counted in UTF-8 characters)
  Ref<Text> textComponent;  ///< shows the text
  Ref<GameObject> placeholder;  ///< shown while the text is empty
  UIEvent<const std::string&> onValueChanged;
  UIEvent<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  void SetText(const std::string& s);  ///< notifies onValueChanged when it changed
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();  ///< ends the edit (onEndEdit) when focused

  void Insert(const std::string& utf8);
  void Backspace();

  void OnPointerClick(PointerEventData& e) override;
  void OnDisable() override;
  void Awake() override { Sync(); }
  void ReadFields(const FieldReader& f) override;
  void RemapReferences(const CloneMap& map) override;

 private:
  void Sync();
  std::string text_;
  bool focused_ = false;
};

}  // namespace engine
