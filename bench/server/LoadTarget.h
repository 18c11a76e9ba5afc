#pragma once

#include <string>

#include "protocol/Span.h"

namespace rollway::bench {

struct LoadPlayer {
  std::string authorization;  // "Bearer TOKEN"
};

// What one client of the load benchmark asks of the service. Each answers whether the request
// succeeded. One target a thread.
class LoadTarget {
 public:
  virtual ~LoadTarget() = default;

  // Throws when no account can be made.
  virtual LoadPlayer NewPlayer() = 0;
  virtual bool Report(const std::string& board, const LoadPlayer& player, int score) = 0;
  virtual bool Top(const std::string& board, protocol::Span span, int limit) = 0;
  virtual bool Around(const std::string& board, protocol::Span span, const LoadPlayer& player,
                      int radius) = 0;
};

}  // namespace rollway::bench
