#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Component.h"

namespace rollway {

class Event;
class GameObject;
class StarManager;

// Behind the store screen: restores the chosen item of every category on its first frame,
// records each new choice at once, announces the obstacle and ambient choices, and makes the
// priced items choosable whenever the star balance changes.
class StoreManager : public Component {
 public:
  StarManager* starManager = nullptr;
  // Item objects, each with a Toggle and optionally a direct child "Price". Their names are
  // preference keys of their own, so no item may be named like a fixed key.
  std::vector<GameObject*> tracks;
  std::vector<GameObject*> balls;
  std::vector<GameObject*> obstacles;
  std::vector<GameObject*> ambient;
  std::vector<GameObject*> walls;

  // Choose operations, bound by the scene to the item toggles with the item's position.
  void ChangeTrackSkin(std::int32_t id);
  void ChangeBallSkin(std::int32_t id);
  void ChangeObstacleSkin(std::int32_t id);
  void ChangeAmbient(std::int32_t id);
  void ChangeWall(std::int32_t id);

  // Component
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  struct Category {
    const std::vector<GameObject*>& items;
    std::string_view key;
    std::string_view loadLine;
    std::string_view saveLine;
    Event* announce;      // published after the save, if any
    bool flagPricedOnly;  // walls flag every item they choose
  };
  // In the order of the restore: tracks, balls, obstacles, ambient, walls.
  enum CategoryId { kTracks, kBalls, kObstacles, kAmbient, kWalls };
  std::array<Category, 5> Categories() const;
  void Restore(const Category& category);
  void Choose(const Category& category, std::int32_t id);

  std::int32_t prevStars_ = 0;
};

}  // namespace rollway
