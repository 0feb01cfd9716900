/*
 * Edits one line of text held as UTF-8 bytes. Insert and Backspace act only while focused and pass
 * a new string to SetText, which applies the limit, stores the text, updates the linked objects
 * and notifies. Activating and deactivating keep the field's focus flag in step with the scene's
 * UIEventSystem.
 */
#include "engine/ui/InputField.h"

#include "engine/ui/UIEventSystem.h"

namespace engine {

namespace {
// Counts every byte except continuation bytes (10xxxxxx), so a two-byte "é" counts once.
size_t Utf8Length(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}
}  // namespace

void InputField::SetText(const std::string& s) {
  std::string t = s;
  if (characterLimit > 0) {
    // Cut at the last whole character within the limit.
    size_t count = 0, i = 0;
    // Stops at the first byte of the character over the limit, keeping all bytes of the one
    // before: with a limit of 2, "aéb" breaks at i = 3 and leaves "aé".
    for (; i < t.size(); ++i) {
      if ((static_cast<unsigned char>(t[i]) & 0xC0) != 0x80) {
        if (count == static_cast<size_t>(characterLimit)) break;
        ++count;
      }
    }
    t.resize(i);
  }
  // Compared after the cut, so input that is cut away entirely raises no event.
  if (t == text_) return;
  text_ = t;
  Sync();
  onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
  if (!interactable || !IsActiveAndEnabled()) return;
  if (auto* es = scene().GetSystem<UIEventSystem>()) es->SetFocus(this);
  focused_ = true;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before any outside call, so a nested call returns at the check above and onEndEdit
  // fires once per edit.
  focused_ = false;
  if (gameObject())
    if (auto* es = scene().GetSystem<UIEventSystem>())
      if (es->focused() == this) es->SetFocus(nullptr);
  onEndEdit.Invoke(text_);
}

void InputField::Insert(const std::string& utf8) {
  if (!focused_) return;
  std::string t = text_ + utf8;
  // Only a field already full refuses input here; otherwise SetText keeps what fits: limit 5,
  // "abcd" plus "xyz" gives "abcdx".
  if (characterLimit > 0 && Utf8Length(t) > static_cast<size_t>(characterLimit) && Utf8Length(text_) >= static_cast<size_t>(characterLimit))
    return;
  SetText(t);
}

void InputField::Backspace() {
  if (!focused_ || text_.empty()) return;
  std::string t = text_;
  // Backs up over continuation bytes to the character's first byte, so a multi-byte character goes
  // as a whole.
  size_t i = t.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80) --i;
  t.resize(i);
  SetText(t);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnDisable() { DeactivateInputField(); }

void InputField::Sync() {
  if (auto* t = textComponent.get()) t->SetText(text_);
  if (auto* p = placeholder.get()) p->SetActive(text_.empty());
}

void InputField::ReadFields(const FieldReader& f) {
  interactable = f.Bool("interactable", interactable);
  characterLimit = f.Int("characterLimit", characterLimit);
  if (f.Has("textComponent")) textComponent.Reset(f.ComponentRef<Text>("textComponent"));
  if (f.Has("placeholder")) placeholder.Reset(f.Object("placeholder"));
  // Stored without SetText, so loading raises no onValueChanged; the Sync in Awake shows the text.
  text_ = f.String("text", text_);
}

void InputField::RemapReferences(const CloneMap& map) {
  textComponent.Reset(map.Map(textComponent.get()));
  placeholder.Reset(map.Map(placeholder.get()));
}

}  // namespace engine
