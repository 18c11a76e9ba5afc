/*
 * Keeps a map of open controllers in step with SDL's device events, holding one SDL reference per
 * entry until its removal or the destructor.
 */
#include "host/input/SdlGamepads.h"

#include <SDL.h>

namespace rollway {

SdlGamepads::~SdlGamepads() {
  // SDL's controller subsystem must still be running here, so this object has to go before SDL is
  // shut down.
  for (const auto& [id, controller] : open_) SDL_GameControllerClose(controller);
}

SdlGamepads::Change SdlGamepads::HandleEvent(const SDL_Event& event) {
  if (event.type == SDL_CONTROLLERDEVICEADDED) {
    // `which` is a device index here, an instance id everywhere else.
    SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
    if (controller == nullptr) return Change::None;
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (open_.contains(id)) {
      SDL_GameControllerClose(controller);  // announced twice: keep one reference
      return Change::None;
    }
    open_[id] = controller;
    return Change::Added;
  }
  if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
    const auto found = open_.find(event.cdevice.which);
    // The removal of a device that failed to open ends here.
    if (found == open_.end()) return Change::None;
    SDL_GameControllerClose(found->second);
    open_.erase(found);
    return Change::Removed;
  }
  return Change::None;
}

}  // namespace rollway
