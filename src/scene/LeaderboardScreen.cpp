#include "scene/LeaderboardScreen.h"

#include <string>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "presentation/SpriteOnShow.h"
#include "scene/UiElements.h"
#include "scene/assets/LeaderboardSprites.h"
#include "scene/assets/Palette.h"
#include "services/LeaderboardView.h"

namespace rollway {

void BuildLeaderboardScreen(Scene& scene, GameObject& canvas) {
  constexpr int kPlaces = 10;
  auto& view = canvas.AddComponent<LeaderboardView>();
  view.rowColor = palette::kInk;
  view.bestColor = palette::kGold;

  GameObject& screen = scene.CreateObject("LeaderboardScreen", &canvas);
  screen.AddComponent<RectTransform>().stretch = true;
  screen.AddComponent<Image>().color = {0.04f, 0.03f, 0.12f, 0.9f};
  screen.SetActive(false);
  view.screen = &screen;

  GameObject& panel =
      Element(scene, "LeaderboardPanel", &screen, {0.5f, 0.5f}, {0, 0}, {640, 1060});
  panel.AddComponent<Image>().color = {0.2f, 0.16f, 0.4f, 1.0f};
  // Drawn when the board is first opened, not while the game starts.
  panel.AddComponent<SpriteOnShow>().make = [] { return GetLeaderboardSprites().panel; };
  Label(scene, "LeaderboardTitle", &panel, {0.5f, 1.0f}, {0, -80}, {600, 90}, 70).text =
      "Leaderboard";
  view.player = &Label(scene, "LeaderboardPlayer", &panel, {0.5f, 1.0f}, {0, -150}, {600, 60}, 40);
  view.emptyLine = &Label(scene, "LeaderboardEmpty", &panel, {0.5f, 0.55f}, {0, 0}, {580, 200}, 42);
  view.emptyLine->text = "No scores yet.\nPause a run to post\nyour best here!";
  for (int place = 1; place <= kPlaces; ++place) {
    const std::string number = std::to_string(place);
    const Vector2 at{0, -240.0f - 66.0f * static_cast<float>(place - 1)};
    LeaderboardView::Place& row = view.places.emplace_back();
    row.rank = &Label(scene, "LeaderboardRank" + number, &panel, {0.5f, 1.0f},
                      at + Vector2{-225, 0}, {90, 60}, 46);
    row.rank->alignment = TextAlignment::Right;
    row.score = &Label(scene, "LeaderboardScore" + number, &panel, {0.5f, 1.0f},
                       at + Vector2{-5, 0}, {260, 60}, 46);
    row.score->alignment = TextAlignment::Left;
    row.date = &Label(scene, "LeaderboardDate" + number, &panel, {0.5f, 1.0f}, at + Vector2{80, 0},
                      {400, 60}, 34);
    row.date->alignment = TextAlignment::Right;
  }
  GameObject& close = Element(scene, "LeaderboardClose", &panel, {0.5f, 0.0f}, {0, 90}, {300, 100});
  close.AddComponent<Image>();
  close.AddComponent<SpriteOnShow>().make = [] { return GetLeaderboardSprites().button; };
  close.AddComponent<Button>().onClick = [&view] { view.Close(); };
  Label(scene, "LeaderboardCloseLabel", &close, {0.5f, 0.5f}, {0, 0}, {300, 100}, 46).text =
      "Close";
  close.GetComponentInChildren<Text>()->color = {0.2f, 0.16f, 0.4f, 1.0f};
}

}  // namespace rollway
