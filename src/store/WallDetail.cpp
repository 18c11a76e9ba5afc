/*
 * Applies the stored wall texture on the first frame and at each later ChangeSkin call, leaving
 * the material alone if the texture, renderer or material is missing.
 */
#include "store/WallDetail.h"

#include "core/PrefsManager.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/Preferences.h"
#include "store/SkinAt.h"

namespace rollway {

void WallDetail::OnFirstFrame() { ChangeSkin(); }

void WallDetail::ChangeSkin() {
  TexturePtr skin = SkinAt(skins, Prefs().GetInt(PrefsManager::WALL, 0));
  auto* renderer = Object().GetComponent<MeshRenderer>();
  if (skin && renderer != nullptr && renderer->material) {
    renderer->material->mainTexture = std::move(skin);
  }
}

}  // namespace rollway
