/*
 * Takes a picture of a run and prints it as JSON. CollectSummary copies values out of the engine's
 * scene, clock, preferences and services into a RunSummary, and ToJson then works from that copy
 * alone. On the way out, floats go through Number and free text through EscapeInvalidUtf8, because
 * the library's dump throws on a string that is not valid UTF-8.
 */
#include "app/runner/RunSummary.h"

#include <cmath>
#include <unordered_map>
#include <utility>

#include <nlohmann/json.hpp>

#include "gameplay/FloatingOrigin.h"
#include "gameplay/PlayerManager.h"
#include "host/engine/Engine.h"
#include "platform/Button.h"
#include "platform/Collider.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "platform/TextForm.h"
#include "platform/Toggle.h"
#include "presentation/UIManager.h"
#include "progress/ScoreManager.h"
#include "progress/StarManager.h"
#include "services/LeaderboardView.h"

namespace rollway {
namespace {

// Keys keep the order written below; floats print in their shortest exact form.
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                  std::int64_t, std::uint64_t, float>;

// As in the log: a whole number prints as "10", not "10.0".
Json Number(float value) {
  constexpr float kWholeLimit = 1e15f;
  // The limit is tested before the cast because converting a float beyond the integer's range is
  // undefined. So 10.0f becomes the integer 10, while 0.5f stays a float.
  if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < kWholeLimit) {
    return static_cast<std::int64_t>(value);
  }
  // NaN and the infinities also end up here; the library writes them as null.
  return value;
}

Json JsonOf(Vector3 v) { return {{"x", Number(v.x)}, {"y", Number(v.y)}, {"z", Number(v.z)}}; }

Json JsonOf(const WidgetSummary& widget) {
  // The double braces make an object with one key; with a single pair the library would build the
  // array ["active", true]. The optional fields below leave their key out when they are empty.
  Json json = {{"active", widget.active}};
  if (widget.text) json["text"] = EscapeInvalidUtf8(*widget.text);
  if (widget.interactable) json["interactable"] = *widget.interactable;
  json["rect"] = {{"x", Number(widget.rect.x)},
                  {"y", Number(widget.rect.y)},
                  {"w", Number(widget.rect.w)},
                  {"h", Number(widget.rect.h)}};
  if (widget.isOn) json["isOn"] = *widget.isOn;
  return json;
}

// Widgets are listed by name; a name that several objects share is told apart by its parent.
std::map<std::string, WidgetSummary> CollectWidgets(const Scene& scene, const Screen& screen) {
  // Two passes: names must all be counted before the second loop can tell which of them are
  // shared.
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
    // Two objects "Label" under "Play" and "Quit" are listed as "Play/Label" and "Quit/Label". One
    // without a parent keeps its bare name even when the name is shared.
    if (uses[key] > 1 && widget->Parent() != nullptr) key = widget->Parent()->Name() + "/" + key;
    WidgetSummary& entry = summary[key];
    entry.active = widget->ActiveInHierarchy();
    entry.rect = ToImageRect(widget->GetComponent<RectTransform>()->Rect(screen), screen);
    if (const auto* text = widget->GetComponent<Text>()) entry.text = text->text;
    if (const auto* button = widget->GetComponent<Button>())
      entry.interactable = button->interactable;
    // Read after the button, so on an object that has both, the toggle's interactable wins.
    if (const auto* toggle = widget->GetComponent<Toggle>()) {
      entry.interactable = toggle->interactable;
      entry.isOn = toggle->IsOn();
    }
  }
  return summary;
}

Json JsonOf(const RecordingShareSheet::Call& share) {
  return {{"text", EscapeInvalidUtf8(share.text)},  {"path", EscapeInvalidUtf8(share.path)},
          {"link", EscapeInvalidUtf8(share.link)},  {"subject", EscapeInvalidUtf8(share.subject)},
          {"mime", EscapeInvalidUtf8(share.mime)},  {"chooser", share.chooser},
          {"title", EscapeInvalidUtf8(share.title)}};
}

Json JsonOf(const OnlineStatus& online) {
  // Empty text is written as null. The server does not pass through here and stays a string.
  const auto orNull = [](const std::string& text) -> Json {
    return text.empty() ? Json(nullptr) : Json(EscapeInvalidUtf8(text));
  };
  return {{"server", EscapeInvalidUtf8(online.server)},
          {"playerId", orNull(online.playerId)},
          {"name", orNull(online.name)},
          {"outbox", online.outbox},
          {"lastError", orNull(online.lastError)}};
}

Json JsonOf(const BoardPage& page) {
  // Starts as an array, so a page without rows prints as [] and not null. The rows keep the page's
  // order, top before around.
  Json entries = Json::array();
  for (const auto* rows : {&page.top, &page.around}) {
    for (const BoardRow& row : *rows) {
      entries.push_back({{"rank", row.rank},
                         {"name", EscapeInvalidUtf8(row.name)},
                         {"score", row.score},
                         {"mine", row.mine}});
    }
  }
  return entries;
}

// The stored keys in their order, as written keys; two that come out alike once their bad bytes
// are escaped share the first one's place and take the last one's value. The object's own insert
// searches every key already in it, which a store of many keys cannot afford.
Json PrefsObject(const std::map<std::string, std::int32_t>& prefs) {
  Json object = Json::object();
  // The library's ordered_map derives from this vector, so the cast reaches the same entries
  // without the map's own searching insert. Uniqueness of keys is then up to the loop below.
  auto& entries = static_cast<std::vector<std::pair<const std::string, Json>>&>(
      object.get_ref<Json::object_t&>());
  // The keys are const inside their pairs, so a vector that had to grow would copy them instead of
  // moving them.
  entries.reserve(prefs.size());
  std::unordered_map<std::string, std::size_t> places;
  for (const auto& [key, value] : prefs) {
    std::string written = EscapeInvalidUtf8(key);
    // The size before the append is the index the new entry will get: the first key gets 0, the
    // next new one 1. The key is copied here, which leaves it intact for the move below.
    const auto [place, added] = places.try_emplace(written, entries.size());
    if (added) {
      entries.emplace_back(std::move(written), value);
    } else {
      entries[place->second].second = value;
    }
  }
  return object;
}

}  // namespace

// Components are looked up one by one, and one that the scene lacks leaves its fields at their
// defaults, so a scene without a ScoreManager reports a score of 0.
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
    const auto* camera = Camera::Main(scene);
    const auto* collider = ball->Object().GetComponent<Collider>();
    if (camera != nullptr && collider != nullptr) {
      const float radius = collider->WorldBounds().extents.x;
      // Must use the position as it stands in the scene, before the shift is added further down;
      // the camera would otherwise be asked about a point far from the ball.
      summary.ballScreen = camera->SphereToScreen(summary.ball, radius, engine.GetScreen());
      if (summary.ballScreen) {
        // Turns the y axis over to count from the top: in a screen 800 high, 200 becomes 600.
        summary.ballScreen->centre.y = engine.GetScreen().height - summary.ballScreen->centre.y;
      }
    }
    // The distance along the course, however far back the world has moved.
    if (const auto* origin = scene.FindComponent<FloatingOrigin>()) {
      // With the ball at z 12 and a shift of 500, the summary reports 512.
      summary.ball.z = static_cast<float>(summary.ball.z + origin->Shifted());
    }
  }
  summary.screen = engine.GetScreen();
  if (const auto* ui = scene.FindComponent<UIManager>()) summary.isGameOver = ui->isGameOver;
  summary.ui = CollectWidgets(scene, summary.screen);
  summary.shares = engine.GetLocalServices().Shares().Calls();
  summary.services = engine.GetLocalServices().Calls().List();
  summary.online = engine.GetLocalServices().Online();
  const auto* view = scene.FindComponent<LeaderboardView>();
  if (view != nullptr && view->screen != nullptr && view->screen->ActiveInHierarchy()) {
    summary.board = view->ShownPage();
  }
  return summary;
}

// Keys print in the order they are first assigned here, so moving a line changes the output.
std::string ToJson(const RunSummary& s) {
  Json json;
  json["frames"] = s.frames;
  json["timeScale"] = Number(s.timeScale);
  json["score"] = s.score;
  json["maxScore"] = s.maxScore;
  json["stars"] = s.stars;
  json["attempts"] = Number(s.attempts);
  json["isGameOver"] = s.isGameOver;
  json["ball"] = JsonOf(s.ball);
  json["screen"] = {{"w", Number(s.screen.width)}, {"h", Number(s.screen.height)}};
  if (s.ballScreen) {
    json["ballScreen"] = {{"x", Number(s.ballScreen->centre.x)},
                          {"y", Number(s.ballScreen->centre.y)},
                          {"r", Number(s.ballScreen->radius)}};
  } else {
    json["ballScreen"] = nullptr;
  }
  json["prefs"] = PrefsObject(s.prefs);
  // The object keeps its entries in a vector, so adding another key to json may move them. This
  // reference, like those below, is finished with before the next key is added.
  Json& ui = json["ui"] = Json::object();
  for (const auto& [name, widget] : s.ui) ui[EscapeInvalidUtf8(name)] = JsonOf(widget);
  Json& shares = json["shares"] = Json::array();
  for (const auto& share : s.shares) shares.push_back(JsonOf(share));
  Json& services = json["services"] = Json::array();
  for (const auto& call : s.services) services.push_back(EscapeInvalidUtf8(call));
  json["online"] = s.online ? JsonOf(*s.online) : Json(nullptr);
  // Without the first test, indexing would turn the null of a run without a server into an object.
  if (s.online && s.board) json["online"]["entries"] = JsonOf(*s.board);
  return json.dump(2) + "\n";
}

}  // namespace rollway
