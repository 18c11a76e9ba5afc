/*
 * Counts answered requests by route, status and duration, and writes the totals as Prometheus
 * text. Record adds to one status slot, one duration slot and a time sum; Text reads them without
 * stopping writers, so a scrape may catch a request half recorded.
 */
#include "server/Metrics.h"

#include <algorithm>
#include <cstdio>

namespace rollway::server {
namespace {

// Indexed by Route, so the order must follow the enum. A name left out would compile and leave a
// null pointer at the end.
constexpr std::array<const char*, static_cast<size_t>(Metrics::Route::Count)> kRouteNames = {
    "create_player", "me",   "rename",  "delete_player", "report", "board",
    "around",        "hide", "healthz", "metrics",       "other"};

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace

void Metrics::Record(Route route, int status, double seconds) {
  RouteCounts& counts = routes_[static_cast<size_t>(route)];
  // The search leaves out the last slot, so an unlisted status such as 500 ends there and is shown
  // as "other".
  const auto statusAt = std::find(kStatuses.begin(), kStatuses.end() - 1, status);
  counts.byStatus[static_cast<size_t>(statusAt - kStatuses.begin())].fetch_add(
      1, std::memory_order_relaxed);
  // Finds the first bound not below the time: 0.003 and exactly 0.005 both go to the 0.005 slot,
  // and 7 goes past the end to +Inf.
  const auto bucketAt = std::lower_bound(kBuckets.begin(), kBuckets.end(), seconds);
  counts.byBucket[static_cast<size_t>(bucketAt - kBuckets.begin())].fetch_add(
      1, std::memory_order_relaxed);
  counts.microseconds.fetch_add(static_cast<std::uint64_t>(seconds * 1e6),
                                std::memory_order_relaxed);
}

std::string Metrics::Text() const {
  std::string text;
  text += "# HELP rollway_requests_total Requests answered, by route and status.\n";
  text += "# TYPE rollway_requests_total counter\n";
  for (size_t route = 0; route < kRoutes; ++route) {
    for (size_t i = 0; i < kStatuses.size(); ++i) {
      const std::uint64_t count = routes_[route].byStatus[i].load(std::memory_order_relaxed);
      // Combinations not yet seen are left out, which keeps the text short.
      if (count == 0) {
        continue;
      }
      const std::string status = kStatuses[i] == 0 ? "other" : std::to_string(kStatuses[i]);
      text += std::string("rollway_requests_total{route=\"") + kRouteNames[route] + "\",status=\"" +
              status + "\"} " + std::to_string(count) + "\n";
    }
  }
  text += "# HELP rollway_request_duration_seconds Time from request to answer, by route.\n";
  text += "# TYPE rollway_request_duration_seconds histogram\n";
  for (size_t route = 0; route < kRoutes; ++route) {
    const RouteCounts& counts = routes_[route];
    const std::string label = std::string("route=\"") + kRouteNames[route] + "\"";
    std::uint64_t cumulative = 0;
    for (size_t i = 0; i <= kBuckets.size(); ++i) {
      // Slots hold separate counts, but Prometheus buckets include all smaller ones: slots 2, 3, 1
      // are written as 2, 5, 6.
      cumulative += counts.byBucket[i].load(std::memory_order_relaxed);
      const std::string le = i < kBuckets.size() ? Number(kBuckets[i]) : "+Inf";
      text += "rollway_request_duration_seconds_bucket{" + label + ",le=\"" + le + "\"} " +
              std::to_string(cumulative) + "\n";
    }
    text += "rollway_request_duration_seconds_sum{" + label + "} " +
            Number(static_cast<double>(counts.microseconds.load(std::memory_order_relaxed)) / 1e6) +
            "\n";
    // Uses the running total, so the count always equals the +Inf bucket.
    text += "rollway_request_duration_seconds_count{" + label + "} " + std::to_string(cumulative) +
            "\n";
  }
  text += "# HELP rollway_redis_failures_total Requests answered 503 because Redis failed.\n";
  text += "# TYPE rollway_redis_failures_total counter\n";
  text += "rollway_redis_failures_total " +
          std::to_string(redisFailures_.load(std::memory_order_relaxed)) + "\n";
  return text;
}

}  // namespace rollway::server
