/*
 * Asks the player to confirm a store purchase. AskToConfirm fills in the dialog and keeps a
 * pointer to the waiting answer. The two buttons, the Back key and a newer question all end in
 * Answer, which closes the dialog and replies.
 */
#include "screens/UIStoreConfirm.h"

#include <cassert>
#include <limits>

#include "engine/core/Log.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/UIDialogue.h"

namespace {
void SetText(engine::GameObject* _o, const std::string& _text) {
  if (auto* t = _o ? _o->GetComponent<engine::Text>() : nullptr) t->SetText(_text);
}
}  // namespace

// Tries the translated term, then the plain title, then the id; a term without text is logged and
// falls through.
std::string ProductTitle(const engine::StoreProduct& _product, const engine::Localization& _texts) {
  if (!_product.titleTerm.empty()) {
    if (_texts.HasTerm(_product.titleTerm)) return _texts.Translate(_product.titleTerm);
    engine::log::Warn("UIStoreConfirm: the title term '{}' of {} has no text", _product.titleTerm, _product.id);
  }
  if (!_product.title.empty()) return _product.title;
  engine::log::Warn("UIStoreConfirm: {} has no title; its id is shown", _product.id);
  return _product.id;
}

void UIStoreConfirm::ReadFields(const engine::FieldReader& f) {
  product.Reset(f.Object("product"));
  price.Reset(f.Object("price"));
  confirm.Reset(f.Object("confirm"));
  cancel.Reset(f.Object("cancel"));
}

void UIStoreConfirm::Awake() {
  for (auto [ref, confirmed] : {std::pair{&confirm, true}, std::pair{&cancel, false}}) {
    auto* b = ref->get() ? (*ref)->GetComponent<engine::Button>() : nullptr;
    if (!b) {
      engine::log::Error("UIStoreConfirm: no {} button in its layout", confirmed ? "confirm" : "cancel");
      continue;
    }
    // The init-capture copies the flag, so the handler does not depend on the loop's pair.
    b->onClick.AddListener([this, confirmed = confirmed] { Answer(confirmed); });
  }
}

void UIStoreConfirm::AskToConfirm(const engine::StoreProduct& _product, engine::PurchaseAnswer& _answer) {
  // A question still open is cancelled: the store asks one at a time.
  if (answer_) Answer(false);
  // Only the address is kept, so the caller's object must live until Answer has replied.
  answer_ = &_answer;
  SetText(product.get(), ProductTitle(_product, engine::Localization::Global()));
  SetText(price.get(), _product.localizedPrice);
  auto* dialog = gameObject()->GetComponent<UIDialogue>();
  assert(dialog && "UIStoreConfirm sits beside its UIDialogue");
  // Over everything the interface shows, the HUD and the other dialogs too.
  gameObject()->SetSiblingIndex(std::numeric_limits<int>::max());
  dialog->Show();
}

void UIStoreConfirm::Update() {
  if (answer_ && input && input->KeyDown(engine::Key::Back)) Answer(false);
}

void UIStoreConfirm::Answer(bool _confirmed) {
  // The pointer is cleared before closing and replying, so a question is answered once, and a new
  // one asked during the reply is not wiped out afterwards.
  engine::PurchaseAnswer* answer = answer_;
  answer_ = nullptr;
  if (auto* dialog = gameObject()->GetComponent<UIDialogue>()) dialog->Close();
  if (answer) answer->Answer(_confirmed);
}
