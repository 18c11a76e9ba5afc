#pragma once

#include <cassert>

namespace rollway {

class Advertising;
class Analytics;
class AudioSystem;
class Clock;
class Files;
class GameServices;
class Network;
class Notices;
class PhysicsWorld;
class Preferences;
class Random;
class Scheduler;
class ScreenCapture;
class ShareSheet;
struct Screen;
class TouchInput;
class UiSelection;

// The host's facilities as the game's components reach them. The host fills it in; facilities
// that a host does not offer stay unset, and reaching for one is a configuration fault.
class Services {
 public:
  Clock* clock = nullptr;
  AudioSystem* audio = nullptr;
  Scheduler* scheduler = nullptr;
  Random* random = nullptr;
  Preferences* preferences = nullptr;
  PhysicsWorld* physics = nullptr;
  TouchInput* touch = nullptr;
  UiSelection* uiSelection = nullptr;  // none: no element is ever selected
  Screen* screen = nullptr;
  Network* network = nullptr;
  ScreenCapture* capture = nullptr;
  Notices* notices = nullptr;
  Files* files = nullptr;
  GameServices* gameServices = nullptr;
  ShareSheet* shareSheet = nullptr;
  Analytics* analytics = nullptr;
  Advertising* advertising = nullptr;

  template <class T>
  static T& Require(T* facility) {
    assert(facility != nullptr && "the host offers no such facility");
    return *facility;
  }
};

}  // namespace rollway
