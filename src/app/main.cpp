/*
 * Chooses the mode from the arguments: usage text, headless run or windowed game, whose result
 * becomes the exit status.
 */
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "app/Usage.h"
#include "app/runner/HeadlessRunner.h"
#include "app/window/WindowedGame.h"
#include "host/window/SdlGlWindow.h"

int main(int argc, char** argv) {
  // Before any other thread starts, as it sets the environment.
  rollway::SdlGlWindow::SuitSoftwareRasteriser();
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Looked for at every position, so it wins over --headless, which counts only as the first
  // argument.
  if (std::ranges::find(args, "--help") != args.end()) {
    std::cout << rollway::UsageText();
    return 0;
  }
  if (!args.empty() && args.front() == "--headless") {
    return rollway::RunHeadless(std::span(args).subspan(1), std::cerr);
  }
  return rollway::RunWindowed(args, std::cerr);
}
