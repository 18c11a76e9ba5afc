#include "app/runner/RunSummary.h"

#include <cmath>
#include <cstdio>

#include "host/Engine.h"
#include "platform/TextForm.h"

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

}  // namespace

RunSummary CollectSummary(Engine& engine, std::int64_t frames) {
  RunSummary summary;
  summary.frames = frames;
  summary.timeScale = engine.GetClock().TimeScale();
  summary.prefs = engine.GetPreferences().Snapshot();
  for (const auto& object : engine.GetScene().Objects()) {
    if (object->Tag() == "Player" && !object->IsTemplate()) summary.ball = object->Position();
  }
  return summary;
}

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
