#pragma once
// Registers the render components with engine::ComponentRegistry under their class names
// ("Camera", "MeshRenderer", "Light", "Skybox"), so scene and template files can name them.
namespace engine {
void RegisterRenderComponents();
}
