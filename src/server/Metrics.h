#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

namespace rollway::server {

// Request counters and latency histograms per route, in Prometheus's text format. Counting is
// a few relaxed atomic additions: no lock and no allocation on the request path.
class Metrics {
 public:
  enum class Route {
    CreatePlayer,
    Me,
    Rename,
    DeletePlayer,
    Report,
    Board,
    Around,
    Hide,
    Health,
    Metrics,
    Other,
    Count
  };

  void Record(Route route, int status, double seconds);
  void CountRedisFailure() { redisFailures_.fetch_add(1, std::memory_order_relaxed); }
  std::string Text() const;

 private:
  static constexpr std::array<int, 12> kStatuses = {200, 201, 204, 400, 401, 403,
                                                    404, 405, 413, 429, 503, 0};  // 0: other
  static constexpr std::array<double, 12> kBuckets = {0.0005, 0.001, 0.002, 0.005, 0.01, 0.02,
                                                      0.05,   0.1,   0.2,   0.5,   1,    5};
  static constexpr size_t kRoutes = static_cast<size_t>(Route::Count);

  struct RouteCounts {
    std::array<std::atomic<std::uint64_t>, kStatuses.size()> byStatus{};
    std::array<std::atomic<std::uint64_t>, kBuckets.size() + 1> byBucket{};  // last: +Inf
    std::atomic<std::uint64_t> microseconds{0};
  };

  std::array<RouteCounts, kRoutes> routes_;
  std::atomic<std::uint64_t> redisFailures_{0};
};

}  // namespace rollway::server
