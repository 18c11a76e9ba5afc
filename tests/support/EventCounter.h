#pragma once

#include "core/Callback.h"
#include "core/Event.h"
#include "platform/Component.h"

namespace rollway::testing {

// Counts the publications of the events it listens to, and withdraws from them on destruction.
class EventCounter : public Component {
 public:
  int count = 0;

  void Listen(Event& event) {
    event.Subscribe(Handler());
    events_.push_back(&event);
  }
  void Count() { ++count; }
  void OnDestroy() override {
    for (Event* event : events_) event->Unsubscribe(Handler());
  }

 private:
  Callback Handler() { return Callback(this, &EventCounter::Count, "Count"); }
  std::vector<Event*> events_;
};

}  // namespace rollway::testing
