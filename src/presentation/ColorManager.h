#pragma once

#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Material.h"

namespace rollway {

// Slowly cycles the main colour of several materials, each through its own palette, all
// blending in step; the colours they had on creation come back on destruction.
class ColorManager : public Component {
 public:
  struct Item {
    Item() = default;
    Item(MaterialPtr itemMaterial, std::vector<Color> itemColors)
        : material(std::move(itemMaterial)), colors(std::move(itemColors)) {}

    MaterialPtr material;
    std::vector<Color> colors;

    Color NewColor() const { return newColor_; }
    void SetNewColor(Color color) { newColor_ = color; }

    void SaveOriginColor();
    void RestoreColor();
    void ChangeColor(Color color);
    void LerpColor(float t);

   private:
    friend class ColorManager;
    Color originColor_;
    Color newColor_{0.0f, 0.0f, 0.0f, 0.0f};
    Color prevColor_;
  };

  std::vector<Item> items;
  float changeTime = 10.0f;
  float smoothTime = 2.0f;

  // Component
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  void ChangeColor();

  float timePassed_ = 0.0f;
};

}  // namespace rollway
