/*
 * Measures what publishing one event to ten subscribers costs when each call is logged, once with
 * a memory sink and once with a file sink. Both benchmarks hand their sink to a shared routine,
 * which builds an engine, subscribes ten components and times only the publications. Setup and
 * unsubscribing stay outside the timed loop.
 */
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "core/Event.h"
#include "host/engine/Engine.h"
#include "host/engine/LogSinks.h"
#include "host/storage/SqlitePreferences.h"

namespace rollway {
namespace {

class Subscriber : public Component {
 public:
  int calls = 0;
  void Handle() { ++calls; }
};

// One event with ten subscribers; every publication writes ten log lines.
void PublishToTen(benchmark::State& state, const std::shared_ptr<LogSink>& sink) {
  const auto folder = std::filesystem::temp_directory_path() / "rollway-bench-publish";
  // Must come before the engine: SQLite creates a missing database file but not its folder. A
  // folder left by an earlier run is accepted.
  std::filesystem::create_directories(folder);
  Engine engine(std::make_unique<SqlitePreferences>(folder / "preferences.sqlite"),
                std::make_unique<LocalServices>(std::nullopt, LocalServiceOptions{}), 1);
  Event event;
  std::vector<Subscriber*> subscribers;
  for (int i = 0; i < 10; ++i) {
    auto& s = engine.GetScene().CreateObject("Subscriber").AddComponent<Subscriber>();
    event.Subscribe(Callback(&s, &Subscriber::Handle, "Handle"));
    subscribers.push_back(&s);
  }
  // Installed after the subscribing and held until the function returns, so the unsubscribing
  // below still runs under this sink.
  ScopedLogSink scope(sink);
  for (auto _ : state) event.Publish();
  // Counts handler calls, not publications: 1,000 iterations report 10,000 items.
  state.SetItemsProcessed(state.iterations() * 10);
  // Each subscription is named again by an equal object, method and name, so these must match the
  // ones subscribed above.
  for (auto* s : subscribers) event.Unsubscribe(Callback(s, &Subscriber::Handle, "Handle"));
}

void BM_PublishLogToMemory(benchmark::State& state) {
  auto sink = std::make_shared<MemoryLogSink>();
  PublishToTen(state, sink);
}
BENCHMARK(BM_PublishLogToMemory);

void BM_PublishLogToFile(benchmark::State& state) {
  const auto path = std::filesystem::temp_directory_path() / "rollway-bench-publish.log";
  // The sink is a temporary, so this function's hold on it ends before the file is removed.
  PublishToTen(state, std::make_shared<FileLogSink>(path));
  std::filesystem::remove(path);
}
BENCHMARK(BM_PublishLogToFile);

}  // namespace
}  // namespace rollway
