#include "screens/UIGameOver.h"

#include "engine/scene/FieldReader.h"

void UIGameOver::ReadFields(const engine::FieldReader& f) { cameraPreview.Reset(f.Object("cameraPreview")); }
