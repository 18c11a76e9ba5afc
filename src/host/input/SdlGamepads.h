#pragma once

#include <map>

union SDL_Event;
struct _SDL_GameController;

namespace rollway {

// The game controllers plugged in, opened as SDL announces them (also those present at start)
// and closed as they go, so one plugged in mid-run works at once.
class SdlGamepads {
 public:
  enum class Change { None, Added, Removed };

  SdlGamepads() = default;
  ~SdlGamepads();
  SdlGamepads(const SdlGamepads&) = delete;
  SdlGamepads& operator=(const SdlGamepads&) = delete;

  // Removed only for a controller that was open here.
  Change HandleEvent(const SDL_Event& event);
  int Count() const { return static_cast<int>(open_.size()); }

 private:
  std::map<int, _SDL_GameController*> open_;  // by joystick instance id
};

}  // namespace rollway
