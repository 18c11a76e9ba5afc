/*
 * Runs the registered benchmarks and then prints the one line that a benchmark may have left
 * through SetResultLine.
 */
#include <iostream>
#include <string>
#include <utility>

#include <benchmark/benchmark.h>

#include "support/Spread.h"

namespace rollway {
namespace {

std::string resultLine;

}  // namespace

// A later call replaces the earlier line.
void SetResultLine(std::string line) { resultLine = std::move(line); }

}  // namespace rollway

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Printed after the run, so the line follows the tables.
  if (!rollway::resultLine.empty()) std::cout << rollway::resultLine << '\n';
  return 0;
}
