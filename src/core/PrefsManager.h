#pragma once

#include <cstdint>
#include <string_view>

#include "platform/Component.h"

namespace rollway {

// Owns the fixed preference keys and the one logged write.
class PrefsManager : public Component {
 public:
  static constexpr std::string_view VOLUME = "volume";
  static constexpr std::string_view SCORE = "score";
  static constexpr std::string_view STARS = "stars";
  static constexpr std::string_view SKIN_TRACK = "skin_track";
  static constexpr std::string_view SKIN_BALL = "skin_ball";
  static constexpr std::string_view SKIN_OBSTACLE = "skin_obstacle";
  static constexpr std::string_view AMBIENT = "ambient";
  static constexpr std::string_view WALL = "wall";

  // Writes, saves the whole store, then logs the write.
  void Save(std::string_view name, std::int32_t value);
  void SoundOn();
  void SoundOff();

  // Component
  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace rollway
