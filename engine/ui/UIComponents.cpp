/*
 * Ties the component names used in layout files to their C++ types, and turns a layout file into
 * objects in a scene. Registration fills the registry by name. Loading checks the file step by
 * step, and only a JSON object is handed on to be instantiated. Each check throws a ContentError
 * that starts with the path.
 */
#include "engine/ui/UIComponents.h"

#include <filesystem>

#include "engine/core/BoundedInput.h"

#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ParticleEmitter.h"
#include "engine/ui/Slider.h"

namespace engine {

void RegisterUIComponents() {
  ComponentRegistry::Register<RectTransform>("RectTransform");
  ComponentRegistry::Register<Canvas>("Canvas");
  ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
  ComponentRegistry::Register<RectMask>("RectMask");
  ComponentRegistry::Register<Image>("Image");
  ComponentRegistry::Register<RawImage>("RawImage");
  ComponentRegistry::Register<Text>("Text");
  ComponentRegistry::Register<Button>("Button");
  ComponentRegistry::Register<Slider>("Slider");
  ComponentRegistry::Register<InputField>("InputField");
  ComponentRegistry::Register<Polyline>("Polyline");
  ComponentRegistry::Register<ParticleEmitter>("ParticleEmitter");
  ComponentRegistry::Register<ModelView>("ModelView");
  ComponentRegistry::Register<VerticalLayout>("VerticalLayout");
  ComponentRegistry::Register<GridLayout>("GridLayout");
  ComponentRegistry::Register<PointerEvents>("PointerEvents");
}

GameObject* LoadLayout(Scene& scene, const std::string& path, GameObject* parent) {
  std::error_code ec;
  // The error_code overload does not throw: a query that fails gives false and is reported as a
  // missing file.
  if (!std::filesystem::exists(path, ec)) throw ContentError(path + ": layout file not found");
  std::string why;
  std::optional<nlohmann::json> read = ReadJsonFile(path, kContentLimits, &why);
  if (!read) throw ContentError(path + ": malformed JSON: " + why);
  const nlohmann::json& j = *read;
  // Valid JSON may still be an array or a number at the top, so this is checked apart from
  // parsing.
  if (!j.is_object()) throw ContentError(path + ": a layout must be a JSON object");
  return Templates::Global().InstantiateJson(scene, j, path, parent);
}

}  // namespace engine
