/*
 * Declares the load target that reaches the service over HTTP, beside the one that calls it in
 * process.
 */
#pragma once

#include <string>

#include <httplib.h>

#include "server/LoadTarget.h"

namespace rollway::bench {

// The service through HTTP: one keep-alive connection to one rollway-server.
class HttpTarget final : public LoadTarget {
 public:
  explicit HttpTarget(const std::string& url);

  LoadPlayer NewPlayer() override;
  bool Report(const std::string& board, const LoadPlayer& player, int score) override;
  bool Top(const std::string& board, protocol::Span span, int limit) override;
  bool Around(const std::string& board, protocol::Span span, const LoadPlayer& player,
              int radius) override;

 private:
  // Belongs to this target alone, so its connection is not shared between client threads.
  httplib::Client client_;
};

}  // namespace rollway::bench
