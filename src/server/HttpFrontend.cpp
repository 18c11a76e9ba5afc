/*
 * Sends HTTP requests through one handler, which finds the route by hand and turns the outcome
 * into an answer. Handle matches the path, adds the CORS headers and calls Dispatch, which checks
 * the method, decodes the input, signs the player in where needed and calls Accounts or Boards.
 * Dispatch refuses a request by throwing, and Handle turns the exception into a status and an
 * error body. Requests run at once on pool threads and share the members, metrics included. Bind
 * has to succeed before Serve, which blocks until Stop.
 */
#include "server/HttpFrontend.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>
#include <vector>

#include <httplib.h>

#include "protocol/ErrorCodes.h"
#include "protocol/Messages.h"
#include "server/ApiError.h"
#include "server/Tokens.h"
#include "server/redis/RedisUnavailable.h"

namespace rollway::server {

// The route a path names and the methods it takes; Other when it names none.
struct PathMatch {
  // With this default an empty PathMatch means no route, which Dispatch answers with 404.
  Metrics::Route route = Metrics::Route::Other;
  // Separated by a comma and a space: Dispatch searches this text and also sends it unchanged as
  // the Allow header.
  const char* methods = "";
  std::string_view id;  // the board, or the player to hide
};

namespace {

using Route = Metrics::Route;

// 64 keep-alive clients each hold a thread while connected; the rest is headroom.
constexpr size_t kMinThreads = 128;
constexpr size_t kMaxSegments = 6;
// Paths are matched by hand; the pattern only keeps std::regex from walking a long path.
constexpr const char* kAnyPath = "/.{0,255}";
constexpr const char* kJson = "application/json";

PathMatch Found(Route route, const char* methods, std::string_view id = {}) {
  return {route, methods, id};
}

// The id in the result is a view into `path`, so the request must outlive the match. Slashes
// count: /healthz/ splits into "healthz" and an empty part and matches nothing.
PathMatch MatchPath(std::string_view path) {
  std::vector<std::string_view> parts;
  if (!path.starts_with('/')) {
    return {};
  }
  path.remove_prefix(1);
  // Stops at seven parts however many slashes follow. The longest pattern has five, so a path cut
  // short here still matches none.
  while (parts.size() <= kMaxSegments) {
    const size_t slash = path.find('/');
    parts.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) {
      break;
    }
    path.remove_prefix(slash + 1);
  }
  // A "*" takes exactly one part, even an empty one: /v1/boards/ matches with an empty id, which
  // is left for RequireBoard to judge.
  const auto is = [&parts](std::initializer_list<std::string_view> pattern) {
    if (parts.size() != pattern.size()) {
      return false;
    }
    size_t i = 0;
    for (std::string_view part : pattern) {
      if (part != "*" && part != parts[i]) {
        return false;
      }
      ++i;
    }
    return true;
  };
  if (is({"healthz"})) return Found(Route::Health, "GET");
  if (is({"metrics"})) return Found(Route::Metrics, "GET");
  if (is({"v1", "players"})) return Found(Route::CreatePlayer, "POST");
  if (is({"v1", "players", "me"})) return Found(Route::Me, "GET, DELETE");
  if (is({"v1", "players", "me", "name"})) return Found(Route::Rename, "POST");
  // The index is the place of the "*" in the pattern: /v1/boards/main splits into v1, boards,
  // main, so the id is parts[2]. A pattern with the "*" elsewhere needs another index.
  if (is({"v1", "boards", "*"})) return Found(Route::Board, "GET", parts[2]);
  if (is({"v1", "boards", "*", "scores"})) return Found(Route::Report, "POST", parts[2]);
  if (is({"v1", "boards", "*", "around", "me"})) return Found(Route::Around, "GET", parts[2]);
  if (is({"v1", "admin", "players", "*", "hide"})) {
    return Found(Route::Hide, "POST", parts[3]);
  }
  return {};
}

ApiError BadRequest(const std::string& why) { return ApiError(400, protocol::kBadRequest, why); }

// An absent parameter gives `fallback`, which is not checked against the range. One that is
// present must parse completely, so "10x", "+5", an empty value and a number too large for int are
// all answered 400.
int IntegerParameter(const httplib::Request& request, const char* name, int fallback, int min,
                     int max) {
  if (!request.has_param(name)) {
    return fallback;
  }
  const std::string text = request.get_param_value(name);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) {
    throw BadRequest(std::string(name) + " is a whole number from " + std::to_string(min) + " to " +
                     std::to_string(max));
  }
  return value;
}

protocol::Span SpanParameter(const httplib::Request& request) {
  const auto span = protocol::ParseSpan(request.get_param_value("span"));
  if (!span) {
    throw BadRequest("span is day, week or all");
  }
  return *span;
}

// For routes that take no input, so that fields sent to them are refused instead of silently
// ignored.
void RequireEmptyBody(const httplib::Request& request) {
  if (!protocol::IsEmptyBody(request.body)) {
    throw BadRequest("this request carries no fields");
  }
}

void Answer(httplib::Response& response, int status, const std::string& body) {
  response.status = status;
  response.set_content(body, kJson);
}

// Replaces only the status, body and content type. Headers set earlier, such as Allow and the CORS
// ones, stay on the error answer.
void AnswerError(httplib::Response& response, int status, std::string_view code,
                 const std::string& text) {
  Answer(response, status, protocol::Encode(protocol::ErrorBody{text, std::string(code)}));
}

// Gives a code to the statuses the library sets by itself. Unlisted ones fall back by class: 414
// becomes kBadRequest, 502 becomes kUnavailable.
std::string_view CodeOfStatus(int status) {
  switch (status) {
    case 400:
      return protocol::kBadRequest;
    case 401:
      return protocol::kUnauthorized;
    case 403:
      return protocol::kForbidden;
    case 404:
      return protocol::kNotFound;
    case 405:
      return protocol::kMethodNotAllowed;
    case 413:
      return protocol::kTooLarge;
    case 429:
      return protocol::kRateLimited;
    case 503:
      return protocol::kUnavailable;
    default:
      return status < 500 ? protocol::kBadRequest : protocol::kUnavailable;
  }
}

}  // namespace

HttpFrontend::HttpFrontend(const ServerOptions& options, RedisClient& redis, Accounts& accounts,
                           Boards& boards, std::optional<std::string> adminToken)
    : options_(options), redis_(redis), accounts_(accounts), boards_(boards) {
  // Only the digest is kept; CheckAdmin hashes what a request sends and compares digests. Without
  // a token the member stays empty and hiding is refused.
  if (adminToken) {
    adminTokenHash_ = tokens::Sha256Hex(*adminToken);
  }
  // tlsKey is read without a check, so the options must hold a key whenever they hold a
  // certificate.
  if (options.tlsCert) {
    http_ = std::make_unique<httplib::SSLServer>(options.tlsCert->c_str(), options.tlsKey->c_str());
    if (!http_->is_valid()) {
      throw std::runtime_error("--tls-cert/--tls-key: cannot load the certificate and key");
    }
  } else {
    http_ = std::make_unique<httplib::Server>();
  }
  // hardware_concurrency may answer 0, in which case the minimum of 128 holds; 64 hardware threads
  // give 256.
  const size_t threads = std::max<size_t>(kMinThreads, 4 * std::thread::hardware_concurrency());
  // The server calls this when it starts listening and owns the pool it gets. `threads` is
  // captured by value because the constructor has returned by then.
  http_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  http_->set_tcp_nodelay(true);
  http_->set_keep_alive_max_count(1000000);
  http_->set_payload_max_length(protocol::kMaxBodyBytes);
  const auto handle = [this](const httplib::Request& request, httplib::Response& response) {
    Handle(request, response);
  };
  // Each method gets the same handler, even those no route takes, so that Dispatch can answer 405
  // with an Allow header. The library also sends HEAD to the Get handler.
  http_->Get(kAnyPath, handle);
  http_->Post(kAnyPath, handle);
  http_->Put(kAnyPath, handle);
  http_->Patch(kAnyPath, handle);
  http_->Delete(kAnyPath, handle);
  http_->Options(kAnyPath, handle);
  // What the library refuses by itself (too large, unreadable, no route) gets a body too.
  http_->set_error_handler([this](const httplib::Request& request, httplib::Response& response) {
    // Errors answered by Handle already have a body and are left alone. Handle never ran for the
    // others, so their CORS headers are added here.
    if (response.body.empty()) {
      AddCors(request, response);
      AnswerError(response, response.status, CodeOfStatus(response.status),
                  "the request was refused (HTTP " + std::to_string(response.status) + ")");
    }
  });
}

// Defined here because the header only forward-declares httplib::Server, and unique_ptr needs the
// complete type to delete it.
HttpFrontend::~HttpFrontend() = default;

// With port 0 the system picks a free port, so callers must use the returned number, not the
// option. Both ways of binding report failure as -1.
int HttpFrontend::Bind() {
  const int port =
      options_.listenPort == 0
          ? http_->bind_to_any_port(options_.listenHost)
          : (http_->bind_to_port(options_.listenHost, options_.listenPort) ? options_.listenPort
                                                                           : -1);
  if (port <= 0) {
    throw std::runtime_error("--listen: cannot listen on " + options_.listenHost + ":" +
                             std::to_string(options_.listenPort));
  }
  return port;
}

void HttpFrontend::Serve() { http_->listen_after_bind(); }

void HttpFrontend::Stop() { http_->stop(); }

// The origin must equal a configured one character for character. Otherwise no header is added,
// and the browser keeps the answer from the page.
void HttpFrontend::AddCors(const httplib::Request& request, httplib::Response& response) const {
  const std::string origin = request.get_header_value("Origin");
  if (origin.empty() || std::find(options_.corsOrigins.begin(), options_.corsOrigins.end(),
                                  origin) == options_.corsOrigins.end()) {
    return;
  }
  response.set_header("Access-Control-Allow-Origin", origin);
  // The answer depends on the Origin header, so a cache must not give one origin's copy to
  // another. Retry-After is exposed because scripts cannot read it across origins by default.
  response.set_header("Vary", "Origin");
  response.set_header("Access-Control-Expose-Headers", "Retry-After");
}

void HttpFrontend::Handle(const httplib::Request& request, httplib::Response& response) {
  const auto start = std::chrono::steady_clock::now();
  // Matched outside the try block because the route is still needed for the metrics after a
  // failure.
  const PathMatch match = MatchPath(request.path);
  try {
    // Comes before Dispatch so that error answers carry the headers too, and because Dispatch
    // looks for them on a preflight.
    AddCors(request, response);
    Dispatch(request, match, response);
    // -1 is the library's mark for a status not yet set, as after a healthy Health or the metrics
    // text.
    if (response.status == -1) {
      response.status = 200;
    }
  } catch (const ApiError& error) {
    AnswerError(response, error.status, error.code, error.what());
    if (error.retryAfterSeconds > 0) {
      response.set_header("Retry-After", std::to_string(error.retryAfterSeconds));
    }
  } catch (const RedisUnavailable&) {
    metrics_.CountRedisFailure();
    AnswerError(response, 503, protocol::kUnavailable, "the leaderboard store is unreachable");
  } catch (const std::exception& error) {
    // The details go to stderr only; the client gets a fixed text.
    std::fprintf(stderr, "rollway-server: %s %s failed: %s\n", request.method.c_str(),
                 request.path.c_str(), error.what());
    AnswerError(response, 500, protocol::kInternal, "the server failed");
  }
  // Reached after success and after each caught exception, so refusals are timed as well. Requests
  // the library rejects before calling the handler are not counted.
  metrics_.Record(match.route, response.status,
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

// A missing or non-Bearer header gives 401, a wrong token 403. With no token configured the answer
// is 403 whatever was sent.
void HttpFrontend::CheckAdmin(const httplib::Request& request) const {
  if (!adminTokenHash_) {
    throw ApiError(403, protocol::kForbidden, "this server has no admin token");
  }
  const std::string authorization = request.get_header_value("Authorization");
  if (!authorization.starts_with("Bearer ")) {
    throw ApiError(401, protocol::kUnauthorized, "the admin token is needed");
  }
  // 7 is the length of "Bearer ". Comparing digests means both sides have the same length, however
  // long the sent token is.
  if (!tokens::SameSecret(tokens::Sha256Hex(authorization.substr(7)), *adminTokenHash_)) {
    throw ApiError(403, protocol::kForbidden, "this is not the admin token");
  }
}

void HttpFrontend::Health(httplib::Response& response) {
  if (redis_.Healthy()) {
    response.set_content("ok", "text/plain");
  } else {
    AnswerError(response, 503, protocol::kUnavailable, "the leaderboard store is unreachable");
  }
}

void HttpFrontend::Dispatch(const httplib::Request& request, const PathMatch& match,
                            httplib::Response& response) {
  if (match.route == Route::Other) {
    throw ApiError(404, protocol::kNotFound, "there is nothing at this path");
  }
  // HEAD follows the GET path in full; the library leaves the body out of the answer.
  const std::string method = request.method == "HEAD" ? std::string("GET") : request.method;
  if (method == "OPTIONS") {
    // A browser's preflight: the methods and headers a page of an allowed origin may use.
    response.status = 204;
    response.set_header("Allow", match.methods);
    // AddCors has set this header only if the origin is allowed, so its presence serves as the
    // check.
    if (response.has_header("Access-Control-Allow-Origin")) {
      response.set_header("Access-Control-Allow-Methods", match.methods);
      response.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
      response.set_header("Access-Control-Max-Age", "600");
    }
    return;
  }
  std::string_view allowed = match.methods;
  // Finds a method that stands alone, first or last: in "GET, DELETE", GET matches as "GET," and
  // DELETE as " DELETE". A middle entry in a list of three would not be found.
  const bool methodAllowed =
      allowed == method || allowed.starts_with(method + ",") || allowed.ends_with(" " + method);
  if (!methodAllowed) {
    response.set_header("Allow", match.methods);
    throw ApiError(405, protocol::kMethodNotAllowed, "this path takes " + std::string(allowed));
  }
  const std::string authorization = request.get_header_value("Authorization");

  switch (match.route) {
    case Route::Health:
      Health(response);
      break;
    case Route::Metrics:
      response.set_content(metrics_.Text(), "text/plain; version=0.0.4");
      break;
    case Route::CreatePlayer:
      // Checked before Create, so that a request with an unwanted body makes no account.
      RequireEmptyBody(request);
      Answer(response, 201, protocol::Encode(accounts_.Create(request.remote_addr)));
      break;
    case Route::Me: {
      const SignedInPlayer player = accounts_.SignIn(authorization);
      if (method == "DELETE") {
        boards_.Forget(player);
        response.status = 204;
      } else {
        Answer(response, 200, protocol::Encode(accounts_.Describe(player)));
      }
      break;
    }
    case Route::Rename:
      RequireEmptyBody(request);
      Answer(response, 200, protocol::Encode(accounts_.Rename(accounts_.SignIn(authorization))));
      break;
    case Route::Report: {
      // The board is checked first, so an unknown one is answered 404 whatever the body or token.
      // The body is decoded next, so a malformed report gets 400 without a call to SignIn.
      boards_.RequireBoard(match.id);
      std::string why;
      const auto report = protocol::DecodeScoreReport(request.body, &why);
      if (!report) {
        throw BadRequest(why);
      }
      const SignedInPlayer player = accounts_.SignIn(authorization, true);
      Answer(response, 200, protocol::Encode(boards_.Report(match.id, player, report->score)));
      break;
    }
    case Route::Board: {
      boards_.RequireBoard(match.id);
      const protocol::Span span = SpanParameter(request);
      const int limit = IntegerParameter(request, "limit", 10, 1, protocol::kMaxBoardLimit);
      Answer(response, 200, protocol::Encode(boards_.Top(match.id, span, limit)));
      break;
    }
    case Route::Around: {
      boards_.RequireBoard(match.id);
      const protocol::Span span = SpanParameter(request);
      // A radius may be 0, unlike a limit. Both parameters are checked before the sign-in.
      const int radius = IntegerParameter(request, "radius", 5, 0, protocol::kMaxAroundRadius);
      const SignedInPlayer player = accounts_.SignIn(authorization);
      Answer(response, 200, protocol::Encode(boards_.Around(match.id, span, player, radius)));
      break;
    }
    case Route::Hide:
      // Comes before any look at the id, so a caller without the token cannot learn which players
      // exist.
      CheckAdmin(request);
      RequireEmptyBody(request);
      // An ill-formed id never reaches Hide and gets the same 404 as an unknown player.
      if (!protocol::IsPlayerId(match.id) || !boards_.Hide(match.id)) {
        throw ApiError(404, protocol::kNotFound, "there is no such player");
      }
      response.status = 204;
      break;
    default:
      break;
  }
}

}  // namespace rollway::server
