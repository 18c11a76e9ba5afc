/*
 * Sends 12000 malformed requests from four threads over raw sockets, then checks that the server
 * still runs, answers its health check, left only schema keys and stops with status 0. Each thread
 * draws requests from its own seeded generator, sends each on a new connection and counts the
 * statuses by itself, adding its counts to the shared map under a mutex at the end. A raw socket
 * is needed because an HTTP client library would refuse to send much of this or would repair it.
 */
#include <atomic>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "server/support/ApiFixture.h"

namespace rollway::testing {
namespace {

constexpr int kRequests = 12000;
constexpr int kThreads = 4;

// Sends `bytes` on a connection of its own and answers the status of the reply, or 0 when the
// server closed without one. Every request ends its head, so the server never waits for more.
int SendRaw(int port, const std::string& bytes) {
  const int connection = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Ten seconds without data make recv fail, so a server that hangs before replying counts as 0
  // and does not block the sender for good.
  timeval timeout{10, 0};
  setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  if (connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(connection);
    // Kept apart from 0 because the test accepts a closed connection but fails on any negative
    // status: no connection means nothing is listening.
    return -1;
  }
  for (size_t sent = 0; sent < bytes.size();) {
    // Without MSG_NOSIGNAL, writing to a connection the server has closed would raise SIGPIPE and
    // end the whole test process. send may also take only part of the bytes, hence the loop.
    const ssize_t wrote = send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (wrote <= 0) {
      break;  // the server may stop reading a request it has refused
    }
    sent += static_cast<size_t>(wrote);
  }
  std::string reply;
  char chunk[4096];
  // Twelve bytes reach to the end of the status code: "HTTP/1.1 " is nine and "200" three more.
  // One recv may return fewer, so it is repeated until they are there or the connection ends.
  while (reply.size() < 12) {
    const ssize_t got = recv(connection, chunk, sizeof chunk, 0);
    if (got <= 0) {
      break;
    }
    reply.append(chunk, static_cast<size_t>(got));
  }
  close(connection);
  if (reply.size() < 12 || !reply.starts_with("HTTP/1.")) {
    return 0;
  }
  return std::stoi(reply.substr(9, 3));
}

// Malformed requests of every kind the API meets: broken bodies, wrong methods, long and odd
// paths, bad tokens and queries, and requests that are not HTTP at all.
class MalformedRequests {
 public:
  // The generator has state that is not locked, so each thread needs an instance of its own.
  MalformedRequests(unsigned seed, std::string token) : random_(seed), token_(std::move(token)) {}

  std::string Next() {
    switch (Pick(6)) {
      case 0:
        return Framed("POST", "/v1/boards/rollway_best_scores/scores", Authorization(), Body());
      case 1:
        // C++ leaves the order in which these arguments are evaluated to the compiler, and each
        // one draws from random_. The same seed can therefore give other requests under another
        // compiler.
        return Framed(Method(), Path(), Authorization(), Pick(2) ? Body() : "");
      case 2:
        // The path is 301 to 9300 characters long with its slash: Pick(9000) gives at most 8999.
        return Framed("GET", "/" + Bytes(300 + Pick(9000), true), Authorization(), "");
      case 3:
        return Framed("GET", "/v1/boards/rollway_best_scores/around/me" + Query(), Authorization(),
                      "");
      case 4:
        // These bytes are not limited to printable ones, so a CR, LF or NUL may fall inside the
        // header and break it up.
        return Framed(Pick(2) ? "GET" : "DELETE", Pick(2) ? "/v1/players/me" : Path(),
                      "Authorization: " + Bytes(Pick(200), false) + "\r\n", "");
      default:
        return Broken();
    }
  }

 private:
  // Both bounds of the distribution are inclusive, hence count - 1: Pick(6) gives 0 to 5. count
  // must not be 0, as the subtraction would wrap round to the largest size_t.
  size_t Pick(size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random_); }

  std::string Bytes(size_t length, bool printable) {
    std::string text(length, ' ');
    for (char& c : text) {
      // 33 to 126 is printable ASCII without the space, so such text cannot split a request line
      // or end a header.
      c = static_cast<char>(printable ? 33 + Pick(94) : Pick(256));
    }
    return text;
  }

  std::string Method() {
    static const char* const kMethods[] = {"GET",     "POST", "PUT",     "PATCH",
                                           "DELETE",  "HEAD", "OPTIONS", "TRACE",
                                           "CONNECT", "BREW", "get",     "P\0ST"};
    return kMethods[Pick(std::size(kMethods))];
  }

  std::string Path() {
    static const char* const kPaths[] = {"/v1/players",
                                         "/v1/players/me",
                                         "/v1/players/me/name",
                                         "/v1/boards/rollway_best_scores",
                                         "/v1/boards/rollway_best_scores/scores",
                                         "/v1/boards/x/scores",
                                         "/v1/boards/%00/scores",
                                         "/v1/admin/players/0123456789abcdef/hide",
                                         "/v1/admin/players/../hide",
                                         "/healthz",
                                         "/metrics",
                                         "/v1//players",
                                         "/v1/boards/{lb:x}/scores",
                                         "/v1/boards/a:b/around/me",
                                         "//",
                                         "/v1/players/me/name/extra"};
    return kPaths[Pick(std::size(kPaths))] + (Pick(3) == 0 ? Query() : std::string());
  }

  std::string Query() {
    static const char* const kQueries[] = {"?span=day&limit=-1",
                                           "?span=week&limit=99999999999999999999",
                                           "?span=all&limit=1e3",
                                           "?span=%00",
                                           "?span=all&span=day",
                                           "?span=all&radius=abc",
                                           "?radius=10",
                                           "?span=",
                                           "?span=all&limit=100&radius=10",
                                           "?%zz=%",
                                           "?span=all&limit=0x10"};
    return kQueries[Pick(std::size(kQueries))];
  }

  std::string Authorization() {
    switch (Pick(5)) {
      case 0:
        return "";
      case 1:
        return "Authorization: Bearer " + token_ + "\r\n";
      case 2:
        // One hex digit repeated 64 times: well-formed text, unlike the random characters of the
        // default case.
        return "Authorization: Bearer " + std::string(64, "0123456789abcdef"[Pick(16)]) + "\r\n";
      case 3:
        // Keeps the first 0 to 63 characters of a real token, so the empty token is among the
        // cases.
        return "Authorization: Bearer " + token_.substr(0, Pick(64)) + "\r\n";
      default:
        return "Authorization: Bearer " + Bytes(Pick(100), true) + "\r\n";
    }
  }

  std::string Body() {
    // The numbers sit at the edges of common types: 1e999 is beyond a double, 9223372036854775807
    // is the largest signed 64-bit integer and -9223372036854775809 lies one below the smallest.
    static const char* const kBodies[] = {"{\"score\": 1e999}",
                                          "{\"score\": 123456789012345678901234567890}",
                                          "{\"score\": -9223372036854775809}",
                                          "{\"score\": 9223372036854775807}",
                                          "{\"score\": 5, \"score\": 6}",
                                          "{\"score\": [1]}",
                                          "{\"score\": {}}",
                                          "{\"Score\": 5}",
                                          "{\"score\": 5,}",
                                          "{\"score\": \"\\u0000\"}",
                                          "null",
                                          "[]",
                                          "\"score\"",
                                          "{}",
                                          "{\"score\": 0.0}",
                                          "{\"score\": 2097152}",
                                          "{\"score\": 42}"};
    switch (Pick(5)) {
      case 0:
        return kBodies[Pick(std::size(kBodies))];
      case 1:
        // The two counts are drawn separately, so the brackets seldom balance. Nesting goes up to
        // 2999 levels, which would strain a parser that recurses for each one.
        return std::string(Pick(3000), '[') + std::string(Pick(3000), ']');
      case 2:
        // The NUL is added as a char because a string built from a C literal ends at the first
        // NUL.
        return std::string("{\"score\": 5") + '\0' + "}";
      case 3:
        return Bytes(Pick(5000), false);
      default: {
        const std::string valid = "{\"score\": 17}";
        // The valid text has 13 characters and Pick gives 0 to 12, so at least the closing brace
        // is missing.
        return valid.substr(0, Pick(valid.size()));
      }
    }
  }

  static std::string Framed(const std::string& method, const std::string& path,
                            const std::string& headers, const std::string& body) {
    // Content-Length is always the true size of the body, with NUL bytes counted. Requests that
    // lie about their length come from Broken.
    return method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers +
           "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
  }

  std::string Broken() {
    switch (Pick(6)) {
      case 0:
        return Bytes(Pick(2000), false) + "\r\n\r\n";
      case 1:
        return "GET /healthz\r\n\r\n";
      case 2:
        return "POST /v1/players HTTP/1.1\r\nContent-Length: abc\r\n\r\n{}";
      case 3:
        // The body has 12 bytes but 5 are announced: the server's body is {"sco, and the other 7
        // bytes stand where a next request would begin.
        return "POST /v1/boards/rollway_best_scores/scores HTTP/1.1\r\nContent-Length: 5\r\n"
               "Authorization: Bearer " +
               token_ + "\r\n\r\n{\"score\": 3}";
      case 4:
        // "zz" is no hexadecimal number, so the first chunk has no valid size.
        return "POST /v1/players HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n" +
               Bytes(50, true) + "\r\n0\r\n\r\n";
      default:
        return "GET /healthz HTTP/1.1\r\nX-Long: " + Bytes(10000 + Pick(10000), true) + "\r\n\r\n";
    }
  }

  std::mt19937 random_;
  std::string token_;
};

class FuzzTest : public ApiFixture {};

TEST_F(FuzzTest, MalformedRequestsAreRefusedWithoutAFaultOrAStrayKey) {
  const protocol::NewPlayer player = CreatePlayer();
  std::atomic<int> next{0};
  std::mutex statusesMutex;
  std::map<int, int> statuses;
  std::vector<std::thread> senders;
  for (int t = 0; t < kThreads; ++t) {
    senders.emplace_back([&, t] {
      MalformedRequests requests(1234u + static_cast<unsigned>(t), player.token);
      std::map<int, int> seen;
      // fetch_add returns the value before the addition, so the threads together send exactly the
      // requests numbered 0 to 11999, however they share them out.
      while (next.fetch_add(1) < kRequests) {
        ++seen[SendRaw(server_->Port(), requests.Next())];
      }
      std::lock_guard lock(statusesMutex);
      for (const auto& [status, count] : seen) {
        statuses[status] += count;
      }
    });
  }
  for (std::thread& sender : senders) {
    sender.join();
  }

  std::string summary;
  int answered = 0;
  for (const auto& [status, count] : statuses) {
    summary += std::to_string(status) + ": " + std::to_string(count) + "\n";
    // 0, a connection closed without a reply, is accepted. A failed connection (-1) and any 5xx
    // are not.
    EXPECT_TRUE(status >= 0 && status < 500) << status;
    answered += status > 0 ? count : 0;
  }
  // Since 0 passes above, a server that merely dropped every connection would pass too; more than
  // half the requests must get a real status.
  EXPECT_GT(answered, kRequests / 2) << summary;
  ASSERT_TRUE(server_->Running());
  EXPECT_EQ(http_->Get("/healthz")->status, 200);
  ExpectOnlySchemaKeys();
  // Stopping comes last because the health request above needs a running server.
  EXPECT_EQ(server_->Stop(), 0) << "a clean stop: the sanitizer build checks for leaks here";
  std::printf("%s", summary.c_str());
}

}  // namespace
}  // namespace rollway::testing
