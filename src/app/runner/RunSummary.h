#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/services/OnlineGameServices.h"
#include "host/services/RecordingShareSheet.h"
#include "platform/GameServices.h"
#include "platform/Camera.h"
#include "platform/RectTransform.h"
#include "platform/Screen.h"
#include "platform/Vector3.h"

namespace rollway {

class Engine;

struct WidgetSummary {
  bool active = false;
  std::optional<std::string> text;
  std::optional<bool> interactable;
  ImageRect rect;
  std::optional<bool> isOn;  // toggles only
};

// What the headless runner reports at exit.
struct RunSummary {
  std::int64_t frames = 0;
  float timeScale = 0.0f;
  std::int32_t score = 0;
  std::int32_t maxScore = 0;
  std::int32_t stars = 0;
  float attempts = 0.0f;
  bool isGameOver = false;
  Vector3 ball;
  Screen screen;
  // The ball's picture in image pixels (y downwards); none without a camera that sees it.
  std::optional<ScreenCircle> ballScreen;
  std::map<std::string, std::int32_t> prefs;
  std::map<std::string, WidgetSummary> ui;
  std::vector<RecordingShareSheet::Call> shares;
  // Every call into the outside-service layers, in order.
  std::vector<std::string> services;
  // None without a server.
  std::optional<OnlineStatus> online;
  // The leaderboard screen's rows while it is open.
  std::optional<BoardPage> board;
};

RunSummary CollectSummary(Engine& engine, std::int64_t frames);
// Always valid JSON: texts that are not UTF-8 have their bad bytes escaped, non-finite numbers
// are null.
std::string ToJson(const RunSummary& summary);

}  // namespace rollway
