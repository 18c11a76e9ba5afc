/*
 * A component that logs its hook calls to a list several recorders can share, which shows the
 * order of hooks across objects.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace rollway::testing {

// Writes "<object>.<hook>" into a shared journal for every hook the host calls.
class HookRecorder : public Component {
 public:
  // Not owned. Hooks called while it is null go unrecorded, and it must outlive the component,
  // since OnDestroy writes too.
  std::vector<std::string>* journal = nullptr;

  void OnCreate() override { Note("OnCreate"); }
  void OnFirstFrame() override { Note("OnFirstFrame"); }
  void OnFrame() override { Note("OnFrame"); }
  void OnPhysicsStep() override { Note("OnPhysicsStep"); }
  void OnAfterFrame() override { Note("OnAfterFrame"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) {
    if (journal != nullptr) journal->push_back(Object().Name() + "." + hook);
  }
};

}  // namespace rollway::testing
