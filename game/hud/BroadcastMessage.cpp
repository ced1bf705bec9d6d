/*
 * Removes the line's whole object, not just this component.
 */
#include "game/hud/BroadcastMessage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace brim {

void BroadcastMessage::DestroyMessage() { scene().Destroy(gameObject()); }

}  // namespace brim
