/*
 * Resolves the layout block's references to the movable and static scenery.
 */
#include "gameplay/Location3DObject.h"

#include "engine/scene/FieldReader.h"

void Location3DObject::ReadFields(const engine::FieldReader& fields) {
  sceneDynamic = fields.Object("sceneDynamic");
  sceneStatic = fields.Object("sceneStatic");
}
