#pragma once

#include <string>
#include <vector>

namespace rollway {

// Every call the game made into the outside-service layers, in call order, one line each.
// Queries (signed in?, reachable?) are not calls and are not kept.
class ServiceCalls {
 public:
  void Record(std::string call) { calls_.push_back(std::move(call)); }
  const std::vector<std::string>& List() const { return calls_; }

 private:
  std::vector<std::string> calls_;
};

}  // namespace rollway
