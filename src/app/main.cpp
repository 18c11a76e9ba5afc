#include <iostream>
#include <string>
#include <vector>

#include "app/runner/HeadlessRunner.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args.front() == "--headless") {
    return rollway::RunHeadless(std::span(args).subspan(1), std::cerr);
  }
  std::cerr << "rollway: the windowed game is not built yet; run with --headless\n";
  return 2;
}
