#include "app/runner/RunSummary.h"

#include <cmath>
#include <cstdio>

#include "gameplay/PlayerManager.h"
#include "host/Engine.h"
#include "platform/Button.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "platform/TextForm.h"
#include "platform/Toggle.h"
#include "presentation/UIManager.h"
#include "progress/ScoreManager.h"
#include "progress/StarManager.h"

namespace rollway {
namespace {

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::string Number(float value) { return std::isfinite(value) ? ToText(value) : "null"; }

// Widgets are listed by name; a name that several objects share is told apart by its parent.
std::map<std::string, WidgetSummary> CollectWidgets(const Scene& scene) {
  std::vector<const GameObject*> widgets;
  std::map<std::string, int> uses;
  for (const auto& object : scene.Objects()) {
    if (object->IsTemplate() || object->GetComponent<RectTransform>() == nullptr) continue;
    widgets.push_back(object.get());
    ++uses[object->Name()];
  }
  std::map<std::string, WidgetSummary> summary;
  for (const GameObject* widget : widgets) {
    std::string key = widget->Name();
    if (uses[key] > 1 && widget->Parent() != nullptr) key = widget->Parent()->Name() + "/" + key;
    WidgetSummary& entry = summary[key];
    entry.active = widget->ActiveInHierarchy();
    if (const auto* text = widget->GetComponent<Text>()) entry.text = text->text;
    if (const auto* button = widget->GetComponent<Button>())
      entry.interactable = button->interactable;
    if (const auto* toggle = widget->GetComponent<Toggle>())
      entry.interactable = toggle->interactable;
  }
  return summary;
}

}  // namespace

RunSummary CollectSummary(Engine& engine, std::int64_t frames) {
  const Scene& scene = engine.GetScene();
  RunSummary summary;
  summary.frames = frames;
  summary.timeScale = engine.GetClock().TimeScale();
  summary.prefs = engine.GetPreferences().Snapshot();
  if (const auto* score = scene.FindComponent<ScoreManager>()) {
    summary.score = score->score;
    summary.maxScore = score->maxScore;
  }
  if (const auto* stars = scene.FindComponent<StarManager>()) summary.stars = stars->stars;
  if (const auto* ball = scene.FindComponent<PlayerManager>()) {
    summary.attempts = ball->attempts;
    summary.ball = ball->Object().Position();
  }
  if (const auto* ui = scene.FindComponent<UIManager>()) summary.isGameOver = ui->isGameOver;
  summary.ui = CollectWidgets(scene);
  return summary;
}

namespace {}  // namespace

std::string ToJson(const RunSummary& s) {
  std::string json = "{\n";
  json += "  \"frames\": " + std::to_string(s.frames) + ",\n";
  json += "  \"timeScale\": " + Number(s.timeScale) + ",\n";
  json += "  \"score\": " + std::to_string(s.score) + ",\n";
  json += "  \"maxScore\": " + std::to_string(s.maxScore) + ",\n";
  json += "  \"stars\": " + std::to_string(s.stars) + ",\n";
  json += "  \"attempts\": " + Number(s.attempts) + ",\n";
  json += std::string("  \"isGameOver\": ") + (s.isGameOver ? "true" : "false") + ",\n";
  json += "  \"ball\": {\"x\": " + Number(s.ball.x) + ", \"y\": " + Number(s.ball.y) +
          ", \"z\": " + Number(s.ball.z) + "},\n";
  json += "  \"prefs\": {";
  const char* separator = "";
  for (const auto& [key, value] : s.prefs) {
    json += separator + Quoted(key) + ": " + std::to_string(value);
    separator = ", ";
  }
  json += "},\n  \"ui\": {";
  separator = "\n";
  for (const auto& [name, widget] : s.ui) {
    json += separator + std::string("    ") + Quoted(name) +
            ": {\"active\": " + (widget.active ? "true" : "false");
    if (widget.text) json += ", \"text\": " + Quoted(*widget.text);
    if (widget.interactable) {
      json += std::string(", \"interactable\": ") + (*widget.interactable ? "true" : "false");
    }
    json += "}";
    separator = ",\n";
  }
  json += s.ui.empty() ? "}\n}\n" : "\n  }\n}\n";
  return json;
}

}  // namespace rollway
