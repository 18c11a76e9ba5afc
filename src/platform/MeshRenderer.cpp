#include "platform/MeshRenderer.h"

namespace rollway {

MaterialPtr MeshRenderer::OwnMaterial() {
  // A copy of a renderer carries the original's pointers; only the maker owns the instance.
  if (instanceOwner_ != this || material.get() != instance_) {
    material = material ? std::make_shared<Material>(*material) : std::make_shared<Material>();
    material->name += " (Instance)";
    instanceOwner_ = this;
    instance_ = material.get();
  }
  return material;
}

}  // namespace rollway
