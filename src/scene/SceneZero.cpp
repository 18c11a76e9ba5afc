#include "scene/SceneZero.h"

#include "core/ImmortalVariables.h"
#include "core/LevelManager.h"
#include "core/PrefsManager.h"
#include "gameplay/FloatingOrigin.h"
#include "gameplay/InputManager.h"
#include "gameplay/PlayerManager.h"
#include "platform/Scene.h"
#include "presentation/UIManager.h"
#include "progress/ScoreManager.h"
#include "progress/StarManager.h"
#include "scene/Ball.h"
#include "scene/Course.h"
#include "scene/CourseLook.h"
#include "scene/GameScreen.h"
#include "scene/NoticeLayer.h"
#include "scene/SceneLook.h"
#include "scene/SceneServices.h"
#include "scene/Sound.h"
#include "scene/SoundClips.h"
#include "scene/StoreScreen.h"
#include "scene/Track.h"
#include "scene/Tuning.h"
#include "scene/assets/GameAssets.h"
#include "scene/assets/Icons.h"
#include "scene/assets/LeaderboardSprites.h"
#include "scene/assets/StoreSprites.h"

namespace rollway {

void BuildSceneZero(Scene& scene) {
  scene.CreateObject("ImmortalVariables").AddComponent<ImmortalVariables>();
  GameObject& game = scene.CreateObject("Game");
  auto& level = game.AddComponent<LevelManager>();
  auto& prefs = game.AddComponent<PrefsManager>();
  auto& score = game.AddComponent<ScoreManager>();
  score.prefsManager = &prefs;
  // Between the two keepers: on game over the score is saved, the sound plays, the stars are saved.
  BuildSound(scene);
  auto& stars = game.AddComponent<StarManager>();
  stars.prefs = &prefs;

  GameObject& ball = BuildBall(scene);
  BuildTrack(scene, ball);
  BuildSceneLook(scene, ball);
  BuildCourse(scene, ball, GameCourseLook());
  auto& origin = scene.CreateObject("FloatingOrigin").AddComponent<FloatingOrigin>();
  origin.target = &ball;
  origin.step = tuning::kCourseStep;
  origin.threshold = tuning::kOriginShiftAt;

  auto& input = game.AddComponent<InputManager>();
  input.player = ball.GetComponent<PlayerManager>();
  input.force = tuning::kSwipeForce;
  input.jumpSwipeSensitivity = tuning::kJumpSwipeSensitivity;

  const SceneServiceParts services = BuildSceneServices(scene, score);
  PlayerManager& player = *ball.GetComponent<PlayerManager>();
  UIManager& ui =
      BuildGameScreen(scene, score, stars, player, level, services.social, services.share);
  BuildStoreScreen(scene, *ui.storeScreen, ui, stars, player);
  // Keep this last: later roots would be drawn over the notices.
  BuildNoticeLayer(scene);
}

std::vector<void (*)()> SceneZeroAssetMakers() {
  // The store's pictures wait for the store to open: not on the way to the first frame.
  return {[] { GameIcons(); }, [] { GetGameAssets(); }, [] { GetStoreSprites(); },
          [] { GameSoundClips(); }};
}

std::vector<void (*)()> SceneZeroLaterAssetMakers() {
  // The store's previews read the skins' materials, which the game's animations change: those
  // are drawn on the game thread when the store first opens.
  return {[] { GetLeaderboardSprites(); }};
}

}  // namespace rollway
