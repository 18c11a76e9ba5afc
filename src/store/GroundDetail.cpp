/*
 * Looks up the texture by id and sets it only when both the texture and a mesh renderer are there.
 */
#include "store/GroundDetail.h"

#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "store/SkinAt.h"

namespace rollway {

void GroundDetail::ChangeSkin(std::int32_t id) {
  TexturePtr skin = SkinAt(skins, id);
  auto* renderer = Object().GetComponent<MeshRenderer>();
  if (skin && renderer != nullptr) renderer->OwnMaterial()->mainTexture = std::move(skin);
}

}  // namespace rollway
