#pragma once

#include <string>
#include <vector>

#include "core/EventManager.h"

namespace rollway::testing {

// Every event of the registry with its name, in the registry's order.
struct NamedEvent {
  const char* name;
  Event* event;
};
std::vector<NamedEvent> AllEvents();

// Every subscription of the registry as "<event>: <target> => <method>".
std::vector<std::string> Subscriptions();

}  // namespace rollway::testing
