#include "scene/GameScreen.h"

#include <string>

#include "core/LevelManager.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "presentation/UIManager.h"
#include "scene/LeaderboardScreen.h"
#include "scene/NoticeLayer.h"
#include "scene/UiElements.h"
#include "scene/assets/Icons.h"
#include "services/ShareManager.h"
#include "services/SocialManager.h"

namespace rollway {
namespace {

constexpr Color kShade{0.06f, 0.04f, 0.16f, 0.55f};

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

  // Laid out around the ball, which sits between 55 and 72 percent of the screen's height from
  // its top at every supported shape: the score lines and play above it, counted from the top
  // in reference units, under the counters of play; the other buttons and the star balance
  // below it, counted from the bottom and above the notices at the foot of the screen.
  constexpr Vector2 kTop{0.5f, 1.0f};
  constexpr Vector2 kBottom{0.5f, 0.0f};
  ui.scoreGameOver = &Label(scene, "ScoreGameOver", &canvas, kTop, {0, -260}, {640, 150}, 130);
  ui.scoreMaxGameOver = &Label(scene, "BestScore", &menu, kTop, {0, -390}, {640, 110}, 44);

  ui.playBtn = &IconButton(scene, "Play", &menu, kTop, {0, -550}, 180, sprites.play);
  ui.playBtn->onClick = [&ui] { ui.Continue(); };
  Label(scene, "Label", &ui.playBtn->Object(), {0.5f, 0.0f}, {0, -32}, {680, 55}, 42);
  ui.restart = &IconButton(scene, "Restart", &menu, kTop, {-210, -550}, 110, sprites.restart);
  ui.restart->onClick = [&level] { level.Restart(); };
  ui.share = &IconButton(scene, "Share", &menu, kTop, {210, -550}, 110, sprites.share);
  ui.share->onClick = [&share] { share.Share(); };

  auto& leaderboard =
      IconButton(scene, "Leaderboard", &menu, kBottom, {-180, 265}, 100, sprites.leaderboard);
  leaderboard.onClick = [&social] { social.ShowLeaderboardUI(); };
  ui.sound = &IconButton(scene, "Sound", &menu, kBottom, {0, 265}, 100, nullptr);
  ui.sound->onClick = [&ui] { ui.Sound(); };
  // The store opens over the menu; closing it shows the menu again.
  auto& openStore = IconButton(scene, "Store", &menu, kBottom, {180, 265}, 100, sprites.store);
  openStore.onClick = [&ui] { ui.storeScreen->SetActive(true); };

  // The number starts just right of the centre, its star just left of it.
  Text& menuStars =
      Label(scene, "MenuStars", &menu, kBottom, {70, kNoticeRoom + 30}, {140, 50}, 40);
  menuStars.alignment = TextAlignment::Left;
  Element(scene, "Star", &menuStars.Object(), {0.0f, 0.5f}, {-40, 0}, {52, 52})
      .AddComponent<Image>()
      .sprite = sprites.star;
  ui.stars.push_back(&menuStars);

  GameObject& store = scene.CreateObject("StoreScreen", &canvas);
  store.AddComponent<RectTransform>().stretch = true;
  store.SetActive(false);
  ui.storeScreen = &store;

  BuildLeaderboardScreen(scene, canvas);
  return ui;
}

}  // namespace rollway
