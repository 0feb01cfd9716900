#pragma once
// Canvas components by the names layout files use ("RectTransform", "Canvas", "CanvasGroup",
// "RectMask", "Image", "RawImage", "Text", "Button", "Slider", "InputField", "Polyline",
// "ParticleEmitter", "ModelView", "VerticalLayout", "GridLayout", "PointerEvents"), and the loading
// of layout files (assets/ui/*.json: Template node trees).
#include <string>

namespace engine {

class GameObject;
class Scene;

void RegisterUIComponents();

// Builds the node tree of one layout file under `parent` (nullptr: a root). Throws ContentError
// naming the file for a missing or malformed file or a bad node.
GameObject* LoadLayout(Scene& scene, const std::string& path, GameObject* parent = nullptr);

}  // namespace engine
