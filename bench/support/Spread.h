#pragma once

#include <string>
#include <vector>

namespace rollway {

// The shape of a set of timings.
struct Spread {
  double median = 0.0;
  double p90 = 0.0;
  double p99 = 0.0;
  double p999 = 0.0;
  double worst = 0.0;
};

Spread SpreadOf(std::vector<double> samples);

// A line for scripts, printed after the benchmark tables by the programs that link
// rollway_bench_main.
void SetResultLine(std::string line);

}  // namespace rollway
