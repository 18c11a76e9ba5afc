#pragma once

#include <GLES3/gl3.h>
#include <glm/glm.hpp>

#include "host/render/GlProgram.h"
#include "platform/Color.h"

namespace rollway {

struct Material;

// The world's shaders, linked once for faces that curve and once for flat faces (each triangle's
// corners share one normal). A flat face takes its normal from a corner rather than blending three
// equal ones: the rasteriser interpolates three values a pixel fewer, for the same pixels.
class WorldShading {
 public:
  // What every draw of a frame shares.
  struct Frame {
    glm::mat4 viewProjection;
    glm::vec3 eye;
    Color fog;
    float fogStart, fogEnd;
    glm::vec3 toLight;
    Color light, ambient;
  };

  WorldShading(bool gles, bool flatFaces);

  void Use() const { program_.Use(); }
  // Both for the program in use.
  void SetFrame(const Frame& frame) const;
  void SetMaterial(const Material& material) const;

 private:
  GlProgram program_;
  GLint viewProjection_, color_, uvOffset_, toLight_, lightColor_, ambient_, cameraPosition_,
      fogColor_, fogRange_;
};

}  // namespace rollway
