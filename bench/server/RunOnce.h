#pragma once

#include <functional>
#include <string>

#include <benchmark/benchmark.h>

namespace rollway::bench {

// Runs `measure` once as the Google Benchmark `name`, on what is left of the command line after
// the program's own options, then prints the line `measure` answered, for scripts. An exception
// fails the benchmark. Answers the exit status: 0; 1 without a line; 2 for an argument Google
// Benchmark does not know.
int RunOnce(int argc, char** argv, const char* name,
            const std::function<std::string(benchmark::State&)>& measure);

}  // namespace rollway::bench
