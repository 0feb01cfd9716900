#pragma once
// The store's question before a payment, drawn by the game where the platform has no sheet of its
// own (the desktop store): the product's name, its price, Confirm and Cancel. The back key cancels.
//
// Layout block: {"type": "UIStoreConfirm", "product": "Panel/ProductText", "price": "Panel/PriceText",
//                "confirm": "Panel/ButtonConfirm", "cancel": "Panel/ButtonCancel"}
// beside a UIDialogue on the same object.
#include "engine/input/Input.h"
#include "engine/platform/Store.h"
#include "engine/text/Localization.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

// The name the dialog shows for `_product`: its title term translated, else the store's title,
// else (logged) its id.
std::string ProductTitle(const engine::StoreProduct& _product, const engine::Localization& _texts);

class UIStoreConfirm : public engine::Component, public engine::PurchaseConfirmation {
 public:
  engine::Ref<engine::GameObject> product, price, confirm, cancel;
  const engine::Input* input = &engine::Input::Global();

  void AskToConfirm(const engine::StoreProduct& _product, engine::PurchaseAnswer& _answer) override;
  void ButtonConfirm() { Answer(true); }
  void ButtonCancel() { Answer(false); }
  bool Asking() const { return answer_ != nullptr; }

  void ReadFields(const engine::FieldReader& f) override;
  void Awake() override;
  void Update() override;

 private:
  void Answer(bool _confirmed);
  engine::PurchaseAnswer* answer_ = nullptr;
};
