/*
 * Starts the server and runs it until a signal or a failure ends it. Options are parsed first,
 * then the stop signals are blocked, and only then are the Redis client and the other parts built,
 * each from those before it. The main thread serves while a second one waits for a signal. The
 * exit code is 2 for bad options, 1 for a failure reported by exception, and 0 otherwise.
 */
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <signal.h>

#include "server/Accounts.h"
#include "server/Boards.h"
#include "server/HttpFrontend.h"
#include "server/ServerClock.h"
#include "server/ServerOptions.h"
#include "server/redis/ConnectRedis.h"

namespace {

using namespace rollway::server;

std::string ReadAdminToken(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::string token = text.str();
  // Drops the newline an editor leaves at the end. When the text is all white space the search
  // gives npos, and npos + 1 is 0, so everything is erased and the test below refuses it.
  token.erase(token.find_last_not_of(" \t\r\n") + 1);
  if (!in || token.empty()) {
    throw std::runtime_error("--admin-token-file: cannot read a token from " + path);
  }
  return token;
}

}  // namespace

int main(int argc, char** argv) {
  ServerOptions options;
  try {
    options = ServerOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::invalid_argument& error) {
    std::cerr << "rollway-server: " << error.what() << "\n" << ServerOptions::Usage();
    return 2;
  }
  if (options.help) {
    std::cout << ServerOptions::Usage();
    return 0;
  }

  // SIGINT and SIGTERM are waited for by one thread, which stops the server; every other thread
  // (made after this) inherits the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // Writing to a connection the other side has closed then fails with an error instead of ending
  // the process.
  signal(SIGPIPE, SIG_IGN);

  try {
    const std::unique_ptr<RedisClient> redis = ConnectRedis(RedisUrl::Parse(options.redis));
    const ServerClock clock = ServerClock::FromEnvironment();
    Accounts accounts(*redis, options, clock);
    Boards boards(*redis, accounts, options, clock);
    std::optional<std::string> adminToken;
    if (options.adminTokenFile) {
      adminToken = ReadAdminToken(*options.adminTokenFile);
    }
    HttpFrontend frontend(options, *redis, accounts, boards, adminToken);
    // Binding apart from serving gives the real port before the line below is printed, which
    // matters when port 0 was asked for.
    const int port = frontend.Bind();
    std::printf("rollway-server listening on %s://%s:%d\n", options.tlsCert ? "https" : "http",
                options.listenHost.c_str(), port);
    // Output to a pipe or file is buffered, so without this a program waiting for the line would
    // not see it while the server runs.
    std::fflush(stdout);
    std::thread stopper([&frontend, &stopSignals] {
      int signalNumber = 0;
      // Needs the signals blocked, as they are above; otherwise their default action could end the
      // process first.
      sigwait(&stopSignals, &signalNumber);
      frontend.Stop();
    });
    frontend.Serve();
    // Serve also returns when listening fails; the waiting thread is then woken by hand.
    pthread_kill(stopper.native_handle(), SIGTERM);
    // The thread refers to locals of this block, so it must end before they go. If a signal had
    // already woken it, the extra SIGTERM stays blocked and has no effect.
    stopper.join();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "rollway-server: %s\n", error.what());
    return 1;
  }
  return 0;
}
