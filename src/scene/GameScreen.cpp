#include "scene/GameScreen.h"

#include <string>

#include "core/LevelManager.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "presentation/UIManager.h"
#include "scene/UiElements.h"
#include "scene/assets/Icons.h"
#include "scene/assets/Palette.h"
#include "services/LeaderboardView.h"
#include "services/ShareManager.h"
#include "services/SocialManager.h"

namespace rollway {
namespace {

constexpr Color kShade{0.06f, 0.04f, 0.16f, 0.55f};

// The game's own drawing of the leaderboard screen, over everything else while it is open.
void BuildLeaderboardScreen(Scene& scene, GameObject& canvas, ScoreManager& score) {
  constexpr int kPlaces = 10;
  const Icons& sprites = GameIcons();
  auto& view = canvas.AddComponent<LeaderboardView>();
  view.scoreManager = &score;
  view.rowColor = palette::kInk;
  view.bestColor = palette::kGold;

  GameObject& screen = scene.CreateObject("LeaderboardScreen", &canvas);
  screen.AddComponent<RectTransform>().stretch = true;
  screen.AddComponent<Image>().color = {0.04f, 0.03f, 0.12f, 0.82f};
  screen.SetActive(false);
  view.screen = &screen;

  GameObject& panel =
      Element(scene, "LeaderboardPanel", &screen, {0.5f, 0.5f}, {0, 0}, {640, 1060});
  panel.AddComponent<Image>().sprite = sprites.panel;
  panel.GetComponent<Image>()->color = {0.2f, 0.16f, 0.4f, 0.95f};
  Label(scene, "LeaderboardTitle", &panel, {0.5f, 1.0f}, {0, -80}, {600, 90}, 70).text =
      "Leaderboard";
  view.player = &Label(scene, "LeaderboardPlayer", &panel, {0.5f, 1.0f}, {0, -150}, {600, 60}, 40);
  view.emptyLine = &Label(scene, "LeaderboardEmpty", &panel, {0.5f, 0.55f}, {0, 0}, {580, 200}, 42);
  view.emptyLine->text = "No scores yet.\nPause a run to post\nyour best here!";
  for (int place = 0; place < kPlaces; ++place) {
    const Vector2 at{0, -240.0f - 66.0f * static_cast<float>(place)};
    Text& row = Label(scene, "LeaderboardRow" + std::to_string(place + 1), &panel, {0.5f, 1.0f},
                      at + Vector2{-50, 0}, {440, 60}, 46);
    row.alignment = TextAlignment::Left;
    Text& date = Label(scene, "LeaderboardDate" + std::to_string(place + 1), &panel, {0.5f, 1.0f},
                       at + Vector2{80, 0}, {400, 60}, 34);
    date.alignment = TextAlignment::Right;
    view.rows.push_back(&row);
    view.dates.push_back(&date);
  }
  GameObject& close = Element(scene, "LeaderboardClose", &panel, {0.5f, 0.0f}, {0, 90}, {300, 100});
  close.AddComponent<Image>().sprite = sprites.panel;
  close.AddComponent<Button>().onClick = [&view] { view.Close(); };
  Label(scene, "LeaderboardCloseLabel", &close, {0.5f, 0.5f}, {0, 0}, {300, 100}, 46).text =
      "Close";
  close.GetComponentInChildren<Text>()->color = {0.2f, 0.16f, 0.4f, 1.0f};
}

}  // namespace

UIManager& BuildGameScreen(Scene& scene, ScoreManager& score, StarManager& stars,
                           PlayerManager& ball, LevelManager& level, SocialManager& social,
                           ShareManager& share) {
  const Icons& sprites = GameIcons();
  GameObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<RectTransform>().stretch = true;

  auto& ui = canvas.AddComponent<UIManager>();
  ui.scoreManager = &score;
  ui.starManager = &stars;
  ui.playerManager = &ball;
  ui.soundOn = sprites.soundOn;
  ui.soundOff = sprites.soundOff;
  ui.play = sprites.play;
  ui.life = sprites.life;

  // During play: the score on top, attempts and stars at the top left, pause at the top right.
  ui.scoreGameplay = &Label(scene, "Score", &canvas, {0.5f, 1.0f}, {0, -100}, {400, 140}, 110);
  ui.attempts = &Label(scene, "Attempts", &canvas, {0.0f, 1.0f}, {140, -70}, {140, 70}, 44);
  ui.attempts->alignment = TextAlignment::Left;
  Element(scene, "Life", &ui.attempts->Object(), {0.0f, 0.5f}, {-40, 0}, {52, 52})
      .AddComponent<Image>()
      .sprite = sprites.life;
  Text& hudStars = Label(scene, "Stars", &canvas, {0.0f, 1.0f}, {140, -140}, {140, 70}, 44);
  hudStars.alignment = TextAlignment::Left;
  Element(scene, "Star", &hudStars.Object(), {0.0f, 0.5f}, {-40, 0}, {52, 52})
      .AddComponent<Image>()
      .sprite = sprites.star;
  ui.stars.push_back(&hudStars);
  ui.pause = &IconButton(scene, "Pause", &canvas, {1.0f, 1.0f}, {-75, -75}, 100, sprites.pause);
  ui.pause->onClick = [&ui] { ui.Pause(); };

  // The menu: a shade over the course, the big score, play, restart, share and sound.
  GameObject& menu = scene.CreateObject("MainMenu", &canvas);
  menu.AddComponent<RectTransform>().stretch = true;
  auto& shade = menu.AddComponent<Image>();
  shade.color = kShade;
  shade.raycastTarget = false;
  ui.mainMenu = &menu;

  ui.scoreGameOver =
      &Label(scene, "ScoreGameOver", &canvas, {0.5f, 0.74f}, {0, 0}, {640, 220}, 170);
  ui.scoreMaxGameOver = &Label(scene, "BestScore", &menu, {0.5f, 0.62f}, {0, 0}, {640, 150}, 60);

  ui.playBtn = &IconButton(scene, "Play", &menu, {0.5f, 0.42f}, {0, 0}, 250, sprites.play);
  ui.playBtn->onClick = [&ui] { ui.Continue(); };
  Label(scene, "Label", &ui.playBtn->Object(), {0.5f, 0.0f}, {0, -60}, {680, 80}, 52);

  ui.restart =
      &IconButton(scene, "Restart", &menu, {0.5f, 0.42f}, {-235, -10}, 130, sprites.restart);
  ui.restart->onClick = [&level] { level.Restart(); };
  ui.share = &IconButton(scene, "Share", &menu, {0.5f, 0.42f}, {235, -10}, 130, sprites.share);
  ui.share->onClick = [&share] { share.Share(); };
  auto& leaderboard =
      IconButton(scene, "Leaderboard", &menu, {0.5f, 0.2f}, {-200, 0}, 120, sprites.leaderboard);
  leaderboard.onClick = [&social] { social.ShowLeaderboardUI(); };
  ui.sound = &IconButton(scene, "Sound", &menu, {0.5f, 0.2f}, {0, 0}, 120, nullptr);
  ui.sound->onClick = [&ui] { ui.Sound(); };
  // The store opens over the menu; closing it shows the menu again.
  auto& openStore = IconButton(scene, "Store", &menu, {0.5f, 0.2f}, {200, 0}, 120, sprites.store);
  openStore.onClick = [&ui] { ui.storeScreen->SetActive(true); };

  // The number starts just right of the centre, its star just left of it.
  Text& menuStars = Label(scene, "MenuStars", &menu, {0.5f, 0.1f}, {70, 0}, {140, 70}, 48);
  menuStars.alignment = TextAlignment::Left;
  Element(scene, "Star", &menuStars.Object(), {0.0f, 0.5f}, {-40, 0}, {56, 56})
      .AddComponent<Image>()
      .sprite = sprites.star;
  ui.stars.push_back(&menuStars);

  GameObject& store = scene.CreateObject("StoreScreen", &canvas);
  store.AddComponent<RectTransform>().stretch = true;
  store.SetActive(false);
  ui.storeScreen = &store;

  BuildLeaderboardScreen(scene, canvas, score);
  return ui;
}

}  // namespace rollway
