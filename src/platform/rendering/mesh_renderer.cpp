#include "platform/rendering/mesh_renderer.h"

namespace platform {

Material& MeshRenderer::InstanceMaterial() {
  // A material set after the last call is shared again, so it is copied too.
  if (!instance_ || material != instance_) {
    instance_ = material ? std::make_shared<Material>(*material) : std::make_shared<Material>();
    material = instance_;
  }
  return *instance_;
}

}  // namespace platform
