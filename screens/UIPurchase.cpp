/*
 * Binds two texts and a button from the layout and refills them on each Show, so one dialog serves
 * successive messages.
 */
#include "screens/UIPurchase.h"

#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "screens/GameUI.h"
#include "screens/RequiredFields.h"

void UIPurchase::ReadFields(const engine::FieldReader& f) {
  RequiredFields required(f, "UIPurchase");
  required.Component("headerText", headerText);
  required.Component("infoText", infoText);
  required.Object("okButton", okButton);
  required.Check();
}

void UIPurchase::Show(const std::string& _header, const std::string& _info, bool _okButton) {
  headerText->SetTerm(_header);
  infoText->SetTerm(_info);
  okButton->SetActive(_okButton);
  // Opened last, so it comes up with this call's content.
  GameUI::ShowDialog(gameObject());
}
