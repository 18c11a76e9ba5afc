#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "server/Accounts.h"
#include "server/Boards.h"
#include "server/Metrics.h"
#include "server/ServerOptions.h"
#include "server/redis/RedisClient.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace rollway::server {

struct PathMatch;

// The HTTP side: routes, CORS, error bodies, limits on what a request may carry, metrics.
class HttpFrontend {
 public:
  // `adminToken` is the one from --admin-token-file; without it no one may hide players.
  HttpFrontend(const ServerOptions& options, RedisClient& redis, Accounts& accounts, Boards& boards,
               std::optional<std::string> adminToken);
  ~HttpFrontend();

  // Binds --listen and answers the port, or throws std::runtime_error.
  int Bind();
  // Serves until Stop; call after Bind.
  void Serve();
  // From any thread.
  void Stop();

 private:
  void Handle(const httplib::Request& request, httplib::Response& response);
  void Dispatch(const httplib::Request& request, const PathMatch& match,
                httplib::Response& response);
  void AddCors(const httplib::Request& request, httplib::Response& response) const;
  void CheckAdmin(const httplib::Request& request) const;
  void Health(httplib::Response& response);

  const ServerOptions& options_;
  RedisClient& redis_;
  Accounts& accounts_;
  Boards& boards_;
  std::optional<std::string> adminTokenHash_;
  Metrics metrics_;
  std::unique_ptr<httplib::Server> http_;
};

}  // namespace rollway::server
